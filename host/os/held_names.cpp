/*
 * Builds names that can later be recognised without any record of them. HeldName appends the
 * random part and a check computed from it; IsHeldName cuts the same pieces from the end and
 * computes the check again. Changing the hash, alphabet or lengths would leave names already on
 * disk unrecognised.
 */
#include "host/os/held_names.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace host::os::detail {

std::string HeldRandomPart() {
    unsigned char bytes[HeldRandomLength] = {};
    std::size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the rest is
    // requested again.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;
    }
    std::string random;
    for (const unsigned char byte : bytes)
        random += HeldNameAlphabet[byte % HeldNameAlphabet.size()];
    return random;
}

// A salted FNV-1a hash written in the alphabet.
std::string HeldCheckOf(std::string_view salt, std::string_view prefix, std::string_view random) {
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part : {salt, prefix, random}) {
        for (const char c : part) {
            // The cast gives bytes above 127 the same hash whether char is signed or not.
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    }
    std::string check;
    // Writes base-62 digits, lowest first: a hash of 100 gives "mBAA".
    for (std::size_t i = 0; i < HeldCheckLength; ++i) {
        check += HeldNameAlphabet[hash % HeldNameAlphabet.size()];
        hash /= static_cast<std::uint32_t>(HeldNameAlphabet.size());
    }
    return check;
}

std::string HeldName(std::string_view salt, std::string_view prefix, std::string_view random) {
    std::string name(prefix);
    name += random;
    name += HeldCheckOf(salt, prefix, random);
    return name;
}

bool IsHeldName(std::string_view salt, std::string_view name, std::size_t prefixLength) {
    constexpr std::size_t Tail = HeldRandomLength + HeldCheckLength;
    // Requiring more than ten bytes keeps the subtraction below from wrapping and leaves a prefix
    // of at least one.
    if (name.size() <= Tail || (prefixLength != std::string_view::npos && name.size() != prefixLength + Tail))
        return false;
    const std::string_view prefix = name.substr(0, name.size() - Tail);
    const std::string_view random = name.substr(prefix.size(), HeldRandomLength);
    const std::string_view check = name.substr(prefix.size() + HeldRandomLength);
    return random.find_first_not_of(HeldNameAlphabet) == std::string_view::npos &&
           check == HeldCheckOf(salt, prefix, random);
}

} // namespace host::os::detail
