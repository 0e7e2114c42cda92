/*
 * Keeps the clip boundary of a block reference with the two matrices that place it, and works out
 * its box in world coordinates. The points are flat, in the plane given by normal and elevation. A
 * point goes from that plane into the clip frame, through the boundary transform into block
 * coordinates, and through a block transform into the world. Setters that can refuse their input
 * check it completely before writing.
 */
#include "host/db/entities/spatial_filter.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/plane.h"

#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbSpatialFilter, AcDbObject, L"SPATIAL_FILTER")

Acad::ErrorStatus AcDbSpatialFilter::setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal,
                                                   double elevation, double frontClip, double backClip,
                                                   Adesk::Boolean enabled) {
    if (points.length() > kMaxBoundaryPoints)
        return Acad::eExcessiveItemCount;
    // Two points are enough because they stand for a rectangle. A zero normal could not be
    // normalized below.
    if (points.length() < 2 || normal.isZeroLength() || !std::isfinite(elevation) ||
        !std::isfinite(frontClip) || !std::isfinite(backClip))
        return Acad::eInvalidInput;
    for (int i = 0; i < points.length(); ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return Acad::eInvalidInput;
    assertWriteEnabled();
    // The inverted flag and both matrices are not part of the definition and keep their values.
    mPoints = points;
    mNormal = normal.normal();
    mElevation = elevation;
    mFront = frontClip;
    mBack = backClip;
    mEnabled = enabled;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal,
                                                   double& elevation, double& frontClip, double& backClip,
                                                   Adesk::Boolean& enabled) const {
    points = mPoints;
    normal = mNormal;
    elevation = mElevation;
    frontClip = mFront;
    backClip = mBack;
    enabled = mEnabled;
    return Acad::eOk;
}

AcGePoint2dArray AcDbSpatialFilter::boundary() const {
    // Any other count is already a polygon and comes back as stored, including an empty one.
    if (mPoints.length() != 2)
        return mPoints;
    // The points (0,0) and (4,3) become (0,0), (4,0), (4,3), (0,3), the first corner staying
    // first.
    const AcGePoint2d a = mPoints[0], b = mPoints[1];
    AcGePoint2dArray corners;
    corners.append(a);
    corners.append(AcGePoint2d(b.x, a.y));
    corners.append(b);
    corners.append(AcGePoint2d(a.x, b.y));
    return corners;
}

void AcDbSpatialFilter::setEnabled(Adesk::Boolean enabled) {
    assertWriteEnabled();
    mEnabled = enabled;
}

Acad::ErrorStatus AcDbSpatialFilter::setInverted(Adesk::Boolean inverted) {
    assertWriteEnabled();
    mInverted = inverted;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getOriginalInverseBlockXform(AcGeMatrix3d& xform) const {
    xform = mInverseBlock;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::setOriginalInverseBlockXform(const AcGeMatrix3d& xform) {
    // Whatever the check reports, the caller gets eInvalidInput, and the stored matrix stays.
    if (host::ent::CheckTransform(xform) != Acad::eOk)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mInverseBlock = xform;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getClipBoundaryXform(AcGeMatrix3d& xform) const {
    xform = mBoundaryXform;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::setClipBoundaryXform(const AcGeMatrix3d& xform) {
    if (host::ent::CheckTransform(xform) != Acad::eOk)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mBoundaryXform = xform;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getClipSpaceToWCSMatrix(AcGeMatrix3d& xform) const {
    // Read from right to left: the boundary transform applies first, then the block transform
    // recovered by inverting the stored inverse. If the stored inverse moves by -10 in x and the
    // boundary transform is the identity, (1,2,0) lands at (11,2,0).
    xform = mInverseBlock.inverse() * mBoundaryXform;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::queryBounds(AcDbExtents& extents,
                                                 const AcDbBlockReference* reference) const {
    if (mPoints.length() < 2)
        return Acad::eInvalidExtents;
    AcGeMatrix3d toWorld;
    // With a reference, the box follows where the block stands now; without one, where it stood
    // when the clip was made.
    if (reference != nullptr)
        toWorld = reference->blockTransform() * mBoundaryXform;
    else
        getClipSpaceToWCSMatrix(toWorld);
    const AcGePoint2dArray corners = boundary();
    AcDbExtents result;
    // The corners suffice, since straight edges stay within the box of their ends under these
    // maps. The front and back distances and the enabled and inverted flags have no influence on
    // the box.
    for (int i = 0; i < corners.length(); ++i) {
        const AcGePoint3d inPlane = host::ent::ToWorld(mNormal, {corners[i].x, corners[i].y, mElevation});
        result.addPoint(toWorld * inPlane);
    }
    extents = result;
    return Acad::eOk;
}
