/*
 * Implements a straight segment whose parameter is the distance from the start point, running from
 * 0 to the length. getPointAtParam() holds the range check, and getParamAtPoint() and
 * getDistAtParam() lean on it. The length is worked out anew when asked for, so moving an end
 * point needs no update elsewhere.
 */
#include "host/db/entities/line.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbLine, AcDbCurve, L"LINE")

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    mStart = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    mEnd = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getStartParam(double& param) const {
    param = 0.0;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getEndParam(double& param) const {
    param = mStart.distanceTo(mEnd);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getPointAtParam(double param, AcGePoint3d& point) const {
    const double length = mStart.distanceTo(mEnd);
    // Written as a negated range test so that NaN is refused too. The 1e-10 slack admits a
    // parameter that rounding pushed just past an end.
    if (!(param >= -1e-10 && param <= length + 1e-10))
        return Acad::eInvalidInput;
    point = length > 0.0 ? mStart + (mEnd - mStart) * (param / length) : mStart;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    const AcGeVector3d d = mEnd - mStart;
    const double length = d.length();
    const double t = length > 0.0 ? (point - mStart).dotProduct(d) / length : 0.0;
    AcGePoint3d foot;
    // The foot must lie on the segment and close to the point. The tolerance grows with the line:
    // 1e-9 up to a length of 1, and 1e-6 at 1000.
    if (getPointAtParam(t, foot) != Acad::eOk || foot.distanceTo(point) > 1e-9 * std::max(1.0, length))
        return Acad::ePointNotOnEntity;
    param = t;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::getDistAtParam(double param, double& dist) const {
    AcGePoint3d p;
    const Acad::ErrorStatus es = getPointAtParam(param, p);
    // The parameter already is the distance; getPointAtParam() is called just for its range check.
    if (es == Acad::eOk)
        dist = param;
    return es;
}

Acad::ErrorStatus AcDbLine::getArea(double& area) const {
    area = 0.0;
    return Acad::eOk;
}

void AcDbLine::samplePoints(std::vector<AcGePoint3d>& points) const {
    points = {mStart, mEnd};
}

Acad::ErrorStatus AcDbLine::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    assertWriteEnabled();
    mStart.transformBy(xform);
    mEnd.transformBy(xform);
    mNormal = host::ent::TransformNormal(xform, mNormal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    extents.addPoint(mStart);
    extents.addPoint(mEnd);
    // The thickness extrudes along the normal. A negative one is covered as well, since the far
    // side is added as points.
    if (mThickness != 0.0) {
        extents.addPoint(mStart + mNormal * mThickness);
        extents.addPoint(mEnd + mNormal * mThickness);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbLine::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    const AcGePoint3d pts[2] = {mStart, mEnd};
    return wd->geometry().polyline(2, pts);
}

void AcDbLine::subList() const {
    host::ent::ListPoint("自 点,", mStart);
    host::ent::ListPoint("到 点,", mEnd);
    host::ent::ListValue("长度 =", mStart.distanceTo(mEnd));
}
