#include "host/db/entities/loop_nesting.h"

#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace host::ent {

namespace {

// An edge as host::ent::PointInPolygon takes it: from a vertex back to the one before it.
struct Edge {
    AcGePoint2d a;
    AcGePoint2d b;
    size_t loop;
    double maxX() const { return std::max(a.x, b.x); }
};

// Horizontal bands over [y0, y1): the band of a height, monotone in it.
class Bands {
public:
    Bands(double y0, double y1, size_t count) : m_y0(y0), m_count(count) {
        const double scale = static_cast<double>(count) / (y1 - y0);
        m_scale = std::isfinite(scale) ? scale : 0.0;
    }
    size_t of(double y) const {
        const double at = std::floor((y - m_y0) * m_scale);
        if (!(at > 0.0))
            return 0;
        return at >= static_cast<double>(m_count - 1) ? m_count - 1 : static_cast<size_t>(at);
    }
    size_t first(const Edge& e) const { return of(std::min(e.a.y, e.b.y)); }
    size_t last(const Edge& e) const { return of(std::max(e.a.y, e.b.y)); }

private:
    double m_y0;
    double m_scale = 0.0;
    size_t m_count;
};

} // namespace

bool OddlyNested(const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<char>& odd) {
    odd.assign(loops.size(), 0);
    if (loops.size() < 2)
        return true;
    std::uint64_t vertices = 0;
    for (const auto& loop : loops)
        vertices += loop.size();
    if (!SpendCurrentWork(kEdgePlaceWork * vertices))
        return false;
    // Level edges are crossed by no horizontal ray.
    std::vector<Edge> edges;
    double y0 = 1e300, y1 = -1e300, magnitude = 0.0;
    for (size_t l = 0; l < loops.size(); ++l) {
        const std::vector<AcGePoint2d>& poly = loops[l];
        for (size_t i = 0, n = poly.size(), j = n - 1; i < n; j = i++) {
            const AcGePoint2d& a = poly[i];
            const AcGePoint2d& b = poly[j];
            if (a.y == b.y)
                continue;
            edges.push_back({a, b, l});
            y0 = std::min({y0, a.y, b.y});
            y1 = std::max({y1, a.y, b.y});
            magnitude = std::max({magnitude, std::abs(a.x), std::abs(b.x)});
        }
    }
    if (edges.empty())
        return true;

    // About the square root of the edges' count in bands, fewer while the edges would take more
    // than four places each in all (a place in each band an edge spans).
    size_t count = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(edges.size()))));
    std::uint64_t places = 0;
    for (;;) {
        if (!SpendCurrentWork(kEdgeWork * edges.size()))
            return false;
        const Bands bands(y0, y1, count);
        places = 0;
        for (const Edge& e : edges)
            places += bands.last(e) - bands.first(e) + 1;
        if (places <= 4 * edges.size() + count || count == 1)
            break;
        count /= 2;
    }
    const Bands bands(y0, y1, count);
    if (!SpendCurrentWork(kEdgePlaceWork * places))
        return false;
    std::vector<size_t> start(count + 1, 0);
    for (const Edge& e : edges)
        for (size_t band = bands.first(e), last = bands.last(e); band <= last; ++band)
            ++start[band + 1];
    for (size_t band = 0; band < count; ++band)
        start[band + 1] += start[band];
    std::vector<size_t> index(places);
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t band = bands.first(edges[i]), last = bands.last(edges[i]); band <= last; ++band)
            index[fill[band]++] = i;
    // Each band's edges by how far right they reach.
    const auto band = [&](size_t b) {
        return std::pair(index.begin() + static_cast<std::ptrdiff_t>(start[b]),
                         index.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
    };
    for (size_t b = 0; b < count; ++b) {
        const auto [from, to] = band(b);
        std::sort(from, to, [&](size_t x, size_t y) { return edges[x].maxX() < edges[y].maxX(); });
    }

    // A crossing lies at most at its edge's right end, but for the rounding of its reckoning.
    const double slack = 1e-12 * (1.0 + magnitude);
    for (size_t l = 0; l < loops.size(); ++l) {
        if (loops[l].empty())
            continue;
        const AcGePoint2d& p = loops[l].front();
        if (!(p.y >= y0 && p.y < y1)) {
            if (!SpendCurrentWork(kPatternLineWork))
                return false;
            continue;
        }
        auto [from, to] = band(bands.of(p.y));
        from =
            std::lower_bound(from, to, p.x - slack, [&](size_t e, double x) { return edges[e].maxX() < x; });
        if (!SpendCurrentWork(kPatternLineWork + kEdgeWork * static_cast<std::uint64_t>(to - from)))
            return false;
        bool inside = false;
        for (auto it = from; it != to; ++it) {
            const Edge& e = edges[*it];
            const AcGePoint2d& a = e.a;
            const AcGePoint2d& b = e.b;
            if (e.loop != l && (a.y > p.y) != (b.y > p.y) &&
                p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        odd[l] = inside ? 1 : 0;
    }
    return true;
}

} // namespace host::ent
