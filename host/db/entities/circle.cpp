#include "host/db/entities/circle.h"

#include "host/db/entities/curve_math.h"
#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbCircle, AcDbCurve, L"CIRCLE")
ACRX_HOST_DEFINE_MEMBERS(AcDbArc, AcDbCurve, L"ARC")

using host::ent::kTwoPi;
using host::ent::NormalizeAngle;

namespace host::ent {

AcDbExtents CircularArcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                               double startAngle, double sweep) {
    AcDbExtents ext;
    const AcGeVector3d n = SafeNormal(normal);
    const AcGePoint3d c = ToPlane(n, center);
    if (std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12) {
        Box2d box;
        AddArcToBox(box, {c.x, c.y}, radius, startAngle, startAngle + sweep);
        for (double x : {box.minX, box.maxX})
            for (double y : {box.minY, box.maxY})
                ext.addPoint(ToWorld(n, {x, y, c.z}));
        return ext;
    }
    const int steps = 720;
    for (int i = 0; i <= steps; ++i) {
        const double a = startAngle + sweep * i / steps;
        ext.addPoint(ToWorld(n, {c.x + radius * std::cos(a), c.y + radius * std::sin(a), c.z}));
    }
    return ext;
}

} // namespace host::ent

namespace {

AcGePoint3d PointOnCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                          double angle) {
    return center + host::ent::DirectionToWorld(normal, angle) * radius;
}

bool ValidRadius(double r) {
    return r > 0.0 && std::isfinite(r);
}

bool ReadRadius(double r) {
    return r >= 0.0 && std::isfinite(r);
}

// The radius after a uniform transform, or an error.
Acad::ErrorStatus TransformRadius(const AcGeMatrix3d& xform, double& radius) {
    double scale = 1.0;
    if (const Acad::ErrorStatus es = host::ent::CheckUniformTransform(xform, scale); es != Acad::eOk)
        return es;
    radius *= scale;
    return Acad::eOk;
}

} // namespace

AcDbCircle::AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
    : mCenter(center), mRadius(ValidRadius(radius) ? radius : 1.0), mNormal(host::ent::SafeNormal(normal)) {}

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& center) {
    assertWriteEnabled();
    mCenter = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadius(double radius) {
    if (!ValidRadius(radius))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setRadiusAsRead(double radius) {
    if (!ReadRadius(radius))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getEndParam(double& param) const {
    param = kTwoPi;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPointAtParam(double param, AcGePoint3d& point) const {
    if (!std::isfinite(param))
        return Acad::eInvalidInput;
    point = PointOnCircle(mCenter, mNormal, mRadius, param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const AcGePoint3d local = host::ent::ToPlane(mNormal, point);
    const AcGePoint3d c = host::ent::ToPlane(mNormal, mCenter);
    const double d = std::hypot(local.x - c.x, local.y - c.y);
    if (std::abs(d - mRadius) > 1e-9 * std::max(1.0, mRadius) ||
        std::abs(local.z - c.z) > 1e-9 * std::max(1.0, mRadius))
        return Acad::ePointNotOnEntity;
    param = NormalizeAngle(std::atan2(local.y - c.y, local.x - c.x));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getDistAtParam(double param, double& dist) const {
    if (!(param >= 0.0 && param <= kTwoPi + 1e-12))
        return Acad::eInvalidInput;
    dist = param * mRadius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getArea(double& area) const {
    area = host::ent::kPi * mRadius * mRadius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subTransformBy(const AcGeMatrix3d& xform) {
    double radius = mRadius;
    if (const Acad::ErrorStatus es = TransformRadius(xform, radius); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mCenter.transformBy(xform);
    mRadius = radius;
    mNormal = host::ent::TransformNormal(xform, mNormal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    // Per axis the circle reaches radius * sqrt(1 - n_i^2) from its centre.
    const AcGeVector3d half(mRadius * std::sqrt(std::max(0.0, 1.0 - mNormal.x * mNormal.x)),
                            mRadius * std::sqrt(std::max(0.0, 1.0 - mNormal.y * mNormal.y)),
                            mRadius * std::sqrt(std::max(0.0, 1.0 - mNormal.z * mNormal.z)));
    extents.addPoint(mCenter - half);
    extents.addPoint(mCenter + half);
    if (mThickness != 0.0) {
        extents.addPoint(mCenter - half + mNormal * mThickness);
        extents.addPoint(mCenter + half + mNormal * mThickness);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbCircle::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    return mRadius == 0.0 || wd->geometry().circle(mCenter, mRadius, mNormal);
}

void AcDbCircle::subList() const {
    host::ent::ListPoint("圆心 点,", mCenter);
    host::ent::ListValue("半径", mRadius);
}

AcDbArc::AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
    : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}

AcDbArc::AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                 double endAngle)
    : mCenter(center), mRadius(ValidRadius(radius) ? radius : 1.0), mStartAngle(NormalizeAngle(startAngle)),
      mEndAngle(NormalizeAngle(endAngle)), mNormal(host::ent::SafeNormal(normal)) {}

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& center) {
    assertWriteEnabled();
    mCenter = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadius(double radius) {
    if (!ValidRadius(radius))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setRadiusAsRead(double radius) {
    if (!ReadRadius(radius))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mRadius = radius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mStartAngle = NormalizeAngle(angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mEndAngle = NormalizeAngle(angle);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

double AcDbArc::sweep() const {
    const double s = NormalizeAngle(mEndAngle - mStartAngle);
    return s <= 0.0 ? kTwoPi : s;
}

Acad::ErrorStatus AcDbArc::getStartParam(double& param) const {
    param = mStartAngle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getEndParam(double& param) const {
    param = mStartAngle + sweep();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPointAtParam(double param, AcGePoint3d& point) const {
    if (!(param >= mStartAngle - 1e-10 && param <= mStartAngle + sweep() + 1e-10))
        return Acad::eInvalidInput;
    point = PointOnCircle(mCenter, mNormal, mRadius, param);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const AcGePoint3d local = host::ent::ToPlane(mNormal, point);
    const AcGePoint3d c = host::ent::ToPlane(mNormal, mCenter);
    const double tol = 1e-9 * std::max(1.0, mRadius);
    if (std::abs(std::hypot(local.x - c.x, local.y - c.y) - mRadius) > tol || std::abs(local.z - c.z) > tol)
        return Acad::ePointNotOnEntity;
    if (mRadius == 0.0) { // every parameter gives the centre
        param = mStartAngle;
        return Acad::eOk;
    }
    const double offset = NormalizeAngle(std::atan2(local.y - c.y, local.x - c.x) - mStartAngle);
    if (offset > sweep() + 1e-9)
        return Acad::ePointNotOnEntity;
    param = mStartAngle + offset;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getDistAtParam(double param, double& dist) const {
    if (!(param >= mStartAngle - 1e-10 && param <= mStartAngle + sweep() + 1e-10))
        return Acad::eInvalidInput;
    dist = (param - mStartAngle) * mRadius;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subTransformBy(const AcGeMatrix3d& xform) {
    double radius = mRadius;
    if (const Acad::ErrorStatus es = TransformRadius(xform, radius); es != Acad::eOk)
        return es;
    AcGePoint3d start, end;
    getStartPoint(start);
    getEndPoint(end);
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const AcGePoint3d center = xform * mCenter;
    // The directions of the end points from the centre; those of the angles for an arc of radius 0.
    AcGeVector3d toStart = xform * start - center, toEnd = xform * end - center;
    if (mRadius == 0.0) {
        toStart = xform * host::ent::DirectionToWorld(mNormal, mStartAngle);
        toEnd = xform * host::ent::DirectionToWorld(mNormal, mEndAngle);
    }
    if (host::ent::IsMirroring(xform))
        std::swap(toStart, toEnd); // a mirror turns the arc's direction over
    assertWriteEnabled();
    mCenter = center;
    mRadius = radius;
    mNormal = normal;
    mStartAngle = NormalizeAngle(host::ent::AngleInPlane(normal, toStart));
    mEndAngle = NormalizeAngle(host::ent::AngleInPlane(normal, toEnd));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subGetGeomExtents(AcDbExtents& extents) const {
    extents = host::ent::CircularArcExtents(mCenter, mNormal, mRadius, mStartAngle, sweep());
    return Acad::eOk;
}

Adesk::Boolean AcDbArc::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    return mRadius == 0.0 ||
           wd->geometry().circularArc(mCenter, mRadius, mNormal,
                                      host::ent::DirectionToWorld(mNormal, mStartAngle), sweep());
}

void AcDbArc::subList() const {
    host::ent::ListPoint("圆心 点,", mCenter);
    host::ent::ListValue("半径", mRadius);
    host::ent::ListValue("起点角度", mStartAngle * 180.0 / host::ent::kPi);
    host::ent::ListValue("端点角度", mEndAngle * 180.0 / host::ent::kPi);
}
