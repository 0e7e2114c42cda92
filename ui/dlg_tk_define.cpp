/*
 * Hosts three pages that edit the global g_TK_Library and decides when the result is kept. Frame
 * records and catalogue columns change in the library directly, while the border flag and the
 * third page's options wait in the pages until Take_Pages hands them over. Both OK and export
 * therefore call Take_Pages before writing. A copy taken on opening lets Cancel undo the session.
 */
#include "ui/dlg_tk_define.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "ui/dialog_helpers.h"

namespace {

constexpr int kCatalogue_Page = 1;

} // namespace

BEGIN_MESSAGE_MAP(Dlg_TK_Define, CAcUiTabMainDialog)
ON_BN_CLICKED(IDC_TKD_IMPORT, &Dlg_TK_Define::OnImport)
ON_BN_CLICKED(IDC_TKD_EXPORT, &Dlg_TK_Define::OnExport)
ON_BN_CLICKED(IDC_TKD_NEW_FRAME, &Dlg_TK_Define::OnNewFrame)
ON_NOTIFY(TCN_SELCHANGE, IDC_TKD_TABS, &Dlg_TK_Define::OnTabChange)
ON_MESSAGE(WM_TK_STEP_ASIDE, &Dlg_TK_Define::OnStepAside)
ON_MESSAGE(WM_TK_COME_BACK, &Dlg_TK_Define::OnComeBack)
END_MESSAGE_MAP()

Dlg_TK_Define::Dlg_TK_Define(CWnd* parent) : CAcUiTabMainDialog(IDD_DLG_TK_DEFINE, parent) {}

void Dlg_TK_Define::DoDataExchange(CDataExchange* dx) {
    CAcUiTabMainDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TKD_TABS, m_Tab);
}

BOOL Dlg_TK_Define::OnInitDialog() {
    // Must run before the user can change or import anything, since OnCancel restores exactly this
    // copy.
    m_Opening.Copy_From(g_TK_Library);
    SetAcadTabPointer(&m_Tab);
    CAcUiTabMainDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Place_Dialog_At_Cursor(*this);
    // The order matters: entries 0 and 1 get the OK and Cancel icons, the other three the general
    // one.
    const int ids[5] = {IDOK, IDCANCEL, IDC_TKD_EXPORT, IDC_TKD_IMPORT, IDC_TKD_NEW_FRAME};
    for (int k = 0; k < 5; ++k) {
        const int hover = k == 0 ? IDI_OK_HOVER : k == 1 ? IDI_CANCEL_HOVER : IDI_ACTION_HOVER;
        const int rest = k == 0 ? IDI_OK : k == 1 ? IDI_CANCEL : IDI_ACTION;
        Dress_Picture_Button(*this, m_Buttons[k], ids[k], hover, rest);
    }
    m_Tab.AddTab(0, L"  图框信息录入    ", IDD_DLG_TK_DEFINE1, &Page1);
    m_Tab.AddTab(1, L"  目录生成配置    ", IDD_DLG_TK_DEFINE2, &Page2);
    m_Tab.AddTab(2, L"  其  它    ", IDD_DLG_TK_DEFINE3, &Page3);
    m_Tab.SetActiveTab(0);
    Current_Page = 0;
    return TRUE;
}

// The tab control has already switched here, so Current_Page still names the page being left. On a
// refusal the catalogue tab is selected again and Current_Page stays 1.
void Dlg_TK_Define::OnTabChange(NMHDR*, LRESULT*) {
    const int selected = m_Tab.GetActiveTab();
    if (Current_Page == kCatalogue_Page && selected != kCatalogue_Page && !Page2.Check_Row_Height()) {
        m_Tab.SetActiveTab(kCatalogue_Page);
        return;
    }
    Current_Page = selected;
    GetDlgItem(IDC_TKD_NEW_FRAME)->ShowWindow(selected == 0 ? SW_SHOW : SW_HIDE);
}

void Dlg_TK_Define::OnNewFrame() {
    if (m_Tab.GetActiveTab() == 0)
        Page1.Add_Frame();
}

void Dlg_TK_Define::OnImport() {
    g_TK_Library.Read_TK_Library(1);
    Page1.Fill_List();
    Page2.Borders = g_TK_Library.Catalogue_Borders;
    // The new flag must reach the check box before Show_Style, which begins by reading the
    // controls and would otherwise bring the old tick back into Borders. Page3 needs the same
    // order before Update_Examples.
    Page2.UpdateData(FALSE);
    Page2.Show_Style();
    Page2.Refresh_Preview();
    Page3.Take_From_Library();
    Page3.UpdateData(FALSE);
    Page3.Update_Examples();
}

bool Dlg_TK_Define::Take_Pages() {
    if (!UpdateData(TRUE) || !Page1.UpdateData(TRUE) || !Page2.UpdateData(TRUE) || !Page3.UpdateData(TRUE))
        return false;
    if (Current_Page == kCatalogue_Page && !Page2.Check_Row_Height())
        return false;
    g_TK_Library.Catalogue_Borders = Page2.Borders;
    Page3.Give_To_Library();
    return true;
}

// Export leaves the pages' values in the library and the editor open; a later Cancel still goes
// back to m_Opening.
void Dlg_TK_Define::OnExport() {
    if (Take_Pages())
        g_TK_Library.Write_TK_Library(1, 1);
}

void Dlg_TK_Define::OnOK() {
    if (!Take_Pages())
        return;
    // A failed write is told with the writer's message and the editor stays open.
    if (!g_TK_Library.Write_TK_Library(1, 0))
        return;
    EndDialog(IDOK);
}

void Dlg_TK_Define::OnCancel() {
    g_TK_Library.Copy_From(m_Opening);
    EndDialog(IDCANCEL);
}

// The pages send this message and wait for it, so the editor has given way before their pick
// starts. Each step aside needs a matching OnComeBack.
LRESULT Dlg_TK_Define::OnStepAside(WPARAM, LPARAM) {
    BeginEditorCommand();
    return 0;
}

LRESULT Dlg_TK_Define::OnComeBack(WPARAM, LPARAM) {
    CompleteEditorCommand(TRUE);
    return 0;
}
