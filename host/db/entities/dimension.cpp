#include "host/db/entities/dimension.h"

#include "host/db/entities/list_output.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/plane.h"

#include <cmath>

ACRX_HOST_DEFINE_MEMBERS(AcDbDimension, AcDbEntity, L"DIMENSION")

namespace {

bool Finite(const AcGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

Acad::ErrorStatus AcDbDimension::setDimBlockId(AcDbObjectId blockId) {
    assertWriteEnabled();
    mBlock = blockId;
    mMoved = AcGeMatrix3d::kIdentity;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::replaceDimBlockId(AcDbObjectId blockCopyId) {
    assertWriteEnabled();
    mBlock = blockCopyId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDimBlockPosition(const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mBlockPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId styleId) {
    assertWriteEnabled();
    mStyle = styleId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDimensionType(int type) {
    if (type < 0 || type > 255)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mType = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::getDefinitionPoint(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= kNumDefinitionPoints)
        return Acad::eInvalidIndex;
    point = mPoints[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDefinitionPoint(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= kNumDefinitionPoints)
        return Acad::eInvalidIndex;
    if (!Finite(point))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mPoints[index] = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& position) {
    if (!Finite(position))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextPosition = position;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* text) {
    assertWriteEnabled();
    mText = text != nullptr ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::measurement(double& value) const {
    if (!mHasMeasurement)
        return Acad::eNotApplicable;
    value = mMeasurement;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setMeasurement(double value) {
    if (!std::isfinite(value))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mMeasurement = value;
    mHasMeasurement = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setTextRotation(double angle) {
    if (!std::isfinite(angle))
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTextRotation = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mNormal = normal.normal();
    return Acad::eOk;
}

AcGeMatrix3d AcDbDimension::blockPlacement() const {
    return mMoved * AcGeMatrix3d::translation(mBlockPosition.asVector());
}

Acad::ErrorStatus AcDbDimension::subTransformBy(const AcGeMatrix3d& xform) {
    if (const Acad::ErrorStatus es = host::ent::CheckTransform(xform); es != Acad::eOk)
        return es;
    double scale = 1.0;
    if (!host::ent::UniformScale(xform, scale))
        return Acad::eCannotScaleNonUniformly;
    assertWriteEnabled();
    for (AcGePoint3d& p : mPoints)
        p.transformBy(xform);
    mTextPosition.transformBy(xform);
    mNormal = host::ent::TransformNormal(xform, mNormal);
    mMoved = xform * mMoved;
    if (mHasMeasurement && mType % 16 != 2 && mType % 16 != 5)
        mMeasurement *= scale; // lengths scale, angles do not
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::subGetGeomExtents(AcDbExtents& extents) const {
    AcDbExtents result = host::ent::PlacedBlockExtents(mBlock, blockPlacement());
    if (!result.isValid()) {
        for (const AcGePoint3d& p : mPoints)
            result.addPoint(p);
        result.addPoint(mTextPosition);
    }
    extents = result;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::subExplode(AcDbVoidPtrArray& entitySet) const {
    return host::ent::ExplodePlacedBlock(mBlock, blockPlacement(), entitySet);
}

Adesk::Boolean AcDbDimension::subWorldDraw(AcGiWorldDraw* wd) {
    if (wd == nullptr)
        return false;
    return host::ent::DrawPlacedBlock(mBlock, blockPlacement(), wd);
}

void AcDbDimension::subList() const {
    host::ent::ListPoint("文字位置:", mTextPosition);
    if (mHasMeasurement)
        host::ent::ListValue("测量值:", mMeasurement);
}
