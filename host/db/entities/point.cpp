#include "host/db/entities/point.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbPoint, AcDbEntity, L"POINT")
ACRX_HOST_DEFINE_MEMBERS(AcDbSolid, AcDbEntity, L"SOLID")

namespace {
bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = host::ent::SafeNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::setEcsRotation(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mEcsRotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    const AcGeVector3d normal = host::ent::TransformNormal(xform, mNormal);
    const AcGeVector3d xAxis = xform * host::ent::DirectionToWorld(mNormal, mEcsRotation);
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        scale = std::cbrt(std::abs(xform.det()));
    assertWriteEnabled();
    mPosition.transformBy(xform);
    mEcsRotation = host::ent::AngleInPlane(normal, xAxis);
    mNormal = normal;
    mThickness *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    extents.addPoint(mPosition);
    if (mThickness != 0.0)
        extents.addPoint(mPosition + mNormal * mThickness);
    return Acad::eOk;
}

Adesk::Boolean AcDbPoint::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    const AcGePoint3d pts[2] = {mPosition, mPosition};
    return wd->geometry().polyline(2, pts);
}

void AcDbPoint::subList() const {
    host::ent::ListPoint("于 点", mPosition);
}

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2)
    : mPoints{pt0, pt1, pt2, pt2} {}

AcDbSolid::AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2,
                     const AcGePoint3d& pt3)
    : mPoints{pt0, pt1, pt2, pt3} {}

Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const {
    if (index > 3)
        return Acad::eInvalidIndex;
    point = mPoints[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 index, const AcGePoint3d& point) {
    if (index > 3)
        return Acad::eInvalidIndex;
    if (!Finite(point))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPoints[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = host::ent::SafeNormal(normal);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::setThickness(double thickness) {
    if (!std::isfinite(thickness))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mThickness = thickness;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        scale = std::cbrt(std::abs(xform.det()));
    assertWriteEnabled();
    for (AcGePoint3d& p : mPoints)
        p.transformBy(xform);
    mNormal = host::ent::TransformNormal(xform, mNormal);
    mThickness *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    for (const AcGePoint3d& p : mPoints) {
        extents.addPoint(p);
        if (mThickness != 0.0)
            extents.addPoint(p + mNormal * mThickness);
    }
    return Acad::eOk;
}

Adesk::Boolean AcDbSolid::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    const AcGePoint3d outline[4] = {mPoints[0], mPoints[1], mPoints[3], mPoints[2]};
    wd->subEntityTraits().setFillType(kAcGiFillAlways);
    const Adesk::Boolean ok = wd->geometry().polygon(4, outline);
    wd->subEntityTraits().setFillType(kAcGiFillNever);
    return ok;
}

void AcDbSolid::subList() const {
    for (const AcGePoint3d& p : mPoints)
        host::ent::ListPoint("点,", p);
}
