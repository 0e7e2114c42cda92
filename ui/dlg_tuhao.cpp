#include "ui/dlg_tuhao.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "ranges/frame_sheets.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "signs/dialog_helpers.h"
#include "ui/numbering_fields.h"

namespace {

constexpr COLORREF Example_Colour = RGB(0, 0, 200);

} // namespace

BEGIN_MESSAGE_MAP(Dlg_TuHao, CDialog)
ON_CBN_SELCHANGE(IDC_NAMING_DIGITS, &Dlg_TuHao::OnDigitsChange)
ON_EN_CHANGE(IDC_NAMING_PREFIX, &Dlg_TuHao::OnTextChange)
ON_EN_CHANGE(IDC_NAMING_START, &Dlg_TuHao::OnStartChange)
ON_EN_CHANGE(IDC_NAMING_SUFFIX, &Dlg_TuHao::OnTextChange)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_TuHao::Dlg_TuHao(CWnd* parent) : CDialog(IDD_DLG_TUHAO, parent) {}

void Dlg_TuHao::Start_From(const Plot_Drawing2& first_sheet) {
    CString rest;
    const int number = Split_Trailing_Number(first_sheet.Texts[0], rest);
    if (number > 0) {
        m_prefix = rest;
        m_start = number;
    }
}

CString Dlg_TuHao::Number_For(int k) const {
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

void Dlg_TuHao::OnDigitsChange() {
    Update_Example();
}

void Dlg_TuHao::OnTextChange() {
    if (!m_ready)
        return;
    const CString prefix = m_prefix;
    const CString suffix = m_suffix;
    if (!UpdateData(TRUE))
        return;
    if (m_prefix != prefix || m_suffix != suffix)
        Update_Example();
}

void Dlg_TuHao::OnStartChange() {
    if (!m_ready || !Start_Text_Is_Readable(*this, IDC_NAMING_START))
        return;
    const int previous = m_start;
    if (UpdateData(TRUE) && m_start != previous)
        Update_Example();
}

HBRUSH Dlg_TuHao::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    if (control != nullptr && control->GetDlgCtrlID() == IDC_NAMING_EXAMPLE)
        dc->SetTextColor(Example_Colour);
    return brush;
}

void Dlg_TuHao::OnOK() {
    if (!UpdateData(TRUE))
        return;
    CDialog::OnOK();
}
