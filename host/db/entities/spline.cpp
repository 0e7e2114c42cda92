/*
 * Holds a NURBS curve, optionally with the fit points and tangents that go with it, and turns it
 * into points for drawing, extents and polylines. Evaluation uses the curve alone; the fit points
 * are a record beside it and are dropped when new NURBS data or a moved control point makes them
 * untrue. approximate is the shared sampler: it walks the knot spans, refines the extremes of each
 * coordinate and thins the result to a vertex limit. Its evaluations are charged to the current
 * work budget, which can stop drawing but not samplePoints or toPolyline.
 */
#include "host/db/entities/spline.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/polyline.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <cmath>
#include <utility>

ACRX_HOST_DEFINE_MEMBERS(AcDbSpline, AcDbCurve, L"SPLINE")

namespace {

std::vector<AcGePoint3d> ToVector(const AcGePoint3dArray& points) {
    std::vector<AcGePoint3d> out;
    out.reserve(static_cast<size_t>(std::max(0, points.length())));
    for (int i = 0; i < points.length(); ++i)
        out.push_back(points[i]);
    return out;
}

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Zero is kept as a valid tolerance; negative, infinite and NaN values become the default.
double Tolerance(double value) {
    return std::isfinite(value) && value >= 0.0 ? value : AcDbSpline::kDefaultTolerance;
}

// The normal of the plane holding all points (within a tolerance relative to their spread); false when
// they are not planar.
bool PlaneOf(const std::vector<AcGePoint3d>& pts, AcGeVector3d& normal) {
    // Takes the point farthest from the first as a direction, then the largest cross product with
    // it as the normal. Choosing the largest keeps nearly collinear points from deciding the plane
    // by their rounding.
    if (pts.empty())
        return false;
    const AcGePoint3d& p0 = pts.front();
    size_t far = 0;
    double spread = 0.0;
    for (size_t i = 0; i < pts.size(); ++i)
        if (p0.distanceTo(pts[i]) > spread) {
            spread = p0.distanceTo(pts[i]);
            far = i;
        }
    const double tol = 1e-9 * std::max(1.0, spread);
    // All points coincide, so any plane would do and the XY direction is chosen.
    if (spread <= tol) {
        normal = AcGeVector3d::kZAxis;
        return true;
    }
    const AcGeVector3d d = pts[far] - p0;
    AcGeVector3d best;
    for (const AcGePoint3d& p : pts) {
        const AcGeVector3d c = d.crossProduct(p - p0);
        if (c.length() > best.length())
            best = c;
    }
    // The cross product's length is spread times the distance from the line, so this limit means
    // that no point is farther than tol from the line.
    if (best.length() <= tol * spread) {
        // Collinear: the plane through the line that is closest to the XY plane.
        const AcGeVector3d side = d.crossProduct(AcGeVector3d::kZAxis);
        // A line along x gives the z axis as normal. A vertical line has no sideways direction, so
        // the x axis is used.
        normal = side.isZeroLength() ? AcGeVector3d::kXAxis : side.crossProduct(d).normal();
        if (normal.z < 0.0)
            normal = -normal;
        return true;
    }
    normal = best.normal();
    // Turning the normal upwards gives the same plane direction whichever way the points run.
    if (normal.z < 0.0)
        normal = -normal;
    // Measures each point's distance from the plane through p0. At a spread of 1000 the tolerance
    // is 1e-6.
    return std::all_of(pts.begin(), pts.end(),
                       [&](const AcGePoint3d& p) { return std::abs((p - p0).dotProduct(normal)) <= tol; });
}

// A parameter of the approximation: a sample's (its index among the samples) or an extreme's
// (no index).
struct Kept {
    double param;
    // When set, the point is already evaluated and can be taken over without further work.
    std::optional<size_t> sample;
};

// The parameters of the samples (the first and last the curve's ends) and of the extremes in
// order, an extreme taking the place of a sample it all but meets (within `near`), the ends kept
// as they are; thinned evenly over the whole curve to at most `most`.
std::vector<Kept> Merged(const std::vector<double>& samples, const std::vector<double>& extremes, double near,
                         size_t most) {
    // By what each keeps its place: a sample 0, an extreme 1, an end 2.
    struct Entry {
        double param;
        int rank;
        std::optional<size_t> sample;
    };
    // The samples are in order already: the extremes are sorted and merged in.
    std::vector<double> sorted = extremes;
    // Extremes are found sample by sample and axis by axis, so neighbouring ones may come out of
    // order.
    std::sort(sorted.begin(), sorted.end());
    std::vector<Entry> all;
    all.reserve(samples.size() + sorted.size());
    size_t next = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The comparison is strict, so an extreme exactly at a sample comes after it and then
        // takes its place by rank.
        for (; next < sorted.size() && sorted[next] < samples[i]; ++next)
            all.push_back({sorted[next], 1, std::nullopt});
        all.push_back({samples[i], i == 0 || i + 1 == samples.size() ? 2 : 0, i});
    }
    for (; next < sorted.size(); ++next)
        all.push_back({sorted[next], 1, std::nullopt});
    std::vector<Entry> merged;
    for (const Entry& entry : all) {
        // Of two close entries the higher rank stays. An extreme replaces an inner sample, but
        // just after the start it is dropped, and just before the end it gives way to the end.
        if (!merged.empty() && entry.param - merged.back().param <= near) {
            if (entry.rank > merged.back().rank)
                merged.back() = entry;
            continue;
        }
        merged.push_back(entry);
    }
    std::vector<Kept> kept;
    const size_t count = merged.size();
    const size_t taken = std::min(count, std::max<size_t>(most, 2));
    for (size_t i = 0; i < taken; ++i) {
        // Picks evenly by index, keeping both ends: 3 of 5 entries are numbers 0, 2 and 4. The
        // divisor is never zero, because thinning happens only when at least two are taken.
        const Entry& entry = merged[taken == count ? i : i * (count - 1) / (taken - 1)];
        kept.push_back({entry.param, entry.sample});
    }
    return kept;
}

// The work of one evaluation of a curve of the degree, a cubic's kSplinePointWork: de Boor's
// steps grow with the square of the degree (as measured: a line's half of a cubic's).
std::uint64_t EvaluationWork(int degree) {
    // For degree 3, 8 + 12 = 20 gives exactly kSplinePointWork; for degree 1, 8 + 2 = 10 gives
    // half. Adding 19 rounds the division up, so a small amount does not become zero.
    const std::uint64_t d = static_cast<std::uint64_t>(degree);
    return (host::kSplinePointWork * (8 + d * (d + 1)) + 19) / 20;
}

// Evaluations of a curve whose work is spent where they are done, from the innermost work budget
// open (a batch at a time); when they stop there, none is made once it has ended.
class CountedCurve {
public:
    // Only a reference to the curve is kept, so the curve must outlive this object.
    CountedCurve(const host::ent::Nurbs& curve, bool stops)
        : mCurve(curve), mWork(EvaluationWork(curve.degree)), mStops(stops) {}

    // The point at `param`; false, the point not set, once the budget has ended when they stop.
    bool at(double param, AcGePoint3d& point) {
        // Work is paid for in advance, 64 evaluations at a time, so 130 evaluations pay for three
        // batches. Without mStops a refused payment is ignored and evaluation goes on.
        if (mLeft == 0) {
            if (!host::SpendCurrentWork(kBatch * mWork) && mStops)
                return false;
            mLeft = kBatch;
        }
        --mLeft;
        point = mCurve.evaluate(param, mSpan);
        return true;
    }

private:
    static constexpr unsigned kBatch = 64;
    const host::ent::Nurbs& mCurve;
    const std::uint64_t mWork;
    const bool mStops;
    unsigned mLeft = 0;
    // The span of the last evaluation: the next is most often in it.
    int mSpan = -1;
};

} // namespace

// An order is the degree plus one, so only order 4 passes the degree check in setFitData. The
// status is not available here: after refused input the spline stays as default-made.
AcDbSpline::AcDbSpline(const AcGePoint3dArray& fitPoints, int order, double fitTolerance) {
    setFitData(fitPoints, order - 1, fitTolerance, AcGeVector3d(), AcGeVector3d());
}

AcDbSpline::AcDbSpline(int degree, Adesk::Boolean rational, Adesk::Boolean closed, Adesk::Boolean periodic,
                       const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                       const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, Adesk::Boolean rational, Adesk::Boolean closed,
                                           Adesk::Boolean periodic, const AcGePoint3dArray& controlPoints,
                                           const AcGeDoubleArray& knots, const AcGeDoubleArray& weights,
                                           double controlPtTol, double knotTol) {
    // A NURBS curve has more knots than control points, by its degree plus one, so the knot limit
    // is the larger.
    if (controlPoints.length() > kMaxPoints || knots.length() > kMaxPoints + 32)
        return Acad::eExcessiveItemCount;
    host::ent::Nurbs curve;
    curve.degree = degree;
    curve.controlPoints = ToVector(controlPoints);
    for (int i = 0; i < knots.length(); ++i)
        curve.knots.push_back(knots[i]);
    // Weights are taken over only for a rational curve. An empty list stands for weights of 1
    // throughout, as weightAt reports them.
    if (rational)
        for (int i = 0; i < weights.length(); ++i)
            curve.weights.push_back(weights[i]);
    if (!std::all_of(curve.controlPoints.begin(), curve.controlPoints.end(), Finite) || !curve.isValid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCurve = std::move(curve);
    // Old fit points do not describe the new curve. Fit data meant to accompany it must therefore
    // be given through keepFitData after this call, not before.
    mFitPoints.clear();
    mClosed = closed;
    mPeriodic = periodic;
    mControlTolerance = Tolerance(controlPtTol);
    mKnotTolerance = Tolerance(knotTol);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, Adesk::Boolean& rational, Adesk::Boolean& closed,
                                           Adesk::Boolean& periodic, AcGePoint3dArray& controlPoints,
                                           AcGeDoubleArray& knots, AcGeDoubleArray& weights,
                                           double& controlPtTol, double& knotTol) const {
    degree = mCurve.degree;
    rational = isRational();
    // Taken from isClosed rather than the flag, so a curve whose ends meet is reported closed even
    // if it was not set so.
    closed = isClosed();
    periodic = mPeriodic;
    controlPoints.removeAll();
    knots.removeAll();
    weights.removeAll();
    for (const AcGePoint3d& p : mCurve.controlPoints)
        controlPoints.append(p);
    for (double k : mCurve.knots)
        knots.append(k);
    for (double w : mCurve.weights)
        weights.append(w);
    controlPtTol = mControlTolerance;
    knotTol = mKnotTolerance;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
    if (fitPoints.length() > kMaxPoints)
        return Acad::eExcessiveItemCount;
    const std::vector<AcGePoint3d> pts = ToVector(fitPoints);
    host::ent::Nurbs curve;
    // Only cubics are accepted. The interpolation gets the points alone; tolerance and tangents
    // are stored for getFitData to return.
    if (degree != 3 || !std::all_of(pts.begin(), pts.end(), Finite) ||
        !host::ent::InterpolateFitPoints(pts, curve))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCurve = std::move(curve);
    mFitPoints = pts;
    // Unlike Tolerance, an unusable value becomes 0 here, not the default.
    mFitTolerance = std::isfinite(fitTolerance) ? std::max(0.0, fitTolerance) : 0.0;
    mStartTangent = startTangent;
    mEndTangent = endTangent;
    // A fit through coinciding first and last points is still recognized as closed, by isClosed
    // comparing the ends.
    mClosed = false;
    mPeriodic = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::keepFitData(const AcGePoint3dArray& fitPoints, double fitTolerance,
                                          const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
    if (fitPoints.length() > kMaxPoints)
        return Acad::eExcessiveItemCount;
    std::vector<AcGePoint3d> pts = ToVector(fitPoints);
    if (!std::all_of(pts.begin(), pts.end(), Finite))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The curve is left as it is and nothing checks that it passes through these points. An empty
    // list is accepted and means no fit data.
    mFitPoints = std::move(pts);
    mFitTolerance = Tolerance(fitTolerance);
    mStartTangent = startTangent;
    mEndTangent = endTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength() || !std::isfinite(normal.length()))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = host::ent::SafeNormal(normal);
    return Acad::eOk;
}

void AcDbSpline::setOtherFlags(int flags) {
    assertWriteEnabled();
    // Clears the three lowest bits and keeps the others: 13 becomes 8.
    mOtherFlags = flags & ~7;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
    // The presence of fit points decides whether there is fit data; tangents left over from before
    // do not count.
    if (mFitPoints.empty())
        return Acad::eNotApplicable;
    fitPoints.removeAll();
    for (const AcGePoint3d& p : mFitPoints)
        fitPoints.append(p);
    degree = 3;
    fitTolerance = mFitTolerance;
    // A zero vector stands for a missing tangent, and one given tangent is enough for true.
    tangentsExist = !mStartTangent.isZeroLength() || !mEndTangent.isZeroLength();
    startTangent = mStartTangent;
    endTangent = mEndTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::purgeFitData() {
    assertWriteEnabled();
    // Only the record goes; the curve keeps its shape and can still be evaluated.
    mFitPoints.clear();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= numFitPoints())
        return Acad::eInvalidIndex;
    point = mFitPoints[static_cast<size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= numControlPoints())
        return Acad::eInvalidIndex;
    point = mCurve.controlPoints[static_cast<size_t>(index)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setControlPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= numControlPoints())
        return Acad::eInvalidIndex;
    if (!Finite(point))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCurve.controlPoints[static_cast<size_t>(index)] = point;
    // The curve no longer runs through its fit points once a control point has moved.
    mFitPoints.clear();
    return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
    // Zero marks a bad index and cannot be mistaken for a weight set by setWeightAt, which accepts
    // positive ones only.
    if (index < 0 || index >= numControlPoints())
        return 0.0;
    return mCurve.weights.empty() ? 1.0 : mCurve.weights[static_cast<size_t>(index)];
}

Acad::ErrorStatus AcDbSpline::setWeightAt(int index, double weight) {
    if (index < 0 || index >= numControlPoints())
        return Acad::eInvalidIndex;
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(weight > 0.0 && std::isfinite(weight)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    // The first weight set turns the curve rational. The others must become 1 to keep their
    // effect: setting index 2 of four to 3 gives 1, 1, 3, 1.
    if (mCurve.weights.empty())
        mCurve.weights.assign(mCurve.controlPoints.size(), 1.0);
    mCurve.weights[static_cast<size_t>(index)] = weight;
    return Acad::eOk;
}

Adesk::Boolean AcDbSpline::isClosed() const {
    // The flag wins without looking at the geometry; otherwise the two end points are compared.
    if (mClosed)
        return true;
    AcGePoint3d s, e;
    return !isNull() && getStartPoint(s) == Acad::eOk && getEndPoint(e) == Acad::eOk && s.isEqualTo(e);
}

Acad::ErrorStatus AcDbSpline::getStartParam(double& param) const {
    if (isNull())
        return Acad::eDegenerateGeometry;
    param = mCurve.startParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getEndParam(double& param) const {
    if (isNull())
        return Acad::eDegenerateGeometry;
    param = mCurve.endParam();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getPointAtParam(double param, AcGePoint3d& point) const {
    if (isNull())
        return Acad::eDegenerateGeometry;
    const double s = mCurve.startParam(), e = mCurve.endParam();
    const double tol = 1e-10 * std::max(1.0, std::abs(e - s));
    // Rounding just past an end is forgiven: over 0 to 10 the margin is 1e-9, and a parameter
    // 5e-10 beyond 10 is evaluated at 10. NaN fails the negated test.
    if (!(param >= s - tol && param <= e + tol))
        return Acad::eInvalidInput;
    point = mCurve.evaluate(std::clamp(param, s, e));
    return Acad::eOk;
}

// An empty list means a null spline; nullopt means that the work budget ended, which happens only
// with stops set. Points from an unfinished trace are never returned.
std::optional<std::vector<AcGePoint3d>> AcDbSpline::approximate(int precision, size_t maxVertices,
                                                                bool stops) const {
    std::vector<AcGePoint3d> result;
    if (isNull())
        return result;
    const double s = mCurve.startParam(), e = mCurve.endParam();
    // The distinct knot values inside the parameter range bound the spans.
    if (!host::SpendCurrentWork(host::kKnotWork * mCurve.knots.size()) && stops)
        return std::nullopt;
    std::vector<double> breaks;
    // Repeated knots collapse: 0,0,0,0,1,2,2,2,2 gives breaks 0, 1, 2 and so two spans.
    for (double k : mCurve.knots)
        if (k >= s && k <= e && (breaks.empty() || k > breaks.back()))
            breaks.push_back(k);
    if (breaks.size() < 2)
        breaks = {s, e};
    maxVertices = std::max<size_t>(maxVertices, 2);
    size_t perSpan = static_cast<size_t>(std::max(1, precision));
    // Made outside the loop so that evaluations already paid for carry over when sampling starts
    // again with fewer points.
    CountedCurve curve(mCurve, stops);
    while (true) {
        const size_t count = (breaks.size() - 1) * perSpan + 1;
        if (count > maxVertices && perSpan > 1) {
            // Goes to about half the limit, leaving room for the extremes. With 100 spans, 16 per
            // span and a limit of 1000, 1601 samples are too many; 16 * 1000 / 1601 / 2 gives 4
            // per span and 401 samples.
            perSpan = std::max<size_t>(1, perSpan * maxVertices / count / 2);
            continue;
        }
        std::vector<double> params;
        if (count > maxVertices) {
            // More spans than vertices allowed: evenly spaced parameters instead.
            for (size_t i = 0; i + 1 < maxVertices / 2; ++i)
                params.push_back(s +
                                 (e - s) * static_cast<double>(i) / static_cast<double>(maxVertices / 2 - 1));
        } else {
            // Each span adds its start but not its end, so no break is sampled twice; the curve's
            // end follows after the loops.
            for (size_t i = 0; i + 1 < breaks.size(); ++i)
                for (size_t j = 0; j < perSpan; ++j)
                    params.push_back(breaks[i] +
                                     (breaks[i + 1] - breaks[i]) * static_cast<double>(j) / perSpan);
        }
        params.push_back(e);
        std::vector<AcGePoint3d> pts;
        for (double t : params)
            if (!curve.at(t, pts.emplace_back()))
                return std::nullopt;
        // A sample that is a local extreme of a coordinate is refined to the true extreme nearby.
        std::vector<double> extra;
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                const double a = pts[i - 1][axis], b = pts[i][axis], c = pts[i + 1][axis];
                // The last condition leaves out flat stretches, where three equal values would
                // count as an extreme. The curve's own ends are not searched, as they are kept
                // anyway.
                const bool isMax = b >= a && b >= c && (b > a || b > c);
                const bool isMin = b <= a && b <= c && (b < a || b < c);
                if (!isMax && !isMin)
                    continue;
                // With the sign turned for a maximum, the search below only ever looks for a
                // minimum.
                const double sign = isMax ? -1.0 : 1.0;
                // The neighbouring samples bracket the extreme, since the middle one is at least
                // as extreme as both.
                double lo = params[i - 1], hi = params[i + 1];
                const double g = (std::sqrt(5.0) - 1.0) / 2.0;
                // Golden-section search; a point the step before evaluated at the same parameter
                // is taken again.
                double t1 = std::nan(""), t2 = std::nan("");
                AcGePoint3d p1, p2;
                const auto point = [&](double x, AcGePoint3d& p) {
                    // The golden ratio makes one of the two new parameters fall on an old one,
                    // apart from rounding. Only exact equality is reused, so a rounded neighbour
                    // is evaluated afresh. The NaN start values equal nothing, so the first step
                    // evaluates both.
                    if (x == t1 || x == t2) {
                        p = x == t1 ? p1 : p2;
                        return true;
                    }
                    return curve.at(x, p);
                };
                // Each step keeps about 0.618 of the bracket, so 60 steps leave roughly 3e-13 of
                // it.
                for (int k = 0; k < 60; ++k) {
                    const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
                    AcGePoint3d q1, q2;
                    if (!point(x1, q1) || !point(x2, q2))
                        return std::nullopt;
                    t1 = x1;
                    t2 = x2;
                    p1 = q1;
                    p2 = q2;
                    if (sign * p1[axis] < sign * p2[axis])
                        hi = x2;
                    else
                        lo = x1;
                }
                extra.push_back((lo + hi) / 2.0);
            }
        // Samples and extremes together exceed the limit, so the curve is traced again with half
        // as many per span. This ends at one per span, where Merged thins the points instead.
        if (params.size() + extra.size() > maxVertices && perSpan > 1) {
            perSpan = std::max<size_t>(1, perSpan / 2);
            continue;
        }
        // The samples' points as evaluated, the extremes' evaluated now.
        for (const Kept& kept : Merged(params, extra, (e - s) * 1e-9, maxVertices)) {
            // Extremes are known only by parameter, as their search kept no final point, so those
            // that survive the thinning are evaluated here.
            if (kept.sample)
                result.push_back(pts[*kept.sample]);
            else if (!curve.at(kept.param, result.emplace_back()))
                return std::nullopt;
        }
        return result;
    }
}

void AcDbSpline::samplePoints(std::vector<AcGePoint3d>& points) const {
    // With stops false, approximate gives no nullopt, which is what allows the unchecked
    // dereference.
    points = *approximate(16, 20000, false);
}

Acad::ErrorStatus AcDbSpline::toPolyline(AcDbCurve*& curve, int precision, int maxVertices) const {
    curve = nullptr;
    if (isNull())
        return Acad::eDegenerateGeometry;
    if (maxVertices < 2)
        return Acad::eInvalidInput;
    std::vector<AcGePoint3d> pts = *approximate(precision, static_cast<size_t>(maxVertices), false);
    const bool closed = isClosed() && pts.size() > 2;
    // The last point repeats the first, and the closed flag draws that segment instead.
    if (closed)
        pts.pop_back();
    AcGeVector3d normal;
    // A curve point is a weighted mean of control points, so flat control points make the whole
    // curve flat. Testing them is stricter than testing the samples and independent of the
    // precision.
    if (PlaneOf(mCurve.controlPoints, normal)) {
        auto* pl = new AcDbPolyline();
        pl->setNormal(normal);
        for (const AcGePoint3d& p : pts) {
            const AcGePoint3d local = host::ent::ToPlane(normal, p);
            pl->addVertexAt(pl->numVerts(), {local.x, local.y});
        }
        // One point gives the elevation, since all of them lie in the plane just found.
        pl->setElevation(host::ent::ToPlane(normal, pts.front()).z);
        pl->setClosed(closed);
        curve = pl;
    } else {
        // A curve that leaves its plane needs a 3D polyline, which keeps the vertices in world
        // coordinates.
        AcGePoint3dArray vertices;
        for (const AcGePoint3d& p : pts)
            vertices.append(p);
        curve = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices, closed);
    }
    curve->setPropertiesFrom(this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    // Control points transform exactly for every affine map.
    assertWriteEnabled();
    for (AcGePoint3d& p : mCurve.controlPoints)
        p.transformBy(xform);
    // The fit points move along with the control points, so they still match the curve and need
    // not be dropped.
    for (AcGePoint3d& p : mFitPoints)
        p.transformBy(xform);
    if (!mStartTangent.isZeroLength())
        mStartTangent = xform * mStartTangent;
    if (!mEndTangent.isZeroLength())
        mEndTangent = xform * mEndTangent;
    mNormal = host::ent::TransformNormal(xform, mNormal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::subGetGeomExtents(AcDbExtents& extents) const {
    // The box of the points it draws, its extremes among them: what it draws lies in it.
    std::vector<AcGePoint3d> pts;
    // Uses the same precision and limit as subWorldDraw; changing one without the other would let
    // the drawn points leave the box.
    samplePoints(pts);
    if (pts.empty())
        return Acad::eInvalidExtents;
    extents = AcDbExtents();
    for (const AcGePoint3d& p : pts)
        extents.addPoint(p);
    return Acad::eOk;
}

Adesk::Boolean AcDbSpline::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    // Nothing once the work budget has ended while it was traced.
    const std::vector<AcGePoint3d> pts = approximate(16, 20000, true).value_or(std::vector<AcGePoint3d>());
    // An empty trace counts as drawn, whether the spline is null or the budget ended.
    return pts.empty() || wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
}

void AcDbSpline::subList() const {
    host::ent::ListValue("阶数:", mCurve.degree);
    host::ent::ListValue("控制点数:", numControlPoints());
    for (const AcGePoint3d& p : mCurve.controlPoints)
        host::ent::ListPoint("控制点", p);
}
