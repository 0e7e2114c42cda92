#include "ranges/sheet_names.h"

#include "ranges/tk_library.h"
#include "shell/string_utils.h"

namespace {

constexpr const wchar_t* kRule_Letters = L"ABCDEFT";

// The field index 0..5 of A to F, 6 for T, -1 for any other character.
int Rule_Letter_Index(wchar_t ch) {
    for (int i = 0; kRule_Letters[i] != 0; ++i) {
        if (kRule_Letters[i] == ch)
            return i;
    }
    return -1;
}

// The messages of a field letter used by a rule whose record lacks its range: wording 0 for the
// frame-entry dialog, 1 for the library list.
const wchar_t* const kMissing_Range_Messages[2][6] = {
    {L"文件命名中包含图号(A)，但未点取图号(A)范围", L"文件命名中包含版次(B)，但未点取版次(B)范围",
     L"文件命名中包含图名(C)，但未点取图名(C)范围", L"文件命名中包含日期(D)，但未点取日期(D)范围",
     L"文件命名中包含信息1(E)，但未点取信息1(E)范围", L"文件命名中包含信息2(F)，但未点取信息2(F)范围"},
    {L"文件命名中包含图号(A)，但图框信息录入时未录入图号范围",
     L"文件命名中包含版次(B)，但图框信息录入时未录入版次范围",
     L"文件命名中包含图名(C)，但图框信息录入时未录入图名范围",
     L"文件命名中包含日期(D)，但图框信息录入时未录入日期范围",
     L"文件命名中包含信息1(E)，但图框信息录入时未录入信息1范围",
     L"文件命名中包含信息2(F)，但图框信息录入时未录入信息2范围"}};

} // namespace

CString Apply_Naming_Rule(const CString& rule, const CString (&texts)[6], const CString& paper_name) {
    // One pass from the left: a letter followed by the same letter is that letter, taken pairwise,
    // so "AAA" is "A" and the text of A, and "TTT" is "T" and the paper.
    CString name;
    const int length = rule.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t ch = rule.GetAt(i);
        const int letter = Rule_Letter_Index(ch);
        if (letter < 0) {
            name += ch;
        } else if (i + 1 < length && rule.GetAt(i + 1) == ch) {
            name += ch;
            ++i;
        } else {
            name += letter < 6 ? texts[letter] : paper_name;
        }
    }
    Sanitize_File_Name(name, true);
    return name;
}

bool TK_Customization::Check_Naming_Rule(CString& message, int wording) const {
    message.Empty();
    CString letters = Naming_Rule;
    for (const wchar_t* doubled : {L"AA", L"BB", L"CC", L"DD", L"EE", L"FF"})
        letters.Replace(doubled, L"");
    const int row = wording == 1 ? 1 : 0;
    bool passed = true;
    for (int field = 5; field >= 0; --field) {
        if (letters.Find(kRule_Letters[field]) >= 0 && !Extents_Is_Set(Field_Ranges[field])) {
            message = kMissing_Range_Messages[row][field];
            passed = false;
        }
    }
    return passed;
}

CString Compose_Sheet_Output_Name(const TK_Library& library, int index, const CString& file_name_by_rule) {
    CString name = library.Sequence_Prefix;
    if (library.Sequence_On != 0) {
        // The digits come from the library file: a width beyond any sheet count is not padded to.
        const int digits = library.Sequence_Digits < 9 ? library.Sequence_Digits : 9;
        CString number;
        number.Format(L"%lld", static_cast<long long>(index) + library.Sequence_Start);
        while (number.GetLength() < digits)
            number.Insert(0, L'0');
        name += number;
        name += library.Sequence_Suffix;
    }
    name += file_name_by_rule;
    Sanitize_File_Name(name, true);
    return name;
}

CString Sheet_Display_Name(const CString& name, const CString& separator) {
    CString shown = name;
    shown.Replace(CString(kLine_Joiner), separator);
    return shown;
}
