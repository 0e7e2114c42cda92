#include "ui/gradient_progress_ctrl.h"

#include "host/gui/sys_colors.h"

#include <algorithm>
#include <cstdlib>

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

void CGradientProgressCtrl::Set_Range(int lower, int upper) {
    Lower = lower;
    Upper = upper;
    Position = lower;
    SetRange32(lower, upper);
    Invalidate(FALSE);
}

void CGradientProgressCtrl::Set_Position(int position) {
    Position = position;
    SetPos(position);
    Invalidate(FALSE);
}

void CGradientProgressCtrl::Set_Step(int step) {
    Step = step;
    SetStep(step);
}

void CGradientProgressCtrl::Step_Bar() {
    int next = GetPos() + Step;
    if (next > Upper)
        next = Lower;
    Set_Position(next);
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
    const float fraction = std::clamp(static_cast<float>(Position) / static_cast<float>(Upper), 0.0f, 1.0f);
    return static_cast<int>(fraction * static_cast<float>(width));
}

BOOL CGradientProgressCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CGradientProgressCtrl::Paint_Gradient(CDC& dc, const CRect& client) const {
    const int filled = Filled_Width(client.Width());
    const int r0 = GetRValue(Start_Colour), g0 = GetGValue(Start_Colour), b0 = GetBValue(Start_Colour);
    const int dr = GetRValue(End_Colour) - r0;
    const int dg = GetGValue(End_Colour) - g0;
    const int db = GetBValue(End_Colour) - b0;
    // One strip per colour step; a single strip when both ends have the same colour.
    const int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db), 1});
    const float strip = static_cast<float>(client.Width()) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        const CRect band(client.left + static_cast<int>(i * strip), client.top,
                         client.left + static_cast<int>((i + 1) * strip), client.bottom + 1);
        const auto channel = [&](int start, int delta) {
            return static_cast<BYTE>((start + i * delta / steps) % 256);
        };
        dc.FillSolidRect(&band, RGB(channel(r0, dr), channel(g0, dg), channel(b0, db)));
        if (band.right > client.left + filled) {
            const CRect rest(band.right, client.top, client.right, client.bottom);
            dc.FillSolidRect(&rest, Background_Colour);
            break;
        }
    }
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
    m_Bitmap.CreateCompatibleBitmap(target, m_Clip.Width(), m_Clip.Height());
    m_Old_Bitmap = SelectObject(&m_Bitmap);
    SetWindowOrg(m_Clip.left, m_Clip.top);
}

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
