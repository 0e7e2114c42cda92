#pragma once

#include "host/base/adesk.h"
#include "host/base/status.h"
#include "host/db/acdb.h"
#include "host/db/dxf_tag.h"
#include "host/db/gi.h"
#include "host/db/object_id.h"
#include "host/db/rx.h"

class AcDbDwgFiler;
struct resbuf;

// An object of a drawing database. A database owns the objects added to it; callers reach them by
// id through acdbOpenObject and give them back with close(). An object not in a database belongs to
// its creator, is always readable and writable, and its close() does nothing.
//
// Open rules (database objects): any number of readers or one writer; an erased object opens only
// when asked with openErased. Setters call assertWriteEnabled(), which marks the object modified so
// that close() tells the database reactors and the spatial index.
class AcDbObject : public AcGiDrawable {
public:
    ACRX_DECLARE_MEMBERS(AcDbObject);
    AcDbObject();
    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const { return mOwnerId; }
    // Only for objects not yet in a database, or by the owner itself.
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
    AcDbDatabase* database() const;
    AcDbHandle getDbHandle() const { return objectId().handle(); }
    void getAcDbHandle(AcDbHandle& handle) const { handle = getDbHandle(); }

    bool isErased() const;
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const { return false; }
    bool isModified() const;
    bool isNewObject() const { return mSlot == nullptr; }
    bool isDBRO() const { return mSlot != nullptr; }
    AcDb::OpenMode openMode() const;

    // Erases (true) or unerases (false): subErase first; then the flag, then the reactors' objectErased.
    Acad::ErrorStatus erase(bool erasing = true);
    // Ends one open of this object: a writer's close tells the reactors objectModified when it changed.
    Acad::ErrorStatus close();
    Acad::ErrorStatus cancel() { return close(); }
    // Read to write: refused (eWasOpenForRead) while other readers hold it.
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();

    // Read access is always granted; a write check on an object open for read lets the write happen
    // and records the change, as custom classes that set fields during reads rely on.
    void assertReadEnabled() const {}
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const {}
    void disableUndoRecording(bool disable) { mUndoDisabled = disable; }
    bool undoRecordingDisabled() const { return mUndoDisabled; }
    // Tells the display and the spatial index that the geometry changed.
    void recordGraphicsModified(bool setModified = true);

    AcDbObjectId extensionDictionary() const { return mExtensionDictionary; }
    // Makes an empty extension dictionary (owned by this object) when there is none; the object must
    // be in a database.
    Acad::ErrorStatus createExtensionDictionary();
    // Erases the extension dictionary when it is empty (eContainerNotEmpty otherwise).
    Acad::ErrorStatus releaseExtensionDictionary();

    // Extended data: the groups of every application (1001 name, then its 1000..1071 groups), or of
    // the one named, as a result-buffer chain the caller frees with acutRelRb; null when there is none.
    resbuf* xData(const ACHAR* regappName = nullptr) const;
    // Replaces the groups of each application the chain names (an application with no groups after
    // its name loses its data). eInvalidInput for a chain that does not start with 1001 or holds a
    // code outside 1000..1071.
    Acad::ErrorStatus setXData(const resbuf* xdata);
    // The extended data as DXF groups (texts in UTF-8), as read from and written to files.
    const host::DxfTagList& xDataGroups() const { return mXData; }
    void setXDataGroups(host::DxfTagList groups) { mXData = std::move(groups); }

    // The object's own fields; every override calls its parent's first.
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;

    // The database's hook for the object: set by the database when it adds the object.
    host::ObjectSlot* slot() const { return mSlot; }
    void setSlot(host::ObjectSlot* slot) { mSlot = slot; }
    void setExtensionDictionaryId(AcDbObjectId id) { mExtensionDictionary = id; }

protected:
    // Called by erase before anything changes; a failure cancels the erase.
    virtual Acad::ErrorStatus subErase(bool erasing);
    // Called by close while the object is still open; overrides call the parent's.
    virtual Acad::ErrorStatus subClose();
    // A copy keeps the fields of this class but belongs to no database.
    AcDbObject(const AcDbObject& other);
    AcDbObject& operator=(const AcDbObject& other);

private:
    host::ObjectSlot* mSlot = nullptr;
    AcDbObjectId mOwnerId;
    AcDbObjectId mExtensionDictionary;
    host::DxfTagList mXData;
    bool mUndoDisabled = false;
};
