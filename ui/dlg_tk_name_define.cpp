/*
 * Shows paper sizes grouped under heading rows and lets the user rename them in place. Row_Map
 * ties each list row to an index in Working_Names, and the click, commit and display steps all go
 * through it, so it must match the list row for row. Edits and resets touch only Working_Names;
 * OnOK alone copies them to the library, so Cancel drops them.
 */
#include "ui/dlg_tk_name_define.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "tklib/tk_library_edit.h"
#include "ui/dialog_helpers.h"

namespace {

constexpr const wchar_t* kThree_Blanks = L"   ";

struct Heading {
    int Insert_At; // the row it is inserted at, the headings going in from the last
    const wchar_t* Text;
};
// Insert_At counts names, not final rows, which holds only while later headings go in first.
// Inserting at 39, 27, 7 and 0 leaves the headings at rows 42, 29, 8 and 0, and the name with
// index 7 at row 9.
constexpr Heading kHeadings[4] = {
    {39, L"   A0加长"}, {27, L"   A1加长"}, {7, L"   A2加长"}, {0, L"   A3加长"}};

} // namespace

BEGIN_MESSAGE_MAP(Dlg_TK_Name_Define, CDialog)
ON_NOTIFY(NM_CLICK, IDC_TKND_LIST, &Dlg_TK_Name_Define::OnListClick)
ON_EN_KILLFOCUS(IDC_TKND_EDIT, &Dlg_TK_Name_Define::OnEditKillFocus)
ON_BN_CLICKED(IDC_TKND_RESET, &Dlg_TK_Name_Define::OnReset)
END_MESSAGE_MAP()

Dlg_TK_Name_Define::Dlg_TK_Name_Define(CWnd* parent) : CDialog(IDD_DLG_TK_NAME_DEFINE, parent) {}

void Dlg_TK_Name_Define::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TKND_LIST, m_List);
}

BOOL Dlg_TK_Name_Define::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Dress.Apply(*this);
    Dress_Picture_Button(*this, m_Reset, IDC_TKND_RESET, IDI_CLEAR_HOVER, IDI_CLEAR);
    Attach_List_Tip(m_Tip, *this, &m_List, CString(L"点击列表对应项输入或修改命名"));
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT client{};
    m_List.GetClientRect(&client);
    // Two columns of client width / 2.3 leave some room at the right: 460 pixels give 200 each and
    // 60 free.
    const int width = static_cast<int>((client.right - client.left) / 2.3);
    m_List.InsertColumn(0, L"  加长纸张", LVCFMT_LEFT, width);
    m_List.InsertColumn(1, L"  纸张命名", LVCFMT_LEFT, width);
    m_List.Mode = kList_Mode_Edit;
    m_List.Clickable_Columns.append(1);

    CStringArray defaults;
    TK_Library::Reset_Paper_Names(defaults);
    Row_Map.setLogicalLength(0);
    for (INT_PTR i = 0; i < defaults.GetSize(); ++i) {
        m_List.InsertItem(static_cast<int>(i), Lengthened_Size_Label(defaults[i]));
        Row_Map.append(static_cast<int>(i));
    }
    for (const Heading& heading : kHeadings) {
        m_List.InsertItem(heading.Insert_At, heading.Text);
        // Every list insertion is repeated in Row_Map at the same place, which keeps the two
        // aligned.
        Row_Map.insertAt(heading.Insert_At, -1);
    }
    // Heading rows are collected only now, because each insertion above moved the rows below it.
    for (int row = 0; row < Row_Map.length(); ++row) {
        if (Row_Map[row] < 0) {
            m_List.No_Hover_Rows.append(row);
            m_List.Shaded_Rows.append(row);
        }
    }
    Working_Names.Copy(g_TK_Library.Custom_Paper_Names);
    Show_Names();
    return TRUE;
}

void Dlg_TK_Name_Define::Show_Names() {
    for (int row = 0; row < Row_Map.length(); ++row) {
        const int index = Row_Map[row];
        // If the library holds fewer names than the list has rows, the surplus rows keep an empty
        // name cell.
        if (index >= 0 && index < Working_Names.GetSize())
            m_List.SetItemText(row, 1, CString(kThree_Blanks) + Working_Names[index]);
    }
    UpdateData(FALSE);
}

BOOL Dlg_TK_Name_Define::PreTranslateMessage(MSG* msg) {
    // The tooltip sees the mouse only through messages relayed to it here.
    m_Tip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}

void Dlg_TK_Name_Define::OnListClick(NMHDR* header, LRESULT*) {
    const auto* cell = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int row = cell->iItem;
    // An Edit_Row of 0 or more means an edit is already open; only name cells of existing rows go
    // further.
    if (m_List.Edit_Row >= 0 || row < 0 || row >= Row_Map.length() || cell->iSubItem != 1)
        return;
    const int index = Row_Map[row];
    if (index < 0 || index >= Working_Names.GetSize())
        return;
    Current_Row = row;
    SetDlgItemText(IDC_TKND_EDIT, Working_Names[index]);
    CRect label;
    if (!m_List.GetSubItemRect(row, 1, LVIR_LABEL, label))
        return;
    // The cell is in list coordinates, but the edit is a child of the dialog, so the rectangle
    // goes through screen coordinates before MoveWindow.
    m_List.ClientToScreen(&label);
    ScreenToClient(&label);
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (cursor.y < label.top || cursor.y > label.bottom)
        return;
    CWnd* edit = GetDlgItem(IDC_TKND_EDIT);
    edit->MoveWindow(label.left, label.top, label.Width(), label.Height(), TRUE);
    edit->ShowWindow(SW_SHOW);
    m_List.Edit_Row = row;
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, 10);
    edit->SendMessage(EM_SCROLLCARET);
}

void Dlg_TK_Name_Define::OnEditKillFocus() {
    CWnd* edit = GetDlgItem(IDC_TKND_EDIT);
    // A focus loss while the edit is hidden has nothing to commit.
    if (edit == nullptr || !edit->IsWindowVisible())
        return;
    CString typed;
    GetDlgItemText(IDC_TKND_EDIT, typed);
    if (Current_Row < 0 || Current_Row >= Row_Map.length())
        return;
    const int index = Row_Map[Current_Row];
    if (index < 0 || index >= Working_Names.GetSize())
        return;
    // The box holds the bare name; the leading blanks are added for display only and never reach
    // Working_Names.
    const CString name = Clean_Custom_Paper_Name(typed);
    Working_Names.SetAt(index, name);
    m_List.SetItemText(Current_Row, 1, CString(kThree_Blanks) + name);
    edit->ShowWindow(SW_HIDE);
    // Clearing Edit_Row lets OnListClick open the edit again.
    m_List.Edit_Row = -1;
}

void Dlg_TK_Name_Define::OnReset() {
    if (host::gui::ShowMessageBox(this, CString(L"确实要重置吗 ?"), CString(L"加长图框命名"), MB_YESNO) !=
        IDYES)
        return;
    TK_Library::Reset_Paper_Names(Working_Names);
    Show_Names();
}

void Dlg_TK_Name_Define::OnOK() {
    g_TK_Library.Custom_Paper_Names.Copy(Working_Names);
    EndDialog(IDOK);
}

bool Edit_Custom_Paper_Names() {
    CAcModuleResourceOverride resources;
    Dlg_TK_Name_Define dialog;
    return dialog.DoModal() == IDOK;
}
