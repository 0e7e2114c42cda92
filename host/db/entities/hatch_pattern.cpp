/*
 * Holds the built-in hatch patterns and cuts families of parallel pattern lines to the loops that
 * bound a hatch. A pattern starts as line families from the table, is turned and scaled by
 * PlacePattern, and then goes to ClipPatternToLoops together with the loops as polygons. The
 * clipper numbers the lines of a family, sweeps across them with the loop edges sorted by the
 * first line they may cross, and pairs the sorted crossings into spans that lie inside. Spans go
 * out whole or broken into dashes, one segment at a time, to the caller's function. Work is
 * charged to the current budget along the way, so a clip can end early after some segments have
 * been handed over.
 */
#include "host/db/entities/hatch_pattern.h"

#include "host/db/work_budget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace host::ent {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char may hold.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Takes the angle in degrees and stores radians; dx runs along the line and dy across it, before
// any turn.
PatternLine Family(double degrees, double x, double y, double dx, double dy,
                   std::vector<double> dashes = {}) {
    return {degrees * kDeg, {x, y}, {dx, dy}, std::move(dashes)};
}

} // namespace

// The output is cleared first, so an unknown name leaves it empty as well; only the return value
// tells that case from SOLID.
bool PredefinedPattern(std::string_view name, bool metric, std::vector<PatternLine>& lines) {
    lines.clear();
    const double u = metric ? 25.4 : 1.0; // the metric file is the imperial one in millimetres
    const std::string n = Upper(name);
    if (n == "SOLID")
        return true;
    if (n == "ANSI31") {
        lines.push_back(Family(45, 0, 0, 0, 0.125 * u));
    } else if (n == "ANSI32") {
        lines.push_back(Family(45, 0, 0, 0, 0.375 * u));
        // The base is shifted along x, but what counts is the distance across the 45 degree lines:
        // 0.176776695 * sin 45 = 0.125. The lines therefore come in pairs 0.125 apart, repeated
        // every 0.375.
        lines.push_back(Family(45, 0.176776695 * u, 0, 0, 0.375 * u));
    } else if (n == "ANSI37") {
        lines.push_back(Family(45, 0, 0, 0, 0.125 * u));
        lines.push_back(Family(135, 0, 0, 0, 0.125 * u));
    } else if (n == "LINE") {
        lines.push_back(Family(0, 0, 0, 0, 0.125 * u));
    } else if (n == "NET") {
        lines.push_back(Family(0, 0, 0, 0, 0.125 * u));
        lines.push_back(Family(90, 0, 0, 0, 0.125 * u));
    } else if (n == "DASH") {
        // The period is 0.25 and each line is shifted along itself by 0.125, half of that, so the
        // dashes of one line sit beside the gaps of the next.
        lines.push_back(Family(0, 0, 0, 0.125 * u, 0.125 * u, {0.125 * u, -0.125 * u}));
    } else {
        return false;
    }
    return true;
}

std::vector<PatternLine> PlacePattern(const std::vector<PatternLine>& lines, double angle, double scale) {
    std::vector<PatternLine> out;
    const double c = std::cos(angle), s = std::sin(angle);
    for (const PatternLine& line : lines) {
        PatternLine placed = line;
        placed.angle = line.angle + angle;
        // The base is turned about the origin as well as scaled: (1, 0) with a quarter turn and
        // scale 2 becomes (0, 2).
        placed.base.set((line.base.x * c - line.base.y * s) * scale,
                        (line.base.x * s + line.base.y * c) * scale);
        // The offset is only scaled. It is given in the line's own frame, which already turns with
        // the angle, so turning it here would apply the angle twice.
        placed.offset = line.offset * scale;
        for (double& d : placed.dashes)
            d *= scale;
        out.push_back(std::move(placed));
    }
    return out;
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Dash steps between two spends of their work.
constexpr std::uint64_t kDashStepsBetweenSpends = 1024;

// The even-odd rule over every loop.
bool InsideLoops(const std::vector<std::vector<AcGePoint2d>>& loops, const AcGePoint2d& p) {
    // Each loop that contains the point flips the answer: inside an outline gives true, inside an
    // island within it as well gives false again.
    bool inside = false;
    for (const auto& loop : loops)
        inside = PointInPolygon(loop, p) != inside;
    return inside;
}

// First compares the bounding boxes, then checks whether the segment's line separates the corners
// of the box. Touching counts as meeting. A segment of no length has side 0 at every corner, so
// the first test alone decides for it.
bool SegmentMeetsBox(const AcGePoint2d& a, const AcGePoint2d& b, const Box2d& box) {
    if (std::max(a.x, b.x) < box.minX || std::min(a.x, b.x) > box.maxX || std::max(a.y, b.y) < box.minY ||
        std::min(a.y, b.y) > box.maxY)
        return false;
    // The box's corners are on both sides of the segment's line, or one is on it.
    const AcGeVector2d d = b - a;
    bool below = false, above = false;
    for (const double x : {box.minX, box.maxX})
        for (const double y : {box.minY, box.maxY}) {
            const double side = d.x * (y - a.y) - d.y * (x - a.x);
            below = below || side <= 0.0;
            above = above || side >= 0.0;
        }
    return below && above;
}

// Whether some loop's edge reaches the box: if none does, the box lies wholly inside the hatched
// area or wholly outside it.
bool LoopsMeetBox(const std::vector<std::vector<AcGePoint2d>>& loops, const Box2d& box) {
    // The modulo adds the closing edge from the last vertex to the first; an empty loop never
    // reaches it.
    for (const auto& loop : loops)
        for (size_t i = 0, m = loop.size(); i < m; ++i)
            if (SegmentMeetsBox(loop[i], loop[(i + 1) % m], box))
                return true;
    return false;
}

// The part [c0, c1] of the line origin + u t inside the box; false when the line misses it.
bool Chord(const AcGePoint2d& origin, const AcGeVector2d& u, const Box2d& box, double& c0, double& c1) {
    // Starts from the whole line and narrows the range by the x slab and then the y slab. The
    // bounds are distances along the line when u is a unit vector.
    c0 = -kInfinity;
    c1 = kInfinity;
    const double o[2] = {origin.x, origin.y}, d[2] = {u.x, u.y};
    const double lo[2] = {box.minX, box.minY}, hi[2] = {box.maxX, box.maxY};
    for (int axis = 0; axis < 2; ++axis) {
        // A line parallel to this pair of sides has no crossing with them and would divide by
        // zero: it either misses the box or leaves the range as it is.
        if (d[axis] == 0.0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis])
                return false;
            continue;
        }
        // A negative direction swaps the two values, hence the min and max below: for x from 0 to
        // 10, origin 2 and direction -1 they are 2 and -8, giving the range -8 to 2.
        const double t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        c0 = std::max(c0, std::min(t0, t1));
        c1 = std::min(c1, std::max(t0, t1));
    }
    return c0 <= c1;
}

// A loop's edge in the sweep across a family's lines: the lines k (numbered from the family's
// base) it may cross.
struct SweptEdge {
    // The ends point into the caller's loops, which must stay unchanged while the clip runs.
    const AcGePoint2d* a;
    const AcGePoint2d* b;
    double kFrom;
    double kTo;
};

// A dash of a pattern line: where it starts in its period, and its length.
struct Dash {
    double at;
    double length;
};

} // namespace

PatternEnd ClipPatternToLoops(const std::vector<PatternLine>& lines,
                              const std::vector<std::vector<AcGePoint2d>>& loops, const Box2d* window,
                              size_t maxSegments, const std::function<bool(const PatternSegment&)>& put) {
    // Loops are closed implicitly, so there are as many edges as vertices; the count prices the
    // passes over all edges.
    std::uint64_t edgeCount = 0;
    for (const auto& loop : loops)
        edgeCount += loop.size();
    std::optional<Box2d> box;
    if (window != nullptr) {
        // An inverted window can show nothing, so the clip is complete without any segment.
        if (window->minX > window->maxX || window->minY > window->maxY)
            return PatternEnd::Whole;
        // Grown by what rounding may move a point lying on its edge.
        const double grow = 1e-9 * (1.0 + std::max({std::abs(window->minX), std::abs(window->maxX),
                                                    std::abs(window->minY), std::abs(window->maxY)}));
        box = Box2d{window->minX - grow, window->minY - grow, window->maxX + grow, window->maxY + grow};
        if (!SpendCurrentWork(kEdgeWork * edgeCount))
            return PatternEnd::Stopped;
        // When no edge reaches the box, its centre speaks for all of it: outside means nothing to
        // draw, inside means the lines must still be walked.
        if (!LoopsMeetBox(loops, *box) &&
            !InsideLoops(loops, AcGePoint2d((box->minX + box->maxX) / 2, (box->minY + box->maxY) / 2)))
            return PatternEnd::Whole;
    }
    size_t putCount = 0;
    std::vector<Dash> dashes;
    std::vector<SweptEdge> edges;
    std::vector<size_t> active;
    std::vector<double> ts;
    for (const PatternLine& line : lines) {
        const AcGeVector2d u(std::cos(line.angle), std::sin(line.angle));
        const AcGeVector2d n = u.perpVector();
        // The offset is given along and across the line.
        const AcGeVector2d step = u * line.offset.x + n * line.offset.y;
        // The signed distance between neighbouring lines. Line k lies at k * spacing from the
        // base, so the code below divides by it; the negated test also skips a family whose
        // spacing is not a number.
        const double spacing = step.dotProduct(n);
        if (!(std::abs(spacing) > 1e-9))
            continue;
        // The dashes that draw (not the gaps), each where it starts in the period.
        double period = 0.0;
        dashes.clear();
        for (double d : line.dashes) {
            // A zero entry counts as a dash of no length, that is a dot. The entries 3, -1, 0, -1
            // give dashes at 0 (length 3) and at 4 (length 0) with a period of 5.
            if (d >= 0.0)
                dashes.push_back({period, d});
            period += std::abs(d);
        }
        if (!SpendCurrentWork(kPatternLineWork + kPatternDashWork * line.dashes.size()))
            return PatternEnd::Stopped;
        if (!line.dashes.empty() && dashes.empty())
            continue; // gaps only
        // A period near zero is drawn as a continuous line, which keeps the divisions by the
        // period below meaningful.
        const bool dashed = !line.dashes.empty() && period > 1e-9;

        // The lines each edge may cross, and those across the loops (and the window).
        if (!SpendCurrentWork(kEdgePlaceWork * edgeCount))
            return PatternEnd::Stopped;
        edges.clear();
        double lo = 1e300, hi = -1e300;
        double magnitude = std::abs(line.base.x) + std::abs(line.base.y);
        for (const auto& loop : loops)
            for (size_t i = 0, m = loop.size(); i < m; ++i) {
                const AcGePoint2d& a = loop[i];
                const AcGePoint2d& b = loop[(i + 1) % m];
                const double sa = (a - line.base).dotProduct(n);
                const double sb = (b - line.base).dotProduct(n);
                // Taking only the start of each edge is enough, since every vertex starts exactly
                // one edge.
                lo = std::min(lo, sa);
                hi = std::max(hi, sa);
                magnitude = std::max(magnitude, std::abs(a.x) + std::abs(a.y));
                edges.push_back({&a, &b, std::min(sa, sb) / spacing, std::max(sa, sb) / spacing});
                // Dividing by a negative spacing reverses the order: distances 1 and 3 with
                // spacing -0.5 give -2 and -6, which must become the range -6 to -2.
                if (spacing < 0.0)
                    std::swap(edges.back().kFrom, edges.back().kTo);
            }
        // Still the starting values: the loops have no vertices.
        if (lo > hi)
            continue;
        double kFirst = std::ceil(std::min(lo / spacing, hi / spacing));
        double kLast = std::floor(std::max(lo / spacing, hi / spacing));
        if (box) {
            double wlo = kInfinity, whi = -kInfinity;
            for (const double x : {box->minX, box->maxX})
                for (const double y : {box->minY, box->maxY}) {
                    const double s = (AcGePoint2d(x, y) - line.base).dotProduct(n);
                    wlo = std::min(wlo, s);
                    whi = std::max(whi, s);
                }
            // The window only narrows the range, with a spare line on each side against rounding;
            // spare lines that miss the window are dropped by Chord.
            kFirst = std::max(kFirst, std::floor(std::min(wlo / spacing, whi / spacing)) - 1.0);
            kLast = std::min(kLast, std::ceil(std::max(wlo / spacing, whi / spacing)) + 1.0);
        }
        if (!(kFirst <= kLast))
            continue;
        // Checked before any line is walked, so a very dense family ends here instead of in a long
        // loop.
        if (kLast - kFirst > static_cast<double>(maxSegments))
            return PatternEnd::TooMany;
        // An edge is tested on every line it may cross, and on those next to them, by as many more
        // as rounding of the coordinates may move a crossing.
        const double reach = step.length() * std::max(std::abs(kFirst), std::abs(kLast)) + magnitude;
        // For a reach of 1e6 and spacing 0.125 the second term is 8e-6 rounded up to 1, so the
        // slack is 2 lines. Too much slack costs only extra tests, because the sign test below
        // decides whether an edge is really crossed.
        const double slack = 1.0 + std::ceil(1e-12 * reach / std::abs(spacing));
        std::erase_if(edges, [&](SweptEdge& e) {
            e.kFrom -= slack;
            e.kTo += slack;
            return e.kTo < kFirst || e.kFrom > kLast;
        });
        // The order lets the sweep take up edges by moving one index forward. The active list
        // holds positions in this vector, so it must not change after the sort.
        std::sort(edges.begin(), edges.end(),
                  [](const SweptEdge& x, const SweptEdge& y) { return x.kFrom < y.kFrom; });

        active.clear();
        size_t next = 0;
        const double count = kLast - kFirst;
        // Counts i instead of stepping k: where k is so large that adding one would not change it,
        // i, starting from zero, still advances.
        for (double i = 0; i <= count; ++i) {
            const double k = kFirst + i;
            while (next < edges.size() && edges[next].kFrom <= k)
                active.push_back(next++);
            std::erase_if(active, [&](size_t e) { return edges[e].kTo < k; });
            if (!SpendCurrentWork(kPatternLineWork + kEdgeWork * active.size()))
                return PatternEnd::Stopped;
            // Computed from the base each time, so rounding does not build up from line to line.
            // The step's part along the line also moves the origin, which is where the dashes
            // start.
            const AcGePoint2d origin = line.base + step * k;
            double c0 = -kInfinity, c1 = kInfinity;
            if (box && !Chord(origin, u, *box, c0, c1))
                continue;
            ts.clear();
            for (size_t e : active) {
                const AcGePoint2d& a = *edges[e].a;
                const AcGePoint2d& b = *edges[e].b;
                const double sa = (a - origin).dotProduct(n);
                const double sb = (b - origin).dotProduct(n);
                if ((sa > 0.0) == (sb > 0.0))
                    continue; // half-open rule: a vertex on the line counts once
                // The signs differ here, so the divisor cannot be zero and f lies from 0 to 1:
                // distances 1 and -3 give 0.25.
                const double f = sa / (sa - sb);
                const AcGePoint2d hit = a + (b - a) * f;
                ts.push_back((hit - origin).dotProduct(u));
            }
            if (!SpendCurrentWork(kCrossingWork * ts.size()))
                return PatternEnd::Stopped;
            std::sort(ts.begin(), ts.end());
            // Crossings of all loops are sorted together, so pairs give the even-odd spans: an
            // outline crossed at 0 and 10 with an island at 4 and 6 leaves 0 to 4 and 6 to 10.
            for (size_t j = 0; j + 1 < ts.size(); j += 2) {
                const double t0 = ts[j], t1 = ts[j + 1];
                if (t1 - t0 <= 1e-12 || t1 < c0 || t0 > c1)
                    continue;
                if (!dashed) {
                    if (!put({origin + u * t0, origin + u * t1}))
                        return PatternEnd::Stopped;
                    // The segment that reaches the limit has already been handed over; the answer
                    // is TooMany even if it was the last one.
                    if (++putCount >= maxSegments)
                        return PatternEnd::TooMany;
                    continue;
                }
                // Dashes repeat from the line's origin: the periods run on from the one that
                // holds t0, as along the whole line, and are walked only across the window.
                const double first = std::floor(t0 / period) * period;
                const double from = std::max(t0, c0), to = std::min(t1, c1);
                const double periods = std::ceil((to - first) / period);
                std::uint64_t steps = 0;
                // With t0 = 0.6 and period 0.25, first is 0.5. A window starting at 1.3 skips 3
                // periods, to 1.25, and one ending at 2 stops before period 6.
                for (double p = std::max(0.0, std::floor((from - first) / period)); p < periods; ++p) {
                    const double t = first + p * period;
                    for (const Dash& dash : dashes) {
                        const double a = t + dash.at, b = a + dash.length;
                        if (b > from && a < to) {
                            // Cut at the loop's span, not at the window: a dash from 0.5 to 0.625
                            // in a span starting at 0.6 goes out as 0.6 to 0.625.
                            if (!put({origin + u * std::max(a, t0), origin + u * std::min(b, t1)}))
                                return PatternEnd::Stopped;
                            if (++putCount >= maxSegments)
                                return PatternEnd::TooMany;
                        }
                    }
                    steps += dashes.size();
                    // Spending in batches lets the budget stop a long span midway; the remainder
                    // is spent after the loop.
                    if (steps >= kDashStepsBetweenSpends) {
                        if (!SpendCurrentWork(kPatternDashWork * steps))
                            return PatternEnd::Stopped;
                        steps = 0;
                    }
                }
                if (!SpendCurrentWork(kPatternDashWork * steps))
                    return PatternEnd::Stopped;
            }
        }
    }
    return PatternEnd::Whole;
}

// Appends to the output without clearing it, and on false the segments found so far remain there.
bool ClipPatternToLoops(const std::vector<PatternLine>& lines,
                        const std::vector<std::vector<AcGePoint2d>>& loops, std::vector<PatternSegment>& out,
                        size_t maxSegments) {
    return ClipPatternToLoops(lines, loops, nullptr, maxSegments, [&out](const PatternSegment& segment) {
               out.push_back(segment);
               return true;
           }) == PatternEnd::Whole;
}

} // namespace host::ent
