/*
 * Keeps a viewport's paper-space rectangle and its view of model space as plain fields, with
 * number setters that refuse bad values before changing anything. The scale is not stored: it
 * follows from the rectangle's height and the view's height, so a change to either changes it.
 * Frozen layers are a list of distinct ids. Transforming, measuring and drawing work on the
 * rectangle and rely on it staying parallel to the paper's axes.
 */
#include "host/db/entities/viewport.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/plane.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbViewport, AcDbEntity, L"VIEWPORT")

namespace {
bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

AcDbViewport::AcDbViewport() {
    // Registers the class, so that lookups by name find it as soon as viewports exist.
    desc();
}

Acad::ErrorStatus AcDbViewport::setCenterPoint(const AcGePoint3d& center) {
    if (!Finite(center))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mCenter = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setWidth(double width) {
    if (!(width >= 0.0 && std::isfinite(width)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mWidth = width;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setHeight(double height) {
    if (!(height >= 0.0 && std::isfinite(height)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewCenter(const AcGePoint2d& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mViewCenter = center;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewHeight(double height) {
    // Zero is refused here, unlike for the rectangle's height, because customScale() divides by
    // this value.
    if (!(height > 0.0 && std::isfinite(height)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mViewHeight = height;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewTarget(const AcGePoint3d& target) {
    if (!Finite(target))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mViewTarget = target;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setViewDirection(const AcGeVector3d& direction) {
    if (direction.isZeroLength() || !Finite(AcGePoint3d::kOrigin + direction))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mViewDirection = direction;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setTwistAngle(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTwist = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setLensLength(double length) {
    if (!(length > 0.0 && std::isfinite(length)))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mLensLength = length;
    return Acad::eOk;
}

double AcDbViewport::customScale() const {
    return mViewHeight > 0.0 ? mHeight / mViewHeight : 1.0;
}

Acad::ErrorStatus AcDbViewport::setCustomScale(double scale) {
    // The rectangle stays and the view changes: height 200 at scale 0.02 sets the view height to
    // 200 / 0.02 = 10000. A rectangle without height would give a view height of zero, so it is
    // refused; a quotient that overflows is caught by setViewHeight().
    if (!(scale > 0.0 && std::isfinite(scale)) || mHeight <= 0.0)
        return Acad::eInvalidInput;
    return setViewHeight(mHeight / scale);
}

Acad::ErrorStatus AcDbViewport::setOn() {
    assertWriteEnabled();
    mOn = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setOff() {
    assertWriteEnabled();
    mOn = false;
    return Acad::eOk;
}

// The id is stored unchecked and may be null. Setting it does not turn clipping on; that flag is
// kept apart.
Acad::ErrorStatus AcDbViewport::setNonRectClipEntityId(AcDbObjectId id) {
    assertWriteEnabled();
    mClipEntity = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOn() {
    assertWriteEnabled();
    mClipOn = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::setNonRectClipOff() {
    assertWriteEnabled();
    mClipOn = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::freezeLayersInViewport(const AcDbObjectIdArray& layerIds) {
    assertWriteEnabled();
    for (int i = 0; i < layerIds.length(); ++i) {
        const AcDbObjectId id = layerIds[i];
        // Ids added earlier in this loop count too, so a repeat inside the array is skipped as
        // well.
        if (id.isNull() || isLayerFrozenInViewport(id))
            continue;
        // Ids added before the limit is met stay frozen, so this error does not mean that nothing
        // has changed.
        if (mFrozen.size() >= kMaxFrozenLayers)
            return Acad::eExcessiveItemCount;
        mFrozen.push_back(id);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::thawLayersInViewport(const AcDbObjectIdArray& layerIds) {
    assertWriteEnabled();
    for (int i = 0; i < layerIds.length(); ++i)
        std::erase(mFrozen, layerIds[i]);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::thawAllLayersInViewport() {
    assertWriteEnabled();
    mFrozen.clear();
    return Acad::eOk;
}

bool AcDbViewport::isLayerFrozenInViewport(AcDbObjectId layerId) const {
    return std::find(mFrozen.begin(), mFrozen.end(), layerId) != mFrozen.end();
}

Acad::ErrorStatus AcDbViewport::getFrozenLayerList(AcDbObjectIdArray& layerIds) const {
    layerIds.removeAll();
    for (AcDbObjectId id : mFrozen)
        layerIds.append(id);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        return Acad::eCannotScaleNonUniformly;
    const AcGeVector3d x = xform * AcGeVector3d::kXAxis;
    const AcGeVector3d z = xform * AcGeVector3d::kZAxis;
    // The images of the axes have length scale, so the tolerance grows with it.
    const double tol = 1e-9 * scale;
    // The paper's normal must still point along +Z, and x must land on the X or Y axis. A turn of
    // 45 degrees gives x = (0.71, 0.71, 0) and is refused, as width and height alone could not
    // describe the result.
    const bool upright = std::abs(z.x) <= tol && std::abs(z.y) <= tol && z.z > 0.0 && std::abs(x.z) <= tol;
    const bool straight = std::abs(x.x) <= tol || std::abs(x.y) <= tol;
    if (!upright || !straight)
        return Acad::eNotApplicable;
    assertWriteEnabled();
    // A 4 by 3 rectangle turned by 90 degrees and scaled by 2 has x = (0, 2, 0): the sides swap to
    // 3 by 4, then grow to 6 by 8. The view fields are left alone, so customScale() changes with
    // the height.
    if (std::abs(x.x) <= tol)
        std::swap(mWidth, mHeight); // a quarter turn
    mCenter.transformBy(xform);
    mWidth *= scale;
    mHeight *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbViewport::subGetGeomExtents(AcDbExtents& extents) const {
    extents = AcDbExtents();
    // Two opposite corners are enough for an upright rectangle; the box is flat, at the centre's
    // z.
    extents.addPoint(mCenter - AcGeVector3d(mWidth / 2.0, mHeight / 2.0, 0.0));
    extents.addPoint(mCenter + AcGeVector3d(mWidth / 2.0, mHeight / 2.0, 0.0));
    return Acad::eOk;
}

Adesk::Boolean AcDbViewport::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    const double w = mWidth / 2.0, h = mHeight / 2.0;
    // The first corner is repeated to close the outline. Only this border is drawn here, whether
    // the viewport is on or off.
    const AcGePoint3d pts[5] = {mCenter + AcGeVector3d(-w, -h, 0), mCenter + AcGeVector3d(w, -h, 0),
                                mCenter + AcGeVector3d(w, h, 0), mCenter + AcGeVector3d(-w, h, 0),
                                mCenter + AcGeVector3d(-w, -h, 0)};
    return wd->geometry().polyline(5, pts);
}

void AcDbViewport::subList() const {
    // AcDbEntity::list() has already printed the common header when this runs.
    host::ent::ListPoint("中心点:", mCenter);
    host::ent::ListValue("宽度:", mWidth);
    host::ent::ListValue("高度:", mHeight);
    host::ent::ListValue("比例:", customScale());
}
