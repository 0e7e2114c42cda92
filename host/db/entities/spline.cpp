#include "host/db/entities/spline.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/plane.h"
#include "host/db/entities/polyline.h"

#include <algorithm>
#include <cmath>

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

double Tolerance(double value) {
    return std::isfinite(value) && value >= 0.0 ? value : AcDbSpline::kDefaultTolerance;
}

// The normal of the plane holding all points (within a tolerance relative to their spread); false when
// they are not planar.
bool PlaneOf(const std::vector<AcGePoint3d>& pts, AcGeVector3d& normal) {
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
    if (best.length() <= tol * spread) {
        // Collinear: the plane through the line that is closest to the XY plane.
        const AcGeVector3d side = d.crossProduct(AcGeVector3d::kZAxis);
        normal = side.isZeroLength() ? AcGeVector3d::kXAxis : side.crossProduct(d).normal();
        if (normal.z < 0.0)
            normal = -normal;
        return true;
    }
    normal = best.normal();
    if (normal.z < 0.0)
        normal = -normal;
    return std::all_of(pts.begin(), pts.end(),
                       [&](const AcGePoint3d& p) { return std::abs((p - p0).dotProduct(normal)) <= tol; });
}

} // namespace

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
    if (controlPoints.length() > kMaxPoints || knots.length() > kMaxPoints + 32)
        return Acad::eExcessiveItemCount;
    host::ent::Nurbs curve;
    curve.degree = degree;
    curve.controlPoints = ToVector(controlPoints);
    for (int i = 0; i < knots.length(); ++i)
        curve.knots.push_back(knots[i]);
    if (rational)
        for (int i = 0; i < weights.length(); ++i)
            curve.weights.push_back(weights[i]);
    if (!std::all_of(curve.controlPoints.begin(), curve.controlPoints.end(), Finite) || !curve.isValid())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCurve = std::move(curve);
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
    if (degree != 3 || !std::all_of(pts.begin(), pts.end(), Finite) ||
        !host::ent::InterpolateFitPoints(pts, curve))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCurve = std::move(curve);
    mFitPoints = pts;
    mFitTolerance = std::isfinite(fitTolerance) ? std::max(0.0, fitTolerance) : 0.0;
    mStartTangent = startTangent;
    mEndTangent = endTangent;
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
    mOtherFlags = flags & ~7;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         Adesk::Boolean& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
    if (mFitPoints.empty())
        return Acad::eNotApplicable;
    fitPoints.removeAll();
    for (const AcGePoint3d& p : mFitPoints)
        fitPoints.append(p);
    degree = 3;
    fitTolerance = mFitTolerance;
    tangentsExist = !mStartTangent.isZeroLength() || !mEndTangent.isZeroLength();
    startTangent = mStartTangent;
    endTangent = mEndTangent;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::purgeFitData() {
    assertWriteEnabled();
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
    mFitPoints.clear();
    return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
    if (index < 0 || index >= numControlPoints())
        return 0.0;
    return mCurve.weights.empty() ? 1.0 : mCurve.weights[static_cast<size_t>(index)];
}

Acad::ErrorStatus AcDbSpline::setWeightAt(int index, double weight) {
    if (index < 0 || index >= numControlPoints())
        return Acad::eInvalidIndex;
    if (!(weight > 0.0 && std::isfinite(weight)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    if (mCurve.weights.empty())
        mCurve.weights.assign(mCurve.controlPoints.size(), 1.0);
    mCurve.weights[static_cast<size_t>(index)] = weight;
    return Acad::eOk;
}

Adesk::Boolean AcDbSpline::isClosed() const {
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
    if (!(param >= s - tol && param <= e + tol))
        return Acad::eInvalidInput;
    point = mCurve.evaluate(std::clamp(param, s, e));
    return Acad::eOk;
}

std::vector<AcGePoint3d> AcDbSpline::approximate(int precision, size_t maxVertices) const {
    std::vector<AcGePoint3d> result;
    if (isNull())
        return result;
    const double s = mCurve.startParam(), e = mCurve.endParam();
    // The distinct knot values inside the parameter range bound the spans.
    std::vector<double> breaks;
    for (double k : mCurve.knots)
        if (k >= s && k <= e && (breaks.empty() || k > breaks.back()))
            breaks.push_back(k);
    if (breaks.size() < 2)
        breaks = {s, e};
    maxVertices = std::max<size_t>(maxVertices, 2);
    size_t perSpan = static_cast<size_t>(std::max(1, precision));
    while (true) {
        std::vector<double> params;
        for (size_t i = 0; i + 1 < breaks.size(); ++i)
            for (size_t j = 0; j < perSpan; ++j)
                params.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * static_cast<double>(j) / perSpan);
        params.push_back(e);
        if (params.size() > maxVertices && perSpan > 1) {
            perSpan = std::max<size_t>(1, perSpan * maxVertices / params.size() / 2);
            continue;
        }
        if (params.size() > maxVertices) {
            // More spans than vertices allowed: evenly spaced parameters instead.
            params.clear();
            for (size_t i = 0; i + 1 < maxVertices / 2; ++i)
                params.push_back(s +
                                 (e - s) * static_cast<double>(i) / static_cast<double>(maxVertices / 2 - 1));
            params.push_back(e);
        }
        std::vector<AcGePoint3d> pts;
        for (double t : params)
            pts.push_back(mCurve.evaluate(t));
        // A sample that is a local extreme of a coordinate is refined to the true extreme nearby.
        std::vector<double> extra;
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                const double a = pts[i - 1][axis], b = pts[i][axis], c = pts[i + 1][axis];
                const bool isMax = b >= a && b >= c && (b > a || b > c);
                const bool isMin = b <= a && b <= c && (b < a || b < c);
                if (!isMax && !isMin)
                    continue;
                const double sign = isMax ? -1.0 : 1.0;
                double lo = params[i - 1], hi = params[i + 1];
                const double g = (std::sqrt(5.0) - 1.0) / 2.0;
                for (int k = 0; k < 60; ++k) {
                    const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
                    if (sign * mCurve.evaluate(x1)[axis] < sign * mCurve.evaluate(x2)[axis])
                        hi = x2;
                    else
                        lo = x1;
                }
                extra.push_back((lo + hi) / 2.0);
            }
        if (params.size() + extra.size() > maxVertices && perSpan > 1) {
            perSpan = std::max<size_t>(1, perSpan / 2);
            continue;
        }
        params.insert(params.end(), extra.begin(), extra.end());
        std::sort(params.begin(), params.end());
        params.erase(std::unique(params.begin(), params.end()), params.end());
        if (params.size() > maxVertices) {
            params.resize(maxVertices - 1);
            params.push_back(e);
        }
        for (double t : params)
            result.push_back(mCurve.evaluate(t));
        return result;
    }
}

void AcDbSpline::samplePoints(std::vector<AcGePoint3d>& points) const {
    points = approximate(16, 20000);
}

Acad::ErrorStatus AcDbSpline::toPolyline(AcDbCurve*& curve, int precision, int maxVertices) const {
    curve = nullptr;
    if (isNull())
        return Acad::eDegenerateGeometry;
    if (maxVertices < 2)
        return Acad::eInvalidInput;
    std::vector<AcGePoint3d> pts = approximate(precision, static_cast<size_t>(maxVertices));
    const bool closed = isClosed() && pts.size() > 2;
    if (closed)
        pts.pop_back();
    AcGeVector3d normal;
    if (PlaneOf(mCurve.controlPoints, normal)) {
        auto* pl = new AcDbPolyline();
        pl->setNormal(normal);
        for (const AcGePoint3d& p : pts) {
            const AcGePoint3d local = host::ent::ToPlane(normal, p);
            pl->addVertexAt(pl->numVerts(), {local.x, local.y});
        }
        pl->setElevation(host::ent::ToPlane(normal, pts.front()).z);
        pl->setClosed(closed);
        curve = pl;
    } else {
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
    const std::vector<AcGePoint3d> pts = approximate(20, 10000);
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
    std::vector<AcGePoint3d> pts;
    samplePoints(pts);
    return pts.empty() || wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
}

void AcDbSpline::subList() const {
    host::ent::ListValue("阶数:", mCurve.degree);
    host::ent::ListValue("控制点数:", numControlPoints());
    for (const AcGePoint3d& p : mCurve.controlPoints)
        host::ent::ListPoint("控制点", p);
}
