#pragma once
// Clipping page primitives to clip regions (the plot window, viewport boundaries, block clips):
// polygons in page millimetres that keep what lies inside them, or outside when inverted.

#include "host/plot/backends/page.h"

#include <vector>

namespace host::plot {

using ClipRegion = PageClipRegion;

// Points this close to a region's boundary count as on it: geometry lying on the plot window's
// edge (a frame plotted to its own window) is kept whole, whatever the rounding of the
// transforms that brought it there; geometry a tenth of a millimetre outside is still cut.
inline constexpr double kClipEdgeToleranceMm = 0.001;

bool PointInPolygon(const std::vector<PagePoint>& polygon, PagePoint p);
// Within the tolerance of one of the polygon's edges.
bool OnBoundary(const std::vector<PagePoint>& polygon, PagePoint p);
// Inside (or on the boundary of) every region that is not inverted and outside every inverted one.
bool InsideRegions(const std::vector<ClipRegion>& regions, PagePoint p);

// The pieces of an open line that lie inside every region (exact for any simple polygon).
std::vector<std::vector<PagePoint>> ClipLine(const std::vector<PagePoint>& line,
                                             const std::vector<ClipRegion>& regions);

// An area loop cut to the regions: exact for convex regions that are not inverted; an inverted
// region keeps the loop when its centre of mass is outside it, drops it otherwise.
std::vector<PagePoint> ClipLoop(const std::vector<PagePoint>& loop, const std::vector<ClipRegion>& regions);

} // namespace host::plot
