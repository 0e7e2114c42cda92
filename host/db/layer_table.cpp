#include "host/db/layer_table.h"

ACRX_HOST_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, L"LAYER")
HOST_SYMBOL_TABLE_DEFINE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator, nullptr)

AcDbLayerTableRecord::AcDbLayerTableRecord() {
    mColor.setColorIndex(7);
}

void AcDbLayerTableRecord::setIsOff(bool off) {
    assertWriteEnabled();
    mOff = off;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    assertWriteEnabled();
    mFrozen = frozen;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setIsLocked(bool locked) {
    assertWriteEnabled();
    mLocked = locked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
    assertWriteEnabled();
    mPlottable = plottable;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsHidden(bool hidden) {
    assertWriteEnabled();
    mHidden = hidden;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setVPDFLT(bool frozen) {
    assertWriteEnabled();
    mFrozenInNewViewports = frozen;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    assertWriteEnabled();
    // A layer has a real colour: by layer and by block fall back to white.
    if (color.isByLayer() || color.isByBlock())
        mColor.setColorIndex(7);
    else
        mColor = color;
}

void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
    assertWriteEnabled();
    mLinetype = id;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
    if (weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock || weight < AcDb::kLnWtByLwDefault ||
        weight > AcDb::kLnWt211)
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mLineWeight = weight;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setTransparency(const AcCmTransparency& transparency) {
    if (!transparency.isByAlpha())
        return Acad::eInvalidInput;
    assertWriteEnabled();
    mTransparency = transparency;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::setDescription(const ACHAR* description) {
    assertWriteEnabled();
    mDescription = description ? description : L"";
    return Acad::eOk;
}
