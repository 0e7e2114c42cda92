#pragma once
// The names the host gives the entries it holds while a run uses them (the temporary files of its
// writers, the private folders of its runs): a prefix, six random letters or digits and four more
// that check them, a hash of a salt of the kind, the prefix and the random part. A user's entry
// that merely looks alike fails the check, so a cleaner never takes it for one of the host's.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::os::detail {

inline constexpr std::string_view HeldNameAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
inline constexpr std::size_t HeldRandomLength = 6;
inline constexpr std::size_t HeldCheckLength = 4;

// Six characters of the alphabet drawn from the system's random source.
std::string HeldRandomPart();

// The four check letters of the random part after the prefix, for names of the kind `salt`.
std::string HeldCheckOf(std::string_view salt, std::string_view prefix, std::string_view random);

// The whole name: the prefix, the random part and its check.
std::string HeldName(std::string_view salt, std::string_view prefix, std::string_view random);

// True when the name is a prefix of `prefixLength` bytes (any, when it is npos: what precedes the
// last ten characters, at least one byte) followed by a random part and its right check.
bool IsHeldName(std::string_view salt, std::string_view name,
                std::size_t prefixLength = std::string_view::npos);

} // namespace host::os::detail
