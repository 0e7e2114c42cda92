/*
 * Edits a default scale, an automatic-scale switch and a filter percentage. The switch disables
 * the scale edit, on opening and after a click, and also decides whether OK insists on a positive
 * scale. The percentage is tested last, before the base class closes the dialog.
 */
#include "ui/dlg_sc_setw.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_filter.h"

BEGIN_MESSAGE_MAP(Dlg_Sc_SetW, CDialog)
ON_BN_CLICKED(IDC_SCALE_AUTO, &Dlg_Sc_SetW::OnAutoClicked)
END_MESSAGE_MAP()

Dlg_Sc_SetW::Dlg_Sc_SetW(CWnd* parent) : CDialog(IDD_DLG_SC_SETW, parent) {}

void Dlg_Sc_SetW::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SCALE_VALUE, m_scale);
    DDX_Check(dx, IDC_SCALE_AUTO, m_auto_scale);
    DDX_Text(dx, IDC_SCALE_FILTER_PERCENT, m_filter_percent);
}

BOOL Dlg_Sc_SetW::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_dress.Apply(*this);
    Round_Display_Number(m_scale);
    UpdateData(FALSE);
    if (CWnd* scale = GetDlgItem(IDC_SCALE_VALUE))
        scale->EnableWindow(m_auto_scale == 0);
    return TRUE;
}

void Dlg_Sc_SetW::OnAutoClicked() {
    if (!UpdateData(TRUE))
        return;
    if (CWnd* scale = GetDlgItem(IDC_SCALE_VALUE))
        scale->EnableWindow(m_auto_scale == 0);
}

void Dlg_Sc_SetW::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // With the automatic scale ticked a scale of 0 passes, since the edit is disabled; unticked, 0
    // is refused and the dialog stays open.
    if (m_scale <= 0.0 && m_auto_scale == 0) {
        Refuse_Edit_Value(*this, IDC_SCALE_VALUE, CString(L"打印比例应大于 0 !"));
        return;
    }
    if (Refuse_Filter_Percent(*this, IDC_SCALE_FILTER_PERCENT, m_filter_percent))
        return;
    CDialog::OnOK();
}
