/*
 * Finds the block and placement behind a dimension or proxy, then measures, explodes or draws that
 * block's entities as placed. Drawing goes through exploding: transformed copies are made, drawn
 * and freed. A path of the blocks being visited ends cycles, and a work budget can stop exploding,
 * and with it drawing, early.
 */
#include "host/db/entities/placed_block.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/drawn_parts.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entity.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"

namespace host::ent {

namespace {

// Calls fn with each entity of the block, opened for read, while it answers true; false when the
// block does not open.
template <class Fn> bool ForEachInBlock(AcDbObjectId blockId, Fn fn) {
    AcDbBlockTableRecord* block = nullptr;
    if (blockId.isNull() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Acad::eOk) {
        bool goOn = true;
        for (; goOn && !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            // An entity that does not open is passed over; continue still runs the loop's step.
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
                continue;
            goOn = fn(*entity);
            entity->close();
        }
        delete it;
    }
    block->close();
    // True means only that the block opened, even if fn stopped early, so callers must keep fn's
    // own outcome themselves.
    return true;
}

} // namespace

// Gives nothing for other kinds of entity, and for a dimension or proxy whose block id is null.
std::optional<PlacedBlock> PlacedBlockOf(const AcDbEntity& entity) {
    if (const auto* dimension = AcDbDimension::cast(&entity);
        dimension != nullptr && !dimension->dimBlockId().isNull())
        return PlacedBlock{dimension->dimBlockId(), dimension->blockPlacement()};
    if (const auto* proxy = AcDbProxyEntity::cast(&entity); proxy != nullptr && !proxy->dimBlockId().isNull())
        return PlacedBlock{proxy->dimBlockId(), proxy->blockPlacement()};
    return std::nullopt;
}

AcDbExtents PlacedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& placement) {
    AcDbExtents result;
    // A block that holds this block again is measured once around the cycle.
    const host::BlockPathStep step(block);
    // The step lasts until return, so a nested entity that leads back to this block adds an empty
    // box instead of recursing forever.
    if (step.entered())
        ForEachInBlock(block, [&](const AcDbEntity& entity) {
            AcDbExtents part;
            // Invisible entities and those without extents do not widen the box.
            if (entity.visibility() == AcDb::kVisible && entity.getGeomExtents(part) == Acad::eOk) {
                part.transformBy(placement);
                result.addExt(part);
            }
            return true;
        });
    return result;
}

Acad::ErrorStatus ExplodePlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement,
                                     AcDbVoidPtrArray& entitySet) {
    if (host::IsOnBlockPath(block))
        return Acad::eSelfReference;
    // Copies gather here first, so entitySet is untouched unless the whole block succeeds.
    AcDbVoidPtrArray pieces;
    Acad::ErrorStatus result = host::SpendCurrentWork(host::kBlockWork) ? Acad::eOk : Acad::eUserBreak;
    // Work is charged once for the block and once per entity: ten entities cost one kBlockWork and
    // ten kCopyWork. The first refused charge or failed copy ends the walk, with its reason in
    // result.
    const bool opened = result == Acad::eOk && ForEachInBlock(block, [&](const AcDbEntity& entity) {
                            if (!host::SpendCurrentWork(host::kCopyWork)) {
                                result = Acad::eUserBreak;
                                return false;
                            }
                            AcDbEntity* copy = nullptr;
                            result = entity.getTransformedCopy(placement, copy);
                            if (result == Acad::eOk && copy != nullptr)
                                pieces.append(copy);
                            return result == Acad::eOk;
                        });
    // A false opened with result still eOk can only mean the block did not open; a spent budget
    // has already set eUserBreak.
    if (!opened && result == Acad::eOk)
        result = Acad::eNullObjectId;
    if (result != Acad::eOk) {
        // The returned owning pointers are dropped at once, which deletes the copies made so far.
        TakePieces(pieces);
        return result;
    }
    entitySet.append(pieces);
    return Acad::eOk;
}

bool DrawPlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement, AcGiWorldDraw* wd) {
    AcDbVoidPtrArray made;
    const Acad::ErrorStatus es = ExplodePlacedBlock(block, placement, made);
    if (es == Acad::eUserBreak)
        return false;
    // A block that is missing, cyclic or cannot be copied draws nothing but still counts as done;
    // only a spent budget gives false here.
    if (es != Acad::eOk)
        return true;
    const std::vector<std::unique_ptr<AcDbEntity>> pieces = TakePieces(made);
    // Entered only after exploding, because ExplodePlacedBlock refuses a block already on the
    // path. It stays entered while the pieces draw, so a piece that places this block again is
    // stopped.
    const host::BlockPathStep step(block);
    return DrawPieces(pieces, wd);
}

} // namespace host::ent
