/*
 * Asks for a custom paper size and checks it before accepting. The constructor loads the last
 * accepted size from g_BPlot_Config, and OnOK writes the new one back, so the next dialog opens
 * with it. The two Ask functions run the dialog and hand the typed values to the caller; on cancel
 * they return false and leave the caller's variables unchanged.
 */
#include "ui/dlg_new_paper.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "ranges/paper.h"
#include "res/resource.h"
#include "shell/bplot_config.h"
#include "ui/dialog_helpers.h"

namespace {

constexpr double Largest_Side = Largest_Paper_Side;
constexpr double Small_Side = Smallest_Paper_Side;

} // namespace

Dlg_New_Paper::Dlg_New_Paper(CWnd* parent)
    : CDialog(IDD_DLG_NEW_PAPER, parent), m_Width(g_BPlot_Config.Custom_Paper_Width),
      m_Height(g_BPlot_Config.Custom_Paper_Height) {}

void Dlg_New_Paper::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NEW_PAPER_WIDTH, m_Width);
    DDX_Text(dx, IDC_NEW_PAPER_HEIGHT, m_Height);
}

BOOL Dlg_New_Paper::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    return TRUE;
}

void Dlg_New_Paper::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const CString not_positive(L"尺寸应大于 0 !");
    const CString too_large(L"尺寸过大，不能超过 5080 mm (即200英寸) !");
    // Written as a negated comparison so that a NaN is refused as well; m_Width <= 0 would let it
    // through.
    if (!(m_Width > 0)) {
        Refuse_Edit_Value(*this, IDC_NEW_PAPER_WIDTH, not_positive);
        return;
    }
    if (!(m_Height > 0)) {
        Refuse_Edit_Value(*this, IDC_NEW_PAPER_HEIGHT, not_positive);
        return;
    }
    if (m_Width > Largest_Side) {
        Refuse_Edit_Value(*this, IDC_NEW_PAPER_WIDTH, too_large);
        return;
    }
    if (m_Height > Largest_Side) {
        Refuse_Edit_Value(*this, IDC_NEW_PAPER_HEIGHT, too_large);
        return;
    }
    // Small sizes are allowed after a confirmation. On any answer but yes the focus goes to the
    // offending box, the width first if both are small, and its first ten characters are selected
    // for retyping.
    if (m_Width < Small_Side || m_Height < Small_Side) {
        const int answer = host::gui::ShowMessageBox(this, CString(L"尺寸过小，小于50 mm。\n\n是否确认 ？"),
                                                     CString(L"Zenkor"), MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
            CWnd* edit = GetDlgItem(m_Width < Small_Side ? IDC_NEW_PAPER_WIDTH : IDC_NEW_PAPER_HEIGHT);
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, 10);
            edit->SendMessage(EM_SCROLLCARET);
            return;
        }
    }
    // The settings get whole millimetres while the members keep the typed fractions, so Edit_Paper
    // rounds the result by itself.
    g_BPlot_Config.Custom_Paper_Width = Whole_Paper_Side(m_Width);
    g_BPlot_Config.Custom_Paper_Height = Whole_Paper_Side(m_Height);
    EndDialog(IDOK);
}

namespace {

bool Run_Custom_Paper(Dlg_New_Paper& dialog, double& width, double& height) {
    if (dialog.DoModal() != IDOK)
        return false;
    width = dialog.m_Width;
    height = dialog.m_Height;
    return true;
}

} // namespace

bool Ask_Custom_Paper(double& width, double& height) {
    CAcModuleResourceOverride resources;
    Dlg_New_Paper dialog;
    return Run_Custom_Paper(dialog, width, height);
}

bool Ask_Custom_Paper_From(double& width, double& height) {
    CAcModuleResourceOverride resources;
    Dlg_New_Paper dialog;
    // Set after construction, replacing the remembered size before DoModal shows the members.
    dialog.m_Width = width;
    dialog.m_Height = height;
    return Run_Custom_Paper(dialog, width, height);
}
