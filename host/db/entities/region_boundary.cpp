/*
 * Computes unions, intersections and differences of flat areas given as directed edges with the
 * interior on their left. CombineEdges cuts each set where it meets the other, classifies every
 * piece by its midpoint, and keeps, drops or reverses it according to the operation. Cutting comes
 * first because one midpoint can speak for a whole piece only if the piece does not cross the
 * other boundary. The edges are a set, not a chain: area and classification do not depend on their
 * order.
 */
#include "host/db/entities/region_boundary.h"

#include "host/db/entities/curve_math.h"

#include <algorithm>
#include <cmath>

namespace host::ent {
namespace {

// The two "on" cases tell a shared boundary with both interiors on the same side from one where
// the areas touch back to back.
enum class Where { kInside, kOutside, kOnSame, kOnOpposite };

// Never below 1, so the tolerance derived from it does not shrink towards zero for tiny shapes.
double Scale(const std::vector<Edge2d>& a, const std::vector<Edge2d>& b) {
    double s = 1.0;
    for (const auto* set : {&a, &b})
        for (const Edge2d& e : *set)
            s = std::max({s, std::abs(e.a.x), std::abs(e.a.y), std::abs(e.b.x), std::abs(e.b.y)});
    return s;
}

// Where point p of an edge going in direction d lies with respect to the closed edge set.
Where Classify(const AcGePoint2d& p, const AcGeVector2d& d, const std::vector<Edge2d>& set, double tol) {
    // The boundary is tested before the parity count, which rounding would decide either way for a
    // point lying on an edge.
    for (const Edge2d& e : set) {
        const AcGeVector2d ed = e.b - e.a;
        const double len2 = ed.lengthSqrd();
        if (len2 == 0.0)
            continue;
        const double t = std::clamp((p - e.a).dotProduct(ed) / len2, 0.0, 1.0);
        if (p.distanceTo(e.a + ed * t) <= tol)
            return ed.dotProduct(d) >= 0.0 ? Where::kOnSame : Where::kOnOpposite;
    }
    bool inside = false;
    for (const Edge2d& e : set) {
        // Counts edges crossed by a ray going right from p. Comparing with > at both ends counts a
        // vertex shared by a rising pair once, and a horizontal edge fails the first test, so the
        // division never has a zero divisor.
        if ((e.a.y > p.y) != (e.b.y > p.y) && p.x < (e.b.x - e.a.x) * (p.y - e.a.y) / (e.b.y - e.a.y) + e.a.x)
            inside = !inside;
    }
    return inside ? Where::kInside : Where::kOutside;
}

// Splits every edge of `edges` where it crosses an edge of `other`.
std::vector<Edge2d> Split(const std::vector<Edge2d>& edges, const std::vector<Edge2d>& other) {
    std::vector<Edge2d> out;
    std::vector<double> cuts;
    for (const Edge2d& e : edges) {
        // Cuts are fractions along e. Crossings at 0.25 and 0.75 give the sorted list 0, 0.25,
        // 0.75, 1 and so three pieces.
        cuts.assign({0.0, 1.0});
        for (const Edge2d& o : other) {
            double ta = 0.0, tb = 0.0;
            if (SegmentIntersection(e.a, e.b, o.a, o.b, ta, tb)) {
                cuts.push_back(std::clamp(ta, 0.0, 1.0));
                continue;
            }
            // Collinear overlap: cut at the other edge's ends that lie on this one.
            const AcGeVector2d d = e.b - e.a;
            const double len2 = d.lengthSqrd();
            if (len2 == 0.0)
                continue;
            for (const AcGePoint2d& q : {o.a, o.b}) {
                const double t = (q - e.a).dotProduct(d) / len2;
                const AcGePoint2d foot = e.a + d * t;
                if (t > 0.0 && t < 1.0 && foot.distanceTo(q) <= 1e-9 * std::sqrt(len2 + 1.0))
                    cuts.push_back(t);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            // The same cut turns up twice where two edges of the other set meet on e; skipping the
            // gap avoids a piece without length.
            if (cuts[i + 1] - cuts[i] < 1e-12)
                continue;
            out.push_back({e.a + (e.b - e.a) * cuts[i], e.a + (e.b - e.a) * cuts[i + 1]});
        }
    }
    return out;
}

} // namespace

bool EdgesFromPolygon(const std::vector<AcGePoint2d>& polygon, std::vector<Edge2d>& edges) {
    std::vector<AcGePoint2d> pts;
    for (const AcGePoint2d& p : polygon)
        if (pts.empty() || !p.isEqualTo(pts.back()))
            pts.push_back(p);
    while (pts.size() > 1 && pts.front().isEqualTo(pts.back()))
        pts.pop_back();
    // Tested before edges is touched, so a refused polygon leaves the caller's edges alone.
    if (pts.size() < 3 || std::abs(SignedArea(pts)) < 1e-12 || IsSelfCrossing(pts))
        return false;
    if (SignedArea(pts) < 0.0)
        std::reverse(pts.begin(), pts.end());
    edges.clear();
    for (size_t i = 0; i < pts.size(); ++i)
        edges.push_back({pts[i], pts[(i + 1) % pts.size()]});
    return true;
}

// The shoelace sum, signed: positive for counterclockwise loops, negative for clockwise ones.
double EdgesArea(const std::vector<Edge2d>& edges) {
    double sum = 0.0;
    for (const Edge2d& e : edges)
        sum += e.a.x * e.b.y - e.b.x * e.a.y;
    return sum / 2.0;
}

void CombineEdges(std::vector<Edge2d>& a, const std::vector<Edge2d>& b, BoolOp op) {
    const double tol = 1e-9 * Scale(a, b);
    const std::vector<Edge2d> pa = Split(a, b);
    const std::vector<Edge2d> pb = Split(b, a);
    std::vector<Edge2d> out;
    // Pieces on a shared boundary are decided here alone; the loop over pb drops them, or they
    // would appear twice. Uniting squares spanning x 0 to 2 and 1 to 3 on one base line keeps a's
    // base from 0 to 2 and only 2 to 3 of b's.
    for (const Edge2d& e : pa) {
        const Where w = Classify(e.a + (e.b - e.a) * 0.5, e.b - e.a, b, tol);
        const bool keep = op == BoolOp::kUnite       ? (w == Where::kOutside || w == Where::kOnSame)
                          : op == BoolOp::kIntersect ? (w == Where::kInside || w == Where::kOnSame)
                                                     : (w == Where::kOutside || w == Where::kOnOpposite);
        if (keep)
            out.push_back(e);
    }
    // Here a still holds its uncut edges, as it is replaced only at the end. For a difference, the
    // parts of b inside a become new boundary and are reversed to keep the interior on the left.
    for (const Edge2d& e : pb) {
        const Where w = Classify(e.a + (e.b - e.a) * 0.5, e.b - e.a, a, tol);
        if (op == BoolOp::kUnite && w == Where::kOutside)
            out.push_back(e);
        else if (op == BoolOp::kIntersect && w == Where::kInside)
            out.push_back(e);
        else if (op == BoolOp::kSubtract && w == Where::kInside)
            out.push_back({e.b, e.a});
    }
    a = std::move(out);
}

} // namespace host::ent
