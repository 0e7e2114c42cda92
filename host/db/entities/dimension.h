#pragma once
// AcDbDimension: a dimension kept with its block (the block holds the drawn lines, arrows and text).
// Its definition points are those of the DXF record (codes 10, 13, 14, 15, 16, by index 0 to 4).

#include "host/base/cstring.h"
#include "host/db/entity.h"

class AcDbDimension : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(AcDbDimension);
    static constexpr int kNumDefinitionPoints = 5;

    AcDbDimension() = default;
    AcRxObject* clone() const override { return new AcDbDimension(*this); }

    AcDbObjectId dimBlockId() const { return mBlock; }
    Acad::ErrorStatus setDimBlockId(AcDbObjectId blockId);
    // Points at a copy of the current block (deep cloning): unlike setDimBlockId, the placement stays.
    Acad::ErrorStatus replaceDimBlockId(AcDbObjectId blockCopyId);
    // The platform's other name for the block.
    AcDbObjectId dimensionBlockId() const { return mBlock; }
    // Where the block's origin is placed.
    AcGePoint3d dimBlockPosition() const { return mBlockPosition; }
    Acad::ErrorStatus setDimBlockPosition(const AcGePoint3d& position);
    AcDbObjectId dimensionStyle() const { return mStyle; }
    Acad::ErrorStatus setDimensionStyle(AcDbObjectId styleId);
    // The kind from the record's type code (0 rotated, 1 aligned, 2 angular, 3 diameter, 4 radius ...).
    int dimensionType() const { return mType; }
    Acad::ErrorStatus setDimensionType(int type);

    // eInvalidIndex outside 0..4.
    Acad::ErrorStatus getDefinitionPoint(int index, AcGePoint3d& point) const;
    Acad::ErrorStatus setDefinitionPoint(int index, const AcGePoint3d& point);
    AcGePoint3d textPosition() const { return mTextPosition; }
    Acad::ErrorStatus setTextPosition(const AcGePoint3d& position);
    // The text override; "<>" stands for the measurement, empty for the measurement alone.
    CString dimensionText() const { return mText; }
    Acad::ErrorStatus setDimensionText(const ACHAR* text);
    // eNotApplicable while no measurement is known.
    Acad::ErrorStatus measurement(double& value) const;
    Acad::ErrorStatus setMeasurement(double value);
    double textRotation() const { return mTextRotation; }
    Acad::ErrorStatus setTextRotation(double angle);
    AcGeVector3d normal() const { return mNormal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

protected:
    AcDbDimension(const AcDbDimension&) = default;
    // Moves the points; the block's contents follow through the placement kept with the dimension.
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    // The placed contents of the block; without a block, the definition and text points.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    // Placed copies of the block's entities.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* wd) override;
    void subList() const override;

public:
    // Block coordinates to world: the block position, then the transforms applied since.
    AcGeMatrix3d blockPlacement() const;

private:
    AcDbObjectId mBlock;
    AcDbObjectId mStyle;
    AcGePoint3d mBlockPosition;
    AcGeMatrix3d mMoved; // transforms applied since the block was made
    AcGePoint3d mPoints[kNumDefinitionPoints];
    AcGePoint3d mTextPosition;
    CString mText;
    double mMeasurement = 0.0;
    bool mHasMeasurement = false;
    double mTextRotation = 0.0;
    int mType = 0;
    AcGeVector3d mNormal = AcGeVector3d::kZAxis;
};
