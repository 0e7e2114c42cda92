/*
 * Fixes what the extents of two spaces were at one moment without measuring them then: it records
 * each space's entity count and, just before an entity changes, that entity's box. BeforeChange is
 * the way in and has to run while the object still stands unchanged; it hands the object to Keep,
 * and a false answer makes the database measure at once. Measure later joins the kept boxes with
 * the present boxes of the counted entities that have no kept entry.
 */
#include "host/db/pending_extents.h"

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/dictionary.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"
#include "host/db/view_tables.h"
#include "host/db/xrecord.h"

namespace host {

namespace {

// Objects whose changes move no entity's box: the extents take visible entities whatever their layer.
bool MovesNoBox(const AcDbObject& object) {
    return AcDbLayerTableRecord::cast(&object) != nullptr || AcDbLayerTable::cast(&object) != nullptr ||
           AcDbDictionary::cast(&object) != nullptr || AcDbXrecord::cast(&object) != nullptr ||
           AcDbPlotSettings::cast(&object) != nullptr || AcDbSortentsTable::cast(&object) != nullptr ||
           AcDbViewportTableRecord::cast(&object) != nullptr || AcDbViewportTable::cast(&object) != nullptr;
}

// An id that leads to no block record counts as 0 entities, so Keep stores nothing for such a
// space.
std::size_t EntityCount(AcDbObjectId block) {
    const auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    return record != nullptr ? record->entityIds().size() : 0;
}

// An entity's part of the extents: its box while it is there and visible.
std::optional<AcDbExtents> PartOf(const AcDbEntity& entity, const ObjectSlot& slot) {
    AcDbExtents box;
    if (slot.erased || entity.visibility() != AcDb::kVisible || entity.getGeomExtents(box) != Acad::eOk)
        return std::nullopt;
    return box;
}

} // namespace

PendingExtents::PendingExtents(const AcDbDatabase& db)
    : m_model{db.modelSpaceId(), EntityCount(db.modelSpaceId())}, m_paper{db.paperSpaceId(),
                                                                          EntityCount(db.paperSpaceId())} {}

// The null test comes first because a space whose own id is null would otherwise match a null
// block.
const PendingExtents::Space* PendingExtents::SpaceOf(AcDbObjectId block) const {
    if (block.isNull())
        return nullptr;
    if (block == m_model.block)
        return &m_model;
    return block == m_paper.block ? &m_paper : nullptr;
}

bool PendingExtents::Keep(const AcDbObject& object) {
    if (MovesNoBox(object))
        return true;
    // A space's own record changes by its entities only: appended ones come after those counted.
    if (AcDbBlockTableRecord::cast(&object) != nullptr)
        return SpaceOf(object.objectId()) != nullptr;
    // An attribute or vertex moves the box of the entity owning it.
    const AcDbEntity* entity = AcDbEntity::cast(&object);
    // Climbs until the owner is no longer an entity: from a vertex the loop ends at its polyline,
    // whose owner is the space's block.
    while (entity != nullptr) {
        const auto* owner = AcDbEntity::cast(ObjectOf(entity->ownerId()));
        if (owner == nullptr)
            break;
        entity = owner;
    }
    if (entity == nullptr)
        return false;
    const Space* space = SpaceOf(entity->ownerId());
    if (space == nullptr)
        return false;
    const ObjectSlot* slot = entity->objectId().slot();
    // Only the first change of an entity counted at construction is kept. With a count of 3,
    // orders 0 to 2 qualify and order 3 was appended later. An entry already in m_before has to
    // stay, since a second change would measure the altered entity.
    if (slot == nullptr || slot->order >= space->count || m_before.contains(slot))
        return true;
    m_before.emplace(slot, PartOf(*entity, *slot));
    return true;
}

AcDbExtents PendingExtents::MeasureSpace(const Space& space) const {
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(space.block));
    if (block == nullptr)
        return AcDbExtents();
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    // Nothing changed since: the space's index measures it, as updateExt would have at once.
    if (m_before.empty() && ids.size() == space.count)
        return block->spatialIndex().visibleExtents();
    AcDbExtents extents;
    // Bounded by both sizes: ids past the count came later, and the list may be shorter now than
    // it was.
    for (std::size_t i = 0; i < space.count && i < ids.size(); ++i) {
        const ObjectSlot* slot = ids[i].slot();
        if (slot == nullptr)
            continue;
        std::optional<AcDbExtents> part;
        // A kept entry wins even when it holds no box: the entity gave nothing then, so it adds
        // nothing now, though it may have become visible since.
        if (const auto kept = m_before.find(slot); kept != m_before.end())
            part = kept->second;
        else if (const auto* entity = AcDbEntity::cast(slot->object))
            part = PartOf(*entity, *slot);
        if (part)
            extents.addExt(*part);
    }
    return extents;
}

void PendingExtents::Measure(AcDbExtents& model, AcDbExtents& paper) const {
    model = MeasureSpace(m_model);
    paper = MeasureSpace(m_paper);
}

void BeforeChange(const AcDbObject& object) {
    DatabaseImpl* impl = ImplOf(&object);
    if (impl != nullptr && impl->pendingExtents != nullptr && !impl->pendingExtents->Keep(object))
        impl->measurePendingExtents();
}

} // namespace host
