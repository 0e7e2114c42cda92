/*
 * Asks for one plot scale, shows it rounded, and closes with OK only when the number is above
 * zero.
 */
#include "ui/dlg_sc_set.h"

#include "host/gui/ddx.h"
#include "host/gui/window_messages.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"

Dlg_Sc_Set::Dlg_Sc_Set(CWnd* parent) : CDialog(IDD_DLG_SC_SET, parent) {}

void Dlg_Sc_Set::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SCALE_VALUE, m_scale);
}

BOOL Dlg_Sc_Set::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_dress.Apply(*this);
    if (m_mode == 1)
        SetWindowText(L"统一修改打印比例");
    // The base call has already filled the edit with the unrounded scale, so the rounded one needs
    // a second transfer.
    Round_Display_Number(m_scale);
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_Sc_Set::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_scale <= 0.0) {
        Refuse_Edit_Value(*this, IDC_SCALE_VALUE, CString(L"打印比例应大于 0 !"));
        // Selecting the text lets the next typing replace the refused value.
        if (CWnd* edit = GetDlgItem(IDC_SCALE_VALUE))
            edit->SendMessage(EM_SETSEL, 0, 20);
        return;
    }
    CDialog::OnOK();
}
