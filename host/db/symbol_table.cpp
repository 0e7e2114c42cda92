/*
 * Keeps the records of a symbol table in append order and finds them by name without regard to the
 * case of ASCII letters. Lookups go through a map from folded name to id, which adding, renaming
 * and unerasing a record update in place, and which is rebuilt when the database's name generation
 * moves on. Duplicate checks run before a name is set or a record is added, and they use the same
 * lookup as callers do. Iterators walk the record list by position, so they meet records in append
 * order and can stop on erased ones.
 */
#include "host/db/symbol_table.h"

#include "host/db/database_impl.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/db/view_tables.h"

#include <cstring>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

namespace host {
namespace {
// `folded` becomes the name with ASCII letters in upper case.
void FoldInto(const ACHAR* name, std::wstring& folded) {
    folded.assign(name ? name : L"");
    // Letters outside a to z stay as they are: "straße1" becomes "STRAßE1", so such letters match
    // only in the same case.
    for (auto& c : folded)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
}
} // namespace

std::wstring FoldName(const ACHAR* name) {
    std::wstring folded;
    FoldInto(name, folded);
    return folded;
}

void ForceRecordName(AcDbSymbolTableRecord& record, const std::wstring& name) {
    if (record.nameText() == name)
        return;
    // Reached only when the name really changes, so setting the same name again needs no write
    // access.
    record.assertWriteEnabled();
    // Copied before the overwrite, because reindex needs the old name to find the key to drop. A
    // record not yet in a table skips that step; add() enters its name later.
    const std::wstring old = record.mName;
    record.mName = name;
    if (auto* table = AcDbSymbolTable::cast(ObjectOf(record.ownerId()));
        table != nullptr && table->has(record.objectId()))
        table->reindex(old, record);
}

unsigned XrefFlagsOf(const AcDbSymbolTableRecord& record) {
    return record.mXrefFlags;
}

void SetXrefFlags(AcDbSymbolTableRecord& record, unsigned flags) {
    // Bits outside the mask are dropped before the comparison, so they can neither be stored nor
    // make an unchanged record look changed.
    flags &= kXrefFlags;
    if (record.mXrefFlags == flags)
        return;
    record.assertWriteEnabled();
    record.mXrefFlags = static_cast<unsigned char>(flags);
}
} // namespace host

namespace {
// The counter getAt compares with the one its index was built at; 0 for an object without a
// database.
Adesk::UInt64 Generation(const AcDbObject* object) {
    const host::DatabaseImpl* impl = host::ImplOf(object);
    return impl ? impl->nameGeneration : 0;
}
} // namespace

AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
    // Points into the record's own string, so it holds only until the record is renamed or
    // destroyed.
    name = mName.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(CString& name) const {
    name = CString(mName.c_str());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
    // The caller owns this array; the extra element takes the terminating zero.
    name = new ACHAR[mName.size() + 1];
    std::wmemcpy(name, mName.c_str(), mName.size() + 1);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
    if (name == nullptr || *name == 0)
        return Acad::eInvalidInput;
    if (const auto* table = AcDbSymbolTable::cast(host::ObjectOf(ownerId()));
        table && !table->namesRepeat()) {
        AcDbObjectId existing;
        // Finding the record itself is no duplicate, which lets a name change only in case: "wall"
        // to "WALL" finds this same record.
        if (table->getAt(name, existing) == Acad::eOk && existing != objectId())
            return Acad::eDuplicateRecordName;
    }
    host::ForceRecordName(*this, name);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::subErase(bool erasing) {
    const Acad::ErrorStatus es = AcDbObject::subErase(erasing);
    // Unerased, the record takes its name back (erased ones are skipped by the lookup).
    if (auto* table = AcDbSymbolTable::cast(host::ObjectOf(ownerId())); es == Acad::eOk && !erasing && table)
        table->reindex(mName, *this);
    return es;
}

AcDbSymbolTable::~AcDbSymbolTable() = default;

// add() refuses records that are not of this class; the answer here lets in any symbol table
// record.
AcRxClass* AcDbSymbolTable::recordClass() const {
    return AcDbSymbolTableRecord::desc();
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
    id.setNull();
    if (name == nullptr)
        return Acad::eInvalidInput;
    if (*name == 0)
        return Acad::eKeyNotFound; // no lookup finds an unnamed record
    // Kept between lookups, so that a lookup (one per entity while a drawing is read) allocates nothing.
    thread_local std::wstring key;
    host::FoldInto(name, key);
    // Where names repeat, the first live record of the name in table order (the table is small).
    for (std::size_t i = 0; namesRepeat() && i < mRecords.size(); ++i) {
        const auto* object = AcDbSymbolTableRecord::cast(host::ObjectOf(mRecords[i]));
        if (object != nullptr && !mRecords[i].isErased() &&
            host::FoldName(object->nameText().c_str()) == key) {
            id = mRecords[i];
            return Acad::eOk;
        }
    }
    // The index may lag behind in two ways: the generation moved, or it holds more names than
    // there are records, say 4 keys for 3 records, which means that records left the list.
    const Adesk::UInt64 generation = Generation(this);
    if (mIndexGeneration != generation || mIndex.size() > mRecords.size()) {
        // Rebuilt only after changes made past the table (a layout deleted); names set and
        // records added or erased keep the index up to date as they happen.
        mIndex.clear();
        for (const AcDbObjectId& record : mRecords) {
            const auto* object = AcDbSymbolTableRecord::cast(host::ObjectOf(record));
            if (object != nullptr && !record.isErased() && !object->nameText().empty())
                mIndex[host::FoldName(object->nameText().c_str())] = record;
        }
        mIndexGeneration = generation;
    }
    const auto it = mIndex.find(key);
    // Erasing a record leaves its key in the index, so a hit counts only while the record is live.
    if (it != mIndex.end() && !it->second.isErased()) {
        id = it->second;
        return Acad::eOk;
    }
    if (getErased) {
        // Backwards, so that of several erased records with the name the one added last is found:
        // with bearers at positions 0 and 4, the answer is 4.
        for (auto record = mRecords.rbegin(); record != mRecords.rend(); ++record) {
            const auto* object = AcDbSymbolTableRecord::cast(host::ObjectOf(*record));
            if (object != nullptr && host::FoldName(object->nameText().c_str()) == key) {
                id = *record;
                return Acad::eOk;
            }
        }
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& record,
                                         AcDb::OpenMode mode, bool openErased) const {
    record = nullptr;
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = getAt(name, id, openErased); es != Acad::eOk)
        return es;
    return acdbOpenObject(record, id, mode, openErased);
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
    // The order matters: the slot is read only once the id is known to be neither null nor
    // invalid. Ownership alone is not enough, the record must also be attached.
    return !id.isNull() && !id.isErased() && id.isValid() && id.slot()->object->ownerId() == objectId() &&
           id.slot()->attached;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
    // The caller owns the iterator, which keeps a pointer to this table and so must not outlive
    // it.
    iterator = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
    AcDbObjectId id;
    return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
    id.setNull();
    if (record == nullptr)
        return Acad::eNullObjectPointer;
    host::DatabaseImpl* impl = host::ImplOf(this);
    if (impl == nullptr)
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (!record->isKindOf(recordClass()))
        return Acad::eWrongObjectType;
    // Only a text style record of a shape file may be unnamed, as the shapes of line types are.
    const auto* style = AcDbTextStyleTableRecord::cast(record);
    if (record->nameText().empty() && (style == nullptr || !style->isShapeFile()))
        return Acad::eInvalidInput;
    const bool resident = record->slot() != nullptr;
    // A record that already has a slot is accepted only from this database and while unattached;
    // it then keeps its id.
    if (resident && (record->database() != database() || record->slot()->attached))
        return Acad::eAlreadyInDb;
    AcDbObjectId existing;
    if (!record->nameText().empty() && !namesRepeat() &&
        getAt(record->nameText().c_str(), existing) == Acad::eOk)
        return Acad::eDuplicateRecordName;
    if (resident) {
        record->slot()->attached = true;
        record->setOwnerId(objectId());
        id = record->objectId();
    } else {
        if (const Acad::ErrorStatus es = impl->add(record, AcDbHandle(), objectId(), true, id);
            es != Acad::eOk)
            return es;
        id.slot()->writer = true;
    }
    mRecords.push_back(id);
    reindex(std::wstring(), *record);
    // Told last, when the record is already in the list and the index.
    impl->notifyAppended(record);
    return Acad::eOk;
}

void AcDbSymbolTable::reindex(const std::wstring& oldName, const AcDbSymbolTableRecord& record) {
    // The old key goes only if it still leads to this record. Where two records share a name, the
    // one indexed last holds the key, and renaming the other must leave it.
    if (!oldName.empty())
        if (const auto it = mIndex.find(host::FoldName(oldName.c_str()));
            it != mIndex.end() && it->second == record.objectId())
            mIndex.erase(it);
    if (!record.isErased() && !record.nameText().empty())
        mIndex[host::FoldName(record.nameText().c_str())] = record.objectId();
}

bool AcDbSymbolTable::namesRepeat() const {
    // For such a table getAt scans the records in order, and setName and add() skip the duplicate
    // check.
    return isKindOf(AcDbViewportTable::desc());
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool atBeginning,
                                                 bool skipDeleted)
    : mTable(table) {
    start(atBeginning, skipDeleted);
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    // Signed, because -1 marks the end of a backward walk; an empty table started at its end gives
    // -1 and is done at once.
    mIndex = atBeginning ? 0 : static_cast<long long>(mTable->mRecords.size()) - 1;
    if (skipDeleted)
        skipErased(atBeginning);
}

bool AcDbSymbolTableIterator::done() const {
    return mIndex < 0 || mIndex >= static_cast<long long>(mTable->mRecords.size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    // Once past either end, stepping back does not resume the walk: with 3 records, position 3
    // stays until start or seek.
    if (done())
        return;
    mIndex += forward ? 1 : -1;
    if (skipDeleted)
        skipErased(forward);
}

void AcDbSymbolTableIterator::skipErased(bool forward) {
    // done() comes first, as it keeps the subscript within the list.
    while (!done() && mTable->mRecords[static_cast<std::size_t>(mIndex)].isErased())
        mIndex += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    if (done()) {
        id.setNull();
        return Acad::eIteratorDone;
    }
    id = mTable->mRecords[static_cast<std::size_t>(mIndex)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& record, AcDb::OpenMode mode,
                                                     bool openErased) const {
    record = nullptr;
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = getRecordId(id); es != Acad::eOk)
        return es;
    return acdbOpenObject(record, id, mode, openErased);
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
    // Erased records are found too, and a failed search leaves the position as it was.
    for (std::size_t i = 0; i < mTable->mRecords.size(); ++i)
        if (mTable->mRecords[i] == id) {
            mIndex = static_cast<long long>(i);
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}
