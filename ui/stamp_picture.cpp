/*
 * Carries a stamp's picture from the library to the screen and converts validity dates between
 * yyyymmdd numbers and a date picker. Load must succeed before Paint draws anything, because Size
 * reports zero until then and Paint stops on it. For dates, Set_Validity_Range comes before
 * Show_Validity, whose fallback to today depends on the picker refusing a date.
 */
#include "ui/stamp_picture.h"

#include "host/gui/dc/cdc.h"
#include "host/os/clock.h"
#include "host/os/path.h"
#include "shell/file_helper.h"
#include "signs/calendar_days.h"
#include "signs/stamp_library.h"

namespace {

constexpr long long Ten_Years_Seconds = 315360000;

// Splits the digits without checking them: 20240315 gives year 2024, month 3, day 15. The time of
// day stays zero.
SYSTEMTIME Date_Of(int yyyymmdd) {
    SYSTEMTIME date{};
    date.wYear = static_cast<WORD>(yyyymmdd / 10000);
    date.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
    date.wDay = static_cast<WORD>(yyyymmdd % 100);
    return date;
}

SYSTEMTIME Local_Date_Of(std::time_t seconds) {
    const CTime time(seconds);
    return Date_Of(time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay());
}

} // namespace

bool Stamp_Picture::Load(const ZK_Stamp& stamp) {
    const CString preview = host::os::PathJoin(g_User_Data_Folder, CString(L"temp.zip2"));
    const bool written = stamp.Save_Picture(preview);
    // The load is tried only after a successful write, and m_Loaded is set anew on each call, so a
    // failure also ends the use of an earlier picture.
    m_Loaded = written && m_Bitmap.LoadBitmap(preview.GetString());
    // The picture is in memory now: the file goes at once, so no stamp picture is left behind.
    if (written)
        g_File_Helper.Delete_File(preview);
    return m_Loaded;
}

CSize Stamp_Picture::Size() const {
    BITMAP info{};
    if (!m_Loaded || m_Bitmap.GetBitmap(&info) == 0)
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

void Stamp_Picture::Paint(CDC& dc, const CDialog& dialog, int frame_id) const {
    const CWnd* frame = dialog.GetDlgItem(frame_id);
    const CSize size = Size();
    if (frame == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    RECT area{};
    frame->GetWindowRect(&area);
    // The frame's rectangle comes in screen coordinates, while the dc draws in the dialog's client
    // area.
    dialog.ScreenToClient(&area);
    const int free_width = area.right - area.left - 4;
    const int free_height = area.bottom - area.top - 4;
    if (free_width <= 0 || free_height <= 0)
        return;
    // Fitting starts from the full width and switches to the full height when the picture is
    // relatively narrower than the frame. In a free area of 100 x 100, a 400 x 200 picture has
    // ratio 2 and becomes 100 x 50; a 200 x 400 one has ratio 0.5 and becomes 50 x 100.
    const double ratio = static_cast<double>(size.cx) / size.cy;
    int width = free_width;
    int height = static_cast<int>(free_width / ratio);
    if (ratio <= static_cast<double>(free_width) / free_height) {
        height = free_height;
        width = static_cast<int>(free_height * ratio);
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_Bitmap);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchBlt(area.left + 2 + (free_width - width) / 2, area.top + 2 + (free_height - height) / 2, width,
                  height, &memory, 0, 0, size.cx, size.cy, SRCCOPY);
    // The old bitmap goes back before memory is destroyed, so m_Bitmap is free to be selected into
    // a DC at the next paint.
    memory.SelectObject(old);
}

void Set_Validity_Range(CDateTimeCtrl& picker) {
    const std::time_t now = CTime::GetCurrentTime().GetTime();
    const SYSTEMTIME earliest = Local_Date_Of(now - Ten_Years_Seconds);
    const SYSTEMTIME latest = Local_Date_Of(now + Ten_Years_Seconds);
    picker.SetRange(&earliest, &latest);
}

void Show_Validity(CDateTimeCtrl& picker, int yyyymmdd) {
    // 19691231 fails the year test and 20240231 the calendar test; both end up as today, as does a
    // stored 0.
    if (Is_Calendar_Date(yyyymmdd) && yyyymmdd / 10000 >= 1970) {
        const SYSTEMTIME date = Date_Of(yyyymmdd);
        if (picker.SetTime(&date))
            return;
    }
    const SYSTEMTIME today = Date_Of(Today_Yyyymmdd());
    picker.SetTime(&today);
}

int Picked_Validity(const CDateTimeCtrl& picker) {
    SYSTEMTIME date{};
    if (picker.GetTime(&date) != GDT_VALID)
        return 0;
    // Reverses Date_Of: 2024, 3 and 15 become 20240315.
    return date.wYear * 10000 + date.wMonth * 100 + date.wDay;
}
