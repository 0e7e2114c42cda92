/*
 * Lets the user edit the small-frame percentage and closes on OK only when the typed text converts
 * to a number and passes the range check.
 */
#include "ui/dlg_filter.h"

#include "host/gui/ddx.h"
#include "res/resource.h"
#include "ui/dialog_helpers.h"

bool Filter_Percent_Allowed(double percent) {
    return percent >= 0.0 && percent <= 30.0;
}

bool Refuse_Filter_Percent(CDialog& dialog, int edit_id, double percent) {
    if (Filter_Percent_Allowed(percent))
        return false;
    Refuse_Edit_Value(dialog, edit_id, CString(L"过滤比例应在 0 ~ 30 % 之间 !"));
    return true;
}

Dlg_Filter::Dlg_Filter(CWnd* parent) : CDialog(IDD_DLG_FILTER, parent) {}

void Dlg_Filter::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_FILTER_PERCENT, Percent);
}

BOOL Dlg_Filter::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    Dress.Apply(*this);
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_Filter::OnOK() {
    // The exchange comes first because the check reads Percent: 30.5 converts but is refused, and
    // the dialog stays open.
    if (!UpdateData(TRUE) || Refuse_Filter_Percent(*this, IDC_FILTER_PERCENT, Percent))
        return;
    EndDialog(IDOK);
}
