#include "host/plot/frontend/clip.h"

#include <algorithm>
#include <cmath>

namespace host::plot {

namespace {

// Parameters in (0, 1) where segment a-b crosses the polygon's edges.
void Crossings(const std::vector<PagePoint>& polygon, PagePoint a, PagePoint b, std::vector<double>& out) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PagePoint c = polygon[i];
        const PagePoint d = polygon[(i + 1) % n];
        const double rx = b.x - a.x, ry = b.y - a.y;
        const double sx = d.x - c.x, sy = d.y - c.y;
        const double denom = rx * sy - ry * sx;
        if (denom == 0)
            continue;
        const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denom;
        const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denom;
        if (t > 0 && t < 1 && u >= 0 && u <= 1)
            out.push_back(t);
    }
}

PagePoint Lerp(PagePoint a, PagePoint b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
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

double SignedArea(const std::vector<PagePoint>& polygon) {
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PagePoint a = polygon[i];
        const PagePoint b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

} // namespace

bool PointInPolygon(const std::vector<PagePoint>& polygon, PagePoint p) {
    bool inside = false;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const PagePoint a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool OnBoundary(const std::vector<PagePoint>& polygon, PagePoint p) {
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i)
        if (DistanceToSegment(p, polygon[i], polygon[(i + 1) % n]) <= kClipEdgeToleranceMm)
            return true;
    return false;
}

bool InsideRegions(const std::vector<ClipRegion>& regions, PagePoint p) {
    return std::ranges::all_of(regions, [&](const ClipRegion& r) {
        if (r.polygon.size() < 3)
            return true;
        const bool within = PointInPolygon(r.polygon, p) || OnBoundary(r.polygon, p);
        return within != r.inverted;
    });
}

std::vector<std::vector<PagePoint>> ClipLine(const std::vector<PagePoint>& line,
                                             const std::vector<ClipRegion>& regions) {
    std::vector<std::vector<PagePoint>> pieces;
    if (regions.empty()) {
        pieces.push_back(line);
        return pieces;
    }
    std::vector<PagePoint> current;
    const auto flush = [&] {
        if (current.size() >= 2)
            pieces.push_back(std::move(current));
        current.clear();
    };
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const PagePoint a = line[i], b = line[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        std::vector<double> ts{0.0, 1.0};
        for (const ClipRegion& r : regions)
            if (r.polygon.size() >= 3)
                Crossings(r.polygon, a, b, ts);
        std::ranges::sort(ts);
        for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
            // Crossings at one point bound no piece; on a segment far longer than the page (a
            // chord of a huge arc) a piece a tiny part of it long is still millimetres long.
            if (ts[k + 1] - ts[k] <= 1e-12 && (ts[k + 1] - ts[k]) * length <= 1e-10)
                continue;
            const PagePoint p = Lerp(a, b, ts[k]);
            const PagePoint q = Lerp(a, b, ts[k + 1]);
            if (InsideRegions(regions, Lerp(a, b, (ts[k] + ts[k + 1]) / 2))) {
                if (current.empty())
                    current.push_back(p);
                current.push_back(q);
            } else {
                flush();
            }
        }
    }
    flush();
    return pieces;
}

std::vector<PagePoint> ClipLoop(const std::vector<PagePoint>& loop, const std::vector<ClipRegion>& regions) {
    std::vector<PagePoint> result = loop;
    for (const ClipRegion& r : regions) {
        if (r.polygon.size() < 3 || result.size() < 3)
            continue;
        if (r.inverted) {
            PagePoint c{0, 0};
            for (const PagePoint& p : result) {
                c.x += p.x / static_cast<double>(result.size());
                c.y += p.y / static_cast<double>(result.size());
            }
            if (PointInPolygon(r.polygon, c))
                return {};
            continue;
        }
        const double sign = SignedArea(r.polygon) >= 0 ? 1.0 : -1.0;
        for (std::size_t i = 0; i < r.polygon.size() && result.size() >= 3; ++i)
            result = ClipAgainstEdge(result, r.polygon[i], r.polygon[(i + 1) % r.polygon.size()], sign);
    }
    return result.size() >= 3 ? result : std::vector<PagePoint>{};
}

} // namespace host::plot
