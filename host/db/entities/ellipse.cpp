#include "host/db/entities/ellipse.h"

#include "host/db/entities/curve_math.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbEllipse, AcDbCurve, L"ELLIPSE")

using host::ent::kTwoPi;

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                         const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle) {
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& center, const AcGeVector3d& unitNormal,
                                   const AcGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                   double endAngle) {
    if (majorAxis.isZeroLength() || unitNormal.isZeroLength() || !(radiusRatio > 0.0 && radiusRatio <= 1.0) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return Acad::eInvalidInput;
    const AcGeVector3d n = unitNormal.normal();
    if (std::abs(n.dotProduct(majorAxis.normal())) > 1e-6)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCenter = center;
    mNormal = n;
    mMajor = majorAxis;
    mRatio = radiusRatio;
    const bool full = std::abs(endAngle - startAngle) >= kTwoPi - 1e-12;
    mStart = host::ent::NormalizeAngle(startAngle);
    mEnd = full ? mStart + kTwoPi : host::ent::NormalizeAngle(endAngle);
    return Acad::eOk;
}

AcGeVector3d AcDbEllipse::minorAxis() const {
    return mNormal.crossProduct(mMajor) * mRatio;
}

Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& center) {
    assertWriteEnabled();
    mCenter = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double ratio) {
    if (!(ratio > 0.0 && ratio <= 1.0))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRatio = ratio;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setStartAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    const double end = isClosed() ? mStart : mEnd;
    mStart = host::ent::NormalizeAngle(angle);
    mEnd = end;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::setEndAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mEnd = host::ent::NormalizeAngle(angle);
    if (std::abs(mEnd - mStart) < 1e-12)
        mEnd = mStart + kTwoPi;
    return Acad::eOk;
}

double AcDbEllipse::sweep() const {
    if (mEnd - mStart >= kTwoPi - 1e-12)
        return kTwoPi;
    const double s = host::ent::NormalizeAngle(mEnd - mStart);
    return s > 0.0 ? s : kTwoPi;
}

Adesk::Boolean AcDbEllipse::isClosed() const {
    return sweep() >= kTwoPi - 1e-12;
}

Acad::ErrorStatus AcDbEllipse::getStartParam(double& param) const {
    param = mStart;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getEndParam(double& param) const {
    param = mStart + sweep();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getPointAtParam(double param, AcGePoint3d& point) const {
    if (!(param >= mStart - 1e-10 && param <= mStart + sweep() + 1e-10))
        return Acad::eInvalidInput;
    point = mCenter + mMajor * std::cos(param) + minorAxis() * std::sin(param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::getArea(double& area) const {
    if (isClosed()) {
        area = host::ent::kPi * majorRadius() * minorRadius();
        return Acad::eOk;
    }
    return AcDbCurve::getArea(area);
}

Acad::ErrorStatus AcDbEllipse::subTransformBy(const AcGeMatrix3d& xform) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    const AcGeVector3d major = xform * mMajor;
    const AcGeVector3d minor = xform * minorAxis();
    // The normal follows the turned axes, so that parameters keep their points under mirrors too.
    const AcGeVector3d normal = major.crossProduct(minor).normal();
    assertWriteEnabled();
    mCenter.transformBy(xform);
    mMajor = major;
    mNormal = normal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::subGetGeomExtents(AcDbExtents& extents) const {
    // Each coordinate is c + a cos t + b sin t: its extremes lie at atan2(b, a) and half a turn on.
    const AcGeVector3d minor = minorAxis();
    const double s = mStart, e = mStart + sweep();
    extents = AcDbExtents();
    AcGePoint3d p;
    getPointAtParam(s, p);
    extents.addPoint(p);
    getPointAtParam(e, p);
    extents.addPoint(p);
    for (int axis = 0; axis < 3; ++axis) {
        const double t0 = std::atan2(minor[axis], mMajor[axis]);
        for (double t : {t0, t0 + host::ent::kPi}) {
            const double rel = host::ent::NormalizeAngle(t - s);
            if (rel <= e - s + 1e-12 && getPointAtParam(s + std::min(rel, e - s), p) == Acad::eOk)
                extents.addPoint(p);
        }
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbEllipse::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    std::vector<AcGePoint3d> pts;
    samplePoints(pts);
    return wd->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data(), &mNormal);
}

void AcDbEllipse::subList() const {
    host::ent::ListPoint("中心:", mCenter);
    host::ent::ListValue("长轴半径:", majorRadius());
    host::ent::ListValue("短轴半径:", minorRadius());
}
