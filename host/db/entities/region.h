#pragma once
// AcDbRegion: a planar area bounded by straight edges (curves are flattened), outer loops
// counterclockwise and holes clockwise in the plane of its normal.

#include "host/db/entities/region_boundary.h"
#include "host/db/entity.h"

#include <vector>

namespace AcDb {
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
} // namespace AcDb

class AcDbRegion : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegion);
    AcDbRegion() = default;
    AcRxObject* clone() const override { return new AcDbRegion(*this); }

    // One region per closed planar curve (polylines, circles, arcs' closed kin, ellipses, splines),
    // appended to regions, new and owned by the caller. eInvalidInput when a curve is open, not planar,
    // crosses itself or encloses no area; then no region is made.
    static Acad::ErrorStatus createFromCurves(const AcDbVoidPtrArray& curveSegments,
                                              AcDbVoidPtrArray& regions);

    // Combines other into this region. On success other becomes empty; on failure (eNonCoplanarGeometry
    // for another plane, eNullObjectPointer) both stay as they were.
    Acad::ErrorStatus booleanOper(AcDb::BoolOperType operation, AcDbRegion* otherRegion);
    Acad::ErrorStatus getArea(double& area) const;
    Acad::ErrorStatus getPerimeter(double& perimeter) const;
    Adesk::Boolean isNull() const { return mEdges.empty(); }
    AcGeVector3d normal() const { return mNormal; }

protected:
    AcDbRegion(const AcDbRegion&) = default;
    // Non-uniform scalings are refused.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Its edges as lines.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d toWorld(const AcGePoint2d& p) const;

    std::vector<host::ent::Edge2d> mEdges;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mElevation = 0.0;
};
