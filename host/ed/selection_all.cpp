// ALL at the selection prompt: every entity of the current space that the filter accepts and that
// is not on a frozen layer. Entities on layers that are off, invisible ones and those outside the
// view are taken too, as a person who types ALL expects.

#include "host/db/database.h"
#include "host/db/entity.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/ed/selection_query.h"

#include <map>

namespace host {

AcDbObjectIdArray SelectionQuery::AllOfSpace() {
    AcDbObjectIdArray result;
    // Whether each layer met is frozen, looked up once.
    std::map<AcDbObjectId, bool> frozen;
    for (const AcDbObjectId& id : EntitiesInDrawOrder(m_db.currentSpaceId())) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        auto [layer, added] = frozen.try_emplace(entity->layerId(), false);
        if (added) {
            AcDbLayerTableRecord* record = nullptr;
            if (acdbOpenObject(record, entity->layerId(), AcDb::kForRead) == Acad::eOk) {
                layer->second = record->isFrozen();
                record->close();
            }
        }
        if (!layer->second && m_filter.Accepts(*entity))
            result.append(id);
        entity->close();
    }
    return result;
}

} // namespace host
