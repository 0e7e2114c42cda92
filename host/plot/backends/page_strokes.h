#pragma once
// What the vector writers agree on about a page's lines and areas: which can be drawn, how wide a
// line is drawn and which lines may be stroked together as one path.

#include "host/plot/backends/page.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

inline bool Finite(const PagePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool Drawable(const PagePolyline& line) {
    return line.points.size() >= 2 && std::ranges::all_of(line.points, Finite);
}

// A loop of an area is filled when it has three corners, all of them finite.
inline bool Fillable(const std::vector<PagePoint>& loop) {
    return loop.size() >= 3 && std::ranges::all_of(loop, Finite);
}

// The width a line is drawn with, never under the thinnest line of the output.
inline double StrokeWidth(const PagePolyline& line, double thinnestLineMm) {
    const double width = std::isfinite(line.widthMm) ? line.widthMm : 0.0;
    return std::max(width, thinnestLineMm);
}

// The most points stroked together as one path. cairo works out the outline of a whole path at once
// to measure it (a few hundred bytes for each segment), so one path of a page's millions of lines
// would take gigabytes while the page is written; paths of this many points take a megabyte.
inline constexpr std::size_t kMostJoinedPoints = 4096;

// Two opaque lines of one colour and width look the same stroked together or one after the other.
inline bool StrokeTogether(const PagePolyline& a, const PagePolyline& b, double thinnestLineMm) {
    return a.alpha == kOpaque && b.alpha == kOpaque && a.color == b.color &&
           StrokeWidth(a, thinnestLineMm) == StrokeWidth(b, thinnestLineMm);
}

} // namespace host::plot
