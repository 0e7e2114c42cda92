/*
 * Lets the user edit a naming rule and a digit count while an example follows each change.
 * Edit_Naming_Rule carries the values in and, after OK, back out; in between, UpdateData moves
 * them between controls and members. m_Ready holds the change handlers back until OnInitDialog has
 * filled the controls.
 */
#include "ui/dlg_tk_name.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "tklib/tk_library_edit.h"
#include "ui/dialog_helpers.h"

BEGIN_MESSAGE_MAP(Dlg_TK_Name, CDialog)
ON_EN_CHANGE(IDC_TKN_RULE, &Dlg_TK_Name::OnRuleChange)
ON_CBN_SELCHANGE(IDC_TKN_DIGITS, &Dlg_TK_Name::OnDigitsChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_TK_Name::Dlg_TK_Name(CWnd* parent) : CDialog(IDD_DLG_TK_NAME, parent) {}

void Dlg_TK_Name::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TKN_RULE, m_Rule);
    DDX_CBIndex(dx, IDC_TKN_DIGITS, m_Digit_Index);
    DDX_Text(dx, IDC_TKN_EXAMPLE, m_Example);
}

BOOL Dlg_TK_Name::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Dress.Apply(*this);
    if (m_Rule.IsEmpty())
        m_Rule = g_TK_Library.Default_Naming_Rule;
    if (CComboBox* digits = static_cast<CComboBox*>(GetDlgItem(IDC_TKN_DIGITS))) {
        for (const wchar_t* item : {L"  1", L"  2", L"  3", L"  4", L"  5"})
            digits->AddString(item);
    }
    // An index outside the five entries falls back to 1, so a digit count of 0 or 7 comes back as
    // 2 when the user accepts.
    if (m_Digit_Index < 0 || m_Digit_Index > 4)
        m_Digit_Index = 1;
    UpdateData(FALSE);
    m_Ready = true;
    Update_Example();
    return TRUE;
}

void Dlg_TK_Name::Update_Example() {
    if (!m_Ready || !UpdateData(TRUE))
        return;
    m_Example = Naming_Rule_Example(m_Rule);
    UpdateData(FALSE);
}

void Dlg_TK_Name::OnRuleChange() {
    if (!m_Ready)
        return;
    CString typed;
    GetDlgItemText(IDC_TKN_RULE, typed);
    // Writing the rule back into its box can raise this notification again; the text then equals
    // m_Rule, which ends the loop.
    if (typed != m_Rule)
        Update_Example();
}

void Dlg_TK_Name::OnDigitsChange() {
    Update_Example();
}

void Dlg_TK_Name::OnOK() {
    if (!UpdateData(TRUE))
        return;
    const bool kept = Clean_Naming_Rule(m_Rule);
    // The cleaned rule is shown even when it is refused, so the user sees what was left of the
    // input.
    SetDlgItemText(IDC_TKN_RULE, m_Rule);
    if (!kept) {
        Refuse_Edit_Value(*this, IDC_TKN_RULE, CString(L"文件名不能为空 !"), 20);
        return;
    }
    g_TK_Library.Default_Naming_Rule = m_Rule;
    EndDialog(IDOK);
}

HBRUSH Dlg_TK_Name::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id == IDC_TKN_EXAMPLE)
        dc->SetTextColor(RGB(0, 0, 200));
    else if (id >= IDC_TKN_HELP_1 && id <= IDC_TKN_HELP_3)
        dc->SetTextColor(RGB(0, 127, 0));
    return brush;
}

bool Edit_Naming_Rule(CString& rule, int& digits) {
    // Must come before the dialog, whose template is looked up in the current resource module.
    CAcModuleResourceOverride resources;
    Dlg_TK_Name dialog;
    dialog.m_Rule = rule;
    dialog.m_Digit_Index = digits - 1;
    if (dialog.DoModal() != IDOK)
        return false;
    rule = dialog.m_Rule;
    digits = dialog.m_Digit_Index + 1;
    return true;
}
