// wblock and insert: deep copies of entities between databases with what they refer to.

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/deep_clone.h"
#include "host/db/sortents_table.h"

#include <memory>

namespace {

// Runs each copy through one host::DeepClone made for a source and a target database: copyEntities
// puts the entities into a block of the target, then finish must run before the result is handed
// out. Both wblock forms fill the model space of a new default drawing, while insert fills a named
// block of this drawing from another's model space. Output parameters are cleared first and set
// last, so a failed call leaves them null.
std::vector<AcDbObjectId> ToVector(const AcDbObjectIdArray& ids) {
    return std::vector<AcDbObjectId>(ids.begin(), ids.end());
}

} // namespace

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& outputDb, const AcDbObjectIdArray& ids,
                                       const AcGePoint3d& basePoint) {
    outputDb = nullptr;
    auto db = std::make_unique<AcDbDatabase>(true, true);
    // Takes basePoint to the origin: with a base of (10, 5, 0), a point at (12, 5, 0) lands at (2,
    // 0, 0).
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - basePoint);
    host::DeepClone clone(*this, *db);
    if (const Acad::ErrorStatus es = clone.copyEntities(ToVector(ids), db->modelSpaceId(), &move);
        es != Acad::eOk)
        return es;
    clone.finish();
    // Ownership passes to the caller only here; on the early return above, the unique_ptr destroys
    // the half-filled database.
    outputDb = db.release();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& outputDb, AcDbObjectId blockId) {
    outputDb = nullptr;
    const auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(blockId));
    if (block == nullptr || blockId.database() != this)
        return Acad::eInvalidInput;
    auto db = std::make_unique<AcDbDatabase>(true, true);
    host::DeepClone clone(*this, *db);
    // No move is applied: the entities keep their coordinates, and the block's origin goes into
    // INSBASE below instead.
    if (const Acad::ErrorStatus es = clone.copyEntities(block->entityIds(), db->modelSpaceId(), nullptr);
        es != Acad::eOk)
        return es;
    clone.finish();
    db->setInsbase(block->origin());
    outputDb = db.release();
    return Acad::eOk;
}

// The last parameter is unnamed because its value has no effect here.
Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* sourceDb,
                                       bool) {
    blockId.setNull();
    if (sourceDb == nullptr || blockName == nullptr || *blockName == 0)
        return Acad::eInvalidInput;
    if (sourceDb == this)
        return Acad::eSelfReference;
    auto* table = AcDbBlockTable::cast(host::ObjectOf(blockTableId()));
    const auto* sourceModel = AcDbBlockTableRecord::cast(host::ObjectOf(sourceDb->modelSpaceId()));
    if (table == nullptr || sourceModel == nullptr)
        return Acad::eMissingSymbolTable;

    host::DeepClone clone(*sourceDb, *this);
    const std::vector<AcDbObjectId> sourceIds = host::EntitiesInDrawOrder(sourceDb->modelSpaceId());
    // A block may not come to contain itself through the blocks the copies refer to by name.
    if (clone.wouldNestItself(sourceIds, blockName))
        return Acad::eSelfReference;
    AcDbObjectId id;
    if (table->getAt(blockName, id) == Acad::eOk) {
        // Redefinition: the old contents go, the record (and references to it) stay.
        auto* existing = AcDbBlockTableRecord::cast(host::ObjectOf(id));
        // A layout's block, such as *Model_Space, can't be redefined; this returns before anything
        // is erased.
        if (existing == nullptr || existing->isLayout())
            return Acad::eIllegalReplacement;
        // Must precede the erasing, while the block still has its old contents.
        host::BeforeChange(*existing);
        for (const AcDbObjectId& entityId : existing->entityIds())
            if (AcDbObject* entity = host::ObjectOf(entityId); entity != nullptr && !entityId.isErased()) {
                // The flag is set before the calls below because CountErasedChange adjusts the
                // layer counts by the flag's new state. The object stays in its slot, merely
                // marked erased.
                entityId.slot()->erased = true;
                host::CountErasedChange(entity);
                host::NoteErasedEntity(entity);
                host::EntityChanged(entityId.slot());
                mImpl->notifyErased(entity, true);
            }
    } else {
        auto* record = new AcDbBlockTableRecord();
        if (record->setName(blockName) != Acad::eOk ||
            host::AsWriter(table, [&] { return table->add(id, record); }) != Acad::eOk) {
            // The table hasn't taken the record when naming or adding fails, so it is freed here.
            delete record;
            return Acad::eInvalidBlockName;
        }
        record->close();
    }
    // Looked up by id because both branches meet here, with either the kept record or the new one.
    auto* block = AcDbBlockTableRecord::cast(host::ObjectOf(id));
    host::AsWriter(block, [&] {
        block->setOrigin(sourceDb->insbase());
        return Acad::eOk;
    });
    clone.copyEntities(sourceIds, id, nullptr);
    clone.finish();
    blockId = id;
    return Acad::eOk;
}
