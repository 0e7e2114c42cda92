// The sheet list of dialog 830: rows built from the kept ranges, copies and papers per row (alone or
// for every selected row), deletion, the markers of the selected rows, the preview of single
// sheets, the small-frame filter, the order and the copies and papers the drawing remembers.
#include "host/gui/ac_extension_module.h"
#include "host/gui/menu.h"
#include "plot/plot_settings_context.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/spaces_entities.h"
#include "shell/watch_flags.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_bplot3.h"
#include "ui/dlg_filter.h"
#include "ui/dlg_options.h"
#include "ui/dlg_sort_type.h"
#include "ui/paper_count_report.h"
#include "ui/range_rows.h"

#include <algorithm>

namespace {

const NMITEMACTIVATE& Activation(NMHDR* header) {
    return *reinterpret_cast<NMITEMACTIVATE*>(header);
}

CString Number_Text(const wchar_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

// Row i of the list is entry i of Kept_Ranges, and the handlers below use one index for both, so
// whatever reorders or shortens the set has to bring the rows back in step. Without `sort` the set
// is taken in the order it already has.
void Dlg_BPlot3::Fill_List(bool sort) {
    m_List.DeleteAllItems();
    m_List.Red_Cell_Rows.setLogicalLength(0);
    m_List.Red_Cell_Columns.setLogicalLength(0);
    if (sort)
        Range_Set.Sort_And_Number(Options.Sheet_Order);
    {
        // The dialog is modeless, so the drawing has to be locked before the markers in it are
        // changed.
        Current_Document_Lock lock;
        const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
        for (int i = 0; i < count; ++i) {
            Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
            // The marker gets its 1-based number here, with -1 in the place of the selection;
            // OnItemChanged passes the selection and puts -1 in the place of the number.
            range->Set_Marker_State(i + 1, -1);
            m_List.InsertItem(i, Number_Text(L"%4d", i + 1));
            m_List.SetItemText(i, 1, L"EYE");
            m_List.SetItemText(i, 3, L"DEL");
            m_List.SetItemText(i, 5, Drawing_Size_Text(range->Width, range->Height));
        }
        GetDlgItem(IDOK)->EnableWindow(count > 0 ? TRUE : FALSE);
    }
    Refresh_Paper_Columns(false);
    m_List.Auto_Fit_All_Columns(this);
}

// With `assign` papers picked row by row are overwritten too, in the ranges even when the list has
// no rows yet; the columns are written only as far as both the set and the list reach.
void Dlg_BPlot3::Refresh_Paper_Columns(bool assign) {
    if (assign) {
        const CString paper = Default_Paper();
        for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i)
            Range_Set.Kept_Ranges.GetAt(i)->Paper_Name = paper;
    }
    const int count = std::min<int>(static_cast<int>(Range_Set.Kept_Ranges.GetSize()), m_List.GetItemCount());
    for (int i = 0; i < count; ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        m_List.SetItemText(i, 2, Number_Text(L"%d", range->Copies));
        m_List.SetItemText(i, 4, Display_Paper_Name(range->Paper_Name));
    }
    Fit_Column(2);
    Fit_Column(4);
}

int Dlg_BPlot3::Row_Count() const {
    return static_cast<int>(Range_Set.Kept_Ranges.GetSize());
}

void Dlg_BPlot3::Fit_Column(int column) {
    m_List.Auto_Fit_Column(column, this);
}

void Dlg_BPlot3::Select_Rows(const AcArray<int>& rows) {
    for (int i = 0; i < rows.length(); ++i)
        m_List.SetItemState(rows[i], LVIS_SELECTED, LVIS_SELECTED);
}

void Dlg_BPlot3::Deselect_All() {
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetItemState(i, 0, LVIS_SELECTED);
}

void Dlg_BPlot3::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = Activation(header).iItem;
    const int column = Activation(header).iSubItem;
    if (row < 0 || column < 0 || row >= Row_Count())
        return;
    AcArray<int> rows = m_List.Clicked_Rows(column, row);
    switch (column) {
    case 1:
        Preview_Row(row);
        break;
    case 2:
        Choose_Copies(row, rows);
        break;
    case 3:
        Delete_Rows(row, true, rows);
        break;
    case 4:
        Choose_Paper(row, rows);
        break;
    default:
        break;
    }
}

// A click on the head of the copies or paper column sets the whole column: all rows are passed,
// and row 0 supplies the value the popup starts from.
void Dlg_BPlot3::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    const int count = Row_Count();
    if ((column != 2 && column != 4) || count < 1)
        return;
    AcArray<int> rows;
    for (int i = 0; i < count; ++i)
        rows.append(i);
    ReleaseCapture();
    if (column == 2)
        Choose_Copies(0, rows);
    else
        Choose_Paper(0, rows);
    // Choose_Copies and Choose_Paper select the rows they work on when there are several; that
    // selection is taken back here, also after a cancelled popup.
    Deselect_All();
}

void Dlg_BPlot3::OnItemChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // OnOK has the markers erased before Plotted is set, so later selection changes must leave
    // them alone.
    if (Plotted)
        return;
    {
        Current_Document_Lock lock;
        // The list is shorter than the set while Fill_List is still adding rows, hence the smaller
        // count.
        const int count = std::min<int>(Row_Count(), m_List.GetItemCount());
        for (int i = 0; i < count; ++i) {
            const bool selected = (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
            Range_Set.Kept_Ranges.GetAt(i)->Set_Marker_State(-1, selected ? 1 : 0);
        }
    }
    g_Db_Toolkit.Regen_Display();
}

void Dlg_BPlot3::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CAcModuleResourceOverride resources;
    CMenu menu;
    if (!menu.LoadMenu(IDR_BP3_SHEET_MENU))
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const UINT chosen = static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(
        TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, this));
    if (chosen == ID_BP3_COUNT_PAPERS)
        Paper_Count_Report();
}

void Dlg_BPlot3::OnCountPapers() {
    Paper_Count_Report();
}

void Dlg_BPlot3::Choose_Copies(int row, AcArray<int>& rows) {
    if (Output_Kind != 0)
        return;
    if (rows.isEmpty())
        rows.append(row);
    if (rows.length() > 1)
        Select_Rows(rows);
    CStringArray items;
    // Item k stands for k + 1 copies: a row with 3 copies opens the popup at index 2, and picking
    // index 4 stores 5.
    for (int copies = 1; copies <= 20; ++copies)
        items.Add(Number_Text(L"%d", copies));
    const bool every_row = rows.length() > 1 && rows.length() == Row_Count();
    const int chosen = Choose_From_Popup(CString(every_row ? L"统一设置打印份数" : L"打 印 份 数"), items, 1,
                                         160, Range_Set.Kept_Ranges.GetAt(row)->Copies - 1);
    if (chosen < 0)
        return;
    for (int i = 0; i < rows.length(); ++i) {
        Range_Set.Kept_Ranges.GetAt(rows[i])->Copies = chosen + 1;
        m_List.SetItemText(rows[i], 2, Number_Text(L"%d", chosen + 1));
    }
}

int Dlg_BPlot3::Text_Width(const CString& text) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

void Dlg_BPlot3::Choose_Paper(int row, AcArray<int>& rows) {
    if (rows.isEmpty())
        rows.append(row);
    if (rows.length() > 1)
        Select_Rows(rows);
    const int count = static_cast<int>(Display_Papers.GetSize());
    // Up to 11 papers take one column, 12 to 23 take two and more take three. A column is the
    // widest name plus 10 pixels, held between 120 and 300: 30 papers with a widest name of 150
    // give 160 * 3 = 480.
    const int extra_columns = count < 12 ? 0 : count <= 23 ? 1 : 2;
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, Text_Width(Display_Papers[i]));
    const int width = std::min(300, std::max(120, widest + 10)) * (extra_columns + 1);
    const CString shown = Display_Paper_Name(Range_Set.Kept_Ranges.GetAt(row)->Paper_Name);
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        if (Display_Papers[i].CompareNoCase(shown) == 0)
            current = i;
    }
    const bool every_row = rows.length() > 1 && rows.length() == Row_Count();
    const int chosen = Choose_From_Popup(CString(every_row ? L"统一设置纸张" : L"设 置 纸 张"),
                                         Display_Papers, extra_columns, width, current);
    if (chosen < 0 || chosen >= count)
        return;
    const CString canonical = Canonical_Paper_Name(Display_Papers[chosen]);
    for (int i = 0; i < rows.length(); ++i) {
        Range_Set.Kept_Ranges.GetAt(rows[i])->Paper_Name = canonical;
        m_List.SetItemText(rows[i], 4, Display_Papers[chosen]);
    }
    Fit_Column(4);
    // The last paper picked is remembered under the printer's name, even when it was picked for
    // one row only, and can so become that printer's default paper.
    g_BPlot_Config.Set_Config_Pair_Value(Device_Name, canonical);
}

void Dlg_BPlot3::Delete_Rows(int row, bool erase, AcArray<int>& rows) {
    const std::vector<int> chosen = Rows_To_Delete(row, rows, Row_Count());
    if (chosen.empty())
        return;
    UpdateData(TRUE);
    // The rows go from the highest down, so the indices still to come stay valid: of rows 2 and 5,
    // removing 2 first would move 5 to 4. This relies on ascending indices in `chosen`, as does
    // the use of its front below.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        Remove_Range_Row(m_List, Range_Set, *it, erase);
    // If the order changed, the rows are rebuilt from the set as it now stands; otherwise the rows
    // above the first deleted one keep their numbers and only those from there on are renumbered.
    if (Sort_Changed_Order(Range_Set, Options.Sheet_Order)) {
        Fill_List(false);
    } else {
        Renumber_Range_Rows(m_List, Range_Set, chosen.front());
        m_List.Invalidate();
        GetDlgItem(IDOK)->EnableWindow(Row_Count() > 0 ? TRUE : FALSE);
    }
    g_Db_Toolkit.Regen_Display();
}

void Dlg_BPlot3::Preview_Row(int row) {
    UpdateData(TRUE);
    for (int next = row; next >= 0;)
        next = Preview_One(next);
    // The request is cleared so that a later preview does not follow an old one. The dialog,
    // hidden by Preview_One, reappears only after the last sheet.
    g_Preview_Dialog_Kind = 0;
    g_Preview_Next_Row = -1;
    ShowWindow(SW_SHOW);
}

int Dlg_BPlot3::Preview_One(int row) {
    if (row < 0 || row >= Row_Count())
        return -1;
    Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(row);
    {
        // The lock and the layout's plot settings are held for this sheet only.
        Current_Document_Lock lock;
        if (!range->Owner_Space.isNull())
            Toolkit_Spaces_Entities::Activate_Block_Layout(range->Owner_Space);
        // The printer is set before the paper because paper names belong to a printer, and the
        // rotation comes last because it asks for the orientation of the paper just set.
        Plot_Settings_Context context;
        context.Set_Device(Device_Name);
        context.Set_Canonical_Media(range->Paper_Name);
        context.Set_Style_By_Index(m_Output.Style_Choice() - 1);
        context.Set_Window(AcGePoint3d(range->Min_X, range->Min_Y, 0),
                           AcGePoint3d(range->Max_X, range->Max_Y, 0), 0);
        // The sheet is turned when paper and frame lie differently: landscape paper with a
        // portrait frame (true == true) or portrait paper with a landscape one (false == false).
        context.Set_Rotation(Auto_Rotate != 0 && context.Paper_Is_Landscape() == range->Portrait);
        ShowWindow(SW_HIDE);
        g_Show_Signatures = Plot_Signatures;
        g_Plot_Running = 1;
        context.Preview(3, row);
        g_Show_Signatures = 1;
        g_Plot_Running = 0;
        range->Redraw_Marker();
    }
    // The 3 is the value given to Preview above; with another kind no further row is taken. Naming
    // the same row ends the loop, and a row past the end is turned away at the start of the next
    // call.
    return g_Preview_Dialog_Kind == 3 && g_Preview_Next_Row >= 0 && g_Preview_Next_Row != row
               ? g_Preview_Next_Row
               : -1;
}

void Dlg_BPlot3::OnFilter() {
    CAcModuleResourceOverride resources;
    Dlg_Filter dialog;
    dialog.Percent = Options.Filter_Percent;
    if (dialog.DoModal() != IDOK || dialog.Percent == Options.Filter_Percent)
        return;
    Options.Filter_Percent = dialog.Percent;
    // A new percentage always lists the frames it keeps again, in the order of the options; a frame
    // listed again keeps the copies and paper it had, and one without a paper of this printer takes
    // the printer's default.
    {
        Current_Document_Lock lock;
        Range_Set.Filter_Small_Ranges();
    }
    const CString paper = Default_Paper();
    for (int i = 0; i < Row_Count(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        if (Display_Paper_Name(range->Paper_Name).IsEmpty())
            range->Paper_Name = paper;
    }
    Fill_List(true);
    g_Db_Toolkit.Regen_Display();
}

void Dlg_BPlot3::OnOrder() {
    CAcModuleResourceOverride resources;
    Dlg_SortType dialog;
    dialog.Selection_Order_Allowed = 1;
    dialog.Order = Options.Sheet_Order;
    if (dialog.DoModal() != IDOK || dialog.Order == Options.Sheet_Order)
        return;
    Options.Sheet_Order = dialog.Order;
    {
        Current_Document_Lock lock;
        Range_Set.Sort_And_Number(Options.Sheet_Order);
    }
    g_Db_Toolkit.Regen_Display();
    // A new order moves the ranges but not their number, so the rows stay and take only the texts
    // that belong to a sheet; number, EYE and DEL are the same at each position.
    for (int i = 0; i < std::min<int>(Row_Count(), m_List.GetItemCount()); ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        m_List.SetItemText(i, 2, Number_Text(L"%d", range->Copies));
        m_List.SetItemText(i, 4, Display_Paper_Name(range->Paper_Name));
        m_List.SetItemText(i, 5, Drawing_Size_Text(range->Width, range->Height));
    }
}

void Dlg_BPlot3::Restore_Remembered_Rows() {
    if (!Paper_Store.Read_Papers())
        return;
    for (int i = 0; i < std::min<int>(Row_Count(), m_List.GetItemCount()); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        const int entry = Paper_Store.Find_Entry(*range);
        if (entry < 0)
            continue;
        // Copies below one read as one.
        range->Copies = std::max(1, Paper_Store.Copies[entry]);
        m_List.SetItemText(i, 2, Number_Text(L"%d", range->Copies));
        // The copies are taken over in any case, the paper only when the chosen printer offers it;
        // otherwise the range keeps the paper it has.
        const CString shown = Display_Paper_Name(Paper_Store.Paper_Names[entry]);
        if (!shown.IsEmpty()) {
            range->Paper_Name = Paper_Store.Paper_Names[entry];
            m_List.SetItemText(i, 4, shown);
        }
    }
    Fit_Column(2);
    Fit_Column(4);
}

void Dlg_BPlot3::Save_Remembered_Rows() {
    Paper_Store.Write_Papers();
}

void Dlg_BPlot3::Paper_Count_Report() {
    std::vector<Sheet_Paper> sheets;
    for (int i = 0; i < Row_Count(); ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        sheets.push_back({range->Paper_Name, range->Copies});
    }
    Write_Paper_Count_Report(
        Count_Sheets_Per_Paper(sheets, [this](const CString& name) { return Display_Paper_Name(name); }));
}
