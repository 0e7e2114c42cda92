// What dialog 712 does for clicks in its sheet list and for its naming and scale buttons: rename a
// file, give rows a paper or a plot scale, count papers, change the naming rule, the sort order,
// the default scale and the small-frame filter.
#include "host/gui/ac_extension_module.h"
#include "host/gui/main_window.h"
#include "host/gui/menu.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"
#include "plot/plotter_config_files.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/db_toolkit.h"
#include "shell/messages.h"
#include "shell/string_utils.h"
#include "ui/dlg_bplot1.h"
#include "ui/dlg_file_name.h"
#include "ui/dlg_name_rule.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options_paper.h"
#include "ui/dlg_sc_set.h"
#include "ui/dlg_sc_setw.h"
#include "ui/paper_statistics.h"

namespace {

// Holds only for notifications whose structure is an NMITEMACTIVATE, as the list view's click
// messages send. The reference points into the sender's own structure, so it must not be kept
// after the handler returns.
const NMITEMACTIVATE& Activation(NMHDR* header) {
    return *reinterpret_cast<NMITEMACTIVATE*>(header);
}

// Left gives the whole text when it is shorter than the prefix, so a short name simply fails to
// match. The comparison is case-sensitive.
bool Starts_With(const CString& text, const wchar_t* prefix) {
    return text.Left(static_cast<int>(wcslen(prefix))) == prefix;
}

} // namespace

// Row numbers of the list are also indexes into Kept_Ranges, and the handlers called from here
// rely on that. A click beside the rows arrives with item -1 and is dropped by the bounds check,
// before an index is used.
void Dlg_BPlot1::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = Activation(header).iItem;
    const int column = Activation(header).iSubItem;
    if (row < 0 || column < 0 || row >= Range_Set.Kept_Ranges.GetSize())
        return;
    // The array may come back empty. The paper and scale choosers then put in the clicked row
    // themselves.
    AcArray<int> rows = m_List.Clicked_Rows(column, row);
    // For DWG only the name and delete columns answer. The pair must agree with the clickable
    // columns that Set_Column_Sets gives the list for this format.
    if (Options.Format() == Plot_Format::Dwg && column != 2 && column != 3)
        return;
    switch (column) {
    case 1:
        Preview_Row(row);
        break;
    case 2:
        Edit_Row_Name(row);
        break;
    case 3:
        Delete_Rows(row, true, rows);
        break;
    case 4:
        Choose_Row_Papers(row, rows);
        break;
    case 5:
        Choose_Row_Scale(row, rows);
        break;
    default:
        break;
    }
}

// A click on the head of the paper or scale column acts on every row at once. Row 0 only supplies
// the value the popup or dialog starts from, so an empty list has to be turned away first.
void Dlg_BPlot1::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    if (Options.Format() == Plot_Format::Dwg || (column != 4 && column != 5) || count < 1)
        return;
    // A window that holds the capture goes on getting the mouse input, so it is let go before the
    // popup or dialog opens.
    ReleaseCapture();
    AcArray<int> rows;
    for (int i = 0; i < count; ++i)
        rows.append(i);
    if (column == 4)
        Choose_Row_Papers(0, rows);
    else
        Choose_Row_Scale(0, rows);
    // The choosers select the rows they work on when there are two or more. That selection is
    // taken back here, whether or not the user confirmed.
    Deselect_All();
}

// Carries the list's selection over to the markers in the drawing. All rows are gone through, not
// just the changed one. The -1 stands where Fill_List passes the sheet number, and Fill_List in
// turn passes -1 where the selection stands here.
void Dlg_BPlot1::OnItemChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (m_Run_Panel.Plotting())
        return;
    {
        Current_Document_Lock lock;
        // The two counts can differ while Fill_List is inserting rows: with 5 ranges and 2 rows so
        // far, only the first 2 are looked at.
        const int count =
            std::min<int>(static_cast<int>(Range_Set.Kept_Ranges.GetSize()), m_List.GetItemCount());
        for (int i = 0; i < count; ++i) {
            const bool selected = (m_List.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
            Range_Set.Kept_Ranges.GetAt(i)->Set_Marker_State(-1, selected ? 1 : 0);
        }
    }
    g_Db_Toolkit.Regen_Display();
}

void Dlg_BPlot1::OnListRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    if (Options.Format() == Plot_Format::Dwg)
        return;
    // LoadMenu looks in the current resource module. This object makes that the extension's own
    // until it goes out of scope.
    CAcModuleResourceOverride resources;
    CMenu menu;
    if (!menu.LoadMenu(IDR_BP1_STATISTICS))
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message, so
    // OnStatistics is called by hand. A dismissed menu returns 0.
    const UINT chosen = static_cast<UINT>(menu.GetSubMenu(0)->TrackPopupMenu(
        TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, cursor.x, cursor.y, this));
    if (chosen != 0)
        OnStatistics(chosen);
}

// The four named ids give 1 for A4 up to 4 for A1. Any other id counts as 5, so a new menu entry
// needs its own case above the default.
void Dlg_BPlot1::OnStatistics(UINT id) {
    switch (id) {
    case ID_BP1_COUNT_A4:
        Paper_Statistics(1);
        break;
    case ID_BP1_COUNT_A3:
        Paper_Statistics(2);
        break;
    case ID_BP1_COUNT_A2:
        Paper_Statistics(3);
        break;
    case ID_BP1_COUNT_A1:
        Paper_Statistics(4);
        break;
    default:
        Paper_Statistics(5);
        break;
    }
}

void Dlg_BPlot1::Paper_Statistics(int standard) {
    Range_Paper_Statistics(Range_Set, standard);
}

// A typed name lasts until the naming rule is applied again: Rename_All_Rows overwrites it, and so
// does Set_Row_Paper when the rule names the paper.
void Dlg_BPlot1::Edit_Row_Name(int row) {
    Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(row);
    CAcModuleResourceOverride resources;
    Dlg_FileName dialog(this);
    dialog.Name = range->Output_Name;
    if (dialog.DoModal() != IDOK)
        return;
    range->Output_Name = dialog.Name;
    // Cleaned before it is shown, so the cell holds the name that is stored, which may differ from
    // what was typed. The new name can cause or end a clash with another row, hence the fresh
    // duplicate check.
    Sanitize_File_Name(range->Output_Name, true);
    m_List.SetItemText(row, 2, range->Output_Name);
    Mark_Duplicate_Names();
    Fit_Column(2);
}

// A single row is left as it is. For more, the selection is added to what is already selected;
// nothing is deselected here.
void Dlg_BPlot1::Select_Rows(const AcArray<int>& rows) {
    if (rows.length() < 2)
        return;
    for (int i = 0; i < rows.length(); ++i)
        m_List.SetItemState(rows[i], LVIS_SELECTED, LVIS_SELECTED);
}

void Dlg_BPlot1::Deselect_All() {
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetItemState(i, 0, LVIS_SELECTED);
}

// Offers one popup for all given rows and gives each its chosen paper. The popup index decides the
// way: below 10 a standard entry, from 10 on a paper other rows already use, and the index just
// past the last entry a size typed by the user. With two such extra papers there are 12 entries,
// so 10 and 11 are the extras and 12 is the custom size.
void Dlg_BPlot1::Choose_Row_Papers(int row, AcArray<int>& rows) {
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    if (rows.isEmpty())
        rows.append(row);
    Select_Rows(rows);
    const bool all_rows = rows.length() > 1 && rows.length() == count;
    CStringArray entries;
    Add_Standard_Paper_Entries(entries);
    // Runs parallel to the entries after the standard ones: extra[k] belongs to entry 10 + k. This
    // holds only while Add_Standard_Paper_Entries adds exactly 10 entries.
    std::vector<MyPaper*> extra;
    for (int i = 0; i < count; ++i) {
        const Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        if (Starts_With(range->Paper_Name, L"ZK_A"))
            continue;
        MyPaper* paper = Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name);
        if (paper == nullptr)
            continue;
        const CString name = paper->Display_Name(false, false);
        bool listed = false;
        // Compared without case against the standard entries too. A paper whose shown name is
        // already there is added to neither list, which keeps the two in step.
        for (int k = 0; k < entries.GetSize(); ++k)
            listed = listed || entries[k].CompareNoCase(name) == 0;
        if (!listed) {
            entries.Add(name);
            extra.push_back(paper);
        }
    }
    const Plot_Drawing1* clicked = Range_Set.Kept_Ranges.GetAt(row);
    // Stays -1 when the clicked row's paper matches no entry. A standard paper marks an entry from
    // 5 to 9, so A4 gives 5 and A0 gives 9.
    int current = -1;
    const wchar_t* const standard[] = {L"ZK_A4", L"ZK_A3", L"ZK_A2", L"ZK_A1", L"ZK_A0"};
    for (int k = 0; k < 5; ++k)
        if (Starts_With(clicked->Paper_Name, standard[k]))
            current = 5 + k;
    // The extras were found through the same lookup in Range_Set.Papers, so comparing pointers is
    // enough. A match replaces the mark set above.
    if (const MyPaper* own = Find_Paper_By_Name(Range_Set.Papers, clicked->Paper_Name))
        for (std::size_t k = 0; k < extra.size(); ++k)
            if (extra[k] == own)
                current = 10 + static_cast<int>(k);
    const int extra_columns = Batch_Paper_Extra_Columns(static_cast<int>(entries.GetSize()));
    // The names before the change, in the order of rows and not of the list. They are compared
    // below to leave alone the rows that already have the chosen paper.
    std::vector<CString> previous;
    for (int i = 0; i < rows.length(); ++i)
        previous.push_back(Range_Set.Kept_Ranges.GetAt(rows[i])->Paper_Name);
    const int chosen = Choose_Paper_From_Popup(CString(all_rows ? L"统 一 修 改 纸 张" : L"选  择  纸  张"),
                                               entries, extra_columns, 120 * (extra_columns + 1), current);
    if (chosen < 0)
        return;
    bool any_added = false;
    MyPaper* custom = nullptr;
    // A custom size is asked for once and used for all rows. Cancelling, or getting no paper for
    // the size, leaves each row's paper as it was.
    if (chosen == entries.GetSize()) {
        double width = 0;
        double height = 0;
        if (!Ask_Custom_Paper(width, height))
            return;
        custom =
            Range_Set.Find_Or_Add_Paper(Whole_Paper_Side(width), Whole_Paper_Side(height), false, any_added);
        if (custom == nullptr)
            return;
    }
    for (int i = 0; i < rows.length(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(rows[i]);
        MyPaper* paper = custom;
        // A standard entry is resolved for each row separately, because Paper_For_Range takes the
        // row's own range into account. The flags are gathered, so one newly added paper among
        // many rows is enough to be noticed.
        if (paper == nullptr && chosen < 10) {
            bool added = false;
            paper = Range_Set.Paper_For_Range(chosen, range, false, added);
            any_added = any_added || added;
        } else if (paper == nullptr) {
            paper = extra[static_cast<std::size_t>(chosen - 10)];
        }
        if (paper != nullptr && paper->Standard_Name() != previous[static_cast<std::size_t>(i)])
            Set_Row_Paper(*paper, *range, rows[i]);
    }
    // Done once after the loop, and only when a paper joined the set, rather than for each row.
    if (any_added)
        Make_Plotter_Config(Range_Set.Papers);
    Fit_Paper_Columns();
}

// Works from the scale to the paper: the sides follow from the drawing's size at the chosen scale,
// and a paper with these sides is found or added. Set_Row_Paper then works the row's scale out
// again from that paper, so the stored scale comes from the paper and not directly from the
// dialog.
void Dlg_BPlot1::Choose_Row_Scale(int row, AcArray<int>& rows) {
    const int count = static_cast<int>(Range_Set.Kept_Ranges.GetSize());
    if (rows.isEmpty())
        rows.append(row);
    Select_Rows(rows);
    CAcModuleResourceOverride resources;
    Dlg_Sc_Set dialog;
    dialog.m_mode = rows.length() > 1 && rows.length() == count ? 1 : 0;
    dialog.m_scale = Range_Set.Kept_Ranges.GetAt(row)->Plot_Scale;
    if (dialog.DoModal() != IDOK || dialog.m_scale <= 0)
        return;
    bool any_added = false;
    int refused = 0;
    for (int i = 0; i < rows.length(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(rows[i]);
        int first = 0;
        int second = 0;
        // A range whose size at this scale gives no possible paper keeps its old paper and scale,
        // and the loop goes on. With 5 rows and 2 refused, 3 can still change, and one message at
        // the end reports the 2.
        if (!Paper_Sides_At_Scale(range->Width, range->Height, dialog.m_scale, first, second)) {
            ++refused;
            continue;
        }
        bool added = false;
        const MyPaper* paper = Range_Set.Find_Or_Add_Paper(first, second, false, added);
        any_added = any_added || added;
        if (paper != nullptr)
            Set_Row_Paper(*paper, *range, rows[i]);
    }
    if (any_added)
        Make_Plotter_Config(Range_Set.Papers);
    Fit_Paper_Columns();
    if (refused > 0)
        Show_Message(Beyond_Any_Paper_Text(refused), CString(L"Zenkor打印"), MB_OK | MB_ICONWARNING);
}

void Dlg_BPlot1::OnNaming() {
    CAcModuleResourceOverride resources;
    Dlg_Name_Rule dialog(this);
    dialog.m_prefix = Options.Name_Prefix;
    dialog.m_start = Options.Name_Start_Number;
    dialog.m_suffix = Options.Name_Suffix;
    // The choice counts from 0 and the digits from 1: 3 digits are shown as choice 2 and stored
    // again as 3.
    dialog.m_digits_choice = Options.Name_Digits - 1;
    dialog.m_sort_order = Options.Sheet_Order;
    if (dialog.DoModal() != IDOK)
        return;
    Options.Name_Prefix = dialog.m_prefix;
    Options.Name_Start_Number = dialog.m_start;
    Options.Name_Suffix = dialog.m_suffix;
    Options.Name_Digits = dialog.m_digits_choice + 1;
    // With the order unchanged the rows stay where they are, so only the name column needs new
    // text.
    if (dialog.m_sort_order == Options.Sheet_Order) {
        Rename_All_Rows();
        Fit_Column(2);
        return;
    }
    Options.Sheet_Order = dialog.m_sort_order;
    {
        Current_Document_Lock lock;
        // Reorders Kept_Ranges itself, so from here on the list's cells belong to other ranges
        // until they are rewritten below. Names come after it, because a sheet's number follows
        // from its row.
        Range_Set.Sort_And_Number(Options.Sheet_Order);
    }
    g_Db_Toolkit.Regen_Display();
    Rename_All_Rows();
    Fit_Column(2);
    // Papers and scales move along with their ranges and are not fitted again, so choices made by
    // hand survive a new order. Row_Remark also moves the red marks to the rows' new places.
    for (int i = 0; i < Range_Set.Kept_Ranges.GetSize(); ++i) {
        Plot_Drawing1* range = Range_Set.Kept_Ranges.GetAt(i);
        const MyPaper* paper = Find_Paper_By_Name(Range_Set.Papers, range->Paper_Name);
        m_List.SetItemText(i, 4, paper != nullptr ? paper->Display_Name(true, range->Portrait) : CString());
        m_List.SetItemText(i, 5, Plot_Scale_Text(range->Plot_Scale));
        m_List.SetItemText(i, 6, Drawing_Size_Text(range->Width, range->Height));
        m_List.SetItemText(i, 7, Row_Remark(i, paper));
    }
}

// Papers are fitted again only when the automatic scale is switched on or off, or a fixed scale
// gets a new value. While automatic scaling is on, the scale in the dialog is not taken over. A
// refit replaces papers chosen by hand for single rows.
void Dlg_BPlot1::OnScaleFilter() {
    CAcModuleResourceOverride resources;
    Dlg_Sc_SetW dialog(this);
    dialog.m_scale = Options.Plot_Scale;
    dialog.m_auto_scale = Options.Auto_Scale;
    dialog.m_filter_percent = Options.Filter_Percent;
    if (dialog.DoModal() != IDOK)
        return;
    const bool was_auto = Options.Auto_Scale != 0;
    const bool is_auto = dialog.m_auto_scale != 0;
    if (!was_auto && is_auto) {
        Options.Auto_Scale = 1;
        Refit_All_Papers(true);
    } else if (was_auto && !is_auto) {
        Options.Auto_Scale = 0;
        Options.Plot_Scale = dialog.m_scale;
        Refit_All_Papers(true);
    } else if (!is_auto && dialog.m_scale != Options.Plot_Scale) {
        Options.Plot_Scale = dialog.m_scale;
        Refit_All_Papers(true);
    }
    if (dialog.m_filter_percent != Options.Filter_Percent) {
        Options.Filter_Percent = dialog.m_filter_percent;
        // Only the count is compared: if it is unchanged the list is left alone. Otherwise
        // Fill_List builds it anew, since row numbers, names and markers all depend on which
        // ranges are kept.
        const auto before = Range_Set.Kept_Ranges.GetSize();
        bool refill = false;
        {
            Current_Document_Lock lock;
            refill = Range_Set.Filter_Small_Ranges() != before;
        }
        if (refill) {
            Fill_List(true);
            g_Db_Toolkit.Regen_Display();
        }
    }
}
