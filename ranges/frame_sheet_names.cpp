/*
 * Builds a sheet's file name from its record's naming rule and tells whether that rule uses a
 * single C while the third field range is set.
 */
#include "ranges/frame_sheets.h"
#include "ranges/sheet_names.h"
#include "ranges/tk_library.h"

void Plot_Drawing2::Make_File_Name() {
    const CString rule = Record != nullptr ? Record->Naming_Rule : CString();
    MyPaper paper;
    Compute_Paper(paper);
    File_Name_By_Rule = Apply_Naming_Rule(rule, Texts, paper.Display_Name(false, false));
}

bool Plot_Drawing2::Has_Title_Range() const {
    if (Record == nullptr || !Extents_Is_Set(Record->Field_Ranges[2]))
        return false;
    CString rule = Record->Naming_Rule;
    // Pairs go first, so "CC" leaves nothing to find, while "CCC" still leaves one C.
    rule.Replace(CString(L"CC"), CString());
    return rule.Find(L'C') >= 0;
}
