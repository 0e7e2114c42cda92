#include "host/db/text/line_breaks.h"

#include <algorithm>

namespace host::text {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A surrogate pair counts by its high half, whose planes 2 and 3 hold the rarer ideographs.
bool IsCjk(char16_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||                                 // hangul jamo
           (c >= 0x2E80 && c <= 0x2FDF) ||                                 // radicals
           (c >= 0x3000 && c <= 0x9FFF) ||                                 // punctuation, kana, ideographs
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) || // hangul
           (c >= 0xD840 && c <= 0xD87F) ||                                 // high halves of planes 2 and 3
           (c >= 0xF900 && c <= 0xFAFF) ||                                 // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||                                 // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF);                                   // full-width forms
}

} // namespace

bool BreakAllowedBefore(std::u16string_view text, std::size_t index) {
    if (index == 0 || index >= text.size())
        return false;
    const char16_t before = text[index - 1];
    const char16_t at = text[index];
    if (IsLowSurrogate(at) && IsHighSurrogate(before))
        return false;
    if (IsBlank(before))
        return true;
    if (IsBlank(at))
        return false;
    // The character before a break that ends a surrogate pair is judged by its high half.
    const char16_t lead = IsLowSurrogate(before) && index >= 2 ? text[index - 2] : before;
    return IsCjk(lead) || IsCjk(at);
}

std::size_t LineEnd(std::u16string_view text, std::size_t fits) {
    if (fits >= text.size())
        return text.size();
    // Blanks after what fits need no room: the line ends before them.
    std::size_t limit = fits;
    while (limit < text.size() && IsBlank(text[limit]))
        ++limit;
    if (limit == text.size())
        return text.size();
    // A line holds more than blanks.
    std::size_t ink = 0;
    while (ink < text.size() && IsBlank(text[ink]))
        ++ink;
    for (std::size_t at = limit; at > ink; --at)
        if (BreakAllowedBefore(text, at))
            return at;
    std::size_t at = limit + 1;
    while (at < text.size() && !BreakAllowedBefore(text, at))
        ++at;
    return std::min(at, text.size());
}

} // namespace host::text
