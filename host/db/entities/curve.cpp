#include "host/db/entities/curve.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbCurve, AcDbEntity)

Acad::ErrorStatus AcDbCurve::getStartParam(double&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getEndParam(double&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getPointAtParam(double, AcGePoint3d&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& point) const {
    double p = 0.0;
    const Acad::ErrorStatus es = getStartParam(p);
    return es != Acad::eOk ? es : getPointAtParam(p, point);
}

Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& point) const {
    double p = 0.0;
    const Acad::ErrorStatus es = getEndParam(p);
    return es != Acad::eOk ? es : getPointAtParam(p, point);
}

void AcDbCurve::samplePoints(std::vector<AcGePoint3d>& points) const {
    points.clear();
    double s = 0.0, e = 0.0;
    if (getStartParam(s) != Acad::eOk || getEndParam(e) != Acad::eOk)
        return;
    const int n = std::max(1, sampleCount());
    for (int i = 0; i <= n; ++i) {
        AcGePoint3d p;
        if (getPointAtParam(s + (e - s) * i / n, p) == Acad::eOk)
            points.push_back(p);
    }
}

Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
    double s = 0.0, e = 0.0;
    if (getStartParam(s) != Acad::eOk || getEndParam(e) != Acad::eOk)
        return Acad::eNotApplicable;
    if (!(param >= s - 1e-12 && param <= e + 1e-12))
        return Acad::eInvalidInput;
    // Chord sum over fine steps (exact for straight pieces, close for curved ones).
    const int n = 1024;
    dist = 0.0;
    AcGePoint3d prev;
    getPointAtParam(s, prev);
    for (int i = 1; i <= n; ++i) {
        AcGePoint3d p;
        getPointAtParam(s + (param - s) * i / n, p);
        dist += prev.distanceTo(p);
        prev = p;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
    double s = 0.0, e = 0.0, total = 0.0;
    if (getStartParam(s) != Acad::eOk || getEndParam(e) != Acad::eOk || getDistAtParam(e, total) != Acad::eOk)
        return Acad::eNotApplicable;
    if (!(dist >= -1e-9 && dist <= total + 1e-9))
        return Acad::eInvalidInput;
    double lo = s, hi = e;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        double d = 0.0;
        getDistAtParam(mid, d);
        (d < dist ? lo : hi) = mid;
    }
    param = (lo + hi) / 2.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    double s = 0.0, e = 0.0;
    if (getStartParam(s) != Acad::eOk || getEndParam(e) != Acad::eOk)
        return Acad::eNotApplicable;
    // Coarse search for the nearest sample, then golden-section refinement around it.
    const int n = 512;
    double best = s, bestDist = 1e300;
    for (int i = 0; i <= n; ++i) {
        const double t = s + (e - s) * i / n;
        AcGePoint3d p;
        getPointAtParam(t, p);
        if (p.distanceTo(point) < bestDist) {
            bestDist = p.distanceTo(point);
            best = t;
        }
    }
    double lo = std::max(s, best - (e - s) / n), hi = std::min(e, best + (e - s) / n);
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    auto distAt = [&](double t) {
        AcGePoint3d p;
        getPointAtParam(t, p);
        return p.distanceTo(point);
    };
    for (int i = 0; i < 80; ++i) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        (distAt(a) < distAt(b) ? hi : lo) = distAt(a) < distAt(b) ? b : a;
    }
    param = (lo + hi) / 2.0;
    const double scale = std::max({1.0, std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    return distAt(param) <= 1e-6 * scale ? Acad::eOk : Acad::ePointNotOnEntity;
}

Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& point, double& dist) const {
    double param = 0.0;
    const Acad::ErrorStatus es = getParamAtPoint(point, param);
    return es != Acad::eOk ? es : getDistAtParam(param, dist);
}

Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
    std::vector<AcGePoint3d> pts;
    samplePoints(pts);
    if (pts.empty())
        return Acad::eNotApplicable;
    // Newell's method: the length of the summed cross products is twice the planar area.
    AcGeVector3d sum;
    for (size_t i = 0; i < pts.size(); ++i)
        sum += pts[i].asVector().crossProduct(pts[(i + 1) % pts.size()].asVector());
    area = sum.length() / 2.0;
    return Acad::eOk;
}
