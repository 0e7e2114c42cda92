/*
 * Fills the format, folder and margin combos and turns a margin entry or typed text back into a
 * number. Positions carry meaning: Fill_Margin_Combo computes the index from the order in which it
 * adds the entries, so the two must change together. No state is kept here; the margin, the
 * per-side switch and the index are the caller's variables.
 */
#include "ui/output_option_combos.h"

#include "shell/output_format.h"
#include "shell/string_utils.h"

#include <cstdlib>

namespace {

constexpr int Step_Entries = 10;
// Entries 0 and 1 are fixed and the twenty steps take 2 to 21, so an added margin lands on 22.
constexpr int Other_Margin_Entry = 2 * Step_Entries + 2;

CString Folder_Mode_Entry(int format) {
    return CString(L" 源文件路径\\") + Format_Name(Format_Of(format));
}

} // namespace

void Fill_Format_Combo(CComboBox& combo, bool with_dwg) {
    combo.ResetContent();
    for (int format = 0; format < Plot_Format_Count; ++format) {
        // Leaving DWG out keeps index and format number equal only as long as DWG is the last
        // format.
        if (with_dwg || Format_Of(format) != Plot_Format::Dwg)
            combo.AddString((CString(L"  ") + Format_Name(Format_Of(format))).GetString());
    }
}

void Fill_Folder_Mode_Combo(CComboBox& combo) {
    combo.ResetContent();
    combo.AddString(L" 源文件路径");
    combo.AddString(Folder_Mode_Entry(0).GetString());
    combo.AddString(L" 其他路径");
}

void Show_Format_In_Folder_Modes(CComboBox& combo, int format) {
    // Deleting the selected entry would lose the selection, so it is saved first and set again
    // after the insertion.
    const int selected = combo.GetCurSel();
    combo.DeleteString(1);
    combo.InsertString(1, Folder_Mode_Entry(format).GetString());
    combo.SetCurSel(selected);
}

CString Margin_Entry_Text(int margin) {
    if (margin == 0)
        return CString(L" 不留白");
    CString text;
    const int size = std::abs(margin);
    if (size < 10)
        text.Format(margin > 0 ? L" + 0%d mm" : L" - 0%d mm", size);
    else
        text.Format(margin > 0 ? L" + %d mm" : L" - %d mm", size);
    return text;
}

void Fill_Margin_Combo(CComboBox& combo, int& index, int margin, int unequal) {
    combo.ResetContent();
    combo.AddString(L" 不等边留白");
    combo.AddString(Margin_Entry_Text(0));
    for (int k = 1; k <= Step_Entries; ++k) {
        combo.AddString(Margin_Entry_Text(k));
        combo.AddString(Margin_Entry_Text(-k));
    }
    if (margin == 0)
        index = 1;
    else if (margin >= -Step_Entries && margin <= Step_Entries)
        index = margin > 0 ? 2 * margin : 2 * -margin + 1;
    else {
        combo.AddString(Margin_Entry_Text(margin));
        index = Other_Margin_Entry;
    }
    // Done last, so the per-side switch wins over whatever entry the margin itself has.
    if (unequal != 0)
        index = 0;
}

bool Read_Margin_Choice(CComboBox& combo, int& margin, int& unequal, bool from_selection) {
    CString text;
    if (from_selection)
        combo.GetLBText(combo.GetCurSel(), text);
    else
        combo.GetWindowText(text);
    if (text.Find(L"不等边留白") >= 0) {
        unequal = 1;
        return true;
    }
    unequal = 0;
    text.Replace(CString(L"－"), CString(L"-"));
    text.Replace(CString(L"。"), CString(L"."));
    const int point = text.Find(L'.');
    if (point >= 0)
        text = text.Left(point);
    // Drops the plus sign, spaces and unit: " + 05 mm" leaves "05", and a typed "－12。7" has by now
    // become "-12".
    CString kept;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t ch = text.GetAt(i);
        if (ch == L'-' || (ch >= L'0' && ch <= L'9'))
            kept += ch;
    }
    const int value = Digits_To_Int(kept);
    // By this point `unequal` is already cleared, so a false result can still mean that per-side
    // margins were switched off; callers compare the switch themselves.
    if (value < -Max_Margin_Mm || value > Max_Margin_Mm || value == margin)
        return false;
    margin = value;
    return true;
}

bool Accept_Typed_Margin(CComboBox& combo, int& index, int& margin, int& unequal) {
    const bool changed = Read_Margin_Choice(combo, margin, unequal, false);
    // Refilled even when the number was refused, so that the index again matches the margin in
    // force.
    Fill_Margin_Combo(combo, index, margin, unequal);
    return changed;
}
