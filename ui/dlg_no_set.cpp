/*
 * Edits the serial number put before a title block name, and the order in which sheets are
 * numbered. The caller loads the members with Take_Settings, runs the dialog, and writes the
 * serial part back with Store_Serial; method and order are not stored there and must be read from
 * the members. While the dialog is open, changes pass through UpdateData into the members, then
 * Update_Example refreshes the sample and Show_Order_Picture the bitmap. With method 1 the picture
 * answers the mouse; with method 0 it is display only.
 */
#include "ui/dlg_no_set.h"

#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "ranges/tk_library.h"
#include "res/resource.h"
#include "shell/string_utils.h"
#include "ui/dialog_helpers.h"
#include "ui/numbering_fields.h"

namespace {

// Follows the serial in each example line, where the name of a title block would be.
constexpr const wchar_t* Title_Block_Name = L"xxxxxxx";

} // namespace

BEGIN_MESSAGE_MAP(Dlg_No_Set, Numbering_Dialog)
ON_BN_CLICKED(IDC_NAMING_INSERT_SERIAL, &Dlg_No_Set::OnInsertClicked)
ON_BN_CLICKED(IDC_NAMING_BY_PRIORITY, &Dlg_No_Set::OnMethodClicked)
ON_BN_CLICKED(IDC_NAMING_BY_POSITION, &Dlg_No_Set::OnMethodClicked)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

Dlg_No_Set::Dlg_No_Set(CWnd* parent) : Numbering_Dialog(IDD_DLG_NO_SET, parent) {
    m_suffix = L"_";
}

void Dlg_No_Set::Take_Settings(const TK_Library& library, int sort_by_position, int sort_type) {
    m_insert_serial = library.Sequence_On;
    m_prefix = library.Sequence_Prefix;
    m_start = library.Sequence_Start;
    m_suffix = library.Sequence_Suffix;
    // The library keeps a number of digits, the combo an index from 0: 3 digits become index 2,
    // and Store_Serial adds the 1 again. A value outside the combo is corrected in OnInitDialog.
    m_digits_index = library.Sequence_Digits - 1;
    m_method = sort_by_position;
    m_order = sort_type;
}

bool Dlg_No_Set::Store_Serial(TK_Library& library) const {
    const int digits = m_digits_index + 1;
    // Compared before the assignments below overwrite the old values; the result tells the caller
    // whether any of the five serial settings differs.
    const bool changed = library.Sequence_On != m_insert_serial || library.Sequence_Prefix != m_prefix ||
                         library.Sequence_Start != m_start || library.Sequence_Suffix != m_suffix ||
                         library.Sequence_Digits != digits;
    library.Sequence_On = m_insert_serial;
    library.Sequence_Prefix = m_prefix;
    library.Sequence_Start = m_start;
    library.Sequence_Suffix = m_suffix;
    library.Sequence_Digits = digits;
    return changed;
}

UINT Dlg_No_Set::Order_Picture(int method, int order) {
    static constexpr UINT by_priority[9] = {IDB_PRIORITY_ORDER_1, IDB_PRIORITY_ORDER_2, IDB_PRIORITY_ORDER_3,
                                            IDB_PRIORITY_ORDER_4, IDB_PRIORITY_ORDER_5, IDB_PRIORITY_ORDER_6,
                                            IDB_PRIORITY_ORDER_7, IDB_PRIORITY_ORDER_8, IDB_PRIORITY_ORDER_9};
    // Brings the order into the table: 0 gives index 0, 12 gives index 8. Method 1 does not use
    // this index and passes the order on to Position_Order_Picture.
    const int index = order < 1 ? 0 : order > 9 ? 8 : order - 1;
    return method == 1 ? Position_Order_Picture(order) : by_priority[index];
}

CString Dlg_No_Set::Example(int insert_serial, const CString& prefix, int start, const CString& suffix,
                            int digits) {
    CString text = Example_Text([&](int offset) {
        // With the serial switched off the prefix still stands before the name, while start,
        // suffix and digits have no effect. That is why Update_Example disables those three and
        // leaves the prefix box enabled.
        const CString serial = insert_serial != 0
                                   ? Numbered_Text(prefix, Saturating_Add(start, offset), digits, suffix)
                                   : prefix;
        return serial + Title_Block_Name;
    });
    Sanitize_File_Name(text, false);
    return text;
}

void Dlg_No_Set::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAMING_PREFIX, m_prefix);
    DDX_Saturating_Int(dx, IDC_NAMING_START, m_start);
    DDX_Text(dx, IDC_NAMING_SUFFIX, m_suffix);
    DDX_CBIndex(dx, IDC_NAMING_DIGITS, m_digits_index);
    DDX_Check(dx, IDC_NAMING_INSERT_SERIAL, m_insert_serial);
    DDX_Radio(dx, IDC_NAMING_BY_PRIORITY, m_method);
}

BOOL Dlg_No_Set::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_dress.Apply(*this);
    m_picture.SubclassDlgItem(IDC_NAMING_PICTURE, this);
    Show_Drawing_Name_Mark();
    if (m_digits_index < 0 || m_digits_index > 4)
        m_digits_index = 1;
    // The check box and the radio pair are brought to 0 or 1 before UpdateData(FALSE) shows them:
    // a stored 2 would mean the undetermined state for a check box, and would name a third button
    // for the radio pair.
    m_insert_serial = m_insert_serial != 0 ? 1 : 0;
    m_method = m_method == 1 ? 1 : 0;
    Fill_Digits_Combo(*this, IDC_NAMING_DIGITS);
    UpdateData(FALSE);
    // Set after the controls hold their values; an earlier Update_Example would read unfinished
    // controls back into the members.
    m_ready = true;
    Update_Example();
    Show_Order_Picture();
    return TRUE;
}

void Dlg_No_Set::Update_Example() {
    if (!m_ready || !UpdateData(TRUE))
        return;
    m_example = Example(m_insert_serial, m_prefix, m_start, m_suffix, m_digits_index + 1);
    SetDlgItemText(IDC_NAMING_EXAMPLE, m_example);
    for (int id : {IDC_NAMING_START_LABEL, IDC_NAMING_SUFFIX_LABEL, IDC_NAMING_DIGITS_LABEL, IDC_NAMING_START,
                   IDC_NAMING_SUFFIX, IDC_NAMING_DIGITS}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(m_insert_serial != 0);
    }
}

void Dlg_No_Set::Show_Order_Picture() {
    m_order = m_order < 1 ? 1 : m_order > 9 ? 9 : m_order;
    m_picture.Set_Bitmap(static_cast<int>(Order_Picture(m_method, m_order)));
}

void Dlg_No_Set::OnInsertClicked() {
    Update_Example();
}

void Dlg_No_Set::OnMethodClicked() {
    // Reads the radio pair first, since Show_Order_Picture picks the set of pictures by m_method.
    // The order is kept when the method changes, so order 4 by priority becomes order 4 by
    // position.
    if (UpdateData(TRUE))
        Show_Order_Picture();
}

void Dlg_No_Set::OnMouseMove(UINT flags, CPoint point) {
    // The order can be changed on the picture just for numbering by position; by priority, moves
    // and clicks go straight to the base class.
    if (m_method == 1) {
        const int order = Order_After_Mouse_Move(*this, IDC_NAMING_PICTURE, point, m_order, 9);
        if (order != m_order) {
            m_order = order;
            Show_Order_Picture();
        }
    }
    CDialog::OnMouseMove(flags, point);
}

void Dlg_No_Set::OnLButtonDown(UINT flags, CPoint point) {
    if (m_method == 1) {
        const int order = Order_After_Click(*this, IDC_NAMING_PICTURE, point, m_order, 9);
        if (order != m_order) {
            m_order = order;
            Show_Order_Picture();
        }
    }
    CDialog::OnLButtonDown(flags, point);
}

void Dlg_No_Set::OnLButtonUp(UINT flags, CPoint point) {
    // Passed on for either method, unlike the press, so a release is also handled if the method is
    // not 1 by then.
    Order_Button_Released(*this, IDC_NAMING_PICTURE, point);
    CDialog::OnLButtonUp(flags, point);
}

void Dlg_No_Set::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Store_Drawing_Name_Mark();
    // Closed here: the framework's OnOK would read the controls again and undo the mark.
    EndDialog(IDOK);
}
