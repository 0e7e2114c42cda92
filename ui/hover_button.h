#pragma once
// What the flat owner-drawn buttons share: they light up while the mouse is over them (holding the
// mouse capture to see it leave, unless told not to), show a hand cursor, and draw a hover icon
// while lit or pressed and a rest icon otherwise. Pic_Button adds a text and colours, Ico_Button
// shows its icon alone.

#include "host/gui/controls.h"
#include "host/gui/mouse_input.h"

class Hover_Button : public CButton {
public:
    Hover_Button() = default;
    ~Hover_Button() override;

    // Loads the icons at size x size pixels (twice that on a button taller than 32 pixels); a rest
    // id of 0 shows the hover icon at rest too. Redraws the button at once.
    void Set_Icons(int hover_icon, int rest_icon, int size);
    // -1 shows no cursor of its own (returns true); otherwise whether the cursor could be loaded.
    bool Set_Cursor(int cursor_id);
    void Set_No_Capture(BYTE on) { No_Capture = on; }
    // For a dialog's WM_MOUSEMOVE: lights the button while the cursor is over it and puts it out
    // when the cursor has left, whatever the button's own messages missed.
    void Track_Hover();

    void PreSubclassWindow() override;

    BYTE No_Capture = 0;
    int Hovered = 0;
    HCURSOR Cursor = nullptr;
    HICON Hover_Icon = nullptr;
    HICON Rest_Icon = nullptr;
    BYTE Icon_Height = 0;
    BYTE Icon_Width = 0;

protected:
    // The raised edge while hovered, the sunken one while pressed; false when neither applies.
    bool Draw_Edge(CDC* dc, const CRect& r, bool pressed) const;
    // The icon for the state at `at`, greyed when the button is disabled.
    void Draw_Icon(CDC* dc, CPoint at, bool lit, bool disabled) const;

    void OnMouseMove(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* window);
    void OnKillFocus(CWnd* newWindow);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void Free_Icons();
};
