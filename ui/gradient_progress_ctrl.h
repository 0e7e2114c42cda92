#pragma once
// A progress bar that paints itself as a colour gradient from the start colour at the left end to
// the end colour at the right, visible up to the position, with a centred text: the sheet count
// "第%d张 / 共%d张", the percentage "%d%%" or the file count "第%d个文件 / 共%d个文件". The batch
// dialogs embed one (control 488); the progress window holds another. The bar keeps its own copy
// of range, step and position, which painting reads. An empty range (lower == upper) shows the
// bar full: there is nothing left to do.

#include "host/gui/controls.h"
#include "host/os/clock.h"

// Text modes.
inline constexpr int kProgress_Text_Sheets = 0;
inline constexpr int kProgress_Text_Percent = 1;
inline constexpr int kProgress_Text_Files = 2;

// The progress window's bar repaints (and the window lets messages through) at most once in this
// many milliseconds: a loop stepping per entity of a big drawing spends its time working.
inline constexpr ULONGLONG kProgress_Show_Interval_Ms = 15;

class CGradientProgressCtrl : public CProgressCtrl {
public:
    CGradientProgressCtrl();
    ~CGradientProgressCtrl() override;

    // Stores both bounds and sets the position to the lower one.
    void Set_Range(int lower, int upper);
    void Set_Position(int position);
    void Set_Step(int step);
    // Advances by the step; past the upper bound the bar starts again at the lower one. The bar
    // shows the step (hands the position to the control, which repaints) only when what it shows
    // (filled width, text) changes, and no sooner than Show_Interval_Ms after the step last shown
    // (the first step after Set_Range or Set_Position, which show at once, is not held back).
    void Step_Bar();
    // Once only: a normal-weight font of the face and height (at least 12 pixels) of the dialog's
    // control, "宋体" 12 when the control has no font.
    void Set_Font_From(CWnd* dialog, int control);

    // The text the bar shows for its mode and position.
    CString Bar_Text() const;
    // The width of the visible gradient in a client area `width` pixels wide.
    int Filled_Width(int width) const;

    CFont* Font = nullptr; // owned
    int Text_Mode = kProgress_Text_Sheets;
    int Lower = 0;
    int Upper = 100;
    int Step = 1;
    int Position = 0;
    COLORREF Start_Colour;
    COLORREF End_Colour;
    COLORREF Background_Colour;
    COLORREF Text_Colour = 0;
    BOOL Show_Text = TRUE;
    // 0: every step that changes the bar shows (a batch steps once per sheet); the progress
    // window sets kProgress_Show_Interval_Ms.
    ULONGLONG Show_Interval_Ms = 0;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // What the bar shows at its position: the filled width and the text.
    struct Shown {
        bool in_range = false;
        int filled = 0;
        CString text;
        bool operator==(const Shown&) const = default;
    };
    Shown Shown_Now() const;
    // Hands the position to the control and repaints.
    void Show(const Shown& shown, ULONGLONG tick);
    // The gradient up to the filled width and the background after it, as one picture.
    void Paint_Gradient(CDC& dc, const CRect& client) const;

    Shown m_Shown;
    bool m_Shown_Known = false;
    bool m_Step_Shown = false; // a step showed since the last Set_Range or Set_Position
    ULONGLONG m_Shown_At = 0;
};

// A device context that draws into an off-screen bitmap of the target's clip box and copies it to
// the target when it goes; over a printing context it draws on the target directly.
class CTMemDC : public CDC {
public:
    explicit CTMemDC(CDC* target);
    ~CTMemDC() override;

private:
    CBitmap m_Bitmap;
    CBitmap* m_Old_Bitmap = nullptr;
    CDC* m_Target;
    CRect m_Clip;
    bool m_Off_Screen;
};
