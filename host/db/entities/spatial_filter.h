#pragma once
// AcDbSpatialFilter: the clip of a block reference, kept in the reference's extension dictionary as
// "ACAD_FILTER" / "SPATIAL". The boundary is a polygon (two points: a rectangle by its corners) in the
// clip frame; the clip frame maps to block coordinates by the boundary transform, and block coordinates
// map to world coordinates (as they were when the clip was made) by the inverse of the stored inverse
// block transform.

#include "host/db/object.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"
#include "host/ge/point_arrays.h"

class AcDbBlockReference;

class AcDbSpatialFilter : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSpatialFilter);
    static constexpr int kMaxBoundaryPoints = 100000;

    AcDbSpatialFilter() = default;
    AcRxObject* clone() const override { return new AcDbSpatialFilter(*this); }

    // eInvalidInput for fewer than two points, non-finite values or a zero normal.
    Acad::ErrorStatus setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal,
                                    double elevation, double frontClip, double backClip,
                                    Adesk::Boolean enabled);
    Acad::ErrorStatus getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal, double& elevation,
                                    double& frontClip, double& backClip, Adesk::Boolean& enabled) const;
    // The boundary, a rectangle given by two corners coming back as its four corners.
    AcGePoint2dArray boundary() const;
    Adesk::Boolean isEnabled() const { return mEnabled; }
    void setEnabled(Adesk::Boolean enabled);
    Adesk::Boolean isInverted() const { return mInverted; }
    Acad::ErrorStatus setInverted(Adesk::Boolean inverted);
    double frontClipDistance() const { return mFront; }
    double backClipDistance() const { return mBack; }

    // Block coordinates to clip frame transforms, as a drawing stores them (the DXF reader's hooks).
    Acad::ErrorStatus getOriginalInverseBlockXform(AcGeMatrix3d& xform) const;
    Acad::ErrorStatus setOriginalInverseBlockXform(const AcGeMatrix3d& xform);
    Acad::ErrorStatus getClipBoundaryXform(AcGeMatrix3d& xform) const;
    Acad::ErrorStatus setClipBoundaryXform(const AcGeMatrix3d& xform);
    // Clip frame to world, through the block transform at clip time.
    Acad::ErrorStatus getClipSpaceToWCSMatrix(AcGeMatrix3d& xform) const;

    // The box of the boundary: in world coordinates through reference's block transform, or without a
    // reference through the block transform at clip time. eInvalidExtents without a boundary.
    Acad::ErrorStatus queryBounds(AcDbExtents& extents, const AcDbBlockReference* reference = nullptr) const;

protected:
    AcDbSpatialFilter(const AcDbSpatialFilter&) = default;

private:
    AcGePoint2dArray mPoints;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
    double mElevation = 0.0;
    double mFront = 0.0;
    double mBack = 0.0;
    bool mEnabled = true;
    bool mInverted = false;
    AcGeMatrix3d mInverseBlock;
    AcGeMatrix3d mBoundaryXform;
};
