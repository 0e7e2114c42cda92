#pragma once
// Small text helpers shared by the font map, the text measurer and the line type reader.

#include <cstddef>
#include <string>
#include <string_view>

namespace host::text {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-16 to code points; a lone surrogate becomes U+FFFD.
std::u32string Utf16ToCodePoints(std::u16string_view text);

// Calls visit(code point) for each character of the text in turn, as Utf16ToCodePoints gives them,
// without making the string.
template <class Visit> void ForEachCodePoint(std::u16string_view text, Visit visit) {
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (high(c) && i + 1 < text.size() && low(text[i + 1])) {
            visit(static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else if (high(c) || low(c)) {
            visit(char32_t{0xFFFD});
        } else {
            visit(static_cast<char32_t>(c));
        }
    }
}

// Lower-cases ASCII letters only; other bytes (UTF-8 sequences included) are kept.
std::string AsciiLower(std::string_view text);

// The text without leading and trailing spaces, tabs and line ends.
std::string_view Trim(std::string_view text);

} // namespace host::text
