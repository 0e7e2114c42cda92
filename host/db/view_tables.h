#pragma once

#include "host/db/symbol_table.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/vector3d.h"

// What a view or a viewport shows: centre (in the view's plane), size, target, direction, camera.
class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord);

    AcGePoint2d centerPoint() const { return mCenter; }
    void setCenterPoint(const AcGePoint2d& center);
    double height() const { return mHeight; }
    void setHeight(double height);
    double width() const { return mWidth; }
    void setWidth(double width);
    AcGePoint3d target() const { return mTarget; }
    void setTarget(const AcGePoint3d& target);
    AcGeVector3d viewDirection() const { return mDirection; }
    void setViewDirection(const AcGeVector3d& direction);
    double viewTwist() const { return mTwist; }
    void setViewTwist(double angle);
    double lensLength() const { return mLensLength; }
    void setLensLength(double length);
    double frontClipDistance() const { return mFrontClip; }
    void setFrontClipDistance(double distance);
    double backClipDistance() const { return mBackClip; }
    void setBackClipDistance(double distance);
    bool perspectiveEnabled() const { return mPerspective; }
    void setPerspectiveEnabled(bool enabled);
    bool frontClipEnabled() const { return mFrontClipOn; }
    void setFrontClipEnabled(bool enabled);
    bool backClipEnabled() const { return mBackClipOn; }
    void setBackClipEnabled(bool enabled);
    bool frontClipAtEye() const { return mFrontClipAtEye; }
    void setFrontClipAtEye(bool atEye);

protected:
    AcDbAbstractViewTableRecord() = default;

private:
    AcGePoint2d mCenter;
    AcGePoint3d mTarget;
    AcGeVector3d mDirection{0.0, 0.0, 1.0};
    double mHeight = 1.0;
    double mWidth = 1.0;
    double mTwist = 0.0;
    double mLensLength = 50.0;
    double mFrontClip = 0.0;
    double mBackClip = 0.0;
    bool mPerspective = false;
    bool mFrontClipOn = false;
    bool mBackClipOn = false;
    bool mFrontClipAtEye = true;
};

// A model-space viewport configuration entry ("*ACTIVE" is the current one).
class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewportTableRecord);
    AcDbViewportTableRecord() = default;

    AcGePoint2d lowerLeftCorner() const { return mLowerLeft; }
    void setLowerLeftCorner(const AcGePoint2d& point);
    AcGePoint2d upperRightCorner() const { return mUpperRight; }
    void setUpperRightCorner(const AcGePoint2d& point);

private:
    AcGePoint2d mLowerLeft{0.0, 0.0};
    AcGePoint2d mUpperRight{1.0, 1.0};
};

// A named view.
class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);
    AcDbViewTableRecord() = default;

    bool isPaperspaceView() const { return mPaperspace; }
    void setIsPaperspaceView(bool paperspace);

private:
    bool mPaperspace = false;
};

// A named user coordinate system.
class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);
    AcDbUCSTableRecord() = default;

    AcGePoint3d origin() const { return mOrigin; }
    void setOrigin(const AcGePoint3d& origin);
    AcGeVector3d xAxis() const { return mXAxis; }
    void setXAxis(const AcGeVector3d& axis);
    AcGeVector3d yAxis() const { return mYAxis; }
    void setYAxis(const AcGeVector3d& axis);

private:
    AcGePoint3d mOrigin;
    AcGeVector3d mXAxis{1.0, 0.0, 0.0};
    AcGeVector3d mYAxis{0.0, 1.0, 0.0};
};

// A registered application name (for extended data).
class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
    AcDbRegAppTableRecord() = default;
};

HOST_SYMBOL_TABLE_TYPES(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator);
HOST_SYMBOL_TABLE_TYPES(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator);
HOST_SYMBOL_TABLE_TYPES(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator);
HOST_SYMBOL_TABLE_TYPES(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);
