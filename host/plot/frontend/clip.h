#pragma once
// Clipping page primitives to clip regions (the plot window, viewport boundaries, block clips):
// polygons in page millimetres that keep what lies inside them, or outside when inverted. A region
// of many edges is indexed once (a grid of cells and a set of horizontal bands over its outline),
// so that a line or a point is tested only against the edges near it; every edge tested is work
// spent from the innermost work budget open (host/db/work_budget.h, kClipEdgeWork).

#include "host/plot/backends/page.h"

#include <cstdint>
#include <memory>
#include <utility>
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

// A region with its edges indexed. Its answers are those of testing every edge; `tested` counts
// the edges and the index's cells each one looked at.
class ClipArea {
public:
    // `indexed` false: every edge is tested, and every edge clips an area (for tests that compare
    // the two).
    explicit ClipArea(ClipRegion region, bool indexed = true);
    ~ClipArea();
    ClipArea(const ClipArea&) = delete;
    ClipArea& operator=(const ClipArea&) = delete;

    const ClipRegion& region() const { return mRegion; }
    // The box of the polygon's corners, found once (a region of many edges is asked it for every
    // entity drawn inside it); (0, 0) to (0, 0) for a polygon of none.
    PagePoint low() const { return mLow; }
    PagePoint high() const { return mHigh; }
    // The region cuts nothing (fewer than three corners).
    bool open() const { return mRegion.polygon.size() < 3; }
    // 1 for a polygon counter-clockwise on the page, -1 for one clockwise.
    double orientation() const { return mOrientation; }
    bool indexed() const { return mIndexed; }
    // The edges a test against all of them counts as work: none of a polygon of a few edges (the
    // plot window's, a viewport's rectangle), whose testing the work of a vertex drawn holds.
    std::uint64_t countedEdges() const;
    // Whether the point is inside the polygon (the even-odd rule, PointInPolygon), on its boundary
    // (OnBoundary), or either (inversion aside).
    bool encloses(PagePoint p, std::uint64_t& tested) const;
    bool touches(PagePoint p, std::uint64_t& tested) const;
    bool holds(PagePoint p, std::uint64_t& tested) const;
    // Appends the parameters in (0, 1) where the segment a-b crosses the polygon's edges.
    void crossings(PagePoint a, PagePoint b, std::vector<double>& out, std::uint64_t& tested) const;

private:
    struct Index;
    ClipRegion mRegion;
    PagePoint mLow, mHigh;
    double mOrientation;
    // Null for a polygon of few edges: they are all tested.
    std::unique_ptr<const Index> mIndex;
    bool mIndexed;
};

// The regions a primitive is clipped to, each indexed once and shared by copies, so that handing
// them down to the entities of a block or a viewport copies no polygon.
class PageClips {
public:
    PageClips() = default;
    // Indexes each region.
    PageClips(const std::vector<ClipRegion>& regions);
    explicit PageClips(std::vector<std::shared_ptr<const ClipArea>> areas) : mAreas(std::move(areas)) {}
    // These and one more.
    PageClips with(ClipRegion region) const;

    bool empty() const { return mAreas.empty(); }
    const std::vector<std::shared_ptr<const ClipArea>>& areas() const { return mAreas; }

private:
    std::vector<std::shared_ptr<const ClipArea>> mAreas;
};

// Inside (or on the boundary of) every region that is not inverted and outside every inverted one.
bool InsideRegions(const PageClips& clips, PagePoint p);

// How a small convex area (a glyph's box: its corners in order round it) lies against what the
// regions keep: wholly inside them all, wholly outside one, or across an edge. Each region is
// asked for the edges its sides cross and for one point through its index, so a glyph is judged
// for a few of its edges; `tested` counts them as ClipArea's answers do.
enum class AreaLies { Within, Without, Across };
AreaLies AreaAgainst(const std::vector<PagePoint>& corners, const PageClips& clips, std::uint64_t& tested);

// A piece of a line: its points, and how far along the line it was cut from (page millimetres)
// it starts.
struct LinePiece {
    std::vector<PagePoint> points;
    double along = 0;
};

// The pieces of an open line that lie inside every region (exact for any simple polygon). Once
// the work budget open ends, the rest of the line is left out.
std::vector<LinePiece> ClipLine(const std::vector<PagePoint>& line, const PageClips& clips);

// An area loop cut to the regions: exact for convex regions that are not inverted; an inverted
// region keeps the loop when its centre of mass is outside it, drops it otherwise. Once the work
// budget open ends, nothing is kept.
std::vector<PagePoint> ClipLoop(const std::vector<PagePoint>& loop, const PageClips& clips);

} // namespace host::plot
