#pragma once

#include "host/db/color.h"
#include "host/db/symbol_table.h"
#include "host/db/transparency.h"

// A layer: visibility, lock, plotting and the properties its entities take ByLayer.
class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
    AcDbLayerTableRecord();
    // A copy in no database with the same name and properties.
    AcRxObject* clone() const override { return new AcDbLayerTableRecord(*this); }

    bool isOff() const { return mOff; }
    void setIsOff(bool off);
    bool isFrozen() const { return mFrozen; }
    Acad::ErrorStatus setIsFrozen(bool frozen);
    bool isLocked() const { return mLocked; }
    void setIsLocked(bool locked);
    bool isPlottable() const { return mPlottable; }
    Acad::ErrorStatus setIsPlottable(bool plottable);
    bool isHidden() const { return mHidden; }
    Acad::ErrorStatus setIsHidden(bool hidden);
    bool VPDFLT() const { return mFrozenInNewViewports; }
    void setVPDFLT(bool frozen);

    // An index colour (1..255) or a true colour; a true colour returns its nearest index by colorIndex.
    AcCmColor color() const { return mColor; }
    void setColor(const AcCmColor& color);
    AcDbObjectId linetypeObjectId() const { return mLinetype; }
    void setLinetypeObjectId(AcDbObjectId id);
    AcDb::LineWeight lineWeight() const { return mLineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
    // Solid unless set; only an alpha is accepted (eInvalidInput otherwise).
    AcCmTransparency transparency() const { return mTransparency; }
    Acad::ErrorStatus setTransparency(const AcCmTransparency& transparency);
    CString description() const { return CString(mDescription.c_str()); }
    Acad::ErrorStatus setDescription(const ACHAR* description);

private:
    AcCmColor mColor;
    AcDbObjectId mLinetype;
    std::wstring mDescription;
    AcCmTransparency mTransparency{AcCmTransparency::kTransparencySolid};
    AcDb::LineWeight mLineWeight = AcDb::kLnWtByLwDefault;
    bool mOff = false;
    bool mFrozen = false;
    bool mLocked = false;
    bool mPlottable = true;
    bool mHidden = false;
    bool mFrozenInNewViewports = false;
};

HOST_SYMBOL_TABLE_TYPES(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
