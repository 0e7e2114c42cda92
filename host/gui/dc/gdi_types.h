/*
 * Adds arithmetic and edge handling to SIZE, POINT and RECT without adding data, so the objects
 * convert freely to and from the plain structs. The edges are the only state of a rectangle;
 * width, height, corners and centre are computed from them on request. Methods that move or resize
 * a rectangle work in place and accept reversed edges, while IsRectEmpty and PtInRect treat
 * reversed edges as no area. Code that may hold reversed edges therefore calls NormalizeRect
 * before testing or combining rectangles.
 */
#pragma once
// The MFC classes of points, sizes and rectangles, built on the plain structs of
// host/base/win_geometry.h. A rectangle includes its left and top edges and excludes its right and
// bottom ones.

#include "host/base/win_geometry.h"
#include "host/base/win_types.h"

#include <algorithm>

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr CSize(SIZE s) : SIZE(s) {}

    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    constexpr CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT p) : POINT(p) {}

    constexpr void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator+(SIZE s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(SIZE s) const { return {x - s.cx, y - s.cy}; }
    // The distance between two points is a size, while a point less a size is again a point: (7,
    // 9) - (2, 3) gives the size (5, 6).
    constexpr CSize operator-(POINT p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint& operator+=(SIZE s) {
        Offset(s.cx, s.cy);
        return *this;
    }
    constexpr CPoint& operator-=(SIZE s) {
        Offset(-s.cx, -s.cy);
        return *this;
    }
};

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Reads through r at once, so r must not be null.
    constexpr CRect(const RECT* r) : RECT(*r) {}
    // The right and bottom edges lie one past the last pixel, so Width() and Height() give back
    // the size: (10, 20) with size 5 x 6 becomes (10, 20, 15, 26).
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the half toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    // Empty when it has no area (zero or negative width or height).
    constexpr BOOL IsRectEmpty() const { return (right <= left || bottom <= top) ? TRUE : FALSE; }
    // Stricter than IsRectEmpty: (5, 5, 5, 9) has no width and is empty, but it is not null.
    constexpr BOOL IsRectNull() const {
        return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE;
    }
    // In (0, 0, 10, 10) the point (9, 9) is inside and (10, 9) is not, so rectangles that share an
    // edge never both claim a point.
    constexpr BOOL PtInRect(POINT p) const {
        return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? TRUE : FALSE;
    }

    constexpr void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(LPCRECT r) { *this = CRect(*r); }
    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Each side moves by the full amount, so the width grows by 2 * dx and the height by 2 * dy:
    // (10, 10, 20, 20) inflated by 2, 3 becomes (8, 7, 22, 23).
    constexpr void InflateRect(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    constexpr void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    constexpr void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    // Positive amounts move each edge inward; amounts larger than the rectangle leave its edges
    // reversed.
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    // Swaps the edges so that left <= right and top <= bottom.
    constexpr void NormalizeRect() {
        // The two axes are handled apart: (20, 5, 10, 15) becomes (10, 5, 20, 15).
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // The overlap of a and b; an empty result becomes (0, 0, 0, 0) and answers FALSE.
    constexpr BOOL IntersectRect(LPCRECT a, LPCRECT b) {
        // Built apart from *this, so a or b may point to this rectangle. (0, 0, 10, 10) and (5, 5,
        // 20, 20) give (5, 5, 10, 10); with (10, 0, 20, 10) the left and right edges are both 10,
        // which counts as empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }

    // The smallest rectangle holding a and b; an empty operand is ignored.
    constexpr BOOL UnionRect(LPCRECT a, LPCRECT b) {
        // Without this test an empty (0, 0, 0, 0) joined to (50, 50, 60, 60) would stretch the
        // result to the origin.
        const bool emptyA = CRect(*a).IsRectEmpty() != FALSE;
        const bool emptyB = CRect(*b).IsRectEmpty() != FALSE;
        if (emptyA && emptyB) {
            SetRectEmpty();
            return FALSE;
        }
        if (emptyA) {
            *this = CRect(*b);
        } else if (emptyB) {
            *this = CRect(*a);
        } else {
            SetRect(std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom));
        }
        return TRUE;
    }

    constexpr bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    // Lets a CRect be passed where a rectangle pointer is expected; the pointer refers to this
    // object and is valid only as long as it lives.
    constexpr operator LPRECT() { return this; }
    constexpr operator LPCRECT() const { return this; }
};
