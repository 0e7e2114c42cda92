/*
 * Opens three dialogs that work on a stamp through a pointer the caller sets beforehand; with a
 * null pointer they still open, but nothing is loaded or written back. OnInitDialog takes the
 * starting values from the stamp. In the two editing dialogs OnOK writes to it only after the
 * exchange, and for the width also the range check, has succeeded.
 */
#include "ui/stamp_dialogs.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/ddx.h"
#include "host/gui/message_map.h"
#include "res/resource.h"
#include "signs/stamp_library.h"
#include "ui/dialog_helpers.h"

const wchar_t* const Stamp_Width_Message = L"印章尺寸有误，应在 10 - 200 mm之间 !";

Dlg_StampSize::Dlg_StampSize(CWnd* parent) : CDialog(IDD_DLG_STAMP_SIZE, parent) {}

void Dlg_StampSize::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_STAMP_SIZE_WIDTH, m_Width);
}

BOOL Dlg_StampSize::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    if (m_Stamp != nullptr)
        m_Width = m_Stamp->width;
    // The base OnInitDialog ran before m_Width was taken from the stamp, so the edit needs this
    // second push.
    UpdateData(FALSE);
    return TRUE;
}

void Dlg_StampSize::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Both limits are themselves accepted: 10 and 200 pass.
    if (m_Width < Min_Stamp_Width || m_Width > Max_Stamp_Width) {
        Refuse_Edit_Value(*this, IDC_STAMP_SIZE_WIDTH, CString(Stamp_Width_Message));
        return;
    }
    if (m_Stamp != nullptr) {
        // The height must be scaled before the width is overwritten, since the formula divides by
        // the old width: 50 x 30 set to 100 gives a height of 60. A stored width of zero or less
        // has no proportion, so the height stays.
        if (m_Stamp->width > 0.0)
            m_Stamp->height = m_Width * m_Stamp->height / m_Stamp->width;
        m_Stamp->width = m_Width;
    }
    CDialog::OnOK();
}

BEGIN_MESSAGE_MAP(Dlg_StampView, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

Dlg_StampView::Dlg_StampView(CWnd* parent) : CDialog(IDD_DLG_STAMP_VIEW, parent) {}

BOOL Dlg_StampView::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Icon.Apply(*this);
    Dress_Picture_Button(*this, m_Close, IDOK, IDI_CLOSE_HOVER, IDI_CLOSE);
    if (m_Stamp != nullptr)
        m_Picture.Load(*m_Stamp);
    return TRUE;
}

void Dlg_StampView::OnPaint() {
    // CPaintDC is needed even without a picture: it validates the window, and without it WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    m_Picture.Paint(dc, *this, IDC_SIGNS_PREVIEW);
}

Dlg_Date::Dlg_Date(CWnd* parent) : CDialog(IDD_DLG_DATE, parent) {}

void Dlg_Date::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_DATE_PICKER, m_Picker);
}

BOOL Dlg_Date::OnInitDialog() {
    CDialog::OnInitDialog();
    Place_Dialog_At_Cursor(*this);
    m_Buttons.Apply(*this);
    // The range goes first so that Show_Validity meets a picker that refuses dates outside it.
    Set_Validity_Range(m_Picker);
    Show_Validity(m_Picker, m_Stamp != nullptr ? m_Stamp->validity_date : 0);
    return TRUE;
}

void Dlg_Date::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // A picker without a date stores 0, which Show_Validity presents as today next time.
    if (m_Stamp != nullptr)
        m_Stamp->validity_date = Picked_Validity(m_Picker);
    CDialog::OnOK();
}
