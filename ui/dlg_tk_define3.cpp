/*
 * Holds the page's options as copies and keeps the sample file names in step with them. A change
 * to the separator or the scheme runs Update_Examples, which reads the controls, cleans the
 * separator, rebuilds the samples and writes everything back. That write raises a change message
 * of its own, which OnSeparatorChange has to recognise and drop.
 */
#include "ui/dlg_tk_define3.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "tklib/tk_library_edit.h"
#include "ui/dlg_tk_name_define.h"

// Schemes 0 to 6 just refresh the examples and share a handler by id range, so their ids must run
// in order. Scheme 7 has its own handler because it also opens the names dialog.
BEGIN_MESSAGE_MAP(Dlg_TK_Define3, CAcUiTabChildDialog)
ON_EN_CHANGE(IDC_TKD3_SEPARATOR, &Dlg_TK_Define3::OnSeparatorChange)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TKD3_SCHEME_0, IDC_TKD3_SCHEME_6, &Dlg_TK_Define3::OnScheme)
ON_BN_CLICKED(IDC_TKD3_SCHEME_7, &Dlg_TK_Define3::OnCustomScheme)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void Dlg_TK_Define3::DoDataExchange(CDataExchange* dx) {
    CAcUiTabChildDialog::DoDataExchange(dx);
    // Fields are matched to controls by adding k to the first id, so the six ids must be
    // consecutive; the example fields below rely on the same.
    for (int k = 0; k < 6; ++k)
        DDX_Check(dx, IDC_TKD3_CENTRE_A + k, Centre_Fields[k]);
    DDX_Text(dx, IDC_TKD3_SEPARATOR, Separator);
    DDX_Radio(dx, IDC_TKD3_SCHEME_0, Scheme);
    DDX_Text(dx, IDC_TKD3_SEPARATOR_EXAMPLE, m_Separator_Example);
    for (int k = 0; k < 4; ++k) {
        DDX_Text(dx, IDC_TKD3_STANDARD_1 + k, m_Standard_Examples[k]);
        DDX_Text(dx, IDC_TKD3_SCHEME_EXAMPLE_1 + k, m_Scheme_Examples[k]);
    }
    DDX_Text(dx, IDC_TKD3_NOTE, m_Note);
}

BOOL Dlg_TK_Define3::OnInitDialog() {
    CAcUiTabChildDialog::OnInitDialog();
    m_Icon.Apply(*this);
    Take_From_Library();
    UpdateData(FALSE);
    Update_Examples();
    return TRUE;
}

void Dlg_TK_Define3::Take_From_Library() {
    for (int k = 0; k < 6; ++k)
        Centre_Fields[k] = g_TK_Library.Centre_Fields[k];
    Separator = g_TK_Library.Title_Separator;
    // The scheme is the index of a radio button, 0 to 7, so a stored 9, for example, becomes 0.
    Scheme = g_TK_Library.Lengthened_Naming >= 0 && g_TK_Library.Lengthened_Naming <= 7
                 ? g_TK_Library.Lengthened_Naming
                 : 0;
}

void Dlg_TK_Define3::Give_To_Library() const {
    for (int k = 0; k < 6; ++k)
        g_TK_Library.Centre_Fields[k] = Centre_Fields[k];
    g_TK_Library.Title_Separator = Separator;
    g_TK_Library.Lengthened_Naming = Scheme;
}

bool Dlg_TK_Define3::Update_Examples() {
    if (!UpdateData(TRUE))
        return false;
    Sanitize_File_Name(Separator, true);
    m_Separator_Example = Separator_Example(Separator);
    // Scheme 0 is the fixed standard shown beside the chosen scheme for comparison.
    Scheme_Examples(0, g_TK_Library.Custom_Paper_Names, m_Standard_Examples);
    Scheme_Examples(Scheme, g_TK_Library.Custom_Paper_Names, m_Scheme_Examples);
    m_Note = Scheme_Note(Scheme);
    return UpdateData(FALSE) != FALSE;
}

void Dlg_TK_Define3::OnSeparatorChange() {
    CString typed;
    GetDlgItemText(IDC_TKD3_SEPARATOR, typed);
    // When Update_Examples writes the cleaned separator back, box and member are equal, so the
    // refresh does not start again.
    if (typed != Separator)
        Update_Examples();
}

void Dlg_TK_Define3::OnScheme(UINT) {
    Update_Examples();
}

void Dlg_TK_Define3::OnCustomScheme() {
    UpdateData(TRUE);
    // The names are edited before the refresh because both sets of examples are built from
    // Custom_Paper_Names.
    Edit_Custom_Paper_Names();
    Update_Examples();
}

HBRUSH Dlg_TK_Define3::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    // Called first so that the colours chosen below are not overwritten by the base class.
    HBRUSH brush = CAcUiTabChildDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id == IDC_TKD3_CENTRE_GROUP || id == IDC_TKD3_SEPARATOR_GROUP || id == IDC_TKD3_SCHEME_GROUP)
        dc->SetTextColor(RGB(255, 0, 0));
    else if (id == IDC_TKD3_STANDARD_LABEL || id == IDC_TKD3_SCHEME_LABEL || id == IDC_TKD3_NOTE ||
             id == IDC_TKD3_SEPARATOR_EXAMPLE ||
             (id >= IDC_TKD3_STANDARD_1 && id <= IDC_TKD3_SCHEME_EXAMPLE_4))
        dc->SetTextColor(RGB(0, 0, 200));
    return brush;
}
