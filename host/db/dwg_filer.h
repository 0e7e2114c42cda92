/*
 * Abstract interface through which objects save and load their fields as an ordered sequence of
 * typed values. Each value passes without a name or tag, so the code that reads must ask for the
 * same types in the same order as the code that wrote. A concrete filer supplies the primitive
 * reads and writes; the string and id variants with bodies here fall back on those. Failures are
 * returned by each call and also gathered in one status that callers can check after a run of
 * fields.
 */
#pragma once

#include "host/base/adesk.h"
#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/db/acdb.h"
#include "host/db/object_id.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/scale3d.h"
#include "host/ge/vector3d.h"

// The stream an object files its fields to (dwgOutFields) and from (dwgInFields). A failed read
// or write sets the filer's status; reads after a failure leave their targets unchanged.
class AcDbDwgFiler {
public:
    virtual ~AcDbDwgFiler() = default;

    virtual AcDb::FilerType filerType() const = 0;
    virtual Acad::ErrorStatus filerStatus() const { return mStatus; }
    // Overwrites whatever is held, so a later call with eOk or another error replaces an earlier
    // failure.
    virtual void setFilerStatus(Acad::ErrorStatus status) { mStatus = status; }
    virtual void resetFilerStatus() { mStatus = Acad::eOk; }
    // Null unless a filer overrides it, so callers must check before using the result.
    virtual AcDbDatabase* database() const { return nullptr; }

    virtual Acad::ErrorStatus readItem(Adesk::Int8* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::UInt8* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::Int16* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::UInt16* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::Int32* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::UInt32* value) = 0;
    virtual Acad::ErrorStatus readItem(Adesk::Int64* value) = 0;
    virtual Acad::ErrorStatus readItem(bool* value) = 0;
    virtual Acad::ErrorStatus readItem(double* value) = 0;
    virtual Acad::ErrorStatus readItem(AcGePoint2d* value) = 0;
    virtual Acad::ErrorStatus readItem(AcGePoint3d* value) = 0;
    virtual Acad::ErrorStatus readItem(AcGeVector3d* value) = 0;
    virtual Acad::ErrorStatus readItem(AcGeScale3d* value) = 0;
    virtual Acad::ErrorStatus readItem(AcDbHandle* value) = 0;
    // A new text the caller frees with delete[].
    virtual Acad::ErrorStatus readItem(ACHAR** value) = 0;
    // Goes through readItem, so the caller owns this text too. A filer's override of the CString
    // overload hides this one for calls made on the derived type, unless it adds a using
    // declaration.
    virtual Acad::ErrorStatus readString(ACHAR** value) { return readItem(value); }
    virtual Acad::ErrorStatus readString(CString& value) = 0;
    virtual Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) = 0;
    // Unless overridden, the three reads below lose the kind of reference: each id is read as a
    // hard ownership one.
    virtual Acad::ErrorStatus readSoftOwnershipId(AcDbObjectId* id) { return readHardOwnershipId(id); }
    virtual Acad::ErrorStatus readHardPointerId(AcDbObjectId* id) { return readHardOwnershipId(id); }
    virtual Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) { return readHardOwnershipId(id); }

    virtual Acad::ErrorStatus writeItem(Adesk::Int8 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::UInt8 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::Int16 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::UInt16 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::Int32 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::UInt32 value) = 0;
    virtual Acad::ErrorStatus writeItem(Adesk::Int64 value) = 0;
    virtual Acad::ErrorStatus writeItem(bool value) = 0;
    virtual Acad::ErrorStatus writeItem(double value) = 0;
    virtual Acad::ErrorStatus writeItem(const AcGePoint2d& value) = 0;
    virtual Acad::ErrorStatus writeItem(const AcGePoint3d& value) = 0;
    virtual Acad::ErrorStatus writeItem(const AcGeVector3d& value) = 0;
    virtual Acad::ErrorStatus writeItem(const AcGeScale3d& value) = 0;
    virtual Acad::ErrorStatus writeItem(const AcDbHandle& value) = 0;
    // A pointer to another character type would convert to bool and pick that overload without an
    // error.
    virtual Acad::ErrorStatus writeItem(const ACHAR* value) = 0;
    virtual Acad::ErrorStatus writeString(const ACHAR* value) { return writeItem(value); }
    virtual Acad::ErrorStatus writeString(const CString& value) { return writeItem(value.GetString()); }
    virtual Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) = 0;
    // Mirrors the read side: a filer that overrides one of these kinds needs the matching read to
    // agree.
    virtual Acad::ErrorStatus writeSoftOwnershipId(const AcDbObjectId& id) {
        return writeHardOwnershipId(id);
    }
    virtual Acad::ErrorStatus writeHardPointerId(const AcDbObjectId& id) { return writeHardOwnershipId(id); }
    virtual Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) { return writeHardOwnershipId(id); }

private:
    // Private, so derived filers change it through setFilerStatus or resetFilerStatus.
    Acad::ErrorStatus mStatus = Acad::eOk;
};
