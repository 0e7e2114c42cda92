#include "signs/sign_code_hash.h"

#include <sodium.h>

#include <map>
#include <tuple>

namespace {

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
    if (crypto_pwhash_str(hash, input.data(), input.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    Made_Hashes()[key] = hash;
    return hash;
}

bool Sign_Code_Matches(const std::string& hash, int person_number, int code, int start_date, int end_date) {
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || !Sodium_Ready())
        return false;
    const auto key = std::make_tuple(hash, person_number, code, start_date, end_date);
    if (const auto checked = Checked_Hashes().find(key); checked != Checked_Hashes().end())
        return checked->second;
    const std::string input = Hash_Input(person_number, code, start_date, end_date);
    const bool matches = crypto_pwhash_str_verify(hash.c_str(), input.data(), input.size()) == 0;
    Checked_Hashes()[key] = matches;
    return matches;
}
