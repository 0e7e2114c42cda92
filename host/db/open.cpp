/*
 * Opens database objects by id, using the slot's reader count and writer flag to admit many
 * readers or one writer. Each refusal returns before the open is recorded, so a failed open leaves
 * a null pointer and owes no close.
 */
#include "host/db/open.h"

#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/layer_table.h"
#include "host/db/paused_walk.h"
#include "host/db/write_check.h"

namespace {
// An object that is not an entity has no layer to check, and an entity whose layer record is not
// found counts as unlocked.
bool OnLockedLayer(const AcDbObject* object) {
    const AcDbEntity* entity = AcDbEntity::cast(object);
    if (entity == nullptr)
        return false;
    const AcDbObjectId layerId = entity->layerId();
    const auto* layer = AcDbLayerTableRecord::cast(host::ObjectOf(layerId));
    return layer != nullptr && layer->isLocked();
}
} // namespace

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    object = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    host::ObjectSlot* slot = id.slot();
    if (slot->object == nullptr)
        return Acad::eUnknownHandle;
    if (slot->erased && !openErased)
        return Acad::eWasErased;
    switch (mode) {
    case AcDb::kForRead:
    case AcDb::kForNotify:
        if (slot->writer) {
            // A walk that meets it leaves it out while it stays open: what it measures is not kept.
            host::WalkCut();
            return Acad::eWasOpenForWrite;
        }
        // Opens for notify count as readers as well, and each one needs its own close.
        ++slot->readers;
        break;
    case AcDb::kForWrite:
        host::EndPausedWalk();
        if (slot->writer)
            return Acad::eWasOpenForWrite;
        if (slot->readers > 0)
            return Acad::eWasOpenForRead;
        if (OnLockedLayer(slot->object))
            return Acad::eOnLockedLayer;
        if (const Acad::ErrorStatus es = host::CheckWrite(slot->database); es != Acad::eOk)
            return es;
        // Set once every check has passed, so the reactors told below already see the object as
        // open for write.
        slot->writer = true;
        host::GeometryMayChange(slot);
        if (host::DatabaseImpl* impl = host::ImplOf(slot->object))
            impl->notifyOpenedForModify(slot->object);
        break;
    }
    object = slot->object;
    return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    // The template checks the class before it opens, so an id of a non-entity fails without adding
    // a reader.
    return acdbOpenObject(entity, id, mode, openErased);
}
