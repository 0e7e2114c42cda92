/*
 * Text conversions and ASCII helpers without any state. UTF-16 goes to UTF-8 by way of code
 * points, so surrogate pairs are already joined when AppendUtf8 picks the byte count.
 */
#include "host/db/text/utf.h"

#include "host/base/code_page.h"

namespace host::text {

namespace {

// Expects a valid code point and does not check it. U+4E2D takes the three-byte branch and becomes
// E4 B8 AD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u32string Utf16ToCodePoints(std::u16string_view text) {
    return Utf16ToUtf32(text);
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A first guess that is exact for ASCII; other characters take up to three bytes per UTF-16
    // unit and the string grows.
    out.reserve(text.size());
    for (char32_t cp : Utf16ToCodePoints(text)) {
        AppendUtf8(out, cp);
    }
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

} // namespace host::text
