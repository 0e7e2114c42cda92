/*
 * Builds numbered file names from a prefix, a start number, a suffix and a digit count, and lets
 * the user pick a sheet order from 1 to 9 on a picture. Edits go through UpdateData into the
 * members, from which Update_Example rebuilds the sample text; mouse moves and clicks change
 * m_sort_order and swap the bitmap. OnInitDialog must fill the combo and the controls before it
 * sets m_ready, because Update_Example does nothing until then. Accepting reads the controls once
 * more and then stores the drawing name mark.
 */
#include "ui/dlg_name_rule.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"
#include "ui/numbering_fields.h"

namespace {

// The longer word must be replaced first because it begins with the shorter one. In the other
// order 纸张尺寸 would turn into "A1尺寸" instead of "A1(841x594)".
CString With_Paper(CString text, const wchar_t* full_name, const wchar_t* short_name) {
    text.Replace(L"纸张尺寸", full_name);
    text.Replace(L"纸张", short_name);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(Dlg_Name_Rule, Numbering_Dialog)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

Dlg_Name_Rule::Dlg_Name_Rule(CWnd* parent) : Numbering_Dialog(IDD_DLG_NAME_RULE, parent) {
    m_prefix = L"File";
}

CString Dlg_Name_Rule::Example(const CString& prefix, int start, const CString& suffix, int digits) {
    // Offsets 0 and 1 use A1, later ones A2. The paper words are replaced in prefix and suffix
    // before the number is put between them, and the joined text is cleaned of characters unfit
    // for file names at the end.
    CString text = Example_Text([&](int offset) {
        const bool first_paper = offset < 2;
        const wchar_t* full = first_paper ? L"A1(841x594)" : L"A2(594x420)";
        const wchar_t* name = first_paper ? L"A1" : L"A2";
        return Numbered_Text(With_Paper(prefix, full, name), Saturating_Add(start, offset), digits,
                             With_Paper(suffix, full, name));
    });
    Sanitize_File_Name(text, false);
    return text;
}

UINT Dlg_Name_Rule::Sort_Picture(int order) {
    return Position_Order_Picture(order);
}

void Dlg_Name_Rule::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAMING_PREFIX, m_prefix);
    DDX_Saturating_Int(dx, IDC_NAMING_START, m_start);
    DDX_Text(dx, IDC_NAMING_SUFFIX, m_suffix);
    DDX_CBIndex(dx, IDC_NAMING_DIGITS, m_digits_choice);
}

BOOL Dlg_Name_Rule::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_dress.Apply(*this);
    m_picture.SubclassDlgItem(IDC_NAMING_PICTURE, this);
    Show_Drawing_Name_Mark();
    // Valid choices are 0 to 4, meaning 1 to 5 digits; anything else falls back to 1, two digits.
    // The combo is filled before UpdateData(FALSE), as an entry must exist to be selected.
    if (m_digits_choice < 0 || m_digits_choice > 4)
        m_digits_choice = 1;
    Fill_Digits_Combo(*this, IDC_NAMING_DIGITS);
    UpdateData(FALSE);
    m_ready = true;
    Update_Example();
    Show_Sort_Picture();
    return TRUE;
}

void Dlg_Name_Rule::Update_Example() {
    if (!m_ready || !UpdateData(TRUE))
        return;
    m_example = Example(m_prefix, m_start, m_suffix, m_digits_choice + 1);
    SetDlgItemText(IDC_NAMING_EXAMPLE, m_example);
}

void Dlg_Name_Rule::Show_Sort_Picture() {
    m_sort_order = m_sort_order < 1 ? 1 : m_sort_order > 9 ? 9 : m_sort_order;
    m_picture.Set_Bitmap(static_cast<int>(Sort_Picture(m_sort_order)));
}

void Dlg_Name_Rule::OnMouseMove(UINT flags, CPoint point) {
    const int order = Order_After_Mouse_Move(*this, IDC_NAMING_PICTURE, point, m_sort_order, 9);
    // The bitmap is set again just when the order differs, not on each mouse move.
    if (order != m_sort_order) {
        m_sort_order = order;
        Show_Sort_Picture();
    }
    CDialog::OnMouseMove(flags, point);
}

void Dlg_Name_Rule::OnLButtonDown(UINT flags, CPoint point) {
    const int order = Order_After_Click(*this, IDC_NAMING_PICTURE, point, m_sort_order, 9);
    if (order != m_sort_order) {
        m_sort_order = order;
        Show_Sort_Picture();
    }
    CDialog::OnLButtonDown(flags, point);
}

void Dlg_Name_Rule::OnLButtonUp(UINT flags, CPoint point) {
    Order_Button_Released(*this, IDC_NAMING_PICTURE, point);
    CDialog::OnLButtonUp(flags, point);
}

void Dlg_Name_Rule::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Store_Drawing_Name_Mark();
    // Closed here: the framework's OnOK would read the controls again and undo the mark.
    EndDialog(IDOK);
}
