/*
 * Draws lines, text and simple shapes on the caller's device context. Geometry is worked out in
 * doubles and cut to whole units just before each platform call, so dashes and midpoints keep
 * their fractions until then. Pens and text colours are held by scope objects that change the
 * context when made and put it back when they go. The drawing object has no state of its own; what
 * carries over between calls is the context.
 */
#include "shell/gdi_util.h"

#include <cmath>

// The header's extern declaration gives this constant external linkage; without it the object
// would be private to this file.
const Gdi_Util g_Gdi_Util;

namespace {

// Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The value must fit an int, since the conversion
// is undefined otherwise.
int Cut(double value) {
    return static_cast<int>(value);
}

// A solid pen selected for the lifetime of the object.
class Scoped_Pen {
public:
    // The context must outlive this object, because the destructor still selects into it.
    Scoped_Pen(CDC* dc, int width, COLORREF colour) : m_dc(dc), m_pen(PS_SOLID, width, colour) {
        m_old = m_dc->SelectObject(&m_pen);
    }
    // Runs before m_pen is destroyed, so the pen is no longer selected when its platform object is
    // deleted.
    ~Scoped_Pen() { m_dc->SelectObject(m_old); }
    // A copy would put the old pen back a second time, at a moment of its own.
    Scoped_Pen(const Scoped_Pen&) = delete;
    Scoped_Pen& operator=(const Scoped_Pen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old;
};

// Text colour and background mode for one text operation, restored afterwards.
class Scoped_Text_Colour {
public:
    // Both setters return the value they replace, so the initialisers change the context and save
    // its former state in one step.
    Scoped_Text_Colour(CDC* dc, COLORREF colour)
        : m_dc(dc), m_colour(dc->SetTextColor(colour)), m_mode(dc->SetBkMode(TRANSPARENT)) {}
    ~Scoped_Text_Colour() {
        m_dc->SetBkMode(m_mode);
        m_dc->SetTextColor(m_colour);
    }
    Scoped_Text_Colour(const Scoped_Text_Colour&) = delete;
    Scoped_Text_Colour& operator=(const Scoped_Text_Colour&) = delete;

private:
    CDC* m_dc;
    COLORREF m_colour;
    int m_mode;
};

void Segment(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// The dimension text: centred on the point, on one line, never clipped.
void Dimension_Text(CDC* dc, int x, int y, const CString& text, COLORREF colour) {
    Scoped_Text_Colour text_colour(dc, colour);
    // The small box only carries the centre. With clipping off, longer text runs out evenly on
    // both sides of it.
    CRect box(x - 5, y - 5, x + 5, y + 5);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

} // namespace

void Circle_Points(double x, double y, double radius, POINT points[20]) {
    for (int k = 0; k < 20; ++k) {
        // Steps of 18 degrees: k = 5 lands near (x, y + radius) and k = 10 near (x - radius, y).
        // The first point is not repeated at the end, so users of the array close the figure
        // themselves.
        const double angle = k * 0.31415926;
        points[k].x = Cut(x + radius * std::cos(angle));
        points[k].y = Cut(y + radius * std::sin(angle));
    }
}

void Gdi_Util::Draw_Rectangle_Outline(CDC* dc, double left, double right, double y2, double y1, int pen_width,
                                      BYTE red, BYTE green, BYTE blue) const {
    Scoped_Pen pen(dc, pen_width, RGB(red, green, blue));
    // Polyline does not close a figure, so the first corner is given again as the fifth point.
    const POINT corners[5] = {{Cut(left), Cut(y1)},
                              {Cut(right), Cut(y1)},
                              {Cut(right), Cut(y2)},
                              {Cut(left), Cut(y2)},
                              {Cut(left), Cut(y1)}};
    dc->Polyline(corners, 5);
}

CRect Gdi_Util::Draw_Centred_Text(CDC* dc, CPoint centre, int size, const CString& text) const {
    CFont font;
    font.CreatePointFont(size, L"宋体", dc);
    CFont* old = dc->SelectObject(&font);
    CRect measured(0, 0, 0, 0);
    // Only measures: DT_CALCRECT sizes the rectangle and draws nothing. The font has to be
    // selected already, or the size would be that of another font.
    dc->DrawText(text, &measured, DT_CALCRECT | DT_SINGLELINE);
    const int w = measured.Width() / 2;
    const int h = measured.Height() / 2;
    // Text 80 wide and 20 high centred on (100, 50) gets the box from (60, 40) to (140, 60).
    CRect box(centre.x - w, centre.y - h, centre.x + w, centre.y + h);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The local font is destroyed on return, so it has to leave the context first.
    dc->SelectObject(old);
    return box;
}

void Gdi_Util::Draw_Line(CDC* dc, int pen_width, double x1, double y1, double x2, double y2, BYTE red,
                         BYTE green, BYTE blue, bool solid, int dash_length) const {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6)
        return;
    Scoped_Pen pen(dc, pen_width, RGB(red, green, blue));
    // Sending a dash length of zero or less this way also keeps the division below from dividing
    // by zero.
    if (solid || dash_length <= 0) {
        Segment(dc, Cut(x1), Cut(y1), Cut(x2), Cut(y2));
        return;
    }
    // A length of 100 with dashes of 12 gives 8, made odd as 9: five dashes and four gaps of about
    // 11.1 units each. A line shorter than one dash gives 0, made 1, and is drawn whole.
    int parts = Cut(std::sqrt(dx * dx + dy * dy)) / dash_length;
    if (parts % 2 == 0)
        ++parts;
    if (parts < 1)
        parts = 1;
    for (int k = 0; k < parts; k += 2) {
        // Both fractions come from k instead of a running sum, so no rounding builds up and the
        // last dash ends at exactly 1, the line's end.
        const double from = static_cast<double>(k) / parts;
        const double to = static_cast<double>(k + 1) / parts;
        Segment(dc, Cut(x1 + dx * from), Cut(y1 + dy * from), Cut(x1 + dx * to), Cut(y1 + dy * to));
    }
}

void Gdi_Util::Draw_Line_By(CDC* dc, int pen_width, double x, double y, double dx, double dy, BYTE red,
                            BYTE green, BYTE blue, bool solid, int dash_length) const {
    Draw_Line(dc, pen_width, x, y, x + dx, y + dy, red, green, blue, solid, dash_length);
}

void Gdi_Util::Draw_Cross(CDC* dc, double x, double y, int half_size, int pen_width, BYTE red, BYTE green,
                          BYTE blue) const {
    Scoped_Pen pen(dc, pen_width, RGB(red, green, blue));
    Segment(dc, Cut(x - half_size), Cut(y), Cut(x + half_size), Cut(y));
    Segment(dc, Cut(x), Cut(y - half_size), Cut(x), Cut(y + half_size));
}

void Gdi_Util::Draw_Horizontal_Dimension(CDC* dc, double x1, double x2, double y, const CString& text,
                                         BYTE red, BYTE green, BYTE blue, BYTE text_red, BYTE text_green,
                                         BYTE text_blue) const {
    {
        // The inner block ends the pen's life before the text is drawn.
        Scoped_Pen pen(dc, 1, RGB(red, green, blue));
        const int row = Cut(y);
        Segment(dc, Cut(x1), row, Cut(x2), row);
        // The end marks use the same cut values as the line, so they sit exactly on its ends: an
        // upright stroke of 20 units crossed by a short slanted one.
        for (const int x : {Cut(x1), Cut(x2)}) {
            Segment(dc, x, row - 10, x, row + 10);
            Segment(dc, x + 2, row - 2, x - 2, row + 2);
        }
    }
    Dimension_Text(dc, Cut((x1 + x2) / 2), Cut(y), text, RGB(text_red, text_green, text_blue));
}

void Gdi_Util::Draw_Vertical_Dimension(CDC* dc, double x, double y1, double y2, const CString& text, BYTE red,
                                       BYTE green, BYTE blue, BYTE text_red, BYTE text_green,
                                       BYTE text_blue) const {
    {
        Scoped_Pen pen(dc, 1, RGB(red, green, blue));
        const int column = Cut(x);
        Segment(dc, column, Cut(y1), column, Cut(y2));
        // As in the horizontal form with the axes exchanged, except that the short strokes slant
        // along the other diagonal.
        for (const int y : {Cut(y1), Cut(y2)}) {
            Segment(dc, column - 10, y, column + 10, y);
            Segment(dc, column + 2, y + 2, column - 2, y - 2);
        }
    }
    Dimension_Text(dc, Cut(x), Cut((y1 + y2) / 2), text, RGB(text_red, text_green, text_blue));
}

void Gdi_Util::Draw_Circle(CDC* dc, int pen_width, double x, double y, double radius, BYTE red, BYTE green,
                           BYTE blue, bool true_circle) const {
    if (true_circle) {
        Scoped_Pen pen(dc, pen_width, RGB(red, green, blue));
        // An arc whose start and end points are the same is drawn by the platform as the full
        // ellipse.
        const int right = Cut(x + radius);
        dc->Arc(Cut(x - radius), Cut(y - radius), right, Cut(y + radius), right, Cut(y), right, Cut(y));
        return;
    }
    POINT points[20];
    Circle_Points(x, y, radius, points);
    for (int k = 0; k < 20; ++k) {
        const POINT& a = points[k];
        // The remainder joins point 19 back to point 0. On a very small circle neighbouring points
        // can coincide, and Draw_Line skips those sides.
        const POINT& b = points[(k + 1) % 20];
        Draw_Line(dc, pen_width, a.x, a.y, b.x, b.y, red, green, blue, true, 0);
    }
}

void Gdi_Util::Draw_Filled_Circle(CDC* dc, double x, double y, double radius, BYTE red, BYTE green,
                                  BYTE blue) const {
    POINT points[20];
    Circle_Points(x, y, radius, points);
    // Pen and brush share the colour, so the outline does not show against the filling. Polygon
    // joins the last point to the first itself.
    Scoped_Pen pen(dc, 1, RGB(red, green, blue));
    CBrush brush(RGB(red, green, blue));
    CBrush* old = dc->SelectObject(&brush);
    dc->Polygon(points, 20);
    dc->SelectObject(old);
}

void Gdi_Util::Fill_Rectangle(CDC* dc, double left, double right, double top, double bottom, BYTE red,
                              BYTE green, BYTE blue) const {
    CBrush brush(RGB(red, green, blue));
    // FillRect leaves out the right and bottom edges: from 0 to 10 it fills units 0 to 9.
    const CRect box(Cut(left), Cut(top), Cut(right), Cut(bottom));
    dc->FillRect(&box, &brush);
}

void Gdi_Util::Draw_Text_At(CDC* dc, double x, double y, const CString& text, BYTE red, BYTE green,
                            BYTE blue) const {
    Scoped_Text_Colour colour(dc, RGB(red, green, blue));
    dc->TextOut(Cut(x), Cut(y), text);
}

void Gdi_Util::Draw_Arc_Symbol(CDC* dc, int pen_width, COLORREF colour, const CRect& rect, int size,
                               int mode) const {
    Scoped_Pen pen(dc, pen_width, colour);
    const int cx = rect.left + (rect.right - rect.left) / 2;
    const int cy = rect.top + (rect.bottom - rect.top) / 2;
    // Multiplying before dividing keeps the whole-number loss small. Size 24 gives g = 10 and h =
    // 8, an ellipse 20 wide and 16 high, while the strokes reach 12 above and below the centre and
    // so stick out by 4.
    const int g = 5 * size / 12;
    const int h = 4 * g / 5;
    dc->Arc(cx - g, cy - h, cx + g, cy + h, cx + g, cy, cx + g, cy);
    const int half = size / 2;
    if (mode == 1 || mode == 2) {
        Segment(dc, cx, cy - half, cx, cy + half);
        if (mode == 2)
            Segment(dc, cx - g, cy + half, cx + g, cy + half);
    } else if (mode == 3 || mode == 4) {
        // For size 24 the two strokes stand 4 units left and right of the centre. A mode outside 1
        // to 4 leaves the bare ellipse.
        const int r = 5 * g / 12;
        Segment(dc, cx - r, cy - half, cx - r, cy + half);
        Segment(dc, cx + r, cy - half, cx + r, cy + half);
        Segment(dc, cx - g, cy + half, cx + g, cy + half);
        if (mode == 4)
            Segment(dc, cx - g, cy - half, cx + g, cy - half);
    }
}
