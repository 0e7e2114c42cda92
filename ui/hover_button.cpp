/*
 * Keeps the hover state of an owner-drawn button and draws the edge and icon that go with it.
 * OnMouseMove lights the button and normally takes the mouse capture, so that moves outside it
 * still arrive and put it out. Losing the capture or the focus also clears Hovered. Track_Hover
 * does the same job from the parent's mouse messages, and each change of Hovered invalidates the
 * button.
 */
#include "ui/hover_button.h"

#include "host/gui/ac_extension_module.h"
#include "host/gui/sys_colors.h"

BEGIN_MESSAGE_MAP(Hover_Button, CButton)
ON_WM_MOUSEMOVE()
ON_WM_CAPTURECHANGED()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

// LineTo leaves out its end point, so the last line runs to top - 1 to colour the top right pixel.
// The second pen also takes over the bottom left corner.
void Edge(CDC* dc, const CRect& r, COLORREF top_left, COLORREF bottom_right) {
    CPen light(PS_SOLID, 0, top_left);
    CPen dark(PS_SOLID, 0, bottom_right);
    CPen* old = dc->SelectObject(&light);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->SelectObject(&dark);
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.right - 1, r.top - 1);
    dc->SelectObject(old);
}

} // namespace

Hover_Button::~Hover_Button() {
    Free_Icons();
    Cursor = nullptr;
}

void Hover_Button::Free_Icons() {
    // With no rest icon of its own, Rest_Icon holds the same handle as Hover_Icon, which must be
    // destroyed only once.
    if (Rest_Icon != nullptr && Rest_Icon != Hover_Icon)
        DestroyIcon(Rest_Icon);
    if (Hover_Icon != nullptr)
        DestroyIcon(Hover_Icon);
    Hover_Icon = nullptr;
    Rest_Icon = nullptr;
}

void Hover_Button::Set_Icons(int hover_icon, int rest_icon, int size) {
    CRect r;
    GetWindowRect(&r);
    // A size of 24 on a 40 pixel button becomes 48. The final size is stored in a BYTE, so it must
    // stay within 255.
    if (r.Height() > 32)
        size *= 2;
    Free_Icons();
    void* resources = AfxGetResourceHandle();
    Hover_Icon = LoadImage(resources, MAKEINTRESOURCE(static_cast<UINT>(hover_icon)), IMAGE_ICON, size, size,
                           LR_DEFAULTCOLOR);
    Rest_Icon = rest_icon != 0 ? LoadImage(resources, MAKEINTRESOURCE(static_cast<UINT>(rest_icon)),
                                           IMAGE_ICON, size, size, LR_DEFAULTCOLOR)
                               : Hover_Icon;
    Icon_Height = static_cast<BYTE>(size);
    Icon_Width = static_cast<BYTE>(size);
    RedrawWindow();
    Invalidate(TRUE);
}

bool Hover_Button::Set_Cursor(int cursor_id) {
    // Cursors loaded from resources are shared and live with the module: dropping the handle is all.
    Cursor = nullptr;
    if (cursor_id == -1)
        return true;
    Cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<UINT>(cursor_id)));
    return Cursor != nullptr;
}

void Hover_Button::Track_Hover() {
    // The cursor is read afresh because the caller's mouse point is relative to the dialog, not to
    // this button.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(cursor)) {
        SetCapture();
        if (!Hovered) {
            Hovered = 1;
            Invalidate();
        }
    } else {
        if (Hovered) {
            // Cleared before the capture is released, so OnCaptureChanged finds nothing left to
            // put out.
            Hovered = 0;
            Invalidate();
        }
        ReleaseCapture();
    }
}

void Hover_Button::PreSubclassWindow() {
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

bool Hover_Button::Draw_Edge(CDC* dc, const CRect& r, bool pressed) const {
    // Pressed wins over hovered; swapping the two colours makes the edge look sunken.
    if (pressed) {
        Edge(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        return true;
    }
    if (Hovered) {
        Edge(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        return true;
    }
    return false;
}

void Hover_Button::Draw_Icon(CDC* dc, CPoint at, bool lit, bool disabled) const {
    HICON icon = lit ? Hover_Icon : Rest_Icon;
    if (icon == nullptr)
        return;
    dc->DrawState(at, CSize(Icon_Width, Icon_Height), icon, disabled ? DSS_DISABLED : DSS_NORMAL);
}

void Hover_Button::OnMouseMove(UINT flags, CPoint point) {
    CButton::OnMouseMove(flags, point);
    // A drag that began elsewhere must not light the button as it passes over.
    if ((flags & MK_LBUTTON) && !Hovered)
        return;
    if (GetCapture() != this) {
        if (GetActiveWindow() != nullptr && (GetOwner() != nullptr || GetParent() != nullptr)) {
            Hovered = 1;
            if (!No_Capture)
                SetCapture();
            Invalidate();
        }
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    if (Hovered) {
        Hovered = 0;
        Invalidate();
    }
    // While the left button is down the capture stays, so the release still reaches this button
    // when it happens outside.
    if (!(flags & MK_LBUTTON))
        ReleaseCapture();
}

void Hover_Button::OnCaptureChanged(CWnd* window) {
    if (Hovered && window != this) {
        Hovered = 0;
        if (GetCapture() == this)
            ReleaseCapture();
        Invalidate();
    }
    CButton::OnCaptureChanged(window);
}

void Hover_Button::OnKillFocus(CWnd* newWindow) {
    CButton::OnKillFocus(newWindow);
    if (Hovered) {
        Hovered = 0;
        Invalidate();
    }
}

BOOL Hover_Button::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (Cursor != nullptr) {
        ::SetCursor(Cursor);
        // TRUE ends the handling of the message; otherwise the default would set the window
        // class's cursor again.
        return TRUE;
    }
    return CButton::OnSetCursor(window, hitTest, message);
}
