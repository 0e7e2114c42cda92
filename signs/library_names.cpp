/*
 * Cuts typed names by the length of their escaped form, without splitting a surrogate pair.
 */
#include "signs/library_names.h"

#include "shell/string_utils.h"
#include "shell/token_file.h"

CString Clean_Library_Name(const CString& typed) {
    CString name = Blank_Controls(typed);
    Trim_Spaces(name);
    int units = 0;
    int kept = 0;
    while (kept < name.GetLength()) {
        const wchar_t unit = name.GetAt(kept);
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && kept + 1 < name.GetLength();
        const int length = pair ? 2 : 1;
        const int escaped = unit == L' ' ? 3 : length;
        if (units + escaped > Max_Escaped_Name_Units)
            break;
        units += escaped;
        kept += length;
    }
    name = name.Left(kept);
    // The cut can leave a blank last: 100 letters, a blank and a letter stop at 103 units, blank
    // included.
    Trim_Right_Spaces(name);
    return name;
}
