/*
 * Implements the open, change and close cycle of database objects, whose state lives in a slot
 * shared by the object and its ids. An object without a slot belongs to no database and counts as
 * open for both reading and writing. For the others, assertWriteEnabled sets the modified flag,
 * and the last close or a downgrade turns it into one report to the database. Erasing only sets a
 * flag, so the object can be unerased later.
 */
#include "host/db/object.h"

#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/dictionary.h"
#include "host/db/dwg_filer.h"
#include "host/db/paused_walk.h"
#include "host/db/undo_record.h"
#include "host/db/write_check.h"

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcGiDrawable, AcRxObject)
ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcGiDrawable)

Adesk::Boolean AcGiDrawable::subWorldDraw(AcGiWorldDraw*) {
    return true;
}

AcDbObject::AcDbObject() = default;
AcDbObject::~AcDbObject() = default;

// Slot, owner and extension dictionary stay null in the copy, as two objects must not share one
// slot or own the same dictionary.
AcDbObject::AcDbObject(const AcDbObject& other)
    : AcGiDrawable(other), mXData(other.mXData), mUndoDisabled(other.mUndoDisabled) {}

// The target keeps its own slot, owner and extension dictionary, so it stays where it is in its
// database.
AcDbObject& AcDbObject::operator=(const AcDbObject& other) {
    mXData = other.mXData;
    mUndoDisabled = other.mUndoDisabled;
    return *this;
}

AcDbObjectId AcDbObject::objectId() const {
    return AcDbObjectId(mSlot);
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
    mOwnerId = ownerId;
    return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const {
    return mSlot ? mSlot->database : nullptr;
}

bool AcDbObject::isErased() const {
    return mSlot != nullptr && mSlot->erased;
}
bool AcDbObject::isReadEnabled() const {
    return mSlot == nullptr || mSlot->readers > 0 || mSlot->writer;
}
bool AcDbObject::isWriteEnabled() const {
    return mSlot == nullptr || mSlot->writer;
}
bool AcDbObject::isModified() const {
    return mSlot != nullptr && mSlot->modified;
}

// An object in a database that nobody has open also gives kForRead; isReadEnabled tells the two
// apart.
AcDb::OpenMode AcDbObject::openMode() const {
    return (mSlot == nullptr || mSlot->writer) ? AcDb::kForWrite : AcDb::kForRead;
}

// Call this before changing a field, since the undo record copies the object as it stands now.
void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    if (mSlot == nullptr)
        return;
    host::BeforeChange(*this);
    // The first change since it was opened (or written by the host itself without an open).
    if (!mSlot->modified)
        host::GeometryMayChange(mSlot);
    // Set after the test above, which needs the old flag to recognise the first change.
    if (recordModified)
        mSlot->modified = true;
    host::DatabaseImpl* impl = host::ImplOf(this);
    if (impl == nullptr)
        return;
    // Counted even when undo is switched off for the call or the object.
    ++impl->changes;
    // The running command's record keeps a copy made before the first change.
    if (autoUndo && !mUndoDisabled && impl->undo != nullptr)
        impl->undo->NoteModify(*this);
}

void AcDbObject::recordGraphicsModified(bool setModified) {
    if (mSlot != nullptr && setModified)
        mSlot->modified = true;
}

Acad::ErrorStatus AcDbObject::subErase(bool) {
    return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::subClose() {
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (mSlot != nullptr) {
        if (!mSlot->writer)
            return Acad::eNotOpenForWrite;
        // Asking for the state the object already has is an error, so reactors hear of each real
        // change once.
        if (mSlot->erased == erasing)
            return erasing ? Acad::eWasErased : Acad::eWasNotErased;
    }
    host::BeforeChange(*this);
    const Acad::ErrorStatus es = subErase(erasing);
    // An object without a slot has no flag to set, so subErase is all that happens to it.
    if (es != Acad::eOk || mSlot == nullptr)
        return es;
    // The flag changes first, so the calls below and the reactors see the new state.
    mSlot->erased = erasing;
    host::CountErasedChange(this);
    host::NoteErasedEntity(this);
    host::EntityChanged(mSlot);
    if (host::DatabaseImpl* impl = host::ImplOf(this))
        impl->notifyErased(this, erasing);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
    if (mSlot == nullptr)
        return Acad::eOk;
    if (!mSlot->writer && mSlot->readers == 0)
        return Acad::eInvalidOpenState;
    subClose();
    if (mSlot->writer)
        mSlot->writer = false;
    else
        --mSlot->readers;
    // Readers can change the object too, so the report waits for the last of them: with three
    // readers, the first two closes leave the flag set and the third reports.
    if (mSlot->modified && !mSlot->writer && mSlot->readers == 0) {
        // Cleared before notifying, or a reactor that opens and closes the object would set off
        // the same report again.
        mSlot->modified = false;
        host::EntityChanged(mSlot);
        if (host::DatabaseImpl* impl = host::ImplOf(this))
            impl->notifyModified(this);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (mSlot == nullptr || mSlot->writer)
        return Acad::eOk;
    host::EndPausedWalk();
    // The one reader allowed is the caller itself; on refusal its read open stays in force.
    if (mSlot->readers != 1)
        return mSlot->readers == 0 ? Acad::eNotOpenForRead : Acad::eHadMultipleReaders;
    if (const Acad::ErrorStatus es = host::CheckWrite(mSlot->database); es != Acad::eOk)
        return es;
    // The read open becomes the write open, so the caller still owes a single close.
    mSlot->readers = 0;
    mSlot->writer = true;
    host::GeometryMayChange(mSlot);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (mSlot == nullptr || !mSlot->writer)
        return mSlot == nullptr ? Acad::eOk : Acad::eWasNotOpenForWrite;
    mSlot->writer = false;
    mSlot->readers = 1;
    // The change is reported here, so the reader's later close finds the flag clear and does not
    // repeat it.
    if (mSlot->modified) {
        mSlot->modified = false;
        host::EntityChanged(mSlot);
        if (host::DatabaseImpl* impl = host::ImplOf(this))
            impl->notifyModified(this);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
    if (mSlot == nullptr)
        return Acad::eNoDatabase;
    // An erased dictionary does not count as present and is replaced by a new one.
    if (!mExtensionDictionary.isNull() && !mExtensionDictionary.isErased())
        return Acad::eAlreadyInDb;
    mExtensionDictionary = host::ImplOf(this)->addOwned(new AcDbDictionary(), objectId());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
    if (mExtensionDictionary.isNull())
        return Acad::eOk;
    AcDbObject* dictionary = host::ObjectOf(mExtensionDictionary);
    auto* dict = AcDbDictionary::cast(dictionary);
    if (dict != nullptr && dict->numEntries() > 0)
        return Acad::eContainerNotEmpty;
    // The flag is set directly because erase() would demand that the dictionary be open for write.
    if (dictionary != nullptr && mExtensionDictionary.slot() != nullptr && !mExtensionDictionary.isErased()) {
        host::ObjectSlot* slot = mExtensionDictionary.slot();
        slot->erased = true;
        if (host::DatabaseImpl* impl = host::ImplOf(this))
            impl->notifyErased(dictionary, true);
    }
    mExtensionDictionary.setNull();
    return Acad::eOk;
}

// There are no fields to read at this level; the filer's status lets an override stop on an
// earlier failure.
Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
    return filer ? filer->filerStatus() : Acad::eNullObjectPointer;
}

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
    return filer ? filer->filerStatus() : Acad::eNullObjectPointer;
}
