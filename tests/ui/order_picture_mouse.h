#pragma once
// The mouse over a dialog's sheet-order picture in dialog tests: points of the picture and clicks
// on its body.

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "ui/numbering_fields.h"

namespace order_picture_mouse {

// A point of the picture (control `id`) in the dialog's client coordinates: x as a fraction of its
// width, y in pixels below its top edge.
inline CPoint Picture_Point(CDialog& dialog, int id, double x_fraction, int y_below_top) {
    const RECT r = Picture_Rect(dialog, id);
    return CPoint(r.left + static_cast<LONG>((r.right - r.left) * x_fraction), r.top + y_below_top);
}

// A click in the picture's body at the fraction of its width.
inline void Click_Picture(CDialog& dialog, int id, double x_fraction) {
    const CPoint at = Picture_Point(dialog, id, x_fraction, 40);
    host::gui::automation::PressMouse(dialog, 0, at.x, at.y, true);
    host::gui::automation::PressMouse(dialog, 0, at.x, at.y, false);
}

} // namespace order_picture_mouse
