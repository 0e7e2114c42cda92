#include "host/db/entities/mtext_format.h"

namespace host::ent {
namespace {

bool IsHex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return c - u'A' + 10;
}

// Appends a code point as UTF-16.
void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Reads "%%x" at i; answers the characters consumed (0 when there is no code).
size_t PercentCode(std::u16string_view text, size_t i, std::u16string& out) {
    if (i + 2 >= text.size() || text[i] != u'%' || text[i + 1] != u'%')
        return 0;
    switch (text[i + 2]) {
    case u'c':
    case u'C':
        out.push_back(u'\u00D8');
        return 3;
    case u'd':
    case u'D':
        out.push_back(u'\u00B0');
        return 3;
    case u'p':
    case u'P':
        out.push_back(u'\u00B1');
        return 3;
    case u'%':
        out.push_back(u'%');
        return 3;
    case u'u':
    case u'U':
    case u'o':
    case u'O':
        return 3;
    default:
        break;
    }
    if (text[i + 2] >= u'0' && text[i + 2] <= u'9') { // %%nnn: a character by its number
        size_t j = i + 2;
        char32_t value = 0;
        while (j < text.size() && j < i + 5 && text[j] >= u'0' && text[j] <= u'9')
            value = value * 10 + (text[j++] - u'0');
        out.push_back(static_cast<char16_t>(value));
        return j - i;
    }
    return 0;
}

} // namespace

std::u16string ExpandPercentCodes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t used = PercentCode(text, i, out);
        if (used > 0) {
            i += used;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::vector<std::u16string> MTextPlainLines(std::u16string_view s) {
    std::vector<std::u16string> lines(1);
    auto skipToSemicolon = [&](size_t i) {
        while (i < s.size() && s[i] != u';')
            ++i;
        return i < s.size() ? i + 1 : i;
    };
    for (size_t i = 0; i < s.size();) {
        const char16_t c = s[i];
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        if (c == u'%') {
            const size_t used = PercentCode(s, i, lines.back());
            if (used > 0) {
                i += used;
                continue;
            }
        }
        if (c != u'\\' || i + 1 >= s.size()) {
            lines.back().push_back(c);
            ++i;
            continue;
        }
        const char16_t code = s[i + 1];
        switch (code) {
        case u'P':
        case u'X':
        case u'N':
            lines.emplace_back();
            i += 2;
            break;
        case u'f':
        case u'F':
        case u'A':
        case u'c':
        case u'C':
        case u'H':
        case u'W':
        case u'Q':
        case u'T':
        case u'p':
            i = skipToSemicolon(i + 2);
            break;
        case u'S': { // stacked text: top, separator, bottom
            const size_t end = skipToSemicolon(i + 2);
            const size_t stop = (end > 0 && end <= s.size() && s[end - 1] == u';') ? end - 1 : end;
            for (size_t j = i + 2; j < stop; ++j) {
                const char16_t t = s[j];
                if (t == u'^' || t == u'#')
                    lines.back().push_back(u'/');
                else if (t == u'\\' && j + 1 < stop)
                    lines.back().push_back(s[++j]);
                else
                    lines.back().push_back(t);
            }
            i = end;
            break;
        }
        case u'L':
        case u'l':
        case u'O':
        case u'o':
        case u'K':
        case u'k':
            i += 2;
            break;
        case u'~':
            lines.back().push_back(u' ');
            i += 2;
            break;
        case u'U':
            if (i + 6 < s.size() && s[i + 2] == u'+' && IsHex(s[i + 3]) && IsHex(s[i + 4]) &&
                IsHex(s[i + 5]) && IsHex(s[i + 6])) {
                char32_t cp = 0;
                size_t j = i + 3;
                while (j < s.size() && j < i + 9 && IsHex(s[j]))
                    cp = cp * 16 + HexValue(s[j++]);
                AppendCodePoint(lines.back(), cp <= 0x10FFFF ? cp : U'?');
                i = j;
            } else {
                lines.back().push_back(code);
                i += 2;
            }
            break;
        default: // \\ \{ \} and any other escaped character stand for themselves
            lines.back().push_back(code);
            i += 2;
            break;
        }
    }
    return lines;
}

} // namespace host::ent
