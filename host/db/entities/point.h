#pragma once
// AcDbPoint (a point marker) and AcDbSolid (a filled triangle or quadrilateral).

#include "host/db/entity.h"
#include "host/ge/point3d.h"

class AcDbPoint : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbPoint);
    AcDbPoint() = default;
    explicit AcDbPoint(const AcGePoint3d& position) : mPosition(position) {}
    AcRxObject* clone() const override { return new AcDbPoint(*this); }

    AcGePoint3d position() const { return mPosition; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);
    // The angle of the point's x axis in the plane of its normal (for display modes with a shape).
    double ecsRotation() const { return mEcsRotation; }
    Acad::ErrorStatus setEcsRotation(double angle);

protected:
    AcDbPoint(const AcDbPoint&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mPosition;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mThickness = 0.0;
    double mEcsRotation = 0.0;
};

// Corners in world coordinates; the outline runs 0, 1, 3, 2 (a triangle repeats its third corner).
class AcDbSolid : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbSolid);
    AcDbSolid() = default;
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
    AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
    AcRxObject* clone() const override { return new AcDbSolid(*this); }

    // eInvalidIndex outside 0..3.
    Acad::ErrorStatus getPointAt(Adesk::UInt16 index, AcGePoint3d& point) const;
    Acad::ErrorStatus setPointAt(Adesk::UInt16 index, const AcGePoint3d& point);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return mThickness; }
    Acad::ErrorStatus setThickness(double thickness);

protected:
    AcDbSolid(const AcDbSolid&) = default;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mPoints[4];
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mThickness = 0.0;
};
