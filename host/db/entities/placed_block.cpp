#include "host/db/entities/placed_block.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/entity.h"
#include "host/db/open.h"

#include <memory>

namespace host::ent {

namespace {

// Calls fn with each entity of the block, opened for read; false when the block does not open.
template <class Fn> bool ForEachInBlock(AcDbObjectId blockId, Fn fn) {
    AcDbBlockTableRecord* block = nullptr;
    if (blockId.isNull() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            fn(*entity);
            entity->close();
        }
        delete it;
    }
    block->close();
    return true;
}

} // namespace

AcDbExtents PlacedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& placement) {
    AcDbExtents result;
    // A block that holds this block again is measured once around the cycle.
    const host::BlockPathStep step(block);
    if (step.entered())
        ForEachInBlock(block, [&](const AcDbEntity& entity) {
            AcDbExtents part;
            if (entity.visibility() == AcDb::kVisible && entity.getGeomExtents(part) == Acad::eOk) {
                part.transformBy(placement);
                result.addExt(part);
            }
        });
    return result;
}

Acad::ErrorStatus ExplodePlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement,
                                     AcDbVoidPtrArray& entitySet) {
    if (host::IsOnBlockPath(block))
        return Acad::eSelfReference;
    AcDbVoidPtrArray pieces;
    Acad::ErrorStatus result = Acad::eOk;
    const bool opened = ForEachInBlock(block, [&](const AcDbEntity& entity) {
        AcDbEntity* copy = nullptr;
        if (result != Acad::eOk)
            return;
        result = entity.getTransformedCopy(placement, copy);
        if (result == Acad::eOk && copy != nullptr)
            pieces.append(copy);
    });
    if (!opened)
        result = Acad::eNullObjectId;
    if (result != Acad::eOk) {
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcDbEntity*>(pieces[i]);
        return result;
    }
    entitySet.append(pieces);
    return Acad::eOk;
}

bool DrawPlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement, AcGiWorldDraw* wd) {
    AcDbVoidPtrArray pieces;
    if (ExplodePlacedBlock(block, placement, pieces) != Acad::eOk)
        return true;
    const host::BlockPathStep step(block);
    bool ok = true;
    for (int i = 0; i < pieces.length(); ++i) {
        std::unique_ptr<AcDbEntity> piece(static_cast<AcDbEntity*>(pieces[i]));
        ok = piece->worldDraw(wd) && ok;
    }
    return ok;
}

} // namespace host::ent
