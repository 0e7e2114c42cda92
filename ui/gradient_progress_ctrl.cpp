/*
 * Draws a progress bar from its own range, step and position, and limits how often a fast loop
 * makes it repaint. Set_Range, Set_Position and Step_Bar change the position; Show records what is
 * displayed and passes the position to the control. OnPaint then draws the gradient through an
 * off-screen context and puts the text on top. Filled_Width and Bar_Text serve both the painting
 * and the test for a visible change, so the two agree.
 */
#include "ui/gradient_progress_ctrl.h"

#include "host/gui/sys_colors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

BEGIN_MESSAGE_MAP(CGradientProgressCtrl, CProgressCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CGradientProgressCtrl::CGradientProgressCtrl()
    : Start_Colour(RGB(255, 255, 0)), End_Colour(RGB(0, 147, 0)),
      Background_Colour(GetSysColor(COLOR_BTNFACE)) {}

CGradientProgressCtrl::~CGradientProgressCtrl() {
    delete Font;
}

// The bounds and the position must be stored before Shown_Now runs, since it works out the width
// and text from them.
void CGradientProgressCtrl::Set_Range(int lower, int upper) {
    Lower = lower;
    Upper = upper;
    Position = lower;
    SetRange32(lower, upper);
    Show(Shown_Now(), GetTickCount64());
    m_Step_Shown = false;
}

void CGradientProgressCtrl::Set_Position(int position) {
    Position = position;
    Show(Shown_Now(), GetTickCount64());
    m_Step_Shown = false;
}

void CGradientProgressCtrl::Set_Step(int step) {
    Step = step;
    SetStep(step);
}

// The remainder past the upper bound is dropped: at 90 of 0..100 with step 30 the bar goes to 0,
// not 20.
void CGradientProgressCtrl::Step_Bar() {
    // The bar's own copy of the position: the control's is handed over only when shown.
    Position = Position + Step > Upper ? Lower : Position + Step;
    // The clock first: most steps of a fast loop end here without composing the bar's text.
    const ULONGLONG tick = GetTickCount64();
    // The tick difference is unsigned, so an interval of 0 never holds a step back. A step held
    // back still counts in Position and appears with a later one.
    if (m_Step_Shown && tick - m_Shown_At < Show_Interval_Ms)
        return;
    const Shown shown = Shown_Now();
    if (m_Shown_Known && shown == m_Shown)
        return;
    Show(shown, tick);
    m_Step_Shown = true;
}

CGradientProgressCtrl::Shown CGradientProgressCtrl::Shown_Now() const {
    Shown shown;
    // Outside the range the width and text keep their defaults, so two such positions compare
    // equal and cause no second repaint.
    shown.in_range = Position >= Lower && Position <= Upper;
    if (!shown.in_range)
        return shown;
    CRect client;
    GetClientRect(&client);
    shown.filled = Filled_Width(client.Width());
    if (Show_Text)
        shown.text = Bar_Text();
    return shown;
}

void CGradientProgressCtrl::Show(const Shown& shown, ULONGLONG tick) {
    m_Shown = shown;
    m_Shown_Known = true;
    m_Shown_At = tick;
    // A new position repaints the control by itself; otherwise (a new range, text or a position
    // outside the range) it is asked to.
    const int old = SetPos(Position);
    if (old == GetPos())
        Invalidate(FALSE);
}

void CGradientProgressCtrl::Set_Font_From(CWnd* dialog, int control) {
    if (Font != nullptr)
        return;
    CString face(L"宋体");
    LONG height = 12;
    CWnd* source = dialog != nullptr ? dialog->GetDlgItem(control) : nullptr;
    if (CFont* font = source != nullptr ? source->GetFont() : nullptr) {
        LOGFONT lf{};
        font->GetLogFont(&lf);
        face = CString(lf.lfFaceName);
        // A negative lfHeight is a character height; only its size is used, so -16 gives 16 and -9
        // is raised to 12.
        height = std::labs(lf.lfHeight);
    }
    height = std::max<LONG>(height, 12);
    Font = new CFont;
    Font->CreateFont(static_cast<int>(height), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.GetString());
}

CString CGradientProgressCtrl::Bar_Text() const {
    CString text;
    if (Text_Mode == kProgress_Text_Percent) {
        // The share is taken of Upper and cut to a whole number: 1 of 3 shows 33%. The test
        // beforehand keeps a zero Upper out of the division.
        const int percent = Upper == Lower || Upper == 0 ? 100 : static_cast<int>(Position * 100.0 / Upper);
        text.Format(L"%d%%", percent);
    } else if (Text_Mode == kProgress_Text_Sheets) {
        text.Format(L"第%d张 / 共%d张", Position, Upper);
    } else {
        text.Format(L"第%d个文件 / 共%d个文件", Position, Upper);
    }
    return text;
}

int CGradientProgressCtrl::Filled_Width(int width) const {
    if (Upper == Lower || Upper == 0)
        return width;
    // Position 25 with Upper 100 in a 200 pixel area fills 50 pixels; the clamp keeps the result
    // within the area.
    const float fraction = std::clamp(static_cast<float>(Position) / static_cast<float>(Upper), 0.0f, 1.0f);
    return static_cast<int>(fraction * static_cast<float>(width));
}

BOOL CGradientProgressCtrl::OnEraseBkgnd(CDC*) {
    // Claims the background as erased to avoid flicker; OnPaint covers the client area itself.
    return TRUE;
}

void CGradientProgressCtrl::Paint_Gradient(CDC& dc, const CRect& client) const {
    const int width = client.Width();
    const int height = client.Height() + 1;
    if (width <= 0 || height <= 0)
        return;
    const int filled = Filled_Width(width);
    const int r0 = GetRValue(Start_Colour), g0 = GetGValue(Start_Colour), b0 = GetBValue(Start_Colour);
    const int dr = GetRValue(End_Colour) - r0;
    const int dg = GetGValue(End_Colour) - g0;
    const int db = GetBValue(End_Colour) - b0;
    // A 32-bit bitmap pixel has red in the high colour byte, whereas COLORREF has it in the low
    // one, hence the repacking.
    const auto pixel = [](int r, int g, int b) {
        return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
    };
    // One row of the picture: strips of one colour step each (a single strip when both ends have
    // the same colour) up to the first strip that passes the filled width, then the background.
    // Columns no strip reaches keep the black of a new bitmap.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width), 0);
    // The channel that changes most sets the number of strips. The default colours differ by 255,
    // 108 and 0, giving 255 strips, each 2 pixels wide in a 510 pixel bar. The 1 prevents division
    // by zero for equal colours.
    const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db), 1});
    const float strip = static_cast<float>(width) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const int left = static_cast<int>(i * strip);
        const int right = static_cast<int>((i + 1) * strip);
        const auto channel = [&](int start, int delta) { return (start + i * delta / steps) % 256; };
        std::fill(row.begin() + std::clamp(left, 0, width), row.begin() + std::clamp(right, 0, width),
                  pixel(channel(r0, dr), channel(g0, dg), channel(b0, db)));
        // The strip that crosses the filled width is drawn whole: with 2 pixel strips and 100
        // pixels filled, the strip ending at 102 is the last.
        if (right > filled) {
            std::fill(row.begin() + std::clamp(right, 0, width), row.end(),
                      pixel(GetRValue(Background_Colour), GetGValue(Background_Colour),
                            GetBValue(Background_Colour)));
            break;
        }
    }
    // Every row is the same: the whole picture goes onto the context in one copy.
    std::vector<std::uint32_t> bits;
    bits.reserve(row.size() * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        bits.insert(bits.end(), row.begin(), row.end());
    CBitmap picture;
    CDC source;
    if (!picture.CreateBitmap(width, height, 1, 32, bits.data()) || !source.CreateCompatibleDC(&dc))
        return;
    CBitmap* old = source.SelectObject(&picture);
    dc.BitBlt(client.left, client.top, width, height, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
}

void CGradientProgressCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (Position < Lower || Position > Upper) {
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        return;
    }
    {
        // The block ends the memory context here, and its destructor copies the gradient to the
        // window. Left alive longer, it would cover the text drawn below.
        CTMemDC memory(&dc);
        Paint_Gradient(memory, client);
    }
    if (!Show_Text)
        return;
    CFont* old = Font != nullptr ? dc.SelectObject(Font) : nullptr;
    dc.SetTextColor(Text_Colour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(Bar_Text(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old != nullptr)
        dc.SelectObject(old);
}

CTMemDC::CTMemDC(CDC* target) : m_Target(target), m_Off_Screen(!target->IsPrinting()) {
    target->GetClipBox(&m_Clip);
    if (!m_Off_Screen) {
        Attach(target->GetSafeHdc());
        return;
    }
    CreateCompatibleDC(target);
    // The bitmap is made compatible with the target, because a new memory context holds a
    // monochrome bitmap.
    m_Bitmap.CreateCompatibleBitmap(target, m_Clip.Width(), m_Clip.Height());
    m_Old_Bitmap = SelectObject(&m_Bitmap);
    // Lets callers draw in the target's coordinates: with a clip box starting at 40, x = 40 lands
    // in the bitmap's first column.
    SetWindowOrg(m_Clip.left, m_Clip.top);
}

// The old bitmap goes back before the context is deleted, since a bitmap still selected cannot be
// deleted. On the printing path Detach keeps the base destructor from deleting the target's
// handle.
CTMemDC::~CTMemDC() {
    if (m_Off_Screen) {
        m_Target->BitBlt(m_Clip.left, m_Clip.top, m_Clip.Width(), m_Clip.Height(), this, m_Clip.left,
                         m_Clip.top, SRCCOPY);
        SelectObject(m_Old_Bitmap);
        DeleteDC();
    } else {
        Detach();
    }
    m_Bitmap.DeleteObject();
}
