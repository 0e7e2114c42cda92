/*
 * Draws a signature into a rectangle in two passes over its loops: the first finds the largest
 * distance from the centre on each axis, the second draws each loop at the scale that gives.
 */
#include "signs/sign_library.h"

#include "host/gui/dc/cdc.h"
#include "host/gui/dc/gdi_objects.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

void ZK_Sign::Paint_Preview(CDC& dc, const RECT& rect) const {
    // Without loops the rectangle is left untouched; loops whose coordinates are all zero still
    // get the grey ground.
    if (loops.IsEmpty())
        return;
    const COLORREF ground = RGB(192, 192, 192);
    dc.FillSolidRect(&rect, ground);
    double largest_x = 0.0;
    double largest_y = 0.0;
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        const MyShape* loop = loops.GetAt(i);
        for (int k = 0; k < loop->xs.length(); ++k)
            largest_x = std::max(largest_x, std::fabs(loop->xs[k]));
        for (int k = 0; k < loop->ys.length(); ++k)
            largest_y = std::max(largest_y, std::fabs(loop->ys[k]));
    }
    if (largest_x == 0.0 && largest_y == 0.0)
        return;
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    const double unbounded = std::numeric_limits<double>::infinity();
    // The divisor 2.2 covers both sides of the centre plus a margin: a width of 220 and a largest
    // x of 10 give a scale of 10, so the signature spans 200. An axis without extent gives
    // infinity and leaves the choice to the other.
    const double scale = std::min(largest_x > 0.0 ? width / largest_x / 2.2 : unbounded,
                                  largest_y > 0.0 ? height / largest_y / 2.2 : unbounded);
    const int cx = static_cast<int>(rect.left + width * 0.5);
    const int cy = static_cast<int>(rect.top + height * 0.5);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old_pen = dc.SelectObject(&pen);
    for (INT_PTR i = 0; i < loops.GetSize(); ++i) {
        const MyShape* loop = loops.GetAt(i);
        const int count = std::min(loop->xs.length(), loop->ys.length());
        if (count < 1)
            continue;
        std::vector<POINT> points(static_cast<std::size_t>(count));
        // Device y grows downwards, so y is subtracted.
        for (int k = 0; k < count; ++k)
            points[static_cast<std::size_t>(k)] = {static_cast<LONG>(cx + scale * loop->xs[k]),
                                                   static_cast<LONG>(cy - scale * loop->ys[k])};
        for (int k = 0; k < count; ++k) {
            const POINT& from = points[static_cast<std::size_t>(k)];
            const POINT& to = points[static_cast<std::size_t>((k + 1) % count)];
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
        }
        // A hole is filled with the ground colour over what was painted before, so it must come
        // after its outer loop in the list.
        CBrush brush(loop->kind != 0 ? RGB(0, 76, 0) : ground);
        CBrush* old_brush = dc.SelectObject(&brush);
        dc.Polygon(points.data(), count);
        // The brush is taken out of the device context before its destructor runs at the end of
        // this pass.
        dc.SelectObject(old_brush);
    }
    dc.SelectObject(old_pen);
}
