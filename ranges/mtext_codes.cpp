/*
 * Scans the text once from left to right and builds a second string, which replaces the argument
 * at the end. At a backslash the next character decides how far the scan moves: two characters for
 * toggles and escapes, to the semicolon for codes with an argument, seven for a full \U+XXXX. The
 * case of a code matters: \P is a paragraph break that stays, \p is a code that goes together with
 * its argument.
 */
#include "ranges/mtext_codes.h"

namespace {

// Codes whose argument runs to the next ";".
bool Takes_Argument(wchar_t code) {
    switch (code) {
    case L'A':
    case L'C':
    case L'c':
    case L'F':
    case L'f':
    case L'H':
    case L'h':
    case L'Q':
    case L'q':
    case L'T':
    case L't':
    case L'W':
    case L'w':
    case L'p':
        return true;
    default:
        return false;
    }
}

// Codes that switch a property on or off and take no argument.
bool Is_Toggle(wchar_t code) {
    switch (code) {
    case L'L':
    case L'l':
    case L'O':
    case L'o':
    case L'K':
    case L'k':
    case L'N':
    case L'X':
        return true;
    default:
        return false;
    }
}

// Answers -1 for a character that is no hexadecimal digit, which ends the digit loop of \U+.
int Hex_Value(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

} // namespace

void Strip_MText_Codes(CString& text) {
    const int length = text.GetLength();
    CString out;
    int i = 0;
    while (i < length) {
        const wchar_t ch = text.GetAt(i);
        if (ch == L'{' || ch == L'}') {
            ++i;
            continue;
        }
        // A backslash at the very end has no code after it, so it is copied as text and GetAt(i +
        // 1) stays in range.
        if (ch != L'\\' || i + 1 >= length) {
            out += ch;
            ++i;
            continue;
        }
        const wchar_t code = text.GetAt(i + 1);
        if (code == L'P') {
            out += L"\\P";
            i += 2;
        } else if (code == L'\\' || code == L'{' || code == L'}') {
            out += code;
            i += 2;
        } else if (code == L'~') {
            out += L' ';
            i += 2;
        } else if (Is_Toggle(code)) {
            i += 2;
        } else if (Takes_Argument(code) || code == L'S') {
            // In \H2.5;AB the search finds index 5 and the scan goes on at A.
            const int end = text.Find(L';', i + 2);
            if (end < 0) {
                // A code cut short keeps its text: nothing after it is taken for its argument.
                out += text.Mid(i);
                break;
            }
            if (code == L'S') {
                // A stacked fraction shows as its two parts with a slash between them.
                CString stacked = text.Mid(i + 2, end - i - 2);
                stacked.Replace(L'^', L'/');
                stacked.Replace(L'#', L'/');
                out += stacked;
            }
            i = end + 1;
        } else if (code == L'U' && i + 2 < length && text.GetAt(i + 2) == L'+') {
            int value = 0;
            int digits = 0;
            while (digits < 4 && i + 3 + digits < length && Hex_Value(text.GetAt(i + 3 + digits)) >= 0) {
                value = value * 16 + Hex_Value(text.GetAt(i + 3 + digits));
                ++digits;
            }
            if (digits == 4) {
                out += static_cast<wchar_t>(value);
                // Seven characters are the backslash, U, + and four digits: \U+00B0 gives 11 * 16
                // = 176.
                i += 7;
            } else {
                // With fewer than four digits the + and the digits follow as plain text in the
                // next turns.
                out += L"\\U";
                i += 2;
            }
        } else {
            out += L'\\';
            out += code;
            i += 2;
        }
    }
    text = out;
}
