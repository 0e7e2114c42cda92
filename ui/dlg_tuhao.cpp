/*
 * Builds running drawing numbers from a prefix, a start number, a digit count and a suffix. The
 * caller may seed the values with Start_From, runs the dialog and then asks Number_For for each
 * sheet; the live example uses the same Number_For, so it matches the result.
 */
#include "ui/dlg_tuhao.h"

#include "host/gui/ddx.h"
#include "ranges/frame_sheets.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"
#include "ui/numbering_fields.h"

Dlg_TuHao::Dlg_TuHao(CWnd* parent) : Numbering_Dialog(IDD_DLG_TUHAO, parent) {
    m_prefix = L"结施-";
}

void Dlg_TuHao::Start_From(const Plot_Drawing2& first_sheet) {
    CString rest;
    const int number = Split_Trailing_Number(first_sheet.Texts[0], rest);
    // A number ending in 05 gives start 5; the padding still comes from the digits combo.
    if (number > 0) {
        m_prefix = rest;
        m_start = number;
    }
}

CString Dlg_TuHao::Number_For(int k) const {
    // With start 5, k = 2 and index 1, the number is 7 padded to two digits, 07.
    return Numbered_Text(m_prefix, Saturating_Add(m_start, k), m_digits_index + 1, m_suffix);
}

void Dlg_TuHao::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAMING_PREFIX, m_prefix);
    DDX_Saturating_Int(dx, IDC_NAMING_START, m_start);
    DDX_Text(dx, IDC_NAMING_SUFFIX, m_suffix);
    DDX_CBIndex(dx, IDC_NAMING_DIGITS, m_digits_index);
}

BOOL Dlg_TuHao::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_dress.Apply(*this);
    if (m_digits_index < 0 || m_digits_index > 4)
        m_digits_index = 1;
    Fill_Digits_Combo(*this, IDC_NAMING_DIGITS);
    // Runs after the combo is filled, since an index can only be selected once its entry exists.
    UpdateData(FALSE);
    m_ready = true;
    Update_Example();
    return TRUE;
}

void Dlg_TuHao::Update_Example() {
    if (!m_ready || !UpdateData(TRUE))
        return;
    m_example = Example_Text([this](int offset) { return Number_For(offset); });
    SetDlgItemText(IDC_NAMING_EXAMPLE, m_example);
}

void Dlg_TuHao::OnOK() {
    if (!UpdateData(TRUE))
        return;
    CDialog::OnOK();
}
