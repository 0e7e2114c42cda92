#include "host/plot/frontend/clip.h"

#include "host/db/work_budget.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace host::plot {

namespace {

// Polygons of fewer edges are not indexed: testing them all is as quick.
constexpr std::size_t kIndexedEdges = 32;
// The index holds each edge about this many times at most, whatever the shape.
constexpr double kEntriesPerEdge = 8;
// The edges of an area's loop cut between two spends of their work.
constexpr std::size_t kEdgesBetweenSpends = 1024;

PagePoint Lerp(PagePoint a, PagePoint b, double t) {
    if (t == 0)
        return a;
    if (t == 1)
        return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Where segment a-b crosses the edge c-d, as a parameter in (0, 1) along a-b; none when it does
// not cross it.
bool Crossing(PagePoint a, PagePoint b, PagePoint c, PagePoint d, double& t) {
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double denom = rx * sy - ry * sx;
    if (denom == 0)
        return false;
    t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denom;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denom;
    return t > 0 && t < 1 && u >= 0 && u <= 1;
}

// Whether the edge from b to a crosses the ray from p towards +x (the even-odd rule's test).
bool CrossesRay(PagePoint a, PagePoint b, PagePoint p) {
    return (a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x;
}

double DistanceToSegment(PagePoint p, PagePoint a, PagePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t));
}

// Sutherland-Hodgman against one edge c-d, keeping the left side (counter-clockwise polygon).
std::vector<PagePoint> ClipAgainstEdge(const std::vector<PagePoint>& loop, PagePoint c, PagePoint d,
                                       double sign) {
    std::vector<PagePoint> out;
    const auto side = [&](PagePoint p) {
        return sign * ((d.x - c.x) * (p.y - c.y) - (d.y - c.y) * (p.x - c.x));
    };
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const PagePoint p = loop[i];
        const PagePoint q = loop[(i + 1) % loop.size()];
        const double sp = side(p), sq = side(q);
        if (sp >= 0)
            out.push_back(p);
        if ((sp >= 0) != (sq >= 0))
            out.push_back(Lerp(p, q, sp / (sp - sq)));
    }
    return out;
}

// The edges counted of a test of every edge of a polygon (ClipArea::countedEdges).
std::uint64_t TestedOf(std::size_t edges) {
    return edges < kIndexedEdges ? 0 : edges;
}

struct Box {
    PagePoint low{0, 0}, high{0, 0};
};

Box BoxOf(const std::vector<PagePoint>& points) {
    Box box{points.front(), points.front()};
    for (const PagePoint& p : points) {
        box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
        box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
    }
    return box;
}

// Every point of the box lies on the kept side of edge c-d, by more than any rounding: clipping
// a loop inside the box against the edge gives the loop unchanged.
bool KeepsBox(PagePoint c, PagePoint d, double sign, const Box& box) {
    const double dx = d.x - c.x, dy = d.y - c.y;
    for (const PagePoint p :
         {box.low, PagePoint{box.high.x, box.low.y}, box.high, PagePoint{box.low.x, box.high.y}}) {
        const double side = sign * (dx * (p.y - c.y) - dy * (p.x - c.x));
        const double reach = std::max(std::abs(p.x - c.x), std::abs(p.y - c.y));
        if (!(side > 1e-9 * (std::abs(dx) + std::abs(dy)) * (1 + reach)))
            return false;
    }
    return true;
}

double SignedArea(const std::vector<PagePoint>& polygon) {
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PagePoint a = polygon[i];
        const PagePoint b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// The slot of `offset` (in slots) among `count`: the first or last for what lies beyond them. It
// grows with the offset, so a range of offsets maps onto a range of slots.
std::size_t Slot(double offset, std::size_t count) {
    if (!(offset > 0))
        return 0;
    if (offset >= static_cast<double>(count - 1))
        return count - 1;
    return static_cast<std::size_t>(offset);
}

// Lists of edges by slot, packed: the edges of slot s are entries[start[s]] to entries[start[s + 1]].
struct Slots {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> entries;

    // Fills the lists from `cover(edge, add)`, which calls add(slot) for each slot of an edge.
    template <typename Cover> void fill(std::size_t slots, std::size_t edges, const Cover& cover) {
        start.assign(slots + 1, 0);
        for (std::size_t e = 0; e < edges; ++e)
            cover(e, [&](std::size_t slot) { ++start[slot + 1]; });
        for (std::size_t s = 0; s < slots; ++s)
            start[s + 1] += start[s];
        entries.resize(start[slots]);
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t e = 0; e < edges; ++e)
            cover(e, [&](std::size_t slot) { entries[next[slot]++] = static_cast<std::uint32_t>(e); });
    }
};

} // namespace

bool PointInPolygon(const std::vector<PagePoint>& polygon, PagePoint p) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if (CrossesRay(polygon[i], polygon[j], p))
            inside = !inside;
    return inside;
}

bool OnBoundary(const std::vector<PagePoint>& polygon, PagePoint p) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        if (DistanceToSegment(p, polygon[i], polygon[(i + 1) % n]) <= kClipEdgeToleranceMm)
            return true;
    return false;
}

// The index: a grid of cells over the polygon's box, each listing the edges that pass through it,
// for segments and points near the boundary; and horizontal bands, each listing the edges whose
// height reaches into it, for the even-odd rule's ray. An edge is listed in every cell and band it
// may reach, with a margin beyond any rounding, so that no edge a test would find is missed.
struct ClipArea::Index {
    PagePoint origin{0, 0};
    double cellWidth = 1, cellHeight = 1, bandHeight = 1;
    std::size_t columns = 1, rows = 1, bandCount = 1;
    double margin = 0;
    Slots cells, bands;

    // Calls visit(cell) for every cell that segment a-b may pass through.
    template <typename Visit> void cellsOf(PagePoint a, PagePoint b, const Visit& visit) const {
        const double m =
            margin + 16 * DBL_EPSILON * (std::abs(a.x) + std::abs(a.y) + std::abs(b.x) + std::abs(b.y));
        const double xlo = std::min(a.x, b.x) - m, xhi = std::max(a.x, b.x) + m;
        const double ylo = std::min(a.y, b.y) - m, yhi = std::max(a.y, b.y) + m;
        if (xhi < origin.x || ylo > origin.y + cellHeight * rows || yhi < origin.y ||
            xlo > origin.x + cellWidth * columns)
            return;
        const std::size_t c0 = Slot((xlo - origin.x) / cellWidth, columns);
        const std::size_t c1 = Slot((xhi - origin.x) / cellWidth, columns);
        for (std::size_t c = c0; c <= c1; ++c) {
            // The segment's heights over the column's stretch of x (grown by the margin).
            double low = ylo, high = yhi;
            if (b.x != a.x) {
                const double from = c == c0 ? xlo : origin.x + cellWidth * c - m;
                const double to = c == c1 ? xhi : origin.x + cellWidth * (c + 1) + m;
                const double t0 = std::clamp((from - a.x) / (b.x - a.x), 0.0, 1.0);
                const double t1 = std::clamp((to - a.x) / (b.x - a.x), 0.0, 1.0);
                const double y0 = a.y + (b.y - a.y) * t0, y1 = a.y + (b.y - a.y) * t1;
                low = std::min(y0, y1) - m;
                high = std::max(y0, y1) + m;
            }
            const std::size_t r0 = Slot((low - origin.y) / cellHeight, rows);
            const std::size_t r1 = Slot((high - origin.y) / cellHeight, rows);
            for (std::size_t r = r0; r <= r1; ++r)
                visit(r * columns + c);
        }
    }
    // Calls visit(cell) for every cell that may hold a point of the box low-high.
    template <typename Visit> void cellsOfBox(PagePoint low, PagePoint high, const Visit& visit) const {
        const std::size_t c0 = Slot((low.x - margin - origin.x) / cellWidth, columns);
        const std::size_t c1 = Slot((high.x + margin - origin.x) / cellWidth, columns);
        const std::size_t r0 = Slot((low.y - margin - origin.y) / cellHeight, rows);
        const std::size_t r1 = Slot((high.y + margin - origin.y) / cellHeight, rows);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                visit(r * columns + c);
    }
    std::size_t bandOf(double y) const { return Slot((y - origin.y) / bandHeight, bandCount); }
};

ClipArea::ClipArea(ClipRegion region, bool indexed)
    : mRegion(std::move(region)), mOrientation(SignedArea(mRegion.polygon) >= 0 ? 1.0 : -1.0),
      mIndexed(indexed) {
    const std::vector<PagePoint>& polygon = mRegion.polygon;
    const std::size_t n = polygon.size();
    const Box box = polygon.empty() ? Box{} : BoxOf(polygon);
    mLow = box.low;
    mHigh = box.high;
    if (n < kIndexedEdges || !indexed)
        return;
    auto index = std::make_unique<Index>();
    const double width = box.high.x - box.low.x, height = box.high.y - box.low.y;
    double length = 0, rise = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const PagePoint a = polygon[i], b = polygon[(i + 1) % n];
        length += std::abs(b.x - a.x) + std::abs(b.y - a.y);
        rise += std::abs(b.y - a.y);
    }
    if (!std::isfinite(width + height + length))
        return;
    const double edges = static_cast<double>(n);
    // Cells about as many as the edges, not so small that the edges cross more than a few each.
    double cell = std::max({std::sqrt(width * height / edges), 2 * length / ((kEntriesPerEdge - 1) * edges),
                            (width + height) / (4 * edges)});
    if (!(cell > 0))
        cell = 1;
    index->origin = box.low;
    index->columns = static_cast<std::size_t>(std::clamp(std::ceil(width / cell), 1.0, 4096.0));
    index->rows = static_cast<std::size_t>(std::clamp(std::ceil(height / cell), 1.0, 4096.0));
    index->cellWidth = width > 0 ? width / static_cast<double>(index->columns) : 1;
    index->cellHeight = height > 0 ? height / static_cast<double>(index->rows) : 1;
    index->margin = 1e-9 * (width + height) + 1e-12;
    index->cells.fill(index->columns * index->rows, n, [&](std::size_t e, const auto& add) {
        index->cellsOf(polygon[e], polygon[(e + 1) % n], add);
    });
    // Bands as many as keep each edge in a few of them.
    const double bands = std::clamp(std::floor((kEntriesPerEdge - 1) * edges * height / (rise + height)), 1.0,
                                    std::min(4 * edges, 65536.0));
    index->bandCount = static_cast<std::size_t>(bands);
    index->bandHeight = height > 0 ? height / bands : 1;
    index->bands.fill(index->bandCount, n, [&](std::size_t e, const auto& add) {
        const PagePoint a = polygon[e], b = polygon[(e + 1) % n];
        const std::size_t last = index->bandOf(std::max(a.y, b.y));
        for (std::size_t band = index->bandOf(std::min(a.y, b.y)); band <= last; ++band)
            add(band);
    });
    // Building the index is work of the drawing that clips to the region: a unit an entry.
    host::SpendCurrentWork(kClipEdgeWork * (index->cells.entries.size() + index->bands.entries.size()));
    mIndex = std::move(index);
}

ClipArea::~ClipArea() = default;

std::uint64_t ClipArea::countedEdges() const {
    return TestedOf(mRegion.polygon.size());
}

bool ClipArea::encloses(PagePoint p, std::uint64_t& tested) const {
    const std::vector<PagePoint>& polygon = mRegion.polygon;
    const std::size_t n = polygon.size();
    if (mIndex == nullptr) {
        tested += TestedOf(n);
        return PointInPolygon(polygon, p);
    }
    const std::size_t band = mIndex->bandOf(p.y);
    const std::uint32_t* edge = mIndex->bands.entries.data() + mIndex->bands.start[band];
    const std::uint32_t* end = mIndex->bands.entries.data() + mIndex->bands.start[band + 1];
    tested += static_cast<std::uint64_t>(end - edge);
    bool inside = false;
    for (; edge != end; ++edge)
        if (CrossesRay(polygon[(*edge + 1) % n], polygon[*edge], p))
            inside = !inside;
    return inside;
}

bool ClipArea::touches(PagePoint p, std::uint64_t& tested) const {
    const std::vector<PagePoint>& polygon = mRegion.polygon;
    const std::size_t n = polygon.size();
    if (mIndex == nullptr) {
        tested += TestedOf(n);
        return OnBoundary(polygon, p);
    }
    bool near = false;
    const PagePoint low{p.x - kClipEdgeToleranceMm, p.y - kClipEdgeToleranceMm};
    const PagePoint high{p.x + kClipEdgeToleranceMm, p.y + kClipEdgeToleranceMm};
    mIndex->cellsOfBox(low, high, [&](std::size_t cell) {
        ++tested;
        for (std::uint32_t k = mIndex->cells.start[cell]; k < mIndex->cells.start[cell + 1] && !near; ++k) {
            const std::uint32_t e = mIndex->cells.entries[k];
            ++tested;
            near = DistanceToSegment(p, polygon[e], polygon[(e + 1) % n]) <= kClipEdgeToleranceMm;
        }
    });
    return near;
}

bool ClipArea::holds(PagePoint p, std::uint64_t& tested) const {
    return encloses(p, tested) || touches(p, tested);
}

void ClipArea::crossings(PagePoint a, PagePoint b, std::vector<double>& out, std::uint64_t& tested) const {
    const std::vector<PagePoint>& polygon = mRegion.polygon;
    const std::size_t n = polygon.size();
    double t = 0;
    if (mIndex == nullptr) {
        tested += TestedOf(n);
        for (std::size_t i = 0; i < n; ++i)
            if (Crossing(a, b, polygon[i], polygon[(i + 1) % n], t))
                out.push_back(t);
        return;
    }
    thread_local std::vector<std::uint32_t> near;
    near.clear();
    // Each cell looked at and each edge found there (an edge in several cells is tested once).
    mIndex->cellsOf(a, b, [&](std::size_t cell) {
        ++tested;
        near.insert(near.end(), mIndex->cells.entries.begin() + mIndex->cells.start[cell],
                    mIndex->cells.entries.begin() + mIndex->cells.start[cell + 1]);
    });
    tested += near.size();
    std::ranges::sort(near);
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (const std::uint32_t e : near)
        if (Crossing(a, b, polygon[e], polygon[(e + 1) % n], t))
            out.push_back(t);
}

PageClips::PageClips(const std::vector<ClipRegion>& regions) {
    for (const ClipRegion& region : regions)
        mAreas.push_back(std::make_shared<const ClipArea>(region));
}

PageClips PageClips::with(ClipRegion region) const {
    PageClips more = *this;
    more.mAreas.push_back(std::make_shared<const ClipArea>(std::move(region)));
    return more;
}

namespace {

bool InsideAll(const PageClips& clips, PagePoint p, std::uint64_t& tested) {
    return std::ranges::all_of(clips.areas(), [&](const std::shared_ptr<const ClipArea>& area) {
        return area->open() || area->holds(p, tested) != area->region().inverted;
    });
}

} // namespace

bool InsideRegions(const PageClips& clips, PagePoint p) {
    std::uint64_t tested = 0;
    const bool inside = InsideAll(clips, p, tested);
    host::SpendCurrentWork(kClipEdgeWork * tested);
    return inside;
}

AreaLies AreaAgainst(const std::vector<PagePoint>& corners, const PageClips& clips, std::uint64_t& tested) {
    AreaLies lies = AreaLies::Within;
    thread_local std::vector<double> ts;
    for (const std::shared_ptr<const ClipArea>& area : clips.areas()) {
        if (area->open())
            continue;
        // A boundary that crosses none of the sides lies wholly outside the area or wholly inside
        // it (then its first corner is inside); else the area lies on one side of it, as its
        // middle does.
        ts.clear();
        for (std::size_t i = 0; i < corners.size() && ts.empty(); ++i)
            area->crossings(corners[i], corners[(i + 1) % corners.size()], ts, tested);
        if (!ts.empty() || PointInPolygon(corners, area->region().polygon.front())) {
            lies = AreaLies::Across;
            continue;
        }
        PagePoint middle{0, 0};
        for (const PagePoint& p : corners) {
            middle.x += p.x / static_cast<double>(corners.size());
            middle.y += p.y / static_cast<double>(corners.size());
        }
        if (area->encloses(middle, tested) == area->region().inverted)
            return AreaLies::Without;
    }
    return lies;
}

std::vector<LinePiece> ClipLine(const std::vector<PagePoint>& line, const PageClips& clips) {
    std::vector<LinePiece> pieces;
    if (clips.empty()) {
        pieces.push_back({line, 0});
        return pieces;
    }
    LinePiece current;
    const auto flush = [&] {
        if (current.points.size() >= 2)
            pieces.push_back(std::move(current));
        current.points.clear();
    };
    std::vector<double> ts;
    double walked = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const PagePoint a = line[i], b = line[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        std::uint64_t tested = 0;
        ts.assign({0.0, 1.0});
        for (const std::shared_ptr<const ClipArea>& area : clips.areas())
            if (!area->open())
                area->crossings(a, b, ts, tested);
        std::ranges::sort(ts);
        for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
            // Crossings at one point bound no piece; on a segment far longer than the page (a
            // chord of a huge arc) a piece a tiny part of it long is still millimetres long.
            if (ts[k + 1] - ts[k] <= 1e-12 && (ts[k + 1] - ts[k]) * length <= 1e-10)
                continue;
            if (InsideAll(clips, Lerp(a, b, (ts[k] + ts[k + 1]) / 2), tested)) {
                if (current.points.empty()) {
                    current.points.push_back(Lerp(a, b, ts[k]));
                    current.along = walked + ts[k] * length;
                }
                current.points.push_back(Lerp(a, b, ts[k + 1]));
            } else {
                flush();
            }
        }
        if (!host::SpendCurrentWork(kClipEdgeWork * tested))
            break;
        walked += length;
    }
    flush();
    return pieces;
}

std::vector<PagePoint> ClipLoop(const std::vector<PagePoint>& loop, const PageClips& clips) {
    std::vector<PagePoint> result = loop;
    for (const std::shared_ptr<const ClipArea>& area : clips.areas()) {
        const std::vector<PagePoint>& polygon = area->region().polygon;
        if (area->open() || result.size() < 3)
            continue;
        std::uint64_t tested = 0;
        if (area->region().inverted) {
            PagePoint c{0, 0};
            for (const PagePoint& p : result) {
                c.x += p.x / static_cast<double>(result.size());
                c.y += p.y / static_cast<double>(result.size());
            }
            const bool dropped = area->encloses(c, tested);
            if (!host::SpendCurrentWork(kClipEdgeWork * tested) || dropped)
                return {};
            continue;
        }
        // An edge whose kept side holds the whole loop leaves it as it is: only the edges that
        // cut it clip it.
        const double sign = area->orientation();
        Box box = BoxOf(result);
        const std::uint64_t counted = area->countedEdges() > 0 ? 1 : 0;
        for (std::size_t i = 0; i < polygon.size() && result.size() >= 3; ++i) {
            const PagePoint c = polygon[i], d = polygon[(i + 1) % polygon.size()];
            tested += counted;
            if (!area->indexed() || !KeepsBox(c, d, sign, box)) {
                result = ClipAgainstEdge(result, c, d, sign);
                tested += counted * result.size();
                if (!result.empty())
                    box = BoxOf(result);
            }
            if ((i + 1) % kEdgesBetweenSpends == 0 &&
                !host::SpendCurrentWork(kClipEdgeWork * std::exchange(tested, 0)))
                return {};
        }
        if (!host::SpendCurrentWork(kClipEdgeWork * tested))
            return {};
    }
    return result.size() >= 3 ? result : std::vector<PagePoint>{};
}

} // namespace host::plot
