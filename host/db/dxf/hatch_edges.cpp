/*
 * Turns hatch boundary edges into one list of vertices, each with the bulge of the segment that
 * leaves it. Each edge method passes its start to begin, stores its points except the last, and
 * leaves that one in end_, so a corner shared by two edges is stored once, by the later edge.
 * Edges must therefore be added in boundary order, and finish called last, since it settles the
 * pending end and moves the arrays out. Spline edges are first sampled by SplineEdgePoints, whose
 * result goes to points.
 */
#include "host/db/dxf/hatch_edges.h"

#include "host/db/entities/nurbs.h"
#include "host/db/entities/spline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::dxf {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Chords of an elliptic arc: as many a turn as an ELLIPSE draws.
constexpr double kEllipseStep = kTwoPi / 144.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Where two edges meet: apart by no more than rounding.
bool Meet(const AcGePoint2d& a, const AcGePoint2d& b) {
    // The tolerance grows with the coordinates of a: at (1000, 0) it is about 1e-6, at the origin
    // 1e-9.
    return a.distanceTo(b) <= 1e-9 * (1.0 + std::abs(a.x) + std::abs(a.y));
}

// The sweep from `start` to `end` (in the units of `turn`) taken in (0, turn]; 0 when they are equal.
double Sweep(double start, double end, double turn) {
    if (end == start)
        return 0.0;
    // fmod keeps the sign of the difference: 350 to 10 gives -340, then 20 after adding a turn.
    // From 0 to 360 it gives 0, which becomes a full turn.
    double sweep = std::fmod(end - start, turn);
    if (sweep <= 0.0)
        sweep += turn;
    return sweep;
}

} // namespace

void EdgeLoop::begin(const AcGePoint2d& start) {
    // A gap is bridged by a straight segment from the pending end to the new start. Without this
    // vertex the previous edge, with its bulge, would run on to the wrong point.
    if (end_ && !Meet(*end_, start))
        put(*end_, 0.0);
}

void EdgeLoop::put(const AcGePoint2d& vertex, double bulge) {
    vertices_.append(vertex);
    bulges_.append(bulge);
}

void EdgeLoop::line(const AcGePoint2d& from, const AcGePoint2d& to) {
    begin(from);
    put(from, 0.0);
    end_ = to;
}

void EdgeLoop::arc(const AcGePoint2d& center, double radius, double startDegrees, double endDegrees,
                   bool ccw) {
    const double sweep = Sweep(startDegrees, endDegrees, 360.0);
    // A clockwise arc's angles are each taken from 360: it runs from -start back to -end.
    const double direction = ccw ? 1.0 : -1.0;
    const double from = direction * startDegrees;
    const auto at = [&](double degrees) {
        const double a = Radians(degrees);
        return AcGePoint2d(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    };
    begin(at(from));
    // A full circle as one piece would start and end on the same point, leaving a bulge no chord
    // to bend; two pieces keep each within a half turn.
    const int pieces = sweep > 180.0 ? 2 : 1;
    // Bulge is the tangent of a quarter of the piece's angle, negative when clockwise: a sweep of
    // 90 gives 0.414, and 270 gives two pieces of 135 with 0.668 each.
    const double bulge = direction * std::tan(Radians(sweep / pieces) / 4.0);
    for (int i = 0; i < pieces; ++i)
        put(at(from + direction * sweep * i / pieces), bulge);
    end_ = at(from + direction * sweep);
}

void EdgeLoop::ellipticArc(const AcGePoint2d& center, const AcGeVector2d& major, double ratio,
                           double startDegrees, double endDegrees, bool ccw) {
    // The parameter of the point at an angle from the major axis.
    const auto param = [ratio](double degrees) {
        const double a = Radians(degrees);
        // Dividing by ratio undoes the flattening of the minor axis: at ratio 0.5, 45 degrees
        // becomes a parameter of about 63.4. The ratio must be above zero, which ReadPath checks
        // before calling.
        return std::atan2(std::sin(a) / ratio, std::cos(a));
    };
    const AcGeVector2d minor = major.perpVector() * ratio;
    const auto at = [&](double t) { return center + major * std::cos(t) + minor * std::sin(t); };
    const double t0 = param(startDegrees);
    // Equality is tested on the degrees because param folds whole turns together: 0 and 360 give
    // nearly the same parameter, yet mean a full ellipse.
    const double sweep = startDegrees == endDegrees ? 0.0 : Sweep(t0, param(endDegrees), kTwoPi);
    const double direction = ccw ? 1.0 : -1.0;
    const double from = direction * t0;
    begin(at(from));
    // At least one step, so that an edge of zero sweep still stores its start.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kEllipseStep)));
    for (int i = 0; i < steps; ++i)
        put(at(from + direction * sweep * i / steps), 0.0);
    end_ = at(from + direction * sweep);
}

void EdgeLoop::points(const std::vector<AcGePoint2d>& points) {
    begin(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        put(points[i], 0.0);
    // The loop above stores nothing for a single point. The list must not be empty, as front and
    // back are read unchecked.
    if (points.size() == 1)
        put(points.front(), 0.0);
    end_ = points.back();
}

void EdgeLoop::finish(AcGePoint2dArray& vertices, AcGeDoubleArray& bulges) {
    // The loop closes by itself, so an end that meets the first vertex is dropped: a square of
    // four lines gives four vertices, not five.
    if (end_ && (vertices_.isEmpty() || !Meet(*end_, vertices_[0])))
        put(*end_, 0.0);
    vertices = std::move(vertices_);
    bulges = std::move(bulges_);
}

std::optional<std::vector<AcGePoint2d>>
SplineEdgePoints(int degree, const std::vector<AcGePoint2d>& controlPoints, const std::vector<double>& knots,
                 const std::vector<double>& weights, const std::vector<AcGePoint2d>& fitPoints,
                 const AcGeVector2d& startTangent, const AcGeVector2d& endTangent) {
    AcDbSpline spline;
    AcGePoint3dArray controls;
    for (const AcGePoint2d& p : controlPoints)
        controls.append(AcGePoint3d(p.x, p.y, 0.0));
    AcGeDoubleArray knotValues, weightValues;
    for (double k : knots)
        knotValues.append(k);
    for (double w : weights)
        weightValues.append(w);
    // Control points take precedence; fit points are used only when these are absent or
    // setNurbsData refuses them. Any weights make the curve rational, so the caller clears them
    // when they do not apply.
    bool made =
        !controlPoints.empty() && spline.setNurbsData(degree, !weights.empty(), false, false, controls,
                                                      knotValues, weightValues) == Acad::eOk;
    if (!made && fitPoints.size() >= 2) {
        std::vector<AcGePoint3d> fits;
        for (const AcGePoint2d& p : fitPoints)
            fits.emplace_back(p.x, p.y, 0.0);
        host::ent::Nurbs curve;
        if (std::all_of(fits.begin(), fits.end(),
                        [](const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }) &&
            host::ent::InterpolateFitPoints(fits, curve, AcGeVector3d(startTangent.x, startTangent.y, 0.0),
                                            AcGeVector3d(endTangent.x, endTangent.y, 0.0))) {
            AcGePoint3dArray fitted;
            for (const AcGePoint3d& p : curve.controlPoints)
                fitted.append(p);
            AcGeDoubleArray fittedKnots;
            for (double k : curve.knots)
                fittedKnots.append(k);
            made = spline.setNurbsData(curve.degree, false, false, false, fitted, fittedKnots,
                                       AcGeDoubleArray()) == Acad::eOk;
        }
    }
    // ReadSplineEdge turns this into an empty point list, which ReadPath reports as a fault, and
    // the hatch is then kept as read.
    if (!made)
        return std::nullopt;
    std::vector<AcGePoint3d> drawn;
    spline.samplePoints(drawn);
    if (drawn.empty())
        return std::nullopt;
    std::vector<AcGePoint2d> points;
    points.reserve(drawn.size());
    for (const AcGePoint3d& p : drawn)
        points.emplace_back(p.x, p.y);
    return points;
}

} // namespace host::dxf
