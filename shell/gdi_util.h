#pragma once
// Drawing operations on a window's device context for the previews and owner-drawn lists:
// outlines, centred labels, dashed lines, crosses, dimension lines, circles, filled rectangles and
// a small symbol. Coordinates are device units; real arguments are cut toward zero. Each operation
// makes its own pen, brush or font and selects the context's previous one back before it returns.

#include "host/base/cstring.h"
#include "host/gui/dc/cdc.h"

class Gdi_Util {
public:
    // The outline (left, y1) -> (right, y1) -> (right, y2) -> (left, y2) -> (left, y1).
    void Draw_Rectangle_Outline(CDC* dc, double left, double right, double y2, double y1, int pen_width,
                                BYTE red, BYTE green, BYTE blue) const;
    // The text in "宋体" of `size` tenths of a point, centred on one line on the point;
    // returns the rectangle it was drawn in.
    CRect Draw_Centred_Text(CDC* dc, CPoint centre, int size, const CString& text) const;
    // A solid line, or with a dash length above 0 and `solid` false an odd number of equal parts of
    // which the even ones are drawn, so that the line starts and ends with a dash. Nothing when the
    // points coincide.
    void Draw_Line(CDC* dc, int pen_width, double x1, double y1, double x2, double y2, BYTE red, BYTE green,
                   BYTE blue, bool solid, int dash_length) const;
    void Draw_Line_By(CDC* dc, int pen_width, double x, double y, double dx, double dy, BYTE red, BYTE green,
                      BYTE blue, bool solid, int dash_length) const;
    void Draw_Cross(CDC* dc, double x, double y, int half_size, int pen_width, BYTE red, BYTE green,
                    BYTE blue) const;
    void Draw_Horizontal_Dimension(CDC* dc, double x1, double x2, double y, const CString& text, BYTE red,
                                   BYTE green, BYTE blue, BYTE text_red, BYTE text_green,
                                   BYTE text_blue) const;
    void Draw_Vertical_Dimension(CDC* dc, double x, double y1, double y2, const CString& text, BYTE red,
                                 BYTE green, BYTE blue, BYTE text_red, BYTE text_green, BYTE text_blue) const;
    // A true circle, or the 20-point polygon of the same radius drawn with solid lines.
    void Draw_Circle(CDC* dc, int pen_width, double x, double y, double radius, BYTE red, BYTE green,
                     BYTE blue, bool true_circle) const;
    void Draw_Filled_Circle(CDC* dc, double x, double y, double radius, BYTE red, BYTE green,
                            BYTE blue) const;
    void Fill_Rectangle(CDC* dc, double left, double right, double top, double bottom, BYTE red, BYTE green,
                        BYTE blue) const;
    // The text at the point with the context's text alignment, transparent.
    void Draw_Text_At(CDC* dc, double x, double y, const CString& text, BYTE red, BYTE green,
                      BYTE blue) const;
    // An ellipse of width 5s/6 in the rectangle's centre with one or two upright strokes (modes 1,
    // 2: one, 3, 4: two) and base lines (mode 2, 3: below; mode 4: below and above).
    void Draw_Arc_Symbol(CDC* dc, int pen_width, COLORREF colour, const CRect& rect, int size,
                         int mode) const;
};

extern const Gdi_Util g_Gdi_Util;

// The 20 points at the angles k x 0.31415926 (k = 0..19) on the circle, cut to whole units.
void Circle_Points(double x, double y, double radius, POINT points[20]);
