// L at the selection prompt: the entity created last in the current space that shows (not erased,
// visible, on a layer that is on and thawed), as the platform takes it. Entities created later in
// another space or in a block definition are not looked at: ERASE L in model space never takes a
// layout's viewport read after the model's entities.

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/selection_query.h"

#include <map>

namespace host {

AcDbObjectIdArray SelectionQuery::Last() {
    AcDbObjectIdArray result;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, m_db.currentSpaceId(), AcDb::kForRead) != Acad::eOk)
        return result;
    // Whether each layer met shows its entities, looked up once.
    std::map<AcDbObjectId, bool> shown;
    const std::vector<AcDbObjectId>& ids = space->entityIds();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        AcDbEntity* entity = nullptr;
        if (id->isErased() || acdbOpenAcDbEntity(entity, *id, AcDb::kForRead) != Acad::eOk)
            continue;
        auto [layer, added] = shown.try_emplace(entity->layerId(), false);
        if (added) {
            AcDbLayerTableRecord* record = nullptr;
            if (acdbOpenObject(record, entity->layerId(), AcDb::kForRead) == Acad::eOk) {
                layer->second = !record->isOff() && !record->isFrozen();
                record->close();
            }
        }
        const bool shows = entity->visibility() == AcDb::kVisible && layer->second;
        // The last entity that shows is the answer, when the filter takes it.
        if (shows && m_filter.Accepts(*entity))
            result.append(*id);
        entity->close();
        if (shows)
            break;
    }
    space->close();
    return result;
}

} // namespace host
