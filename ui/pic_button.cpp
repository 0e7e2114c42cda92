/*
 * Paints two owner-drawn buttons from the item's state flags and the hover flag: one with icon and
 * text, one with an icon alone. Each paint goes from the face to the edge, the icon and then any
 * text, since later steps cover earlier ones. The colours are plain members read at paint time, so
 * a changed one shows at the next repaint.
 */
#include "ui/pic_button.h"

#include "host/gui/sys_colors.h"

namespace {

constexpr COLORREF kBorder_Colour = RGB(0, 0, 200);

} // namespace

// Hover and rest colours start out equal, so face and text look the same in both states until a
// setter changes them.
Pic_Button::Pic_Button()
    : Hover_Text_Colour(GetSysColor(COLOR_BTNTEXT)), Face_Colour(GetSysColor(COLOR_BTNFACE)),
      Hover_Face_Colour(GetSysColor(COLOR_BTNFACE)) {}

void Pic_Button::Set_Text_Colour(COLORREF colour, int repaint) {
    Hover_Text_Colour = colour;
    if (repaint == 1)
        Invalidate(TRUE);
}

void Pic_Button::Set_Face_Colour(COLORREF colour, int repaint) {
    Face_Colour = colour;
    if (repaint == 1)
        Invalidate(TRUE);
}

void Pic_Button::Set_Hover_Colour(COLORREF colour, int repaint) {
    Hover_Face_Colour = colour;
    if (repaint == 1)
        Invalidate(TRUE);
}

void Pic_Button::Set_Border(BYTE on) {
    Border = on;
    Invalidate();
}

void Pic_Button::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect r(drawItem->rcItem);
    const bool pressed = (drawItem->itemState & ODS_SELECTED) != 0;
    const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
    const bool lit = Hovered || pressed;
    const COLORREF face = lit ? Hover_Face_Colour : Face_Colour;
    dc->FillSolidRect(&r, face);
    // Draw_Edge stands first in the test so that it runs whatever Border holds; the frame is for
    // when it returns false.
    if (!Draw_Edge(dc, r, pressed) && Border) {
        CPen pen(PS_SOLID, 0, kBorder_Colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top);
        // LineTo leaves out its end pixel, so the end points lie one past the frame: with right at
        // 80, the last column painted is 79.
        dc->LineTo(r.right, r.top);
        dc->MoveTo(r.left, r.bottom - 1);
        dc->LineTo(r.right - 1, r.bottom - 1);
        dc->LineTo(r.right - 1, r.top - 1);
        // The pen must leave the device context before it is destroyed at the end of this block.
        dc->SelectObject(old);
    }
    CString text;
    GetWindowText(text);
    CRect text_area = r;
    if (Hover_Icon != nullptr) {
        CPoint at(0, r.top + (r.Height() - Icon_Height) / 2);
        if (text.IsEmpty()) {
            at.x = r.left + (r.Width() - Icon_Width) / 2;
        } else {
            // Beside a text, the icon is centred in a square as wide as the button is high. With
            // height 40 and a 32 by 32 icon it starts 4 in and ends at 36, and the text area
            // begins at 38.
            at.x = r.left + (r.Height() - Icon_Width) / 2;
            text_area.left = r.left + (r.bottom - at.y) + 2;
        }
        if (pressed)
            at.Offset(1, 1);
        Draw_Icon(dc, at, lit, disabled);
    }
    if (text.IsEmpty())
        return;
    if (pressed)
        text_area.OffsetRect(1, 1);
    const COLORREF old_text = dc->SetTextColor(lit ? Hover_Text_Colour : GetSysColor(COLOR_BTNTEXT));
    const COLORREF old_back = dc->SetBkColor(face);
    // The text's own extent, centred in its area: a prefix "&" takes no room.
    CRect extent(0, 0, 0, 0);
    // DT_CALCRECT measures without drawing. In an area 100 wide, a text of 60 then starts 20 from
    // the left.
    dc->DrawText(text, &extent, DT_CALCRECT | DT_SINGLELINE);
    const CPoint at(text_area.left + (text_area.Width() - extent.Width()) / 2,
                    text_area.top + (text_area.Height() - extent.Height()) / 2);
    if (disabled) {
        dc->DrawState(at, extent.Size(), text.GetString(), DSS_DISABLED, TRUE, 0, nullptr);
    } else {
        CRect box(at, extent.Size());
        dc->DrawText(text, &box, DT_SINGLELINE);
    }
    dc->SetBkColor(old_back);
    dc->SetTextColor(old_text);
}

// Draw_Edge's result is ignored here, as this button has no resting frame, and its face keeps the
// system colour even when lit.
void Ico_Button::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect r(drawItem->rcItem);
    const bool pressed = (drawItem->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    Draw_Edge(dc, r, pressed);
    CPoint at(r.left + (r.Width() - Icon_Width) / 2, r.top + (r.Height() - Icon_Height) / 2);
    if (pressed)
        at.Offset(1, 1);
    Draw_Icon(dc, at, Hovered || pressed, (drawItem->itemState & ODS_DISABLED) != 0);
}
