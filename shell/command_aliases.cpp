/*
 * Tests alias text character by character against two rules: a strict one for names that can be
 * registered, and a looser one for text that survives the settings file.
 */
#include "shell/command_aliases.h"

#include "host/base/code_page.h"

namespace {

bool Is_Alias_Character(wchar_t ch) {
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
           ch == L'_' || ch == L'-';
}

// White space as the settings file's token reader takes it.
bool Is_Token_Blank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == L'\r';
}

} // namespace

bool Is_Valid_Alias_Text(const CString& alias) {
    if (alias.IsEmpty() || alias.GetLength() > Command_Name_Max_Length)
        return false;
    for (int i = 0; i < alias.GetLength(); ++i) {
        if (!Is_Alias_Character(alias.GetAt(i)))
            return false;
    }
    return true;
}

bool Is_Storable_Alias_Text(const CString& alias) {
    if (alias.IsEmpty() || alias.GetLength() > Command_Name_Max_Length)
        return false;
    for (int i = 0; i < alias.GetLength(); ++i) {
        if (Is_Token_Blank(alias.GetAt(i)))
            return false;
    }
    bool lost = false;
    // The flag reports characters replaced by '?', and decoding again catches one that came back
    // different. A '?' the user typed passes, because it is not a loss.
    const std::string bytes = Utf16ToAnsi(alias.View(), '?', &lost);
    return !lost && AnsiToUtf16(bytes) == alias.View();
}
