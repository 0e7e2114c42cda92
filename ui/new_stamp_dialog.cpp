/*
 * Fills its controls from a stamp record, checks what the user entered and writes it back only on
 * OK. Values travel from the record to the members and by UpdateData to the controls, then back
 * the same way; the date control is read and set directly. All checks precede the first write, so
 * a refused value leaves the record untouched.
 */
#include "ui/new_stamp_dialog.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "signs/library_names.h"
#include "signs/stamp_library.h"
#include "signs/stored_code.h"
#include "ui/dialog_helpers.h"
#include "ui/dlg_psd.h"
#include "ui/stamp_dialogs.h"

BEGIN_MESSAGE_MAP(Dlg_Stamp, CDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

Dlg_Stamp::Dlg_Stamp(CWnd* parent) : CDialog(IDD_DLG_STAMP, parent) {}

void Dlg_Stamp::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_STAMP_NAME, m_name);
    DDX_Text(dx, IDC_STAMP_CODE, m_code);
    DDX_Text(dx, IDC_STAMP_WIDTH, m_width);
    DDX_Radio(dx, IDC_STAMP_REGISTRATION, m_kind);
    DDX_Control(dx, IDC_STAMP_VALIDITY, m_date);
}

BOOL Dlg_Stamp::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_buttons.Apply(*this);
    if (m_stamp != nullptr) {
        m_name = m_stamp->name;
        m_code = m_stamp->code;
        m_width = m_stamp->width;
        // The kind is the index of a radio button in its group, 0 to 4; a value outside that range
        // selects the first.
        m_kind = m_stamp->kind >= 0 && m_stamp->kind <= 4 ? m_stamp->kind : 0;
    }
    // The base class has already shown the members' initial values, so the record's need a second
    // transfer.
    UpdateData(FALSE);
    Set_Validity_Range(m_date);
    Show_Validity(m_date, m_stamp != nullptr ? m_stamp->validity_date : 0);
    if (m_stamp != nullptr)
        m_picture.Load(*m_stamp);
    return TRUE;
}

void Dlg_Stamp::OnPaint() {
    CPaintDC paint(this);
    m_picture.Paint(paint, *this, IDC_STAMP_PICTURE);
}

HBRUSH Dlg_Stamp::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    Colour_Code_Notes(dc, control);
    return brush;
}

void Dlg_Stamp::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Cleaned before the tests, so a name of which nothing remains is refused and the library is
    // searched for the name that will be stored.
    m_name = Clean_Library_Name(m_name);
    if (m_name.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_STAMP_NAME, CString(L"印章名不能为空 !"));
        return;
    }
    if (m_library != nullptr && m_library->Find_By_Name(m_name) != nullptr) {
        Refuse_Edit_Value(*this, IDC_STAMP_NAME, CString(L"印章库中已有同名印章 !"));
        return;
    }
    if (!Is_Valid_Code(m_code)) {
        Refuse_Edit_Value(*this, IDC_STAMP_CODE, CString(Code_Range_Message));
        return;
    }
    if (m_width < Min_Stamp_Width || m_width > Max_Stamp_Width) {
        Refuse_Edit_Value(*this, IDC_STAMP_WIDTH, CString(Stamp_Width_Message));
        return;
    }
    if (m_stamp != nullptr) {
        m_stamp->name = m_name;
        m_stamp->code = m_code;
        m_stamp->validity_date = Picked_Validity(m_date);
        m_stamp->width = m_width;
        m_stamp->kind = m_kind;
        const CSize size = m_picture.Size();
        // Keeps the picture's proportions: 300 by 200 pixels at a width of 60 give a height of 40.
        // Without a picture width the old height stays, which also avoids dividing by zero.
        if (size.cx > 0)
            m_stamp->height = static_cast<double>(size.cy) / size.cx * m_width;
    }
    CDialog::OnOK();
}
