#include "signs/sign_code_hash.h"

#include <sodium.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace {

// The cost of one hash: every placed signature is checked when a drawing is read, so a drawing of
// 200 persons and periods must check in well under a second (about 1.5 ms each here).
constexpr unsigned long long Hash_Passes = 2;
constexpr std::size_t Hash_Memory_Bytes = 1u << 20;

// True for an argon2id hash that costs no more than the ones written here, so that a damaged or
// crafted drawing cannot make checking its signatures slow or take much memory.
bool Within_Cost(const std::string& hash) {
    unsigned long long memory_kib = 0;
    unsigned long long passes = 0;
    unsigned long long lanes = 0;
    if (std::sscanf(hash.c_str(), "$argon2id$v=19$m=%llu,t=%llu,p=%llu$", &memory_kib, &passes, &lanes) != 3)
        return false;
    return memory_kib <= Hash_Memory_Bytes / 1024 && passes <= Hash_Passes && lanes == 1;
}

bool Sodium_Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string Hash_Input(int person_number, int code, int start_date, int end_date) {
    return "ZK_Sign_Class/" + std::to_string(person_number) + "/" + std::to_string(code) + "/" +
           std::to_string(start_date) + "/" + std::to_string(end_date);
}

// Hashing and checking are slow by design. Within one load a hash is made once per person, code
// and period, and a check once per hash and code; both live in memory only.
using Hash_Key = std::tuple<int, int, int, int>;
std::map<Hash_Key, std::string>& Made_Hashes() {
    static std::map<Hash_Key, std::string> hashes;
    return hashes;
}
std::map<std::tuple<std::string, int, int, int, int>, bool>& Checked_Hashes() {
    static std::map<std::tuple<std::string, int, int, int, int>, bool> checks;
    return checks;
}

} // namespace

std::string Hash_Sign_Code(int person_number, int code, int start_date, int end_date) {
    if (!Sodium_Ready())
        return {};
    const Hash_Key key{person_number, code, start_date, end_date};
    if (const auto made = Made_Hashes().find(key); made != Made_Hashes().end())
        return made->second;
    const std::string input = Hash_Input(person_number, code, start_date, end_date);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, input.data(), input.size(), Hash_Passes, Hash_Memory_Bytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    Made_Hashes()[key] = hash;
    return hash;
}

bool Sign_Code_Matches(const std::string& hash, int person_number, int code, int start_date, int end_date) {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || !Within_Cost(hash) || !Sodium_Ready())
        return false;
    const auto key = std::make_tuple(hash, person_number, code, start_date, end_date);
    if (const auto checked = Checked_Hashes().find(key); checked != Checked_Hashes().end())
        return checked->second;
    const std::string input = Hash_Input(person_number, code, start_date, end_date);
    const bool matches = crypto_pwhash_str_verify(hash.c_str(), input.data(), input.size()) == 0;
    Checked_Hashes()[key] = matches;
    return matches;
}
