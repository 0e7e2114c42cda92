#pragma once
// Small text helpers shared by the font map, the text measurer and the line type reader.

#include <string>
#include <string_view>

namespace host::text {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-16 to code points; a lone surrogate becomes U+FFFD.
std::u32string Utf16ToCodePoints(std::u16string_view text);

// Lower-cases ASCII letters only; other bytes (UTF-8 sequences included) are kept.
std::string AsciiLower(std::string_view text);

// The text without leading and trailing spaces, tabs and line ends.
std::string_view Trim(std::string_view text);

} // namespace host::text
