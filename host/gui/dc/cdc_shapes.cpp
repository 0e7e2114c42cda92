// Lines, shapes, fills, pixels and block transfers.

#include "host/gui/dc/cdc.h"

#include "host/gui/dc/cdc_internal.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

using namespace host::gui::dc;

namespace {

// GDI's cosmetic pen patterns, in pixels on and off.
QList<qreal> DashPattern(UINT style) {
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Width 0 and 1 draw one pixel and leave out a line's last pixel; wider pens are solid with round
// ends and joins, as GDI draws them.
QPen ToQPen(const HGDIOBJ__* pen) {
    // A context with no pen and the null pen both come out as Qt's "no pen", so callers can draw a
    // shape without testing for either.
    if (!pen || pen->pen.lopnStyle == PS_NULL)
        return Qt::NoPen;
    // Width 0 is raised to 1, so it takes the one-pixel branch below; a width of 5 goes to the
    // round-ended branch.
    const int width = std::max(1, static_cast<int>(pen->pen.lopnWidth.x));
    QPen out(ToQColor(pen->pen.lopnColor));
    out.setWidth(width);
    if (width == 1) {
        out.setCapStyle(Qt::FlatCap);
        out.setJoinStyle(Qt::MiterJoin);
        // Qt counts dash lengths in pen widths, so the pixel counts from DashPattern hold just
        // because the width is 1 here. An empty pattern leaves the pen solid.
        const QList<qreal> pattern = DashPattern(pen->pen.lopnStyle);
        if (!pattern.isEmpty())
            out.setDashPattern(pattern);
    } else {
        out.setCapStyle(Qt::RoundCap);
        out.setJoinStyle(Qt::RoundJoin);
    }
    return out;
}

// HS_DIAGCROSS and unknown values share the default.
Qt::BrushStyle HatchStyle(ULONG_PTR hatch) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// Styles other than solid and hatched, the null brush included, give Qt's "no brush". Filling with
// that leaves the pixels as they are, so callers need no separate test.
QBrush ToQBrush(const HGDIOBJ__* brush) {
    if (!brush)
        return Qt::NoBrush;
    switch (brush->brush.lbStyle) {
    case BS_SOLID:
        return QBrush(ToQColor(brush->brush.lbColor));
    case BS_HATCHED:
        return QBrush(ToQColor(brush->brush.lbColor), HatchStyle(brush->brush.lbHatch));
    default:
        return Qt::NoBrush;
    }
}

// Draws with the selected pen and brush (either may be left out).
bool Draw(HDC dc, bool withPen, bool withBrush, const std::function<void(QPainter&)>& draw) {
    // Tested here because the pen and brush are read from the context's state before PaintWith is
    // reached.
    if (!dc)
        return false;
    // PaintWith hands over a painter with neither pen nor brush, so both are converted first and
    // set inside the callback, ahead of the caller's drawing.
    const QPen pen = withPen ? ToQPen(dc->state.pen.get()) : QPen(Qt::NoPen);
    const QBrush brush = withBrush ? ToQBrush(dc->state.brush.get()) : QBrush(Qt::NoBrush);
    return PaintWith(dc, [&](QPainter& p) {
        p.setPen(pen);
        p.setBrush(brush);
        draw(p);
    });
}

// The rectangle between two corners given in any order, right and bottom edges excluded.
QRect EdgeRect(int left, int top, int right, int bottom) {
    // Corners (10, 0) and (4, 5) give x 4, y 0, width 6, height 5, that is columns 4..9. Callers
    // rely on the sorting for negative widths and heights too.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return {left, top, right - left, bottom - top};
}

// GDI outlines span left..right-1 and top..bottom-1; Qt's aliased outline of QRect(x, y, w, h)
// spans x..x+w, hence one pixel less.
QRect OutlineRect(int left, int top, int right, int bottom) {
    // For left 0 and right 10, EdgeRect gives width 10 and this gives 9, so the outline covers
    // columns 0..9.
    return EdgeRect(left, top, right, bottom).adjusted(0, 0, -1, -1);
}

// Curves through pixel centres: the outline then spans left..right-1 like GDI's.
QRectF CurveRect(int left, int top, int right, int bottom) {
    // For left 0 and right 10 the curve runs from 0.5 to 9.5, the centres of pixels 0 and 9.
    return QRectF(OutlineRect(left, top, right, bottom)).translated(0.5, 0.5);
}

// The angle of the radial through (x, y), in degrees counter-clockwise, as a parameter of the
// ellipse inscribed in the rectangle (Qt's arcs take the parametric angle).
double RadialAngle(QRectF box, int x, int y) {
    // The half-axes are kept at 0.5 or more so that a flat box does not divide by zero below.
    const double a = std::max(box.width() / 2, 0.5);
    const double b = std::max(box.height() / 2, 0.5);
    const QPointF c = box.center();
    // y is negated because it grows downwards on the device. Dividing by the half-axes turns the
    // ellipse into a circle: in a 200 by 100 box the top right corner gives (1, 1), so 45 degrees,
    // though its geometric angle is about 26.6.
    return std::atan2(-(y - c.y()) / b, (x - c.x()) / a) * 180.0 / std::numbers::pi;
}

// Angles in sixteenths of a degree, the unit of Qt's arc calls; a positive span runs
// counter-clockwise.
struct Sweep {
    int start16;
    int span16;
};

// The box is normalized so that corners given in reverse order yield the same centre and
// half-axes, and so the same angles.
Sweep ArcSweep(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    const QRectF box = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    const double start = RadialAngle(box, xs, ys);
    double span = RadialAngle(box, xe, ye) - start;
    // The arc runs counter-clockwise from the start radial to the end radial, so the span must be
    // positive. Start 90 and end 0 give -90, then 270, stored as 4320. Equal radials give 0, then
    // 360: the whole ellipse.
    while (span <= 0)
        span += 360;
    while (span > 360)
        span -= 360;
    return {static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16))};
}

QRect NormalRect(LPCRECT r) {
    return EdgeRect(r->left, r->top, r->right, r->bottom);
}

// Answers a null image when the source has no context or no image behind it; StretchBlt turns that
// into FALSE.
QImage SourceCopy(CDC* source, QRect sourceRect) {
    if (!source || !source->m_hDC)
        return {};
    const QImage* image = source->TargetImage();
    if (!image)
        return {};
    // The rectangle is in the source's logical coordinates, so the source's own origins apply, not
    // the destination's. The deep copy lets a context be copied onto itself with overlapping
    // areas, since drawing can't change pixels still to be read.
    return image->copy(sourceRect.translated(Offset(*source->m_hDC)));
}

// SRCCOPY takes the default and replaces the destination. Callers check with IsSourceRop first, so
// codes that use no source don't get here.
QPainter::CompositionMode BlitMode(DWORD rop) {
    switch (rop) {
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    default:
        return QPainter::CompositionMode_Source;
    }
}

bool IsSourceRop(DWORD rop) {
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}

} // namespace

// The position is kept in logical coordinates and is not tied to the origins in force at the time
// of the call.
CPoint CDC::MoveTo(int x, int y) {
    if (!m_hDC)
        return {};
    const QPoint old = std::exchange(m_hDC->state.position, QPoint(x, y));
    return {old.x(), old.y()};
}

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC)
        return FALSE;
    // The position moves on before drawing and stays moved if drawing fails. The next LineTo
    // starts at (x, y) and so paints the end pixel that a thin line leaves out.
    const QPoint from = std::exchange(m_hDC->state.position, QPoint(x, y));
    return Draw(m_hDC, true, false, [&](QPainter& p) { p.drawLine(from, QPoint(x, y)); }) ? TRUE : FALSE;
}

CPoint CDC::GetCurrentPosition() const {
    if (!m_hDC)
        return {};
    return {m_hDC->state.position.x(), m_hDC->state.position.y()};
}

// The current position is neither used nor moved, unlike in LineTo.
BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    return Draw(m_hDC, true, false, [&](QPainter& p) { p.drawPolyline(polygon); }) ? TRUE : FALSE;
}

// The context is tested here, not left to Draw, because the fill mode is read from it first.
BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2 || !m_hDC)
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    // The rule matters where outlines cross: the middle of a five-pointed star drawn in one stroke
    // is filled with WINDING and left empty with ALTERNATE.
    const Qt::FillRule rule = m_hDC->state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    return Draw(m_hDC, true, true, [&](QPainter& p) { p.drawPolygon(polygon, rule); }) ? TRUE : FALSE;
}

// With the null pen just the brush paints, and it covers the outline rectangle: corners 0 and 10
// then fill 0..8, one pixel less than with a pen.
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    const QRect r = OutlineRect(left, top, right, bottom);
    return Draw(m_hDC, true, true, [&](QPainter& p) { p.drawRect(r); }) ? TRUE : FALSE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int width, int height) {
    const QRectF r = CurveRect(left, top, right, bottom);
    // width and height are the full axes of the corner ellipse while Qt takes radii: 8 by 6
    // becomes 4 and 3.
    return Draw(m_hDC, true, true,
                [&](QPainter& p) { p.drawRoundedRect(r, width / 2.0, height / 2.0, Qt::AbsoluteSize); })
               ? TRUE
               : FALSE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    const QRectF r = CurveRect(left, top, right, bottom);
    return Draw(m_hDC, true, true, [&](QPainter& p) { p.drawEllipse(r); }) ? TRUE : FALSE;
}

// An open curve, so the brush is left out. The radial points need not lie on the ellipse; just
// their direction from its centre counts.
BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    const QRectF r = CurveRect(left, top, right, bottom);
    const Sweep s = ArcSweep(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    return Draw(m_hDC, true, false, [&](QPainter& p) { p.drawArc(r, s.start16, s.span16); }) ? TRUE : FALSE;
}

// Both ends of the arc are joined to the centre, and the wedge is filled with the brush.
BOOL CDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    const QRectF r = CurveRect(left, top, right, bottom);
    const Sweep s = ArcSweep(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    return Draw(m_hDC, true, true, [&](QPainter& p) { p.drawPie(r, s.start16, s.span16); }) ? TRUE : FALSE;
}

// The ends of the arc are joined by a straight line, and the area between line and arc is filled.
BOOL CDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    const QRectF r = CurveRect(left, top, right, bottom);
    const Sweep s = ArcSweep(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    return Draw(m_hDC, true, true, [&](QPainter& p) { p.drawChord(r, s.start16, s.span16); }) ? TRUE : FALSE;
}

// As in MFC, the fill colour becomes the background colour.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!m_hDC || !rect)
        return;
    SetBkColor(color);
    const QRect r = NormalRect(rect);
    PaintWith(m_hDC, [&](QPainter& p) { p.fillRect(r, ToQColor(color)); });
}

// cx and cy may be negative, as NormalRect sorts the edges: x 10 with cx -1 covers column 9.
// Draw3dRect depends on this.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush)
        return;
    // The brush passed in is used directly; the one selected into the context stays selected and
    // plays no part.
    const QBrush fill = ToQBrush(brush->m_hObject);
    const QRect r = NormalRect(rect);
    PaintWith(m_hDC, [&](QPainter& p) { p.fillRect(r, fill); });
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (!rect || !brush)
        return;
    const QBrush fill = ToQBrush(brush->m_hObject);
    const QRect r = NormalRect(rect);
    PaintWith(m_hDC, [&](QPainter& p) {
        // The strips lie inside the rectangle, as QRect's right() and bottom() are the last pixels
        // in it. Corners are covered twice, with the same brush.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), fill);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), fill);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), fill);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), fill);
    });
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
                   bottomRight);
}

// The same four strips as MFC, so the background colour ends as bottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // For a 10 by 10 box at 0, the topLeft strips cover 0..8 and the bottomRight strips cover all
    // of column 9 and row 9. The top right and bottom left corners therefore take bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
    if (!rect)
        return;
    const QRect r = NormalRect(rect);
    PaintWith(m_hDC, [&](QPainter& p) {
        // XOR with white inverts the pixel, so drawing the same rectangle a second time removes
        // it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QColor white(255, 255, 255);
        for (int x = r.left(); x <= r.right(); x += 2) {
            p.fillRect(QRect(x, r.top(), 1, 1), white);
            // In a rectangle one pixel high the top and bottom rows are the same, and a second XOR
            // would wipe out the dots just drawn.
            if (r.bottom() != r.top())
                p.fillRect(QRect(x, r.bottom(), 1, 1), white);
        }
        // Starts two below the top and stops before the bottom because the rows above have already
        // drawn the corners; inverting those pixels again would erase them.
        for (int y = r.top() + 2; y < r.bottom(); y += 2) {
            p.fillRect(QRect(r.left(), y, 1, 1), white);
            if (r.right() != r.left())
                p.fillRect(QRect(r.right(), y, 1, 1), white);
        }
    });
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    const bool drawn = PaintWith(m_hDC, [&](QPainter& p) { p.fillRect(QRect(x, y, 1, 1), ToQColor(color)); });
    // Answers the colour as passed in, without reading back what the target stored.
    return drawn ? color : CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC)
        return CLR_INVALID;
    const QImage* image = TargetImageOf(*m_hDC);
    // The image is indexed in device coordinates, while PtVisible is given the logical point.
    const QPoint device = QPoint(x, y) + Offset(*m_hDC);
    if (!image || !image->valid(device) || !PtVisible(x, y))
        return CLR_INVALID;
    return ToColorRef(image->pixel(device));
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    // Codes without a source go to PatBlt, so source may be null for them.
    if (!IsSourceRop(rop))
        return PatBlt(x, y, width, height, rop);
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop) {
    if (!IsSourceRop(rop))
        return PatBlt(x, y, width, height, rop);
    // Negative sizes are refused here, not mirrored; PatBlt above does accept them.
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return FALSE;
    const QRect sourceRect(xSource, ySource, sourceWidth, sourceHeight);
    // Taken before PaintWith starts, so the pixels are those from before this call even when
    // source and destination share an image.
    const QImage pixels = SourceCopy(source, sourceRect);
    if (pixels.isNull() || !m_hDC)
        return FALSE;
    // HALFTONE blends pixels when scaling; the other modes pick the nearest one.
    const bool smooth = m_hDC->state.stretchMode == HALFTONE;
    const bool drawn = PaintWith(m_hDC, [&](QPainter& p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        p.setCompositionMode(BlitMode(rop));
        p.drawImage(QRect(x, y, width, height), pixels);
    });
    return drawn ? TRUE : FALSE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (!m_hDC)
        return FALSE;
    const QRect r = EdgeRect(x, y, x + width, y + height);
    // Converted before painting and used by the default case alone; the named codes ignore the
    // selected brush.
    const QBrush pattern = ToQBrush(m_hDC->state.brush.get());
    const bool drawn = PaintWith(m_hDC, [&](QPainter& p) {
        switch (rop) {
        case BLACKNESS:
            p.fillRect(r, Qt::black);
            break;
        case WHITENESS:
            p.fillRect(r, Qt::white);
            break;
        case DSTINVERT:
            // XOR with white flips each colour bit: a channel of 0x20 becomes 0xDF, and a second
            // call restores it.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(r, Qt::white);
            break;
        default:
            p.fillRect(r, pattern);
            break;
        }
    });
    return drawn ? TRUE : FALSE;
}
