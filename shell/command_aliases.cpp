#include "shell/command_aliases.h"

namespace {

bool Is_Alias_Character(wchar_t ch) {
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
           ch == L'_' || ch == L'-';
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
