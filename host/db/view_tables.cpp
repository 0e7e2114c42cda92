#include "host/db/view_tables.h"

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
ACRX_HOST_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord, L"VPORT")
ACRX_HOST_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord, L"VIEW")
ACRX_HOST_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, L"UCS")
ACRX_HOST_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, L"APPID")
HOST_SYMBOL_TABLE_DEFINE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator, nullptr)
HOST_SYMBOL_TABLE_DEFINE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator, nullptr)
HOST_SYMBOL_TABLE_DEFINE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator, nullptr)
HOST_SYMBOL_TABLE_DEFINE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator, nullptr)

// Each setter records the change before it makes it.
#define HOST_SETTER(CLASS, NAME, TYPE, MEMBER)                                                               \
    void CLASS::NAME(TYPE value) {                                                                           \
        assertWriteEnabled();                                                                                \
        MEMBER = value;                                                                                      \
    }

HOST_SETTER(AcDbAbstractViewTableRecord, setCenterPoint, const AcGePoint2d&, mCenter)
HOST_SETTER(AcDbAbstractViewTableRecord, setHeight, double, mHeight)
HOST_SETTER(AcDbAbstractViewTableRecord, setWidth, double, mWidth)
HOST_SETTER(AcDbAbstractViewTableRecord, setTarget, const AcGePoint3d&, mTarget)
HOST_SETTER(AcDbAbstractViewTableRecord, setViewDirection, const AcGeVector3d&, mDirection)
HOST_SETTER(AcDbAbstractViewTableRecord, setViewTwist, double, mTwist)
HOST_SETTER(AcDbAbstractViewTableRecord, setLensLength, double, mLensLength)
HOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipDistance, double, mFrontClip)
HOST_SETTER(AcDbAbstractViewTableRecord, setBackClipDistance, double, mBackClip)
HOST_SETTER(AcDbAbstractViewTableRecord, setPerspectiveEnabled, bool, mPerspective)
HOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipEnabled, bool, mFrontClipOn)
HOST_SETTER(AcDbAbstractViewTableRecord, setBackClipEnabled, bool, mBackClipOn)
HOST_SETTER(AcDbAbstractViewTableRecord, setFrontClipAtEye, bool, mFrontClipAtEye)
HOST_SETTER(AcDbViewportTableRecord, setLowerLeftCorner, const AcGePoint2d&, mLowerLeft)
HOST_SETTER(AcDbViewportTableRecord, setUpperRightCorner, const AcGePoint2d&, mUpperRight)
HOST_SETTER(AcDbViewTableRecord, setIsPaperspaceView, bool, mPaperspace)
HOST_SETTER(AcDbUCSTableRecord, setOrigin, const AcGePoint3d&, mOrigin)
HOST_SETTER(AcDbUCSTableRecord, setXAxis, const AcGeVector3d&, mXAxis)
HOST_SETTER(AcDbUCSTableRecord, setYAxis, const AcGeVector3d&, mYAxis)
