// Dialog 827, the list of drawings: adding files and folders (chosen or dropped), the cells of each
// drawing, the edits of its columns (alone or for every selected row), sorting by name or sheet
// count, and counting the frames of the drawings.
#include "host/gui/ac_extension_module.h"
#include "host/gui/message_box.h"
#include "host/gui/mouse_input.h"
#include "host/os/os_types.h"
#include "plot/multi_drawing.h"
#include "plot/plot_settings_context.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "shell/db_toolkit.h"
#include "shell/dwg_plot_setting.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/string_utils.h"
#include "ui/dlg_filter.h"
#include "ui/dlg_multi_files.h"
#include "ui/dlg_new_paper.h"
#include "ui/dlg_options.h"
#include "ui/dlg_options_paper.h"
#include "ui/dlg_progress.h"
#include "ui/dlg_sort_type.h"
#include "ui/range_rows.h"

#include <algorithm>
#include <tuple>
#include <utility>

// One flag per list column, indexed by column number; OnColumnClick uses the entries of columns 1
// and 9. They start at zero and are flipped before the sort, so the first click on a heading sorts
// upwards and the second downwards. Being global, the flags outlive one run of the dialog.
std::array<BYTE, 10> g_Multi_File_Sort_Ascending = {};

namespace {

// Indexed by list column, so the order here fixes the column numbers used throughout: 1 name, 2
// delete, 3 range, 4 style, 5 paper, 6 filter, 7 signatures, 8 order, 9 sheet count.
const wchar_t* const kColumns[10] = {
    L" 序号 ",     L" 文  件 ",   L" 删  除 ",   L" 打印范围 ",          L" 打印样式 ",
    L" 输出纸张 ", L" 过滤系数 ", L" 打印签名 ", L" 单个dwg内打印顺序 ", L" 图纸数量 "};
// Indexed by Space_Kind: 0 model, 1 layout, 2 both.
const wchar_t* const kRanges[3] = {L"模 型", L"布 局", L"模型 + 布局"};

// The table the record's style index names now differs from the one it was chosen for: the style
// folder changed since (a table added or removed moves the others' places in the list).
bool Style_Moved(const Single_Dwg& record, const CStringArray& styles) {
    // Without a remembered table name, or with no styles to look in, there is nothing to compare,
    // so the record does not count as moved.
    if (record.Style_Table.IsEmpty() || styles.GetSize() == 0)
        return false;
    // The range test comes first because it guards the array access: with index 7 and a list
    // shrunk to 5 styles the answer is true before styles[7] is touched. Names are compared
    // without regard to case.
    return record.Style_Index < 0 || record.Style_Index >= styles.GetSize() ||
           styles[record.Style_Index].CompareNoCase(record.Style_Table) != 0;
}

// The paper codes of the ten fixed entries of the paper popup: A4 .. A0, then A4 .. A0 or lengthened.
const int kPaper_Codes[10][2] = {{297, 210}, {420, 297}, {594, 420}, {841, 594}, {1189, 841},
                                 {0, 210},   {0, 297},   {0, 420},   {0, 594},   {0, 841}};

// The format must hold exactly one int conversion: L"%2d" with 3 gives " 3", L"S %d" with 3 gives
// "S 3".
CString Number_Text(const wchar_t* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

// Edit_Paper compares these names with entries it builds by the same steps (snap, then
// Display_Name with the same arguments). Changing the steps in one place alone would stop the
// popup from finding the current paper.
CString Snapped_Paper_Name(int long_side, int short_side) {
    MyPaper paper(long_side, short_side);
    paper.Snap_To_Standard();
    return paper.Display_Name(false, false);
}

// Finds the popup index of a stored size by exact match: (420, 297) gives 1, and (0, 297), the A3
// or lengthened A3 entry, gives 6. A size outside the table gives -1, which Edit_Paper takes as a
// sign to look among the added entries.
int Fixed_Paper_Entry(int long_side, int short_side) {
    for (int i = 0; i < 10; ++i)
        if (kPaper_Codes[i][0] == long_side && kPaper_Codes[i][1] == short_side)
            return i;
    return -1;
}

} // namespace

// A long side of 0 is the code for "this standard size or lengthened", where the short side alone
// tells the size. For (0, 594) the loop stops at i = 3, since kPaper_Codes[8][1] is 594, and
// returns the A1 text. A short side that matches no entry gives an empty cell.
CString Drawing_Paper_Text(int long_side, int short_side) {
    if (long_side != 0)
        return Snapped_Paper_Name(long_side, short_side);
    const wchar_t* const names[5] = {L"A4或A4加长", L"A3或A3加长", L"A2或A2加长", L"A1或A1加长",
                                     L"A0或A0加长"};
    for (int i = 0; i < 5; ++i)
        if (kPaper_Codes[5 + i][1] == short_side)
            return CString(names[i]);
    return CString();
}

CString Filter_Percent_Text(double percent) {
    if (percent < 0.001)
        return CString(L"0");
    CString text;
    text.Format(L"%.1f%%", percent);
    return text;
}

// List row i and element i of g_Multi_Drawing_List are the same drawing, and the methods that add,
// delete or sort must keep it so. The index is not checked here, so callers pass a row inside the
// list. The reference is good until that element is erased.
Single_Dwg& Dlg_MultiFiles::Record(int row) const {
    return *g_Multi_Drawing_List[static_cast<std::size_t>(row)];
}

// Decides whether a popup is titled as a change of the whole list. A list with a single drawing
// answers false. The lengths alone are compared, so rows must hold no duplicates.
bool Dlg_MultiFiles::Every_Row(const AcArray<int>& rows) const {
    return rows.length() > 1 && rows.length() == static_cast<int>(g_Multi_Drawing_List.size());
}

void Dlg_MultiFiles::Fit(int column) {
    m_List.Auto_Fit_Column(column, this);
}

// Appends records but leaves the list control alone; callers run Fill_List afterwards to bring the
// two back in step.
void Dlg_MultiFiles::Add_Drawing_Files(const CStringArray& paths) {
    for (int i = 0; i < paths.GetSize(); ++i) {
        const CString& path = paths[i];
        // The search covers g_Multi_Drawing_List as it grows, so a path given twice in one call is
        // also taken once. Case is ignored: "A.DXF" and "a.dxf" count as the same file.
        const bool listed =
            std::any_of(g_Multi_Drawing_List.begin(), g_Multi_Drawing_List.end(),
                        [&path](const auto& record) { return record->Path.CompareNoCase(path) == 0; });
        if (listed || !Is_Drawing_File_Name(path))
            continue;
        // A new record starts from the active plot setting, and the remembered options are copied
        // onto it before it joins the list.
        auto record = std::make_unique<Single_Dwg>(path, g_Active_Dwg_Plot_Setting);
        Copy_Remembered_Drawing_Options(*record);
        g_Multi_Drawing_List.push_back(std::move(record));
    }
}

void Dlg_MultiFiles::Add_Dropped(const CStringArray& names) {
    // Adding would lengthen the list while Count_Sheets walks it, so a drop during counting is
    // ignored.
    if (m_Counting)
        return;
    CStringArray paths;
    for (int i = 0; i < names.GetSize(); ++i) {
        // Kind 1 is taken as a file path as it stands; any other kind is handed to
        // List_Folder_Files. What gets collected may include other file types, which
        // Add_Drawing_Files then filters out.
        if (g_File_Helper.Path_Kind(names[i]) == 1)
            paths.Add(names[i]);
        else
            g_File_Helper.List_Folder_Files(names[i], paths, true);
    }
    Add_Drawing_Files(paths);
    Fill_List();
}

void Dlg_MultiFiles::OnAddFiles() {
    if (m_Counting)
        return;
    CStringArray paths;
    if (!g_File_Helper.Select_Files(CString(L"打开文件 (*.dxf)|*.dxf||"), CString(L"dxf"), paths))
        return;
    Add_Drawing_Files(paths);
    Fill_List();
}

void Dlg_MultiFiles::OnAddFolder() {
    if (m_Counting)
        return;
    CString folder;
    // A cancelled choice or a path that is not of kind 2 leaves the list as it was.
    if (!g_File_Helper.Browse_For_Folder(this, CString(L"选取要打开的文件夹"), folder) ||
        g_File_Helper.Path_Kind(folder) != 2)
        return;
    CStringArray paths;
    g_File_Helper.List_Folder_Files(folder, paths, true);
    Add_Drawing_Files(paths);
    Fill_List();
}

LRESULT Dlg_MultiFiles::OnListDrop(WPARAM, LPARAM lParam) {
    auto* drop = reinterpret_cast<HDROP__*>(lParam);
    CStringArray names;
    // With the index 0xFFFFFFFF DragQueryFile returns the number of dropped names instead of
    // copying one; the loop then fetches them one by one.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        wchar_t name[MAX_PATH + 1] = {};
        DragQueryFile(drop, i, name, MAX_PATH);
        names.Add(CString(name));
    }
    // The drop handle is not released here. OnDropFiles, which borrows this method, calls
    // DragFinish itself once the names have been copied.
    Add_Dropped(names);
    return 0;
}

void Dlg_MultiFiles::OnDropFiles(HDROP__* drop) {
    OnListDrop(0, reinterpret_cast<LPARAM>(drop));
    DragFinish(drop);
}

// Rebuilds columns, cells and red marks from g_Multi_Drawing_List. It must run after any step that
// reorders or extends the list, since red cells are kept by row number and would otherwise mark
// the wrong drawings.
void Dlg_MultiFiles::Fill_List() {
    m_List.DeleteAllItems();
    // Column 0 is deleted until the call fails, which means that none is left; the columns behind
    // it move down each time.
    while (m_List.DeleteColumn(0)) {
    }
    // The two arrays are emptied together because a red cell is a pair of one row and one column.
    m_List.Red_Cell_Rows.setLogicalLength(0);
    m_List.Red_Cell_Columns.setLogicalLength(0);
    for (int column = 0; column < 10; ++column)
        m_List.InsertColumn(column, kColumns[column], LVCFMT_CENTER, 1);
    m_List.Clickable_Columns.setLogicalLength(0);
    m_List.Multi_Row_Columns.setLogicalLength(0);
    // Columns 2 to 8 are the ones Column_Action handles; number, name and sheet count stay out of
    // both lists.
    for (int column = 2; column <= 8; ++column) {
        m_List.Clickable_Columns.append(column);
        m_List.Multi_Row_Columns.append(column);
    }
    // The lock is declared before the context, so it is taken first and, as locals are destroyed
    // in reverse, released last. Edit_Style keeps the same order.
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    CString moved;
    for (int row = 0; row < static_cast<int>(g_Multi_Drawing_List.size()); ++row) {
        const Single_Dwg& record = Record(row);
        m_List.InsertItem(row, Number_Text(L"%2d", row + 1));
        m_List.SetItemText(row, 1, record.Name);
        m_List.SetItemText(row, 2, L"DEL");
        // The clamp keeps the array index valid for a stored value out of range: 5 shows as the
        // third text, -1 as the first. The record itself is left unchanged.
        m_List.SetItemText(row, 3, kRanges[std::clamp(record.Space_Kind, 0, 2)]);
        m_List.SetItemText(row, 4, context.Style_Name(record.Style_Index));
        // A remembered style whose place now holds another table shows red until it is chosen
        // again, and is told once.
        if (Style_Moved(record, context.Styles)) {
            m_List.Add_Red_Cell(row, 4);
            // m_Style_Told remembers paths for which the notice was already built, so later
            // refills, after a sort for instance, still colour the cell but do not repeat the
            // message.
            if (Find_In_String_Array(m_Style_Told, record.Path) < 0) {
                m_Style_Told.Add(record.Path);
                moved += CString(L"\n") + record.Name + CString(L" : ") + record.Style_Table +
                         CString(L" → ") + context.Style_Name(record.Style_Index);
            }
        }
        m_List.SetItemText(row, 5, Drawing_Paper_Text(record.Paper_Long, record.Paper_Short));
        m_List.SetItemText(row, 6, Filter_Percent_Text(record.Area_Filter));
        m_List.SetItemText(row, 7, record.Plot_Signatures != 0 ? L"Y" : L"N");
        m_List.SetItemText(row, 8, Number_Text(L"S %d", record.Order));
        Show_Sheet_Count(row);
    }
    m_List.Auto_Fit_All_Columns(this);
    if (!moved.IsEmpty())
        Show_Message(CString(L"打印样式文件夹已改变，以下图纸记住的打印样式现在是另一个样式表（已标红），"
                             L"请核对后重新选择：\n") +
                         moved,
                     CString(L"Zenkor多文件打印"), MB_OK | MB_ICONINFORMATION);
}

void Dlg_MultiFiles::Show_Sheet_Count(int row) {
    // A negative count shows as "---" and zero as "0", both in red; a positive count clears the
    // mark. The mark has to be updated on every call because a new filter can turn 12 sheets into
    // 0 or back.
    const int count = Record(row).Kept_Count();
    m_List.SetItemText(row, 9, count < 0 ? CString(L"---") : Number_Text(L"%d", count));
    if (count > 0)
        m_List.Remove_Red_Cell(row, 9);
    else
        m_List.Add_Red_Cell(row, 9);
}

// Called after a change of range or area filter. A drawing whose frames are not yet counted has
// nothing to filter; Count_Sheets filters it after counting, with the values stored by then.
void Dlg_MultiFiles::Refilter(int row) {
    Single_Dwg& record = Record(row);
    if (!record.Counted)
        return;
    record.Filter_Frames();
    Show_Sheet_Count(row);
}

void Dlg_MultiFiles::Show_Count_Progress(int count) {
    // Only painting stays live while the frames are counted.
    for (const int id : {IDC_MULTI_FOLDER_LABEL, IDC_MULTI_FOLDER_MODE, IDC_MULTI_FOLDER})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    for (const int id : {IDOK, IDCANCEL, IDC_MULTI_ADD_FILES, IDC_MULTI_ADD_FOLDER, IDC_MULTI_COUNT,
                         IDC_MULTI_LIST, IDC_MULTI_FORMAT, IDC_MULTI_MARGIN, IDC_MULTI_MERGE_EACH,
                         IDC_MULTI_MERGE_ALL, IDC_MULTI_MERGE_NONE})
        GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IDC_MULTI_PROGRESS)->ShowWindow(SW_SHOW);
    // One step per drawing: with 8 drawings the range is 0 to 8 and the eighth step fills the bar.
    m_Progress.Set_Range(0, count);
    m_Progress.Set_Step(1);
    m_Progress.Set_Position(0);
}

// Undoes Show_Count_Progress; the two lists of controls must stay alike, or a control would remain
// disabled after counting. The folder box comes back in folder mode 2 alone, not just because it
// was hidden before.
void Dlg_MultiFiles::Hide_Count_Progress() {
    GetDlgItem(IDC_MULTI_PROGRESS)->ShowWindow(SW_HIDE);
    for (const int id : {IDOK, IDCANCEL, IDC_MULTI_ADD_FILES, IDC_MULTI_ADD_FOLDER, IDC_MULTI_COUNT,
                         IDC_MULTI_LIST, IDC_MULTI_FORMAT, IDC_MULTI_MARGIN, IDC_MULTI_MERGE_EACH,
                         IDC_MULTI_MERGE_ALL, IDC_MULTI_MERGE_NONE})
        GetDlgItem(id)->EnableWindow(TRUE);
    GetDlgItem(IDC_MULTI_FOLDER_LABEL)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_MULTI_FOLDER_MODE)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_MULTI_FOLDER)->ShowWindow(Folder_Mode == 2 ? SW_SHOW : SW_HIDE);
}

void Dlg_MultiFiles::Count_Sheets() {
    // Leaving here on a repeated call matters because Pump_Messages runs inside the loop below.
    // The handlers that add, drop, click or sort test the same flag, so the row numbers and the
    // count taken at the start stay valid.
    if (m_Counting || g_Multi_Drawing_List.empty())
        return;
    m_Counting = true;
    const int count = static_cast<int>(g_Multi_Drawing_List.size());
    Show_Count_Progress(count);
    std::vector<int> dropped;
    CString reasons;
    for (int row = 0; row < count; ++row) {
        Pump_Messages();
        // The bar moves before the Counted test, so drawings counted earlier also take their step
        // and the bar still reaches its end.
        m_Progress.Step_Bar();
        Single_Dwg& record = Record(row);
        if (record.Counted)
            continue;
        if (record.Count_Frames(m_Copy_Folder)) {
            record.Filter_Frames();
            Show_Sheet_Count(row);
        } else {
            // Failed drawings are noted and not erased at once, as erasing would shift the rows
            // still to come. The reason is copied now because it goes away with the record.
            dropped.push_back(row);
            reasons += CString(L"\n") + record.Path + CString(L" : ") + record.Unusable_Reason;
        }
    }
    Hide_Count_Progress();
    m_Counting = false;
    // Rows were noted in rising order, so erasing from the back keeps the remaining numbers right:
    // for rows 1 and 4, row 4 goes first and row 1 is still row 1.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        g_Multi_Drawing_List.erase(g_Multi_Drawing_List.begin() + *it);
    if (dropped.empty())
        return;
    Fill_List();
    // The drawings that left the list are named with the reason, once the list shows the rest.
    Show_Message(CString(L"以下图纸已从打印列表中移除：\n") + reasons, CString(L"Zenkor多文件打印"),
                 MB_OK | MB_ICONINFORMATION);
}

void Dlg_MultiFiles::OnCount() {
    Count_Sheets();
}

void Dlg_MultiFiles::OnListClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (m_Counting)
        return;
    const auto& activation = *reinterpret_cast<NMITEMACTIVATE*>(header);
    // A click beside the rows or columns arrives with an index of -1 and is ignored.
    if (activation.iItem < 0 || activation.iSubItem < 0 ||
        activation.iItem >= static_cast<int>(g_Multi_Drawing_List.size()))
        return;
    // Clicked_Rows supplies the rows the edit applies to; when it returns none, the edit falls
    // back to the clicked row alone.
    AcArray<int> rows = m_List.Clicked_Rows(activation.iSubItem, activation.iItem);
    if (rows.isEmpty())
        rows.append(activation.iItem);
    Column_Action(activation.iSubItem, activation.iItem, rows);
}

void Dlg_MultiFiles::OnColumnClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem;
    const int count = static_cast<int>(g_Multi_Drawing_List.size());
    // Column 0 has no action. Columns 1 and 9 sort, and 2 to 8 act on the whole list.
    if (m_Counting || count == 0 || column <= 0 || column > 9)
        return;
    // Any mouse capture is given up before a popup or dialog may open below.
    ReleaseCapture();
    if (column == 1 || column == 9) {
        BYTE& ascending = g_Multi_File_Sort_Ascending[static_cast<std::size_t>(column)];
        ascending = ascending != 0 ? 0 : 1;
        // Both comparisons are strict, which the swap test needs to leave equals in place. Names
        // compare with case, and a negative count, shown as "---", sorts before 0 when ascending.
        const auto before = [column](const Single_Dwg& a, const Single_Dwg& b) {
            return column == 1 ? a.Name.Compare(b.Name) < 0 : a.Kept_Count() < b.Kept_Count();
        };
        // An exchange sort: equal drawings keep their order.
        for (int pass = 0; pass + 1 < count; ++pass)
            for (int i = 0; i + 1 < count - pass; ++i) {
                // After each pass the last place of the scanned part is settled, hence the limit
                // count - pass. The swap exchanges the owning pointers, so the records themselves
                // do not move in memory.
                Single_Dwg& a = Record(i);
                Single_Dwg& b = Record(i + 1);
                if (ascending != 0 ? before(b, a) : before(a, b))
                    std::swap(g_Multi_Drawing_List[static_cast<std::size_t>(i)],
                              g_Multi_Drawing_List[static_cast<std::size_t>(i + 1)]);
            }
        Fill_List();
        return;
    }
    AcArray<int> rows;
    for (int i = 0; i < count; ++i)
        rows.append(i);
    // Row 0 stands in as the clicked row, so the first drawing supplies the value that the popup
    // or dialog opens with.
    Column_Action(column, 0, rows);
    // Takes back the selection that Column_Action set. The item count is read from the control,
    // since a delete may have left fewer rows than count.
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        m_List.SetItemState(i, 0, LVIS_SELECTED);
}

// Common entry for clicks on cells and headings. row is the drawing whose present value is
// offered, rows are the drawings that receive the new one.
void Dlg_MultiFiles::Column_Action(int column, int row, AcArray<int>& rows) {
    if (row < 0 || column < 2 || column > 8)
        return;
    // With several rows, each is selected before the popup or dialog opens, so the user sees what
    // the edit will touch.
    if (rows.length() > 1)
        for (int i = 0; i < rows.length(); ++i)
            m_List.SetItemState(rows[i], LVIS_SELECTED, LVIS_SELECTED);
    switch (column) {
    case 2:
        Delete_Rows(row, rows);
        break;
    case 3:
        Edit_Range(row, rows);
        break;
    case 4:
        Edit_Style(row, rows);
        break;
    case 5:
        Edit_Paper(row, rows);
        break;
    case 6:
        Edit_Filter(row, rows);
        break;
    case 7:
        Toggle_Signatures(row, rows);
        break;
    // The range test above leaves column 8 as the sole case that gets here.
    default:
        Edit_Order(row, rows);
        break;
    }
}

void Dlg_MultiFiles::Delete_Rows(int row, AcArray<int>& rows) {
    UpdateData(TRUE);
    // The code below needs the row numbers in rising order without duplicates: it erases from the
    // back and takes front() as the lowest. An empty result leaves the list untouched.
    const std::vector<int> doomed = Rows_To_Delete(row, rows, static_cast<int>(g_Multi_Drawing_List.size()));
    if (doomed.empty())
        return;
    // The list item, the red marks and the record go together for each row, so that control and
    // records still match by row number afterwards.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        m_List.DeleteItem(*it);
        m_List.Shift_Red_Cells(*it);
        g_Multi_Drawing_List.erase(g_Multi_Drawing_List.begin() + *it);
    }
    // Rows above the first deleted one keep their numbers. After deleting rows 2 and 5, numbering
    // resumes at row 2, which shows 3.
    for (int i = doomed.front(); i < m_List.GetItemCount(); ++i)
        m_List.SetItemText(i, 0, Number_Text(L"%2d", i + 1));
    m_List.Invalidate();
}

void Dlg_MultiFiles::Edit_Range(int row, const AcArray<int>& rows) {
    CStringArray items;
    for (const wchar_t* item : {L"模  型", L"布  局", L"模型 + 布局"})
        items.Add(CString(item));
    const int chosen = Choose_From_Popup(CString(Every_Row(rows) ? L"统一修改打印范围" : L"选择打印范围"),
                                         items, 0, 150, Record(row).Space_Kind);
    // A popup closed without a choice falls outside 0 to 2 and changes nothing.
    if (chosen < 0 || chosen > 2)
        return;
    // The choice is also kept as the default for the range; slot 1 of the same array holds the
    // style, set in Edit_Style.
    g_BPlot_Config.Multi_Drawing_Defaults[0] = chosen;
    for (int i = 0; i < rows.length(); ++i) {
        Record(rows[i]).Space_Kind = chosen;
        m_List.SetItemText(rows[i], 3, kRanges[chosen]);
        // Filters the counted frames again for the new range, so the sheet count in column 9
        // follows at once.
        Refilter(rows[i]);
    }
    Fit(3);
}

void Dlg_MultiFiles::Edit_Style(int row, const AcArray<int>& rows) {
    Current_Document_Lock lock;
    Plot_Settings_Context context;
    const int count = static_cast<int>(context.Styles.GetSize());
    // Ten styles to a column, at most four columns: 25 styles give 3 columns and a width of 480.
    // The popup takes the number of extra columns, hence columns - 1.
    const int columns = count <= 10 ? 1 : count <= 20 ? 2 : count <= 30 ? 3 : 4;
    const int chosen = Choose_From_Popup(CString(Every_Row(rows) ? L"统一修改打印样式" : L"选择打印样式"),
                                         context.Styles, columns - 1, 160 * columns, Record(row).Style_Index);
    if (chosen < 0 || chosen >= count)
        return;
    g_BPlot_Config.Multi_Drawing_Defaults[1] = chosen;
    for (int i = 0; i < rows.length(); ++i) {
        Record(rows[i]).Style_Index = chosen;
        // The name is stored beside the index so that Style_Moved can later tell when the index
        // points to another table. Setting both makes them agree again, which is why the red mark
        // can go.
        Record(rows[i]).Style_Table = context.Style_Name(chosen);
        m_List.SetItemText(rows[i], 4, context.Style_Name(chosen));
        m_List.Remove_Red_Cell(rows[i], 4);
    }
    Fit(4);
}

void Dlg_MultiFiles::Edit_Paper(int row, const AcArray<int>& rows) {
    CStringArray entries;
    Add_Standard_Paper_Entries(entries);
    // Runs parallel to the entries from index 10 on: entries[10 + k] is the name of added[k]. This
    // relies on Add_Standard_Paper_Entries adding ten entries in the order of kPaper_Codes.
    std::vector<std::pair<int, int>> added;
    for (const auto& record : g_Multi_Drawing_List) {
        // Codes with a long side of 0 already have their place among the fixed entries.
        if (record->Paper_Long == 0)
            continue;
        MyPaper paper(record->Paper_Long, record->Paper_Short);
        paper.Snap_To_Standard();
        const CString name = paper.Display_Name(false, false);
        bool listed = false;
        // Compared by name, so sizes that snap to the same name yield one entry, and a standard
        // size already on offer is not added again.
        for (int k = 0; k < entries.GetSize(); ++k)
            listed = listed || entries[k].CompareNoCase(name) == 0;
        if (!listed) {
            entries.Add(name);
            added.emplace_back(paper.Long_Side, paper.Short_Side);
        }
    }
    const Single_Dwg& clicked = Record(row);
    int current = Fixed_Paper_Entry(clicked.Paper_Long, clicked.Paper_Short);
    // The search starts at 10 since the fixed entries were already tried. If nothing matches,
    // current stays -1.
    if (current < 0 && clicked.Paper_Long != 0) {
        const CString name = Snapped_Paper_Name(clicked.Paper_Long, clicked.Paper_Short);
        for (int k = 10; k < entries.GetSize() && current < 0; ++k)
            if (entries[k].CompareNoCase(name) == 0)
                current = k;
    }
    const int extra_columns = Batch_Paper_Extra_Columns(static_cast<int>(entries.GetSize()));
    const int chosen =
        Choose_Paper_From_Popup(CString(Every_Row(rows) ? L"统 一 修 改 纸 张" : L"选  择  纸  张"), entries,
                                extra_columns, 120 * (extra_columns + 1), current, false);
    if (chosen < 0)
        return;
    int long_side = 0;
    int short_side = 0;
    // Three cases: below 10 a fixed code, such as 7 for (0, 420); below the entry count a size
    // taken from the drawings, where 11 reads added[1]; anything higher asks for a custom size,
    // and cancelling that leaves the records unchanged.
    if (chosen < 10) {
        long_side = kPaper_Codes[chosen][0];
        short_side = kPaper_Codes[chosen][1];
    } else if (chosen < entries.GetSize()) {
        std::tie(long_side, short_side) = added[static_cast<std::size_t>(chosen - 10)];
    } else {
        double width = 0;
        double height = 0;
        if (!Ask_Custom_Paper(width, height))
            return;
        long_side = Whole_Paper_Side(width);
        short_side = Whole_Paper_Side(height);
    }
    for (int i = 0; i < rows.length(); ++i) {
        Single_Dwg& record = Record(rows[i]);
        record.Paper_Long = long_side;
        record.Paper_Short = short_side;
        m_List.SetItemText(rows[i], 5, Drawing_Paper_Text(long_side, short_side));
    }
    Fit(5);
}

void Dlg_MultiFiles::Edit_Filter(int row, const AcArray<int>& rows) {
    // The override makes the dialog template load from this module and must stay alive until
    // DoModal returns; Edit_Order needs it too.
    CAcModuleResourceOverride resources;
    Dlg_Filter dialog;
    dialog.Percent = Record(row).Area_Filter;
    if (dialog.DoModal() != IDOK)
        return;
    // The accepted percentage goes into m_Options as well as into the chosen records.
    m_Options.Filter_Percent = dialog.Percent;
    for (int i = 0; i < rows.length(); ++i) {
        Record(rows[i]).Area_Filter = dialog.Percent;
        m_List.SetItemText(rows[i], 6, Filter_Percent_Text(dialog.Percent));
        Refilter(rows[i]);
    }
    Fit(6);
}

void Dlg_MultiFiles::Toggle_Signatures(int row, const AcArray<int>& rows) {
    // The new value is derived from the clicked row and then given to every chosen one, instead of
    // flipping each. If Y, N, N are chosen and the Y is clicked, all three become N.
    const int value = Record(row).Plot_Signatures != 0 ? 0 : 1;
    for (int i = 0; i < rows.length(); ++i) {
        Record(rows[i]).Plot_Signatures = value;
        m_List.SetItemText(rows[i], 7, value != 0 ? L"Y" : L"N");
    }
    m_Options.Print_Signatures = value;
}

void Dlg_MultiFiles::Edit_Order(int row, const AcArray<int>& rows) {
    CAcModuleResourceOverride resources;
    Dlg_SortType dialog;
    dialog.Order = Record(row).Order;
    if (dialog.DoModal() != IDOK)
        return;
    m_Options.Sheet_Order = dialog.Order;
    for (int i = 0; i < rows.length(); ++i) {
        // The order is stored and shown without Refilter, so the sheet count stays as it is.
        Record(rows[i]).Order = dialog.Order;
        m_List.SetItemText(rows[i], 8, Number_Text(L"S %d", dialog.Order));
    }
}
