/*
 * Shows the library's frame records in a list and edits them in place. Row n stands for
 * g_TK_Library.Records[n], so a change of order or count must reach both sides. A click goes
 * through OnListClick to the edit method for its column, which changes the record and redraws the
 * affected cells, while adding and sorting rebuild the list with Fill_List. Work in the drawing is
 * bracketed by two messages to the parent editor.
 */
#include "ui/dlg_tk_define1.h"

#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/messages.h"
#include "shell/ucs_transform.h"
#include "tklib/tk_library_edit.h"
#include "ui/dlg_options.h"
#include "ui/dlg_tk_name.h"
#include "ui/dlg_tk_set.h"
#include "ui/record_paper_popup.h"

#include <memory>

namespace {

// The position in this table is the column number used by Frame_List_Cell, the kCol constants and
// the sort, so moving a header means changing those too. Column 16, for example, is the last
// entry, the remark.
constexpr const wchar_t* kHeaders[kFrame_List_Columns] = {
    L"序 号",      L"图框对应的图块", L"对应纸张",   L"排序优先级别", L"删 除",    L"文件命名规则",
    L"图号(A)",    L"版次(B)",        L"图名(C)",    L"日期(D)",      L"信息1(E)", L"信息2(F)",
    L"注册章位置", L"出图章位置",     L"项目章位置", L"竣工章位置",   L"备 注"};

constexpr int kCol_Paper = 2;
constexpr int kCol_Priority = 3;
constexpr int kCol_Delete = 4;
constexpr int kCol_Rule = 5;
constexpr int kCol_Remark = 16;

// Each column's sort direction, for as long as the plug-in is loaded; true sorts ascending.
bool g_Column_Ascending[kFrame_List_Columns] = {};

// Gives null for a row outside the records, such as the -1 the list reports for a click on empty
// space.
TK_Customization* Record_At(int row) {
    return row >= 0 && row < g_TK_Library.Records.GetSize() ? g_TK_Library.Records[row] : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_TK_Define1, CAcUiTabChildDialog)
ON_NOTIFY(NM_CLICK, IDC_TKD1_LIST, &Dlg_TK_Define1::OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_TKD1_LIST, &Dlg_TK_Define1::OnListDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_TKD1_LIST, &Dlg_TK_Define1::OnColumnClick)
END_MESSAGE_MAP()

void Dlg_TK_Define1::DoDataExchange(CDataExchange* dx) {
    CAcUiTabChildDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TKD1_LIST, List);
}

BOOL Dlg_TK_Define1::OnInitDialog() {
    CAcUiTabChildDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Attach_List_Tip(m_Tip, *this, &List, CString(L"双击空白处录入新图框"));
    List.Mode = kList_Mode_Plain;
    List.SetExtendedStyle(List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The width of 1 is a placeholder; Fill_List fits the columns once they have text.
    for (int column = 0; column < kFrame_List_Columns; ++column)
        List.InsertColumn(column, kHeaders[column], LVCFMT_CENTER, 1);
    Fill_List();
    return TRUE;
}

// The tip learns of mouse moves through relayed messages, so it gets them before the dialog
// handles them.
BOOL Dlg_TK_Define1::PreTranslateMessage(MSG* msg) {
    m_Tip.RelayEvent(msg);
    return CAcUiTabChildDialog::PreTranslateMessage(msg);
}

void Dlg_TK_Define1::Show_Rule(int row, const TK_Customization& record) {
    List.SetItemText(row, kCol_Rule, record.Naming_Rule);
    List.SetItemText(row, kCol_Remark, Frame_List_Cell(record, row, kCol_Remark));
    // Both cells are marked or cleared together. The clearing branch matters after an edit, when a
    // corrected rule must lose the red left by the old one.
    for (const int column : {kCol_Rule, kCol_Remark}) {
        if (Frame_Rule_Fails(record))
            List.Add_Red_Cell(row, column);
        else
            List.Remove_Red_Cell(row, column);
    }
}

void Dlg_TK_Define1::Show_Paper(int row, const TK_Customization& record) {
    List.SetItemText(row, kCol_Paper, Frame_List_Cell(record, row, kCol_Paper));
    if (Paper_Out_Of_Range(record.Paper))
        List.Add_Red_Cell(row, kCol_Paper);
    else
        List.Remove_Red_Cell(row, kCol_Paper);
}

void Dlg_TK_Define1::Fill_List() {
    List.DeleteAllItems();
    // Red marks are kept by row and column number in two parallel arrays, apart from the list
    // items. Without this reset, marks of the former rows would colour whatever rows now take
    // their numbers.
    List.Red_Cell_Rows.setLogicalLength(0);
    List.Red_Cell_Columns.setLogicalLength(0);
    // Emptied before the four columns are appended, because Fill_List runs again after an import,
    // an addition or a sort and would otherwise pile up duplicates.
    List.Clickable_Columns.setLogicalLength(0);
    for (const int column : {kCol_Paper, kCol_Priority, kCol_Delete, kCol_Rule})
        List.Clickable_Columns.append(column);
    for (int row = 0; row < g_TK_Library.Records.GetSize(); ++row) {
        const TK_Customization& record = *g_TK_Library.Records[row];
        List.InsertItem(row, Frame_List_Cell(record, row, 0));
        for (int column = 1; column < kFrame_List_Columns; ++column)
            List.SetItemText(row, column, Frame_List_Cell(record, row, column));
        Show_Paper(row, record);
        Show_Rule(row, record);
    }
    List.Auto_Fit_All_Columns(this);
}

void Dlg_TK_Define1::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    // This test is what lets Edit_Paper, Edit_Priority and Edit_Naming_Rule use the record without
    // a null check; another caller must pass a valid row as well.
    if (Record_At(row) == nullptr || cell->iSubItem < 0)
        return;
    switch (cell->iSubItem) {
    case kCol_Paper:
        Edit_Paper(row);
        break;
    case kCol_Priority:
        Edit_Priority(row);
        break;
    case kCol_Delete:
        Delete_Frame(row);
        break;
    case kCol_Rule:
        Edit_Naming_Rule(row);
        break;
    default:
        break;
    }
}

void Dlg_TK_Define1::OnListDoubleClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // An item of -1 means the double click hit no row. A row that is still selected also blocks
    // the new entry.
    if (cell->iItem < 0 && List.First_Selected_Row() < 0)
        Add_Frame();
}

void Dlg_TK_Define1::OnColumnClick(NMHDR* header, LRESULT*) {
    Sort_By_Column(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

// SendMessage returns after the editor has handled the message, so a pick can start right after
// the call.
void Dlg_TK_Define1::Ask_Main(UINT message) {
    if (CWnd* main = GetParent())
        main->SendMessage(message);
}

// Picks a block, settles a clash with an existing record, then has the rest entered. Once the
// editor has stepped aside, each way out must send WM_TK_COME_BACK. The unique_ptr frees the new
// record on the early returns.
void Dlg_TK_Define1::Add_Frame() {
    auto record = std::make_unique<TK_Customization>();
    Ask_Main(WM_TK_STEP_ASIDE);
    Restore_World_Ucs(g_Ucs_Transform);
    if (!record->Pick_Frame_Block() || record->Block_Name.IsEmpty()) {
        Ask_Main(WM_TK_COME_BACK);
        return;
    }
    for (int row = 0; row < g_TK_Library.Records.GetSize(); ++row) {
        // Names are compared without regard to case, so "A1-Frame" clashes with "a1-frame".
        if (g_TK_Library.Records[row]->Block_Name.CompareNoCase(record->Block_Name) != 0)
            continue;
        CString question;
        question.Format(
            L"对图块名为 %s 的图框信息已有录入 !\n\n若要重新录入，需先将该图框的原有录入数据删除 !\n\n"
            L"是否将该图框的原有录入数据删除 ？",
            record->Block_Name);
        if (Show_Message(question, CString(L"Zenkor"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
            Ask_Main(WM_TK_COME_BACK);
            return;
        }
        // The old record goes before the new one is entered, as the question announces. Refusing
        // the entry afterwards does not bring it back; the editor's Cancel does.
        Delete_Frame(row);
        break;
    }
    const bool accepted = Edit_TK_Record(*record);
    Ask_Main(WM_TK_COME_BACK);
    if (!accepted)
        return;
    // The library's array takes over ownership here; Delete_Frame later frees the record.
    g_TK_Library.Records.Add(record.release());
    Fill_List();
}

// Keeps the list, the red marks and the records in step. The pointer is fetched first because
// RemoveAt takes it out of the array, after which the record is deleted here.
void Dlg_TK_Define1::Delete_Frame(int row) {
    UpdateData(TRUE);
    TK_Customization* record = Record_At(row);
    if (record == nullptr)
        return;
    List.DeleteItem(row);
    List.Shift_Red_Cells(row);
    g_TK_Library.Records.RemoveAt(row);
    delete record;
    // Rows below moved up by one and need new numbers. After deleting row 2 of five rows, the
    // former row 3 sits at index 2 and its text changes from 4 to 3.
    for (int following = row; following < List.GetItemCount(); ++following) {
        CString number;
        number.Format(L"%4d", following + 1);
        List.SetItemText(following, 0, number);
    }
    List.Invalidate();
}

void Dlg_TK_Define1::Edit_Priority(int row) {
    TK_Customization* record = Record_At(row);
    CStringArray items;
    for (const wchar_t* item : {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"})
        items.Add(CString(item));
    const int chosen = Choose_From_Popup(CString(L"排序优先级别"), items, 0, 120, record->Sort_Priority);
    if (chosen < 0 || chosen > 8)
        return;
    // The stored priority is the index of the choice, 0 to 8, not the digit shown: choosing "3"
    // stores 2.
    record->Sort_Priority = chosen;
    List.SetItemText(row, kCol_Priority, Frame_List_Cell(*record, row, kCol_Priority));
}

void Dlg_TK_Define1::Edit_Naming_Rule(int row) {
    TK_Customization* record = Record_At(row);
    CString rule = record->Naming_Rule;
    int digits = record->Frame_Sequence_Digits;
    // The work is done on local copies, so a refused dialog leaves the record as it was. The
    // leading :: is needed because this method hides the free function of the same name.
    if (!::Edit_Naming_Rule(rule, digits))
        return;
    record->Naming_Rule = rule;
    record->Frame_Sequence_Digits = digits;
    Show_Rule(row, *record);
    List.Auto_Fit_Column(kCol_Rule, this);
    List.Auto_Fit_Column(kCol_Remark, this);
}

void Dlg_TK_Define1::Edit_Paper(int row) {
    TK_Customization* record = Record_At(row);
    const Record_Paper_Choice choice = Choose_Record_Paper(*record);
    // The chooser receives the record itself, so nothing is copied back here. Results other than
    // Type and Custom need no redraw.
    if (choice != Record_Paper_Choice::Type && choice != Record_Paper_Choice::Custom)
        return;
    Show_Paper(row, *record);
    List.Auto_Fit_Column(kCol_Paper, this);
}

void Dlg_TK_Define1::Sort_By_Column(int column) {
    // Column 0 is just the row's position and the delete column holds no value to sort by.
    if (column < 1 || column >= kFrame_List_Columns || column == kCol_Delete)
        return;
    // The direction is flipped before sorting, so the first click on a column sorts ascending and
    // the second descending. Each column remembers its own: after sorting by 3, then 5, another
    // click on 3 sorts descending.
    g_Column_Ascending[column] = !g_Column_Ascending[column];
    Sort_Records_By_Column(g_TK_Library, column, g_Column_Ascending[column]);
    // The sort reorders the records themselves, so the rows must be rebuilt before a click can
    // find the right record again.
    Fill_List();
}
