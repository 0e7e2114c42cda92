/*
 * Keeps a block's entities as a list of ids in append order and rules how that list is extended,
 * walked and indexed. Appending first settles the entity in the database, then records its
 * position, then tells the spatial index, the kept measurements and the database. Iterators and
 * the spatial index go through shownBlock(), so a loaded external reference answers with another
 * database's model space, while hasAttributeDefinitions() reads the record's own list. An iterator
 * is a signed position in the list, read live.
 */
#include "host/db/block_table.h"

#include "host/db/database.h"
#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/open.h"
#include "host/db/spatial_index.h"

ACRX_HOST_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, L"BLOCK_RECORD")
HOST_SYMBOL_TABLE_DEFINE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator, nullptr)

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, entity);
}

// The checks come before the entity or the list is touched, and a refusal leaves `id` null. An
// entity that already has a slot is taken only from this database and only while not attached, so
// appending it twice gives eAlreadyInDb.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
    id.setNull();
    if (entity == nullptr)
        return Acad::eNullEntityPointer;
    host::DatabaseImpl* impl = host::ImplOf(this);
    if (impl == nullptr)
        return Acad::eNoDatabase;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    const bool resident = entity->slot() != nullptr;
    if (resident && (entity->database() != database() || entity->slot()->attached))
        return Acad::eAlreadyInDb;
    if (resident) {
        entity->slot()->attached = true;
        entity->setOwnerId(objectId());
        id = entity->objectId();
    } else {
        if (const Acad::ErrorStatus es = impl->add(entity, AcDbHandle(), objectId(), true, id);
            es != Acad::eOk)
            return es;
        id.slot()->writer = true;
    }
    assertWriteEnabled();
    entity->bindProperties(*database());
    host::CountAppended(*this, *entity);
    host::NoteErasedEntity(entity);
    // Taken before push_back, so it is the index the id is about to get: the fourth entity gets 3.
    // seek() relies on this.
    id.slot()->order = static_cast<Adesk::UInt32>(mEntities.size());
    mEntities.push_back(id);
    impl->lastEntity = id;
    if (mIndex)
        mIndex->invalidate(id);
    host::DefinitionChanged(*this);
    // Told last, once the id is in the list and the change to the definition is noted.
    impl->notifyAppended(entity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
    // The caller owns the iterator, which holds a plain pointer to the shown block and must not
    // outlive it.
    iterator = new AcDbBlockTableRecordIterator(&shownBlock(), atBeginning, skipDeleted);
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isFromExternalReference() const {
    return (host::XrefFlagsOf(*this) & host::kXrefFlag) != 0;
}

bool AcDbBlockTableRecord::isFromOverlayReference() const {
    return isFromExternalReference() && (host::XrefFlagsOf(*this) & host::kOverlayFlag) != 0;
}

bool AcDbBlockTableRecord::isUnloaded() const {
    return isFromExternalReference() &&
           (host::XrefFlagsOf(*this) & (host::kDependentFlag | host::kResolvedFlag)) == 0;
}

AcDb::XrefStatus AcDbBlockTableRecord::xrefStatus() const {
    if (!isFromExternalReference())
        return AcDb::kXrfNotAnXref;
    // A loaded database outranks the stored status, which counts only while there is none.
    return mXref.content != nullptr ? AcDb::kXrfResolved : mXref.status;
}

AcDbDatabase* AcDbBlockTableRecord::xrefDatabase(bool) const {
    return mXref.content;
}

void AcDbBlockTableRecord::setXrefLink(host::XrefLink link) {
    mXref = std::move(link);
    // The link decides which block is shown, so an index made before it is dropped; the next
    // spatialIndex() call chooses afresh.
    mIndex.reset();
}

// Falls back to this block when the other database's model space cannot be found, so callers get a
// usable block either way.
const AcDbBlockTableRecord& AcDbBlockTableRecord::shownBlock() const {
    if (mXref.content == nullptr)
        return *this;
    const auto* model = AcDbBlockTableRecord::cast(host::ObjectOf(mXref.content->modelSpaceId()));
    return model != nullptr ? *model : *this;
}

void AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
    assertWriteEnabled();
    mOrigin = origin;
    // Its references place it anew, and so do those nested in other blocks.
    host::DefinitionChanged(*this);
}

Acad::ErrorStatus AcDbBlockTableRecord::comments(const ACHAR*& text) const {
    // Points into the record's own string: good only until setComments() or the record's end.
    text = mComments.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* text) {
    assertWriteEnabled();
    mComments = text ? text : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(const ACHAR*& path) const {
    path = mPathName.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* path) {
    assertWriteEnabled();
    mPathName = path ? path : L"";
    return Acad::eOk;
}

// The name is folded first, so case does not matter, and the spaces are matched by prefix: "*U12"
// is anonymous, "*Paper_Space3" is not.
bool AcDbBlockTableRecord::isAnonymous() const {
    const std::wstring folded = host::FoldName(nameText().c_str());
    return !folded.empty() && folded[0] == L'*' && folded.rfind(L"*MODEL_SPACE", 0) != 0 &&
           folded.rfind(L"*PAPER_SPACE", 0) != 0;
}

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId layoutId) {
    assertWriteEnabled();
    // A non-null id makes isLayout() true, and from then on subErase() refuses to erase the block.
    mLayout = layoutId;
    return Acad::eOk;
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
    AcRxClass* attdef = host::FindRxClass(L"AcDbAttributeDefinition");
    if (attdef == nullptr)
        return false;
    for (const AcDbObjectId& id : mEntities) {
        const AcDbObject* object = host::ObjectOf(id);
        if (object != nullptr && !id.isErased() && object->isKindOf(attdef))
            return true;
    }
    return false;
}

void AcDbBlockTableRecord::setIsDynamicBlock(bool dynamic) {
    assertWriteEnabled();
    mDynamic = dynamic;
}

void AcDbBlockTableRecord::setDynamicBlockDefinitionId(AcDbObjectId definitionId) {
    assertWriteEnabled();
    mDynamicDefinition = definitionId;
}

// A loaded external reference hands over to the shown block's index, so that its own mIndex is not
// built meanwhile.
host::SpatialIndex& AcDbBlockTableRecord::spatialIndex() const {
    if (const AcDbBlockTableRecord& shown = shownBlock(); &shown != this)
        return shown.spatialIndex();
    if (!mIndex)
        mIndex = std::make_unique<host::SpatialIndex>(*this);
    return *mIndex;
}

// Held on this record itself, without the detour through shownBlock() that spatialIndex() takes.
host::DefinitionGeometry& AcDbBlockTableRecord::definitionGeometry() const {
    if (!mGeometry)
        mGeometry = std::make_unique<host::DefinitionGeometry>();
    return *mGeometry;
}

Acad::ErrorStatus AcDbBlockTableRecord::subErase(bool erasing) {
    // The spaces of layouts go with their layouts, never alone.
    if (erasing && isLayout())
        return Acad::eCannotBeErasedByCaller;
    // Undoing an erase passes for layout blocks too, as only erasing is refused.
    return AcDbSymbolTableRecord::subErase(erasing);
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block,
                                                           bool atBeginning, bool skipDeleted)
    : mBlock(block) {
    start(atBeginning, skipDeleted);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    // The size is made signed before the subtraction, so a backward walk of an empty block starts
    // at -1 and is done at once; with three entities it starts at 2.
    mIndex = atBeginning ? 0 : static_cast<long long>(mBlock->mEntities.size()) - 1;
    if (skipDeleted)
        skipErased(atBeginning);
}

// The size is read at each call: an entity appended after a forward walk ran off the end becomes
// the current one.
bool AcDbBlockTableRecordIterator::done() const {
    return mIndex < 0 || mIndex >= static_cast<long long>(mBlock->mEntities.size());
}

// A finished walk stays where it is, and stepping the other way does not bring it back; start() or
// seek() does.
void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    if (done())
        return;
    mIndex += forward ? 1 : -1;
    if (skipDeleted)
        skipErased(forward);
}

// done() is tested first, which keeps the index in range. With entities 1 and 2 of four erased, a
// forward step from 0 lands on 3.
void AcDbBlockTableRecordIterator::skipErased(bool forward) {
    while (!done() && mBlock->mEntities[static_cast<std::size_t>(mIndex)].isErased())
        mIndex += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
    if (done()) {
        id.setNull();
        return Acad::eIteratorDone;
    }
    id = mBlock->mEntities[static_cast<std::size_t>(mIndex)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode,
                                                          bool openErased) const {
    entity = nullptr;
    AcDbObjectId id;
    if (const Acad::ErrorStatus es = getEntityId(id); es != Acad::eOk)
        return es;
    return acdbOpenObject(entity, id, mode, openErased);
}

// Goes straight to the position kept in the slot instead of searching, and accepts it only if the
// list holds this very id there. On failure the iterator does not move.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
    if (id.isValid() && id.slot()->object->ownerId() == mBlock->objectId()) {
        const auto order = static_cast<long long>(id.slot()->order);
        if (order < static_cast<long long>(mBlock->mEntities.size()) &&
            mBlock->mEntities[static_cast<std::size_t>(order)] == id) {
            mIndex = order;
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}
