/*
 * Runs a dialog that lists the entries of a library file and lets the user add, import, export and
 * save them. The list mirrors the entries: Cell_Text supplies each cell, and Fill_List rebuilds
 * the rows after an operation that may change or reorder them. Dress must come before Fill_List,
 * since it creates the columns and sets their count. m_Path names the library file; it is tied to
 * the path label, which also acts as a button for choosing another file.
 */
#include "ui/library_manager_dialog.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/extension_module.h"
#include "shell/file_helper.h"
#include "ui/path_label.h"

namespace {

// Parallel to m_Buttons: Dress gives the first two their own icons and the rest, from index 2, the
// shared action icons. Keep the order and length of both in step.
constexpr int Button_Ids[] = {IDOK, IDCANCEL, IDC_SIGNS_EXPORT, IDC_SIGNS_IMPORT, IDC_SIGNS_ADD};

} // namespace

BEGIN_MESSAGE_MAP(Library_Manager_Dialog, CAcUiDialog)
ON_NOTIFY(NM_CLICK, IDC_SIGNS_LIST, &Library_Manager_Dialog::OnListClick)
ON_NOTIFY(NM_DBLCLK, IDC_SIGNS_LIST, &Library_Manager_Dialog::OnListDoubleClick)
ON_BN_CLICKED(IDC_SIGNS_ADD, &Library_Manager_Dialog::OnAdd)
ON_BN_CLICKED(IDC_SIGNS_IMPORT, &Library_Manager_Dialog::OnImport)
ON_BN_CLICKED(IDC_SIGNS_EXPORT, &Library_Manager_Dialog::OnExport)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Library_Manager_Dialog::Library_Manager_Dialog(UINT template_id, CWnd* parent,
                                               const Library_Manager_Texts& texts)
    : CAcUiDialog(template_id, parent), m_Texts(texts) {}

void Library_Manager_Dialog::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SIGNS_LIST, m_List);
    // UpdateData(TRUE) reads the label back into m_Path, so whoever changes m_Path must also set
    // the label's text.
    DDX_Text(dx, IDC_SIGNS_PATH, m_Path);
}

BOOL Library_Manager_Dialog::PreTranslateMessage(MSG* msg) {
    // The tip sees mouse messages only when they are relayed to it. Messages can arrive before
    // Dress has created it, hence the test.
    if (m_Tip.GetSafeHwnd() != nullptr)
        m_Tip.RelayEvent(msg);
    return CAcUiDialog::PreTranslateMessage(msg);
}

void Library_Manager_Dialog::Dress(const wchar_t* const* headers, int columns) {
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Buttons[0], IDOK, IDI_OK_HOVER, IDI_OK);
    Dress_Picture_Button(*this, m_Buttons[1], IDCANCEL, IDI_CANCEL_HOVER, IDI_CANCEL);
    for (std::size_t i = 2; i < m_Buttons.size(); ++i)
        Dress_Picture_Button(*this, m_Buttons[i], Button_Ids[i], IDI_ACTION_HOVER, IDI_ACTION);
    m_Tip.Create(this);
    m_Tip.SetDelayTime(1000);
    m_Tip.SetTipTextColor(RGB(0, 64, 64));
    m_Tip.Activate(TRUE);
    m_Tip.AddTool(GetDlgItem(IDC_SIGNS_LIST), m_Texts.tip);
    m_List.Mode = kList_Mode_Plain;
    m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_Columns = columns;
    // The width of 1 is a placeholder; Fill_List fits the columns once they have text.
    for (int column = 0; column < columns; ++column)
        m_List.InsertColumn(column, headers[column], LVCFMT_CENTER, 1);
}

// Column 0 holds the row number and is left out of the clickable columns. The red marks are kept
// by row and column, so they are dropped along with the old rows.
void Library_Manager_Dialog::Fill_List() {
    m_List.Clickable_Columns.removeAll();
    for (int column = 1; column < m_Columns; ++column)
        m_List.Clickable_Columns.append(column);
    m_List.DeleteAllItems();
    m_List.Red_Cell_Rows.removeAll();
    m_List.Red_Cell_Columns.removeAll();
    for (int row = 0; row < Entry_Count(); ++row) {
        m_List.InsertItem(row, Cell_Text(row, 0));
        for (int column = 1; column < m_Columns; ++column)
            m_List.SetItemText(row, column, Cell_Text(row, column));
    }
    m_List.Auto_Fit_All_Columns(this);
}

void Library_Manager_Dialog::Show_Cell(int row, int column) {
    m_List.SetItemText(row, column, Cell_Text(row, column));
    m_List.Auto_Fit_Column(column, this);
    m_List.Invalidate();
}

// Removes only the row and its marks, not the entry. The rows after it move up and are renumbered
// from 1: deleting row 1 of five gives rows 1 to 3 the numbers 2 to 4.
void Library_Manager_Dialog::Delete_Row(int row) {
    m_List.DeleteItem(row);
    m_List.Shift_Red_Cells(row);
    for (int later = row; later < m_List.GetItemCount(); ++later) {
        CString number;
        number.Format(m_Texts.number_format, later + 1);
        m_List.SetItemText(later, 0, number);
    }
    m_List.Invalidate();
}

void Library_Manager_Dialog::Mark_Red(int row, int column, bool red) {
    if (red)
        m_List.Add_Red_Cell(row, column);
    else
        m_List.Remove_Red_Cell(row, column);
}

void Library_Manager_Dialog::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // A click beside the rows reports -1. The check against Entry_Count keeps Click_Cell from
    // getting a row without an entry.
    if (cell->iItem < 0 || cell->iSubItem < 0 || cell->iItem >= Entry_Count())
        return;
    // Makes this module's resources current until the handler returns, so whatever Click_Cell
    // opens is looked up here and not in the host program.
    CAcModuleResourceOverride resources;
    Click_Cell(cell->iItem, cell->iSubItem);
}

void Library_Manager_Dialog::OnListDoubleClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // Only a double click off the cells adds an entry, and only while no row is selected.
    if ((cell->iItem < 0 || cell->iSubItem < 0) && m_List.First_Selected_Row() < 0)
        Add_And_Select();
}

void Library_Manager_Dialog::OnAdd() {
    Add_And_Select();
}

void Library_Manager_Dialog::Add_And_Select() {
    if (!Add_Entry())
        return;
    Fill_List();
    const int last = m_List.GetItemCount() - 1;
    // Fill_List has rebuilt the rows, so the selection is set anew: the last row alone is
    // selected.
    for (int row = 0; row <= last; ++row)
        m_List.SetItemState(row, row == last ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void Library_Manager_Dialog::OnImport() {
    CString path;
    if (!g_File_Helper.Open_File_Dialog(CString(m_Texts.choose_title), CString(m_Texts.extension), path))
        return;
    // An import leaves m_Path alone, so OK still saves to the library chosen before.
    // Choose_Library_File passes false here and does change the path.
    Read_Library(path, true);
    Fill_List();
}

void Library_Manager_Dialog::OnExport() {
    if (!UpdateData(TRUE))
        return;
    CString path;
    if (!g_File_Helper.Save_File_Dialog(CString(m_Texts.export_title), CString(m_Texts.export_name),
                                        CString(m_Texts.extension), path))
        return;
    // The write sorts the entries by name: the rows follow.
    Write_Library(path);
    Fill_List();
}

void Library_Manager_Dialog::Choose_Library_File() {
    // The file dialog works on a copy, so cancelling it leaves m_Path as it was.
    CString path = m_Path;
    if (!g_File_Helper.Open_File_Dialog_At(CString(m_Texts.choose_title), CString(m_Texts.extension), path))
        return;
    m_Path = path;
    // Without this, the UpdateData in OnOK or OnExport would bring the old path back from the
    // label.
    SetDlgItemText(IDC_SIGNS_PATH, m_Path.GetString());
    Read_Library(m_Path, false);
    Fill_List();
}

void Library_Manager_Dialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // When the write fails the dialog stays open with the entries intact for another try. The rows
    // are refilled because writing may already have sorted the entries.
    if (!Write_Library(m_Path)) {
        Fill_List();
        return;
    }
    Keep_Settings_And_Reload();
    EndDialog(IDOK);
}

bool Library_Manager_Dialog::Over_Path_Label(CPoint point) const {
    const CWnd* label = GetDlgItem(IDC_SIGNS_PATH);
    if (label == nullptr)
        return false;
    RECT rect{};
    label->GetWindowRect(&rect);
    // The point is in the dialog's client coordinates, so the label's screen rectangle has to be
    // converted before comparing.
    ScreenToClient(&rect);
    return rect.left < point.x && point.x <= rect.right && rect.top < point.y && point.y < rect.bottom;
}

void Library_Manager_Dialog::OnMouseMove(UINT flags, CPoint point) {
    for (Pic_Button& button : m_Buttons)
        button.Track_Hover();
    const BYTE over = Over_Path_Label(point) ? 1 : 0;
    // Repaints the label only when the mouse enters or leaves it; OnCtlColor then picks the
    // colours from the same flag.
    if (over != g_Path_Label_Hover) {
        g_Path_Label_Hover = over;
        GetDlgItem(IDC_SIGNS_PATH)->Invalidate();
    }
    CAcUiDialog::OnMouseMove(flags, point);
}

void Library_Manager_Dialog::OnLButtonDown(UINT flags, CPoint point) {
    if (Over_Path_Label(point))
        Choose_Library_File();
    CAcUiDialog::OnLButtonDown(flags, point);
}

HBRUSH Library_Manager_Dialog::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CAcUiDialog::OnCtlColor(dc, control, type);
    // Other controls keep the colours the base class chose. For the path label only the device
    // context is adjusted, and the base brush is still returned.
    if (control == nullptr || control->GetDlgCtrlID() != IDC_SIGNS_PATH)
        return brush;
    Colour_Path_Label(*this, dc, m_Bold_Font, g_Path_Label_Hover != 0);
    return brush;
}
