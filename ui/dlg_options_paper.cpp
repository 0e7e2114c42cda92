/*
 * Adds a custom-paper row to the choice popup and can show five entries in another place while it
 * is open. Choose_Paper_From_Popup keeps a fixed order: fill the items, rearrange them, run the
 * dialog, then map the choice back. The row count found while rearranging is what the mapping back
 * needs.
 */
#include "ui/dlg_options_paper.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"

#include <algorithm>

namespace {

constexpr int First_Extended = 5;
constexpr int Extended_Count = 5;

} // namespace

Dlg_Options_Paper::Dlg_Options_Paper(CWnd* parent) : Dlg_Options(parent) {}

void Dlg_Options_Paper::Layout() {
    Dlg_Options::Layout();
    const int m = g_Popup_Margin;
    const int pitch = g_Popup_Column_Gap + g_Popup_Item_Height;
    const int rows = Rows();
    const int n = static_cast<int>(Items.GetSize());
    Popup_Item custom;
    custom.X = m;
    custom.Y = m + pitch * (rows + 1);
    custom.Width = Width - 2 * m - 2;
    custom.Height = g_Popup_Item_Height;
    custom.Text = CString(L"自 定 义 纸 张");
    // Equals this cell's index in Cells, so OnOK accepts it. Note has to stay empty, or its row
    // would take the same place and value.
    custom.Value = n;
    Cells.push_back(custom);
    Height = 2 * m + 1 + pitch * (rows + 2);
}

void Dlg_Options_Paper::Place_At_Cursor() {
    Layout();
    // The base version would count only rows + 1 here, since Note is empty, and so leave out the
    // custom row.
    Move_Under_Cursor(Rows() + 2);
}

void Dlg_Options_Paper::Move_Extended_Papers(int& rows) {
    const int n = static_cast<int>(Items.GetSize());
    rows = (n + Extra_Columns) / (Extra_Columns + 1);
    if (n < First_Extended + Extended_Count)
        return;
    CStringArray extended;
    for (int i = 0; i < Extended_Count; ++i)
        extended.Add(Items.GetAt(First_Extended + i));
    Items.RemoveAt(First_Extended, Extended_Count);
    const int at = std::min(rows, static_cast<int>(Items.GetSize()));
    for (int i = 0; i < Extended_Count; ++i)
        Items.InsertAt(at + i, extended.GetAt(i));
    // With 12 items in two columns, rows and at are both 6. A Current of 7 becomes 6 + 2 = 8, and
    // 10 moves up to 5, while 11 and the custom row's 12 stay.
    if (Current >= First_Extended && Current < First_Extended + Extended_Count)
        Current = at + (Current - First_Extended);
    else if (Current >= First_Extended + Extended_Count && Current < at + Extended_Count)
        Current -= Extended_Count;
}

// With rows 6, position 8 goes back to 7 and 5 to 10. It overwrites Current, so run it once per
// choice.
int Dlg_Options_Paper::Source_Index(int rows) {
    if (Current >= rows && Current < rows + Extended_Count)
        Current = Current - rows + First_Extended;
    else if (Current >= First_Extended && Current < rows)
        Current += Extended_Count;
    return Current;
}

void Add_Standard_Paper_Entries(CStringArray& entries) {
    for (const wchar_t* name : {L"A4", L"A3", L"A2", L"A1", L"A0", L"A4或A4加长", L"A3或A3加长",
                                L"A2或A2加长", L"A1或A1加长", L"A0或A0加长"})
        entries.Add(CString(name));
}

int Batch_Paper_Extra_Columns(int count) {
    if (count <= 8)
        return 0;
    if (count <= 16)
        return 1;
    if (count <= 24)
        return 2;
    return 3;
}

int Choose_Paper_From_Popup(const CString& title, const CStringArray& entries, int extra_columns, int width,
                            int current, bool rearrange) {
    CAcModuleResourceOverride resources;
    Dlg_Options_Paper popup(CWnd::FromHandle(adsw_acadMainWnd()));
    popup.Title = title;
    popup.Extra_Columns = extra_columns;
    popup.Width = width;
    popup.Items.Copy(entries);
    popup.Current = current;
    int rows = 0;
    if (rearrange)
        popup.Move_Extended_Papers(rows);
    if (popup.DoModal() != IDOK)
        return -1;
    return rearrange ? popup.Source_Index(rows) : popup.Current;
}
