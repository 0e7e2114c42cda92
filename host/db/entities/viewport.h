#pragma once
// AcDbViewport: a window in paper space onto model space. Its rectangle (centre, width, height) is in
// paper space; its view (centre, height, target, direction, twist) in model space. Viewport 1 of a
// layout is the layout's overall paper-space view.

#include "host/db/entity.h"
#include "host/ge/point2d.h"

#include <vector>

class AcDbViewport : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewport);
    // At most this many layers can be frozen in one viewport.
    static constexpr size_t kMaxFrozenLayers = 100000;

    AcDbViewport();
    AcRxObject* clone() const override { return new AcDbViewport(*this); }

    AcGePoint3d centerPoint() const { return mCenter; }
    Acad::ErrorStatus setCenterPoint(const AcGePoint3d& center);
    double width() const { return mWidth; }
    // eInvalidInput for a size that is negative or not finite.
    Acad::ErrorStatus setWidth(double width);
    double height() const { return mHeight; }
    Acad::ErrorStatus setHeight(double height);

    AcGePoint2d viewCenter() const { return mViewCenter; }
    Acad::ErrorStatus setViewCenter(const AcGePoint2d& center);
    double viewHeight() const { return mViewHeight; }
    // eInvalidInput for a height that is not positive and finite.
    Acad::ErrorStatus setViewHeight(double height);
    AcGePoint3d viewTarget() const { return mViewTarget; }
    Acad::ErrorStatus setViewTarget(const AcGePoint3d& target);
    AcGeVector3d viewDirection() const { return mViewDirection; }
    Acad::ErrorStatus setViewDirection(const AcGeVector3d& direction);
    double twistAngle() const { return mTwist; }
    Acad::ErrorStatus setTwistAngle(double angle);
    double lensLength() const { return mLensLength; }
    Acad::ErrorStatus setLensLength(double length);
    // Paper units per model unit: height / viewHeight.
    double customScale() const;
    Acad::ErrorStatus setCustomScale(double scale);

    // The viewport's number while its layout is active (1 for the overall view), -1 otherwise.
    int number() const { return mNumber; }
    // Set by the layout machinery and the DXF reader.
    void setNumber(int number) { mNumber = number; }
    bool isOn() const { return mOn; }
    Acad::ErrorStatus setOn();
    Acad::ErrorStatus setOff();

    AcDbObjectId nonRectClipEntityId() const { return mClipEntity; }
    Acad::ErrorStatus setNonRectClipEntityId(AcDbObjectId id);
    bool isNonRectClipOn() const { return mClipOn; }
    Acad::ErrorStatus setNonRectClipOn();
    Acad::ErrorStatus setNonRectClipOff();

    // Layers frozen in this viewport only; null and repeated ids are ignored.
    Acad::ErrorStatus freezeLayersInViewport(const AcDbObjectIdArray& layerIds);
    Acad::ErrorStatus thawLayersInViewport(const AcDbObjectIdArray& layerIds);
    Acad::ErrorStatus thawAllLayersInViewport();
    bool isLayerFrozenInViewport(AcDbObjectId layerId) const;
    Acad::ErrorStatus getFrozenLayerList(AcDbObjectIdArray& layerIds) const;

protected:
    AcDbViewport(const AcDbViewport&) = default;
    // Translations, uniform scalings and turns by multiples of 90 degrees about the viewing axis;
    // others give eNotApplicable (the rectangle stays upright in paper space).
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

private:
    AcGePoint3d mCenter;
    double mWidth = 0.0;
    double mHeight = 0.0;
    AcGePoint2d mViewCenter;
    double mViewHeight = 1.0;
    AcGePoint3d mViewTarget;
    AcGeVector3d mViewDirection = AcGeVector3d::kZAxis;
    double mTwist = 0.0;
    double mLensLength = 50.0;
    int mNumber = -1;
    bool mOn = true;
    AcDbObjectId mClipEntity;
    bool mClipOn = false;
    std::vector<AcDbObjectId> mFrozen;
};
