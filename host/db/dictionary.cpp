/*
 * Keeps named entries in order in mEntries, with mIndex leading from each folded name to the
 * entry's position. Taking an entry out marks it removed and drops its key, so the other positions
 * hold until compact() rebuilds both. An entry whose object is merely erased keeps its place and
 * key, and lookups by name pass over it, so unerasing the object makes it reachable again. setAt,
 * remove and setName call assertWriteEnabled before they change anything, because undo takes its
 * copy then.
 */
#include "host/db/dictionary.h"

#include "host/db/database_impl.h"
#include "host/db/open.h"
#include "host/db/symbol_table.h"

ACRX_HOST_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, L"DICTIONARY")
ACRX_HOST_DEFINE_MEMBERS(AcDbDictionaryWithDefault, AcDbDictionary, L"ACDBDICTIONARYWDFLT")

bool AcDbDictionaryIterator::next() {
    // With two entries and the index on the first, next() returns true, then false. Further calls
    // leave the index at the end.
    if (!done())
        ++mIndex;
    return !done();
}

// The text belongs to the iterator's own list, so the pointer must not be used after the iterator
// is deleted.
const ACHAR* AcDbDictionaryIterator::name() const {
    return done() ? L"" : mEntries[mIndex].name.c_str();
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
    return done() ? AcDbObjectId() : mEntries[mIndex].id;
}

Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& object, AcDb::OpenMode mode) {
    object = nullptr;
    if (done())
        return Acad::eIteratorDone;
    // The list was taken when the iterator was made and the object may have been erased since, so
    // the status of the open has to be checked.
    return acdbOpenAcDbObject(object, mEntries[mIndex].id, mode);
}

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

void AcDbDictionary::setTreatElementsAsHard(bool hard) {
    assertWriteEnabled();
    mHard = hard;
}

// Also returns entries whose object is erased, which callers must test for themselves. The pointer
// leads into mEntries and does not outlast an insertion or compact().
const AcDbDictionary::Entry* AcDbDictionary::find(const ACHAR* name) const {
    if (name == nullptr)
        return nullptr;
    const auto it = mIndex.find(host::FoldName(name));
    return it == mIndex.end() ? nullptr : &mEntries[it->second];
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* name, AcDbObjectId& id) const {
    const Entry* entry = find(name);
    if (entry == nullptr || entry->id.isErased()) {
        // The id is nulled on failure, so a value the caller had in it before cannot be mistaken
        // for a result.
        id.setNull();
        return Acad::eKeyNotFound;
    }
    id = entry->id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* name, AcDbObject*& object, AcDb::OpenMode mode) const {
    object = nullptr;
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = getAt(name, id); es != Acad::eOk)
        return es;
    return acdbOpenAcDbObject(object, id, mode);
}

// Searches all entries in order, as there is no index by id. It gives the name as it was stored,
// not the folded key, and also finds erased objects, which is why has() tests for erasure itself.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, CString& name) const {
    for (const Entry& entry : mEntries)
        if (!entry.removed && entry.id == id) {
            name = CString(entry.name.c_str());
            return Acad::eOk;
        }
    return Acad::eKeyNotFound;
}

bool AcDbDictionary::has(const ACHAR* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
    CString name;
    return !id.isErased() && nameAt(id, name) == Acad::eOk;
}

// Counted afresh each time: objects are erased without the dictionary being told, so the count
// cannot be had from mRemoved.
Adesk::UInt32 AcDbDictionary::numEntries() const {
    Adesk::UInt32 count = 0;
    for (const Entry& entry : mEntries)
        if (!entry.removed && !entry.id.isErased())
            ++count;
    return count;
}

// On eOk the database owns the object, and a newly added one is left open for write, so the caller
// closes it. On an error a new object still belongs to the caller.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* name, AcDbObject* object, AcDbObjectId& id) {
    id.setNull();
    if (name == nullptr || *name == 0)
        return Acad::eInvalidKey;
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    host::DatabaseImpl* impl = host::ImplOf(this);
    if (impl == nullptr)
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    // An object with a slot is already in a database. It is accepted only if that is this database
    // and nothing holds it, the state in which remove() leaves an object.
    const bool resident = object->slot() != nullptr;
    if (resident && (object->database() != database() || object->slot()->attached))
        return Acad::eAlreadyInDb;

    // Before anything changes: undo keeps a copy of the dictionary as it was.
    assertWriteEnabled();
    const std::wstring key = host::FoldName(name);
    const auto existing = mIndex.find(key);
    if (existing != mIndex.end()) {
        // Replacing an entry erases the object it held.
        Entry& entry = mEntries[existing->second];
        if (AcDbObject* old = host::ObjectOf(entry.id); old != nullptr && !entry.id.isErased()) {
            entry.id.slot()->erased = true;
            impl->notifyErased(old, true);
        }
        // The old entry is marked, not reused, so a replaced name moves to the end of the order.
        entry.removed = true;
        ++mRemoved;
        mIndex.erase(existing);
    }
    if (resident) {
        // A detached object is taken back under its existing id, with this dictionary as its
        // owner.
        object->slot()->attached = true;
        object->setOwnerId(objectId());
        id = object->objectId();
    } else {
        if (const Acad::ErrorStatus es = impl->add(object, AcDbHandle(), objectId(), true, id);
            es != Acad::eOk)
            return es;
        id.slot()->writer = true;
    }
    // The size before the push is the position the new entry will have: with three entries the key
    // gets 3, and the entry then lands there.
    mIndex[key] = mEntries.size();
    mEntries.push_back({name, id, false});
    impl->notifyAppended(object);
    // This comes last because it may rebuild mEntries and mIndex, which ends every reference and
    // iterator into them.
    compact();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* name) {
    AcDbObjectId id;
    return remove(name, id);
}

// Detaches the object without erasing it: it loses its owner and its attached mark but stays in
// the database, and setAt can take it again. The id returned is the caller's way to reach it.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* name, AcDbObjectId& id) {
    id.setNull();
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    const auto it = name ? mIndex.find(host::FoldName(name)) : mIndex.end();
    if (it == mIndex.end())
        return Acad::eKeyNotFound;
    assertWriteEnabled();
    Entry& entry = mEntries[it->second];
    // Copied out now, since the entry may be gone after compact().
    id = entry.id;
    if (AcDbObject* object = host::ObjectOf(id)) {
        object->setOwnerId(AcDbObjectId());
        id.slot()->attached = false;
    }
    entry.removed = true;
    ++mRemoved;
    mIndex.erase(it);
    compact();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
    CString name;
    if (nameAt(id, name) != Acad::eOk)
        return Acad::eKeyNotFound;
    return remove(name);
}

// Renames in place: the entry keeps its position and its object, and only the key and the stored
// spelling change.
Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
    if (newName == nullptr || *newName == 0)
        return Acad::eInvalidKey;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    const auto it = oldName ? mIndex.find(host::FoldName(oldName)) : mIndex.end();
    if (it == mIndex.end())
        return Acad::eKeyNotFound;
    const std::wstring newKey = host::FoldName(newName);
    // An unchanged key is allowed, so a new spelling that folds to the same key is accepted. A
    // name held by an erased object still counts as taken, although getAt does not find it.
    if (newKey != it->first && mIndex.count(newKey) != 0)
        return Acad::eDuplicateKey;
    assertWriteEnabled();
    // The position is read before the erase, which ends the iterator.
    const std::size_t index = it->second;
    mIndex.erase(it);
    mIndex[newKey] = index;
    mEntries[index].name = newName;
    return Acad::eOk;
}

// The iterator gets its own copy of the live entries, so later changes to the dictionary do not
// disturb a walk under way. The caller owns the iterator and must delete it.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
    std::vector<AcDbDictionaryIterator::Entry> entries;
    entries.reserve(mEntries.size());
    for (const Entry& entry : mEntries)
        if (!entry.removed && !entry.id.isErased())
            entries.push_back({entry.name, entry.id});
    return new AcDbDictionaryIterator(std::move(entries));
}

// With 40 entries, 19 removed ones are left alone (38 is less than 40) and the 20th starts a
// rebuild. Fewer than 16 never do, even when 12 of 14 are removed.
void AcDbDictionary::compact() {
    // Drop removed entries once they outnumber the live ones, keeping the order.
    if (mRemoved < 16 || mRemoved * 2 < mEntries.size())
        return;
    std::vector<Entry> live;
    live.reserve(mEntries.size() - mRemoved);
    mIndex.clear();
    for (Entry& entry : mEntries)
        if (!entry.removed) {
            // Positions shift as gaps close, so every key is written again: an entry at 5 with two
            // removed ones before it moves to 3.
            mIndex[host::FoldName(entry.name.c_str())] = live.size();
            live.push_back(std::move(entry));
        }
    mEntries = std::move(live);
    mRemoved = 0;
}

// Objects already in the wanted state are skipped, so no second notice goes out for them. Removed
// entries are skipped too, since the dictionary no longer owns their objects.
Acad::ErrorStatus AcDbDictionary::subErase(bool erasing) {
    // Erasing a dictionary erases what it owns (unerasing brings it back).
    host::DatabaseImpl* impl = host::ImplOf(this);
    for (const Entry& entry : mEntries) {
        AcDbObject* object = host::ObjectOf(entry.id);
        if (entry.removed || object == nullptr || entry.id.isErased() == erasing || impl == nullptr)
            continue;
        entry.id.slot()->erased = erasing;
        impl->notifyErased(object, erasing);
    }
    return AcDbObject::subErase(erasing);
}

namespace host {
// Finds the named dictionary or makes it, and returns null only early on when there is no named
// objects dictionary to hold it.
AcDbObjectId NamedDictionary(AcDbDatabase& db, const ACHAR* name) {
    auto* nod = AcDbDictionary::cast(ObjectOf(db.namedObjectsDictionaryId()));
    if (nod == nullptr)
        return AcDbObjectId();
    AcDbObjectId id;
    if (nod->getAt(name, id) == Acad::eOk)
        return id;
    // Made directly: the named objects dictionary may be open elsewhere.
    id = db.impl().addOwned(new AcDbDictionary(), nod->objectId());
    // Here the entry is pushed first, so its position is the size less one. Both containers must
    // be updated together, as in setAt.
    nod->mEntries.push_back({name, id, false});
    nod->mIndex[FoldName(name)] = nod->mEntries.size() - 1;
    return id;
}
} // namespace host

Acad::ErrorStatus AcDbDictionaryWithDefault::setDefaultId(const AcDbObjectId& id) {
    assertWriteEnabled();
    // Only the id is stored; no entry is added for it.
    mDefault = id;
    return Acad::eOk;
}
