/*
 * Keeps a running count of live entities per layer, so that asking whether a layer is in use takes
 * a map lookup instead of a walk over the drawing. Appends, flips of an erased flag, replacements
 * and layer changes are reported here and reach the map through Count as +1 or -1. An entity
 * counts while both it and its owning block are live. The numbers stay right only if a change is
 * reported once, and an erase after its flag has been flipped.
 */
#include "host/db/layer_usage.h"

#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/entity.h"

namespace host {

namespace {
bool LiveIn(AcDbObjectId block) {
    return !block.isErased() && AcDbBlockTableRecord::cast(ObjectOf(block)) != nullptr;
}

// A delta of -1 becomes the largest std::size_t, and the unsigned sum wraps back: a count of 5
// ends at 4. The short recent list is tried before the map.
void Count(DatabaseImpl& impl, AcDbObjectId layer, int delta) {
    if (layer.isNull())
        return;
    for (const auto& [slot, count] : impl.recentLayerCounts)
        if (slot == layer.slot()) {
            *count += static_cast<std::size_t>(delta);
            return;
        }
    // The map's nodes stay where they are as it grows, so the pointers kept stay good.
    std::size_t& count = impl.layerEntities[layer.slot()];
    count += static_cast<std::size_t>(delta);
    // The list is a ring, so the oldest pair gives way to the new one.
    impl.recentLayerCounts[impl.nextRecentLayer] = {layer.slot(), &count};
    impl.nextRecentLayer = (impl.nextRecentLayer + 1) % impl.recentLayerCounts.size();
}
// Whether the entity counts on its layer: in its database, entered in a block table record
// (a space or a block definition), neither of them erased.
bool CountsOnLayer(const AcDbObject* object) {
    const ObjectSlot* slot = object != nullptr ? object->slot() : nullptr;
    return slot != nullptr && slot->attached && !slot->erased && AcDbEntity::cast(object) != nullptr &&
           LiveIn(object->ownerId());
}
} // namespace

void CountAppended(const AcDbBlockTableRecord& block, const AcDbEntity& entity) {
    if (!block.isErased() && !entity.isErased())
        Count(*ImplOf(&block), entity.layerId(), 1);
}

void CountErasedChange(const AcDbObject* object) {
    const ObjectSlot* slot = object != nullptr ? object->slot() : nullptr;
    if (slot == nullptr || !slot->attached)
        return;
    // The flag already holds the new state here: erased means the entity leaves the count.
    const int delta = slot->erased ? -1 : 1;
    if (const auto* entity = AcDbEntity::cast(object)) {
        if (LiveIn(entity->ownerId()))
            Count(*ImplOf(entity), entity->layerId(), delta);
    } else if (const auto* block = AcDbBlockTableRecord::cast(object)) {
        // The members' own flags do not change with the block. Those erased earlier were taken off
        // then, so counting them again would be wrong both ways.
        for (const AcDbObjectId& id : block->entityIds())
            if (!id.isErased() && id.slot()->attached)
                if (const auto* member = AcDbEntity::cast(ObjectOf(id)))
                    Count(*ImplOf(member), member->layerId(), delta);
    }
}

void NoteErasedEntity(const AcDbObject* entity) {
    // Nothing here takes a block out of the set again when its entity is unerased.
    if (DatabaseImpl* impl = ImplOf(entity);
        impl != nullptr && entity->isErased() && AcDbEntity::cast(entity) != nullptr)
        impl->blocksWithErased.insert(entity->ownerId().slot());
}

bool AllEntitiesLive(const AcDbBlockTableRecord& block) {
    const DatabaseImpl* impl = ImplOf(&block);
    return impl != nullptr && !impl->blocksWithErased.contains(block.slot());
}

void CountReplaced(const AcDbEntity& leaving, const AcDbEntity& arriving) {
    if (!CountsOnLayer(&leaving) || leaving.layerId() == arriving.layerId())
        return;
    DatabaseImpl& impl = *ImplOf(&leaving);
    Count(impl, leaving.layerId(), -1);
    Count(impl, arriving.layerId(), 1);
}

// Notes the layer on entry; the destructor moves the count if the layer differs by then. The
// entity must outlive this object.
LayerChange::LayerChange(const AcDbEntity& entity)
    : mEntity(entity), mCounted(CountsOnLayer(&entity)), mLayer(entity.layerId()) {}

LayerChange::~LayerChange() {
    if (!mCounted || mEntity.layerId() == mLayer)
        return;
    DatabaseImpl& impl = *ImplOf(&mEntity);
    Count(impl, mLayer, -1);
    Count(impl, mEntity.layerId(), 1);
}

bool LayerHasEntities(AcDbObjectId layer) {
    AcDbDatabase* db = layer.database();
    if (db == nullptr)
        return false;
    const auto found = db->impl().layerEntities.find(layer.slot());
    // An entry stays in the map after its count falls to 0, so finding it is not enough.
    return found != db->impl().layerEntities.end() && found->second > 0;
}

} // namespace host
