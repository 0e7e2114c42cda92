/*
 * Keeps a drawing's objects, handles, root tables and header values, and reads and writes it as
 * DXF. Object ids point to slots rather than to objects, so an id can exist before its object
 * does. New handles come from a rising seed; while a file is being read, objects without a handle
 * get provisional ones counted down from the top, which EndFileHandles replaces. Header setters go
 * through changeHeader, which tells the reactors before and after. This state lives in
 * DatabaseImpl, which reading a file into a filled database replaces, keeping the reactors.
 */
#include "host/db/database.h"

#include "host/base/cstring.h"
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/dictionary.h"
#include "host/db/dim_style_table.h"
#include "host/db/draw_scope.h"
#include "host/db/dxf/dxf_file.h"
#include "host/db/dxf_io.h"
#include "host/db/layer_table.h"
#include "host/db/linetype_table.h"
#include "host/db/open.h"
#include "host/db/paused_walk.h"
#include "host/db/spatial_index.h"
#include "host/db/text_style_table.h"
#include "host/db/undo_record.h"
#include "host/db/view_tables.h"
#include "host/db/xref_loading.h"

#include <algorithm>
#include <cmath>

ACRX_HOST_NO_CONS_DEFINE_MEMBERS(AcDbDatabaseReactor, AcRxObject)

namespace host {

// Finds or makes the slot for a handle. Null comes back only when a live object already holds the
// handle, which add() reports as eHandleInUse.
ObjectSlot* DatabaseImpl::newSlot(AcDbHandle handle) {
    // The file may still bring an object with any handle, so a seed value taken now could collide.
    // The slot gets a provisional handle instead and stays out of byHandle until EndFileHandles.
    if (handle.isNull() && readingFile) {
        slots.emplace_back();
        ObjectSlot* slot = &slots.back();
        slot->database = &self;
        giveMadeHandle(slot);
        return slot;
    }
    if (handle.isNull())
        handle = AcDbHandle(takeSeed());
    else if (readingFile)
        freeMadeHandle(handle);
    // A slot without an object was reserved by getAcDbObjectId for a reference met before its
    // object. Reusing it keeps the ids already handed out pointing at the right place.
    if (ObjectSlot* placeholder = byHandle.find(handle.value()))
        return placeholder->object == nullptr ? placeholder : nullptr;
    slots.emplace_back();
    // This address goes into byHandle, madeHandles and object ids, so slots must be a container
    // that does not move its elements when it grows.
    ObjectSlot* slot = &slots.back();
    slot->database = &self;
    slot->handle = handle;
    byHandle.insert(handle.value(), slot);
    raiseSeedPast(handle.value());
    return slot;
}

// With the seed at 0x20, handle 0x2F moves it to 0x30 and handle 0x10 leaves it alone. The largest
// handle has no successor, as adding 1 would give 0, so it sets handlesWrapped and the seed stays
// put.
void DatabaseImpl::raiseSeedPast(Adesk::UInt64 handle) {
    if (handle == ~Adesk::UInt64{0})
        handlesWrapped = true;
    else if (handle >= handseed)
        handseed = handle + 1;
}

// Steps over handles in use, then moves the seed past the one taken, so two calls never return the
// same handle before a wrap. Counting on from the largest value gives 0, which handleFree refuses,
// and the search continues at 1.
Adesk::UInt64 DatabaseImpl::takeSeed() {
    while (!handleFree(handseed))
        ++handseed;
    const Adesk::UInt64 taken = handseed;
    raiseSeedPast(taken);
    return taken;
}

// Zero is the null handle and is never free. Handles that belong to kept records rather than to
// objects are not in byHandle; they are consulted only once handlesWrapped is set, when the search
// may come round to low values again.
bool DatabaseImpl::handleFree(Adesk::UInt64 handle) {
    if (handle == 0 || byHandle.contains(handle))
        return false;
    if (!handlesWrapped)
        return true;
    // Gathered once, on first need, so the records must have been read by then. The set takes the
    // pairs stored in recordHandles and not their keys, so rekeyKeptRecords does not make it
    // stale.
    if (!recordOnlyHandlesGathered) {
        for (const auto& [owner, kept] : recordHandles)
            recordOnlyHandles.insert({kept.first, kept.second});
        recordOnlyHandles.insert(groupRecordHandles.begin(), groupRecordHandles.end());
        recordOnlyHandlesGathered = true;
    }
    return !recordOnlyHandles.contains(handle);
}

// The made handle of the n-th place is the n-th from the top; a place whose handle the file gives
// an object of its own stays empty.
void DatabaseImpl::giveMadeHandle(ObjectSlot* slot) {
    constexpr Adesk::UInt64 kTop = ~Adesk::UInt64{0};
    // Adds one place, and more while the file already has an object with that place's handle. If
    // the topmost handle is taken, place 0 stays null and the slot goes to place 1, the handle one
    // below the top.
    do
        madeHandles.push_back(nullptr);
    while (byHandle.contains(kTop - (madeHandles.size() - 1)));
    madeHandles.back() = slot;
    const Adesk::UInt64 old = slot->handle.value();
    slot->handle = AcDbHandle(kTop - (madeHandles.size() - 1));
    // A new slot has a null handle and no kept records. A slot moved by freeMadeHandle may have
    // some under its former handle, and they must follow it.
    if (old != 0)
        rekeyKeptRecords(old, slot->handle.value());
}

// Makes way when the file names a handle that was given out provisionally: the slot holding it
// moves to a new place further down.
void DatabaseImpl::freeMadeHandle(AcDbHandle handle) {
    // Turns a handle back into its place: the top handle gives 0, the next one 1. An ordinary low
    // handle gives a huge number, which the size check below rejects.
    const Adesk::UInt64 place = ~Adesk::UInt64{0} - handle.value();
    if (place >= madeHandles.size() || madeHandles[place] == nullptr)
        return;
    ObjectSlot* slot = madeHandles[place];
    // The emptied place is not used again, because giveMadeHandle only appends. That leaves the
    // handle free for the file's own object.
    madeHandles[place] = nullptr;
    giveMadeHandle(slot);
}

// Moves what the three maps hold for one object to its new handle. Extracting the node lets the
// key change without copying the tags; a map with no entry for the old handle is left as it is.
void DatabaseImpl::rekeyKeptRecords(Adesk::UInt64 from, Adesk::UInt64 to) {
    if (auto kept = recordHandles.extract(from); !kept.empty()) {
        kept.key() = to;
        recordHandles.insert(std::move(kept));
    }
    if (auto kept = seqendGroups.extract(from); !kept.empty()) {
        kept.key() = to;
        seqendGroups.insert(std::move(kept));
    }
    if (auto kept = recordGroups.extract(from); !kept.empty()) {
        kept.key() = to;
        recordGroups.insert(std::move(kept));
    }
}

// Ties an object to a slot and counts the change. The checks come before the object is touched, so
// after an error the caller still owns it; after success the database deletes it. Reactors are not
// told here: addOwned and addAcDbObject do that, while AddObjectWithHandle adds silently.
Acad::ErrorStatus DatabaseImpl::add(AcDbObject* object, AcDbHandle handle, AcDbObjectId owner, bool attached,
                                    AcDbObjectId& id) {
    if (object == nullptr)
        return Acad::eNullObjectPointer;
    // A non-null slot means that a database already holds the object; a second slot would have it
    // deleted twice.
    if (object->slot() != nullptr)
        return Acad::eAlreadyInDb;
    EndPausedWalk();
    ObjectSlot* slot = newSlot(handle);
    if (slot == nullptr)
        return Acad::eHandleInUse;
    slot->object = object;
    slot->attached = attached;
    object->setSlot(slot);
    object->setOwnerId(owner);
    id = AcDbObjectId(slot);
    ++changes;
    if (undo != nullptr)
        undo->NoteAppended(slot);
    return Acad::eOk;
}

// Adds an object under its owner, marked as attached, and tells the reactors. A null id means that
// add() refused it and the object was not taken over.
AcDbObjectId DatabaseImpl::addOwned(AcDbObject* object, AcDbObjectId owner) {
    AcDbObjectId id;
    if (add(object, AcDbHandle(), owner, true, id) != Acad::eOk)
        return AcDbObjectId();
    notifyAppended(object);
    return id;
}

void DatabaseImpl::notifyAppended(const AcDbObject* object) {
    notify([&](AcDbDatabaseReactor& r) { r.objectAppended(&self, object); });
}
void DatabaseImpl::notifyModified(const AcDbObject* object) {
    notify([&](AcDbDatabaseReactor& r) { r.objectModified(&self, object); });
}
// The change is counted and noted for undo before any reactor runs, so a reactor that makes
// further changes adds them after this one.
void DatabaseImpl::notifyErased(const AcDbObject* object, bool erased) {
    ++changes;
    if (undo != nullptr)
        undo->NoteErased(*object, erased);
    notify([&](AcDbDatabaseReactor& r) { r.objectErased(&self, object, erased); });
}
void DatabaseImpl::notifyOpenedForModify(const AcDbObject* object) {
    notify([&](AcDbDatabaseReactor& r) { r.objectOpenedForModify(&self, object); });
}
// Wraps every header change: all names are announced first, then change() runs, then all names are
// reported with its success. A refused value therefore still produces both notifications, the
// second one with false, and does not raise the change count.
Acad::ErrorStatus DatabaseImpl::changeHeader(std::initializer_list<const ACHAR*> names,
                                             const std::function<Acad::ErrorStatus()>& change) {
    EndPausedWalk();
    for (const ACHAR* name : names)
        notify([&](AcDbDatabaseReactor& r) { r.headerSysVarWillChange(&self, name); });
    // A value a draw sets counts once the draw has ended, and only when it was not set back.
    const bool inDraw = HeaderChangeInDraw(*this);
    const Acad::ErrorStatus status = change();
    if (status == Acad::eOk && !inDraw)
        ++changes;
    for (const ACHAR* name : names)
        notify([&](AcDbDatabaseReactor& r) { r.headerSysVarChanged(&self, name, status == Acad::eOk); });
    return status;
}

// Carries out the measurement that updateExt put off, and does nothing when none is waiting. One
// run fills all four corners, for model and paper space. They are written directly, so reactors
// hear nothing and the change count stays.
void DatabaseImpl::measurePendingExtents() {
    if (pendingExtents == nullptr)
        return;
    // Moving the pointer out empties the member before Measure runs, so an extents getter called
    // during the measurement finds nothing pending and does not start it again.
    const std::unique_ptr<PendingExtents> pending = std::move(pendingExtents);
    AcDbExtents model, paper;
    pending->Measure(model, paper);
    extmin = model.minPoint();
    extmax = model.maxPoint();
    pextmin = paper.minPoint();
    pextmax = paper.maxPoint();
}

// Null both for a null object and for one that is not in a database yet.
DatabaseImpl* ImplOf(const AcDbObject* object) {
    AcDbDatabase* db = object ? object->database() : nullptr;
    return db ? &db->impl() : nullptr;
}

// Gives the object without opening it. The answer is also null for an id whose slot is reserved
// but still has no object.
AcDbObject* ObjectOf(AcDbObjectId id) {
    return id.isNull() ? nullptr : id.slot()->object;
}

// Adds an object under a given handle with no reactor call, and not yet marked as attached. A null
// handle asks newSlot to choose one.
Acad::ErrorStatus AddObjectWithHandle(AcDbDatabase& db, AcDbObject* object, AcDbHandle handle,
                                      AcDbObjectId ownerId, AcDbObjectId& id) {
    return db.impl().add(object, handle, ownerId, false, id);
}

// A null id is accepted and clears the root. Any other id must belong to this database, and its
// slot is marked as attached because the root now holds it.
Acad::ErrorStatus SetRootObject(AcDbDatabase& db, RootObject which, AcDbObjectId id) {
    const int index = static_cast<int>(which);
    if (index < 0 || index >= kRootCount)
        return Acad::eInvalidInput;
    if (!id.isNull() && id.database() != &db)
        return Acad::eWrongDatabase;
    db.impl().roots[index] = id;
    if (id.slot() != nullptr)
        id.slot()->attached = true;
    return Acad::eOk;
}

AcDbObjectId RootObjectId(const AcDbDatabase& db, RootObject which) {
    // There is no range check here, unlike in SetRootObject, so which must be one of the real
    // roots.
    return db.impl().roots[static_cast<int>(which)];
}

// The seed can only go up. If handles up to 0x4F are in use and the seed is 0x50, a stored seed of
// 0x30 changes nothing, while 0x80 is taken over.
void SetHandseed(AcDbDatabase& db, AcDbHandle seed) {
    DatabaseImpl& impl = db.impl();
    impl.handseed = std::max(impl.handseed, seed.value());
}

void SetHandseedPast(AcDbDatabase& db, Adesk::UInt64 handle) {
    db.impl().raiseSeedPast(handle);
}

// Such a handle gets no slot, so byHandle cannot show that it is in use. Raising the seed keeps
// new handles clear of it, and the list lets handleFree check it after a wrap.
void KeepGroupRecordHandle(AcDbDatabase& db, Adesk::UInt64 handle) {
    DatabaseImpl& impl = db.impl();
    impl.raiseSeedPast(handle);
    impl.groupRecordHandles.push_back(handle);
}

bool HandlesWrapped(const AcDbDatabase& db) {
    return db.impl().handlesWrapped;
}

// Finds a free handle but does not reserve it: a second call with the same start gives the same
// answer until the handle is used.
Adesk::UInt64 FreeHandleFrom(AcDbDatabase& db, Adesk::UInt64 from) {
    DatabaseImpl& impl = db.impl();
    while (!impl.handleFree(from))
        ++from;
    return from;
}

// From here to EndFileHandles, newSlot gives provisional handles to objects that have none. The
// two calls must enclose the whole read.
void BeginFileHandles(AcDbDatabase& db) {
    db.impl().readingFile = true;
}

// Replaces the provisional handles once the file's own handles are all known. With the seed at
// 0x50 and nothing else in the way, the first two such objects become 0x50 and 0x51.
void EndFileHandles(AcDbDatabase& db) {
    DatabaseImpl& impl = db.impl();
    impl.readingFile = false;
    for (ObjectSlot* slot : impl.madeHandles) {
        // Places skipped for a file's own handle, or vacated by freeMadeHandle, are null.
        if (slot == nullptr)
            continue;
        const Adesk::UInt64 made = slot->handle.value();
        slot->handle = AcDbHandle(impl.takeSeed());
        // Only now can the object be found by handle, since provisional handles never enter
        // byHandle.
        impl.byHandle.insert(slot->handle.value(), slot);
        impl.rekeyKeptRecords(made, slot->handle.value());
    }
    impl.madeHandles = {};
}

std::unordered_map<Adesk::UInt64, std::pair<Adesk::UInt64, Adesk::UInt64>>&
FileRecordHandles(AcDbDatabase& db) {
    // The key is the handle of the object a record belongs to, as in the two maps below. During a
    // read it may be provisional, and it changes when the object gets its final handle.
    return db.impl().recordHandles;
}

std::unordered_map<Adesk::UInt64, host::PackedDxfTags>& FileSeqendGroups(AcDbDatabase& db) {
    return db.impl().seqendGroups;
}

std::unordered_map<Adesk::UInt64, host::PackedDxfTags>& FileRecordGroups(AcDbDatabase& db) {
    return db.impl().recordGroups;
}

FileDataStore& FileDataStoreOf(AcDbDatabase& db) {
    return db.impl().dataStore;
}

std::vector<DxfTagList>& FileClasses(AcDbDatabase& db) {
    return db.impl().classes;
}

std::vector<HeaderVariable>& HeaderVariables(AcDbDatabase& db) {
    return db.impl().extraHeader;
}
const std::vector<HeaderVariable>& HeaderVariables(const AcDbDatabase& db) {
    return db.impl().extraHeader;
}

// Slots stand in order of creation, so the ids need sorting. Reserved slots without an object are
// left out; erased objects are not filtered here, which is up to keep. A null keep takes
// everything.
std::vector<AcDbObjectId> ObjectsInHandleOrder(const AcDbDatabase& db, bool (*keep)(AcDbObjectId)) {
    std::vector<AcDbObjectId> ids;
    if (keep == nullptr)
        ids.reserve(db.impl().slots.size());
    for (auto& slot : db.impl().slots)
        if (slot.object != nullptr && (keep == nullptr || keep(AcDbObjectId(&slot))))
            ids.emplace_back(&slot);
    std::sort(ids.begin(), ids.end(),
              [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
    return ids;
}

void SetFilename(AcDbDatabase& db, const std::wstring& fileName) {
    db.impl().fileName = fileName;
}

AcDbObjectId LastEntity(const AcDbDatabase& db) {
    return db.impl().lastEntity;
}

} // namespace host

namespace {
using host::RootObject;

template <class T>
Acad::ErrorStatus OpenRoot(const AcDbDatabase& db, RootObject which, T*& object, AcDb::OpenMode mode) {
    // Cleared first, so the caller does not hold an old pointer when the root is missing.
    object = nullptr;
    const AcDbObjectId id = host::RootObjectId(db, which);
    if (id.isNull())
        return Acad::eMissingSymbolTable;
    return acdbOpenObject(object, id, mode);
}

std::string Utf8Path(const ACHAR* fileName) {
    return CString(fileName).ToUtf8();
}

// Looks the name up without opening the table, so it does not depend on how the table is open
// elsewhere. The id stays null when the table is missing.
AcDbObjectId RecordId(AcDbObjectId tableId, const ACHAR* name) {
    auto* table = AcDbSymbolTable::cast(host::ObjectOf(tableId));
    AcDbObjectId id;
    if (table != nullptr)
        table->getAt(name, id);
    return id;
}

// Guards the header values that name a record. Comparing the owner with this database's own table
// also refuses records of another drawing. The object test comes first, so a null id never reaches
// isErased.
bool IsRecordOf(AcDbObjectId id, AcDbObjectId tableId, AcRxClass* cls) {
    AcDbObject* object = host::ObjectOf(id);
    return object != nullptr && !id.isErased() && object->isKindOf(cls) && object->ownerId() == tableId;
}
} // namespace

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool)
    : mImpl(std::make_unique<host::DatabaseImpl>(*this)) {
    if (buildDefaultDrawing)
        host::BuildDefaultDrawing(*this);
}

namespace host {
// Takes the database over and never destroys it, so its objects stay alive and its reactors get no
// goodbye.
void KeepUntilExit(std::unique_ptr<AcDbDatabase> db) {
    // Held from a static, so that leak checkers see the databases still reachable.
    static auto* kept = new std::vector<AcDbDatabase*>;
    kept->push_back(db.release());
}
} // namespace host

// Tells the reactors goodbye while the drawing's own objects still exist, then deletes them, since
// the slots hold plain pointers.
AcDbDatabase::~AcDbDatabase() {
    host::EndPausedWalk();
    host::ForgetHeaderInDraw(*mImpl);
    // The external references' entities name this drawing's layers and styles: they go first.
    mImpl->xrefContents.clear();
    mImpl->notify([&](AcDbDatabaseReactor& r) { r.goodbye(this); });
    for (auto& slot : mImpl->slots) {
        delete slot.object;
        // Clearing the pointer as the loop goes makes ObjectOf answer null for an object already
        // deleted, should the destructor of a later one look it up.
        slot.object = nullptr;
    }
}

// This and the getters down to the named objects dictionary open a root by its id; a root that was
// never set gives eMissingSymbolTable.
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kBlockTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kLayerTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kLinetypeTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kTextStyleTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kDimStyleTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kViewportTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kViewTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kUcsTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kRegAppTable, t, m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
    return OpenRoot(*this, RootObject::kNamedObjectsDictionary, d, m);
}
// The layout and group dictionaries are not roots. They are looked up by key, so a missing one
// gives eKeyNotFound instead.
Acad::ErrorStatus AcDbDatabase::getLayoutDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
    d = nullptr;
    const AcDbObjectId id = layoutDictionaryId();
    return id.isNull() ? Acad::eKeyNotFound : acdbOpenObject(d, id, m);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& d, AcDb::OpenMode m) {
    d = nullptr;
    const AcDbObjectId id = groupDictionaryId();
    return id.isNull() ? Acad::eKeyNotFound : acdbOpenObject(d, id, m);
}

AcDbObjectId AcDbDatabase::blockTableId() const {
    return host::RootObjectId(*this, RootObject::kBlockTable);
}
AcDbObjectId AcDbDatabase::layerTableId() const {
    return host::RootObjectId(*this, RootObject::kLayerTable);
}
AcDbObjectId AcDbDatabase::linetypeTableId() const {
    return host::RootObjectId(*this, RootObject::kLinetypeTable);
}
AcDbObjectId AcDbDatabase::textStyleTableId() const {
    return host::RootObjectId(*this, RootObject::kTextStyleTable);
}
AcDbObjectId AcDbDatabase::dimStyleTableId() const {
    return host::RootObjectId(*this, RootObject::kDimStyleTable);
}
AcDbObjectId AcDbDatabase::viewportTableId() const {
    return host::RootObjectId(*this, RootObject::kViewportTable);
}
AcDbObjectId AcDbDatabase::viewTableId() const {
    return host::RootObjectId(*this, RootObject::kViewTable);
}
AcDbObjectId AcDbDatabase::UCSTableId() const {
    return host::RootObjectId(*this, RootObject::kUcsTable);
}
AcDbObjectId AcDbDatabase::regAppTableId() const {
    return host::RootObjectId(*this, RootObject::kRegAppTable);
}
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const {
    return host::RootObjectId(*this, RootObject::kNamedObjectsDictionary);
}
// This and the next four are looked up by key at each call and not stored in roots, so there is no
// saved id to keep in step.
AcDbObjectId AcDbDatabase::layoutDictionaryId() {
    return host::NamedDictionary(*this, L"ACAD_LAYOUT");
}
AcDbObjectId AcDbDatabase::groupDictionaryId() {
    return host::NamedDictionary(*this, L"ACAD_GROUP");
}
AcDbObjectId AcDbDatabase::mLStyleDictionaryId() {
    return host::NamedDictionary(*this, L"ACAD_MLINESTYLE");
}
AcDbObjectId AcDbDatabase::mleaderStyleDictionaryId() {
    return host::NamedDictionary(*this, L"ACAD_MLEADERSTYLE");
}
AcDbObjectId AcDbDatabase::tableStyleDictionaryId() {
    return host::NamedDictionary(*this, L"ACAD_TABLESTYLE");
}

AcDbObjectId AcDbDatabase::layerZero() const {
    return RecordId(layerTableId(), L"0");
}
AcDbObjectId AcDbDatabase::continuousLinetype() const {
    return RecordId(linetypeTableId(), L"Continuous");
}
AcDbObjectId AcDbDatabase::byLayerLinetype() const {
    return RecordId(linetypeTableId(), L"ByLayer");
}
AcDbObjectId AcDbDatabase::byBlockLinetype() const {
    return RecordId(linetypeTableId(), L"ByBlock");
}
AcDbObjectId AcDbDatabase::modelSpaceId() const {
    return RecordId(blockTableId(), ACDB_MODEL_SPACE);
}

AcDbObjectId AcDbDatabase::paperSpaceId() const {
    return RecordId(blockTableId(), ACDB_PAPER_SPACE);
}

// With TILEMODE off the current space is paper space, but a drawing without one falls back to
// model space.
AcDbObjectId AcDbDatabase::currentSpaceId() const {
    if (!mImpl->tilemode) {
        const AcDbObjectId paper = paperSpaceId();
        if (!paper.isNull())
            return paper;
    }
    return modelSpaceId();
}

AcDbObjectId AcDbDatabase::clayer() const {
    return mImpl->clayer;
}
// The id is checked inside the change, so reactors see a refused id as a failed change. The three
// setters below work alike, each checking against its own table and record class.
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
    return mImpl->changeHeader({L"CLAYER"}, [&]() -> Acad::ErrorStatus {
        if (!IsRecordOf(id, layerTableId(), AcDbLayerTableRecord::desc()))
            return Acad::eInvalidInput;
        mImpl->clayer = id;
        return Acad::eOk;
    });
}
AcDbObjectId AcDbDatabase::celtype() const {
    return mImpl->celtype;
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
    return mImpl->changeHeader({L"CELTYPE"}, [&]() -> Acad::ErrorStatus {
        if (!IsRecordOf(id, linetypeTableId(), AcDbLinetypeTableRecord::desc()))
            return Acad::eInvalidInput;
        mImpl->celtype = id;
        return Acad::eOk;
    });
}
AcDbObjectId AcDbDatabase::textstyle() const {
    return mImpl->textstyle;
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
    return mImpl->changeHeader({L"TEXTSTYLE"}, [&]() -> Acad::ErrorStatus {
        if (!IsRecordOf(id, textStyleTableId(), AcDbTextStyleTableRecord::desc()))
            return Acad::eInvalidInput;
        mImpl->textstyle = id;
        return Acad::eOk;
    });
}
AcDbObjectId AcDbDatabase::dimstyle() const {
    return mImpl->dimstyle;
}
Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId id) {
    return mImpl->changeHeader({L"DIMSTYLE"}, [&]() -> Acad::ErrorStatus {
        if (!IsRecordOf(id, dimStyleTableId(), AcDbDimStyleTableRecord::desc()))
            return Acad::eInvalidInput;
        mImpl->dimstyle = id;
        return Acad::eOk;
    });
}

namespace {
// Written as !(value > 0.0) so that NaN is refused along with 0 and negatives; infinity passes
// that test and is caught by isfinite. The target keeps its old value on refusal.
Acad::ErrorStatus SetPositive(double& target, double value) {
    if (!(value > 0.0) || !std::isfinite(value))
        return Acad::eInvalidInput;
    target = value;
    return Acad::eOk;
}
} // namespace

double AcDbDatabase::ltscale() const {
    return mImpl->ltscale;
}
Acad::ErrorStatus AcDbDatabase::setLtscale(double v) {
    return mImpl->changeHeader({L"LTSCALE"},
                               [&]() -> Acad::ErrorStatus { return SetPositive(mImpl->ltscale, v); });
}
double AcDbDatabase::celtscale() const {
    return mImpl->celtscale;
}
Acad::ErrorStatus AcDbDatabase::setCeltscale(double v) {
    return mImpl->changeHeader({L"CELTSCALE"},
                               [&]() -> Acad::ErrorStatus { return SetPositive(mImpl->celtscale, v); });
}
bool AcDbDatabase::psltscale() const {
    return mImpl->psltscale;
}
Acad::ErrorStatus AcDbDatabase::setPsltscale(bool v) {
    return mImpl->changeHeader({L"PSLTSCALE"}, [&]() -> Acad::ErrorStatus {
        mImpl->psltscale = v;
        return Acad::eOk;
    });
}
double AcDbDatabase::textsize() const {
    return mImpl->textsize;
}
Acad::ErrorStatus AcDbDatabase::setTextsize(double v) {
    return mImpl->changeHeader({L"TEXTSIZE"},
                               [&]() -> Acad::ErrorStatus { return SetPositive(mImpl->textsize, v); });
}
AcDb::MeasurementValue AcDbDatabase::measurement() const {
    return mImpl->measurement;
}
Acad::ErrorStatus AcDbDatabase::setMeasurement(AcDb::MeasurementValue v) {
    return mImpl->changeHeader({L"MEASUREMENT"}, [&]() -> Acad::ErrorStatus {
        // An enum can carry any cast integer, so anything but the two known values is refused.
        if (v != AcDb::kEnglish && v != AcDb::kMetric)
            return Acad::eInvalidInput;
        mImpl->measurement = v;
        return Acad::eOk;
    });
}
AcDb::LineWeight AcDbDatabase::celweight() const {
    return mImpl->celweight;
}
Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight v) {
    return mImpl->changeHeader({L"CELWEIGHT"}, [&]() -> Acad::ErrorStatus {
        mImpl->celweight = v;
        return Acad::eOk;
    });
}
Adesk::Int16 AcDbDatabase::insunits() const {
    return mImpl->insunits;
}
Acad::ErrorStatus AcDbDatabase::setInsunits(Adesk::Int16 v) {
    return mImpl->changeHeader({L"INSUNITS"}, [&]() -> Acad::ErrorStatus {
        if (v < 0 || v > 24)
            return Acad::eOutOfRange;
        mImpl->insunits = v;
        return Acad::eOk;
    });
}
AcGePoint3d AcDbDatabase::insbase() const {
    return mImpl->insbase;
}
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) {
    return mImpl->changeHeader({L"INSBASE"}, [&]() -> Acad::ErrorStatus {
        mImpl->insbase = p;
        return Acad::eOk;
    });
}
AcGePoint3d AcDbDatabase::extmin() const {
    // Extents may still be waiting from updateExt, so each of the four getters measures before it
    // reads.
    mImpl->measurePendingExtents();
    return mImpl->extmin;
}
AcGePoint3d AcDbDatabase::extmax() const {
    mImpl->measurePendingExtents();
    return mImpl->extmax;
}
Acad::ErrorStatus AcDbDatabase::setExtmin(const AcGePoint3d& p) {
    // A pending measurement must be finished first; otherwise the next read would run it and
    // overwrite the corner set here. The other three setters do the same, as one run writes all
    // four corners.
    mImpl->measurePendingExtents();
    return mImpl->changeHeader({L"EXTMIN"}, [&]() -> Acad::ErrorStatus {
        mImpl->extmin = p;
        return Acad::eOk;
    });
}
Acad::ErrorStatus AcDbDatabase::setExtmax(const AcGePoint3d& p) {
    mImpl->measurePendingExtents();
    return mImpl->changeHeader({L"EXTMAX"}, [&]() -> Acad::ErrorStatus {
        mImpl->extmax = p;
        return Acad::eOk;
    });
}
AcGePoint3d AcDbDatabase::pextmin() const {
    mImpl->measurePendingExtents();
    return mImpl->pextmin;
}
AcGePoint3d AcDbDatabase::pextmax() const {
    mImpl->measurePendingExtents();
    return mImpl->pextmax;
}
Acad::ErrorStatus AcDbDatabase::setPextmin(const AcGePoint3d& p) {
    mImpl->measurePendingExtents();
    return mImpl->changeHeader({L"PEXTMIN"}, [&]() -> Acad::ErrorStatus {
        mImpl->pextmin = p;
        return Acad::eOk;
    });
}
Acad::ErrorStatus AcDbDatabase::setPextmax(const AcGePoint3d& p) {
    mImpl->measurePendingExtents();
    return mImpl->changeHeader({L"PEXTMAX"}, [&]() -> Acad::ErrorStatus {
        mImpl->pextmax = p;
        return Acad::eOk;
    });
}
AcGePoint2d AcDbDatabase::limmin() const {
    return mImpl->limmin;
}
AcGePoint2d AcDbDatabase::limmax() const {
    return mImpl->limmax;
}
Acad::ErrorStatus AcDbDatabase::setLimmin(const AcGePoint2d& p) {
    return mImpl->changeHeader({L"LIMMIN"}, [&]() -> Acad::ErrorStatus {
        mImpl->limmin = p;
        return Acad::eOk;
    });
}
Acad::ErrorStatus AcDbDatabase::setLimmax(const AcGePoint2d& p) {
    return mImpl->changeHeader({L"LIMMAX"}, [&]() -> Acad::ErrorStatus {
        mImpl->limmax = p;
        return Acad::eOk;
    });
}

// Measured when first read: most callers zoom and never read them, and measuring every entity of a
// large drawing is most of a zoom's time.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
    // A second call before any read replaces the waiting measurement, so only the last one is
    // carried out.
    mImpl->pendingExtents = std::make_unique<host::PendingExtents>(*this);
    return Acad::eOk;
}

bool AcDbDatabase::tilemode() const {
    return mImpl->tilemode;
}
Acad::ErrorStatus AcDbDatabase::setTilemode(bool value) {
    return mImpl->changeHeader({L"TILEMODE"}, [&]() -> Acad::ErrorStatus {
        // Only switching to paper space can fail, when there is none to switch to.
        if (!value && paperSpaceId().isNull())
            return Acad::eInvalidLayout;
        mImpl->tilemode = value;
        return Acad::eOk;
    });
}

namespace {
// Accepts two unit vectors at right angles. X (1,0,0) with Y (0,1,0) has dot product 0 and passes;
// with Y (0.6,0.8,0) it is 0.6, far over 1e-9, and is refused.
Acad::ErrorStatus CheckAxes(const AcGeVector3d& x, const AcGeVector3d& y) {
    const AcGeTol tol;
    if (!x.isUnitLength(tol) || !y.isUnitLength(tol) || std::fabs(x.dotProduct(y)) > 1e-9)
        return Acad::eInvalidInput;
    return Acad::eOk;
}
} // namespace

AcGePoint3d AcDbDatabase::ucsorg() const {
    return mImpl->ucsorg;
}
AcGeVector3d AcDbDatabase::ucsxdir() const {
    return mImpl->ucsxdir;
}
AcGeVector3d AcDbDatabase::ucsydir() const {
    return mImpl->ucsydir;
}
Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) {
    // Origin and axes are announced and changed as one. The axes are checked before anything is
    // stored, so a refusal leaves all three values as they were; setPucs does the same for paper
    // space.
    return mImpl->changeHeader({L"UCSORG", L"UCSXDIR", L"UCSYDIR"}, [&]() -> Acad::ErrorStatus {
        if (const Acad::ErrorStatus es = CheckAxes(x, y); es != Acad::eOk)
            return es;
        mImpl->ucsorg = o;
        mImpl->ucsxdir = x;
        mImpl->ucsydir = y;
        return Acad::eOk;
    });
}
AcGePoint3d AcDbDatabase::pucsorg() const {
    return mImpl->pucsorg;
}
AcGeVector3d AcDbDatabase::pucsxdir() const {
    return mImpl->pucsxdir;
}
AcGeVector3d AcDbDatabase::pucsydir() const {
    return mImpl->pucsydir;
}
Acad::ErrorStatus AcDbDatabase::setPucs(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) {
    return mImpl->changeHeader({L"PUCSORG", L"PUCSXDIR", L"PUCSYDIR"}, [&]() -> Acad::ErrorStatus {
        if (const Acad::ErrorStatus es = CheckAxes(x, y); es != Acad::eOk)
            return es;
        mImpl->pucsorg = o;
        mImpl->pucsxdir = x;
        mImpl->pucsydir = y;
        return Acad::eOk;
    });
}
AcDbHandle AcDbDatabase::handseed() const {
    // This is where the search for the next handle starts; takeSeed may skip further if the value
    // is in use.
    return AcDbHandle(mImpl->handseed);
}
Adesk::Int16 AcDbDatabase::lunits() const {
    return mImpl->lunits;
}
Adesk::Int16 AcDbDatabase::luprec() const {
    return mImpl->luprec;
}
Acad::ErrorStatus AcDbDatabase::setLunits(Adesk::Int16 v) {
    return mImpl->changeHeader({L"LUNITS"}, [&]() -> Acad::ErrorStatus {
        if (v < 1 || v > 5)
            return Acad::eOutOfRange;
        mImpl->lunits = v;
        return Acad::eOk;
    });
}
Acad::ErrorStatus AcDbDatabase::setLuprec(Adesk::Int16 v) {
    return mImpl->changeHeader({L"LUPREC"}, [&]() -> Acad::ErrorStatus {
        if (v < 0 || v > 8)
            return Acad::eOutOfRange;
        mImpl->luprec = v;
        return Acad::eOk;
    });
}
Adesk::UInt16 AcDbDatabase::dwgCodePage() const {
    return mImpl->codePage;
}
Acad::ErrorStatus AcDbDatabase::setDwgCodePage(Adesk::UInt16 v) {
    return mImpl->changeHeader({L"DWGCODEPAGE"}, [&]() -> Acad::ErrorStatus {
        mImpl->codePage = v;
        return Acad::eOk;
    });
}

// Turns a handle into an id. A slot reserved earlier counts as found even though it has no object
// yet, so eOk does not promise that the id can be opened.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound,
                                                const AcDbHandle& handle, Adesk::UInt32) {
    id.setNull();
    if (handle.isNull())
        return Acad::eNullHandle;
    if (host::ObjectSlot* slot = mImpl->byHandle.find(handle.value())) {
        id = AcDbObjectId(slot);
        return Acad::eOk;
    }
    if (!createIfNotFound)
        return Acad::eUnknownHandle;
    // Reserves a slot with no object, which newSlot hands back when an object with this handle is
    // added. It cannot return null here, because the handle is neither null nor in byHandle.
    id = AcDbObjectId(mImpl->newSlot(handle));
    return Acad::eOk;
}

// Adds an object with a new handle and no owner yet, so it is not marked as attached. The slot is
// flagged as having a writer before the reactors are told.
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
    const Acad::ErrorStatus es = mImpl->add(object, AcDbHandle(), AcDbObjectId(), false, id);
    if (es == Acad::eOk) {
        id.slot()->writer = true;
        mImpl->notifyAppended(object);
    }
    return es;
}

Adesk::Int32 AcDbDatabase::approxNumObjects() const {
    // Counts slots, so reserved ones without an object are included.
    return static_cast<Adesk::Int32>(mImpl->slots.size());
}

void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) const {
    // Null is ignored and a reactor already listed is not added again, so one notification reaches
    // it once and a single removal is enough.
    if (reactor != nullptr &&
        std::find(mImpl->reactors.begin(), mImpl->reactors.end(), reactor) == mImpl->reactors.end())
        mImpl->reactors.push_back(reactor);
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) const {
    std::erase(mImpl->reactors, reactor);
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode, bool, const wchar_t*) {
    return host::ReadDrawingFile(*this, fileName, fileName);
}

// Empties the database if needed, reads the DXF, then loads the external references. The content
// comes from fileName, while drawingPath is what the reference loading gets, so the two may
// differ.
Acad::ErrorStatus host::ReadDrawingFile(AcDbDatabase& db, const ACHAR* fileName, const ACHAR* drawingPath) {
    if (fileName == nullptr || *fileName == 0 || drawingPath == nullptr)
        return Acad::eInvalidInput;
    // A reference to the owning pointer, not to the object it holds: the pointer is replaced
    // below, and later lines must reach the new implementation.
    std::unique_ptr<DatabaseImpl>& impl = db.mImpl;
    if (!impl->slots.empty()) {
        // A database with content (a default drawing) is emptied first; its reactors stay.
        const auto reactors = impl->reactors;
        impl->xrefContents.clear();
        for (auto& slot : impl->slots) {
            // Replacing the implementation does not run the database's destructor, so the objects
            // have to be deleted here. No goodbye is sent, as the database lives on.
            delete slot.object;
            slot.object = nullptr;
        }
        // A fresh implementation also resets the header values, the handle seed and the kept file
        // records. The reactor list had to be copied beforehand because it lives in the old one.
        impl = std::make_unique<DatabaseImpl>(db);
        impl->reactors = reactors;
    }
    const Acad::ErrorStatus es = dxf::ReadDxf(db, Utf8Path(fileName));
    if (es != Acad::eOk)
        return es;
    impl->fileName = fileName;
    // The reader's warnings are copied before the references load, then stored again with the
    // reference notes added, one per line.
    std::string notes = dxf::LastDxfWarnings();
    LoadExternalReferences(db, drawingPath);
    for (const std::string& note : ExternalReferenceNotes(db))
        notes += note + "\n";
    dxf::SetDxfWarnings(std::move(notes));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, int, bool allowCPConversion,
                                            const wchar_t* password) {
    // The integer sharing mode is not passed on; this overload reads with kForReadAndReadShare
    // whatever the caller gave.
    return readDwgFile(fileName, kForReadAndReadShare, allowCPConversion, password);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, const void* securityParams) {
    return saveAs(fileName, false, AcDb::kDHL_CURRENT, securityParams);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool, AcDb::AcDbDwgVersion version,
                                       const void*) {
    if (fileName == nullptr || *fileName == 0)
        return Acad::eInvalidInput;
    // The version is in place before the writer runs, while the drawing takes the new file name
    // only after a successful write.
    mImpl->saveVersion = version;
    const Acad::ErrorStatus es = host::dxf::WriteDxf(*this, Utf8Path(fileName));
    if (es == Acad::eOk)
        mImpl->fileName = fileName;
    return es;
}

Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& fileName) const {
    // Points into the stored string, so it holds only until the name changes or the database is
    // read anew or destroyed.
    fileName = mImpl->fileName.c_str();
    return Acad::eOk;
}

AcDb::AcDbDwgVersion AcDbDatabase::lastSaveAsVersion() const {
    return mImpl->saveVersion;
}
