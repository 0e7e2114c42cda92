#include "ui/new_stamp_dialog.h"

#include "host/gui/ddx.h"
#include "host/gui/message_box.h"
#include "host/gui/window_messages.h"
#include "host/os/clock.h"
#include "host/os/path.h"
#include "res/resource.h"
#include "shell/file_helper.h"
#include "shell/string_utils.h"
#include "signs/calendar_days.h"
#include "signs/stamp_library.h"
#include "ui/dialog_helpers.h"

#include <chrono>

namespace {

constexpr COLORREF Note_Colour = 0x960000;
constexpr long long Ten_Years_Seconds = 315360000;

SYSTEMTIME Local_Date_Of(std::time_t seconds) {
    const CTime time(seconds);
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(time.GetYear());
    date.wMonth = static_cast<WORD>(time.GetMonth());
    date.wDay = static_cast<WORD>(time.GetDay());
    return date;
}

} // namespace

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
    if (m_stamp != nullptr) {
        m_name = m_stamp->name;
        m_code = m_stamp->code;
        m_width = m_stamp->width;
        m_kind = m_stamp->kind >= 0 && m_stamp->kind <= 4 ? m_stamp->kind : 0;
    }
    UpdateData(FALSE);
    const std::time_t now = CTime::GetCurrentTime().GetTime();
    const SYSTEMTIME earliest = Local_Date_Of(now - Ten_Years_Seconds);
    const SYSTEMTIME latest = Local_Date_Of(now + Ten_Years_Seconds);
    m_date.SetRange(&earliest, &latest);
    // A validity that is not a date within the picker's range shows today.
    if (m_stamp != nullptr && Is_Calendar_Date(m_stamp->validity_date)) {
        SYSTEMTIME validity{};
        validity.wYear = static_cast<WORD>(m_stamp->validity_date / 10000);
        validity.wMonth = static_cast<WORD>(m_stamp->validity_date / 100 % 100);
        validity.wDay = static_cast<WORD>(m_stamp->validity_date % 100);
        m_date.SetTime(&validity);
    }
    if (m_stamp != nullptr) {
        const CString preview = host::os::PathJoin(g_User_Data_Folder, CString(L"temp.zip2"));
        m_has_picture = m_stamp->Save_Picture(preview) && m_picture.LoadBitmap(preview.GetString());
    }
    return TRUE;
}

void Dlg_Stamp::OnPaint() {
    CPaintDC paint(this);
    CWnd* frame = GetDlgItem(IDC_STAMP_PICTURE);
    if (!m_has_picture || frame == nullptr)
        return;
    const CSize size = Picture_Size();
    RECT area{};
    frame->GetWindowRect(&area);
    ScreenToClient(&area);
    const int free_width = area.right - area.left - 4;
    const int free_height = area.bottom - area.top - 4;
    if (size.cx <= 0 || size.cy <= 0 || free_width <= 0 || free_height <= 0)
        return;
    const double ratio = static_cast<double>(size.cx) / size.cy;
    int width = free_width;
    int height = static_cast<int>(free_width / ratio);
    if (ratio <= static_cast<double>(free_width) / free_height) {
        height = free_height;
        width = static_cast<int>(free_height * ratio);
    }
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    CBitmap* old = memory.SelectObject(&m_picture);
    paint.SetStretchBltMode(HALFTONE);
    paint.StretchBlt(area.left + 2 + (free_width - width) / 2, area.top + 2 + (free_height - height) / 2,
                     width, height, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
    memory.SelectObject(old);
}

CSize Dlg_Stamp::Picture_Size() const {
    BITMAP info{};
    if (!m_has_picture || m_picture.GetBitmap(&info) == 0)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

HBRUSH Dlg_Stamp::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CDialog::OnCtlColor(dc, control, type);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id == IDC_STAMP_CODE_RANGE_NOTE || id == IDC_STAMP_CODE_ZERO_NOTE)
        dc->SetTextColor(Note_Colour);
    return brush;
}

void Dlg_Stamp::OnOK() {
    if (!UpdateData(TRUE))
        return;
    Trim_Spaces(m_name);
    if (m_name.IsEmpty()) {
        Refuse_Edit_Value(*this, IDC_STAMP_NAME, CString(L"印章名不能为空 !"));
        return;
    }
    if (m_library != nullptr && m_library->Find_By_Name(m_name) != nullptr) {
        Refuse_Edit_Value(*this, IDC_STAMP_NAME, CString(L"印章库中已有同名印章 !"));
        return;
    }
    if (m_code < 0 || m_code > 999999) {
        Refuse_Edit_Value(*this, IDC_STAMP_CODE,
                          CString(L"授权码超出范围 !\n\n授权码范围: 0 - 999999\n\n输入 0 表示无需授权"));
        return;
    }
    if (m_width < 10.0 || m_width > 200.0) {
        Refuse_Edit_Value(*this, IDC_STAMP_WIDTH, CString(L"印章尺寸有误，应在 10 - 200 mm之间 !"));
        return;
    }
    if (m_stamp != nullptr) {
        SYSTEMTIME validity{};
        const bool dated = m_date.GetTime(&validity) == GDT_VALID;
        m_stamp->name = m_name;
        m_stamp->code = static_cast<int>(m_code);
        m_stamp->validity_date = dated ? validity.wYear * 10000 + validity.wMonth * 100 + validity.wDay : 0;
        m_stamp->width = m_width;
        m_stamp->kind = m_kind;
        const CSize size = Picture_Size();
        if (size.cx > 0)
            m_stamp->height = static_cast<double>(size.cy) / size.cx * m_width;
    }
    CDialog::OnOK();
}
