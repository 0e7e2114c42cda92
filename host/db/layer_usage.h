#pragma once

#include "host/db/object_id.h"

class AcDbBlockTableRecord;

namespace host {
// Whether a live entity of a space or of a block definition lies on the layer (erased entities and
// those of erased block definitions aside). The database keeps a count of them for each layer as
// entities are appended, erased, unerased or put on another layer, so the answer costs nothing.
bool LayerHasEntities(AcDbObjectId layer);

// True when no entity of the block table record has ever been erased: every id of its entityIds()
// is then live, and a walk need not look at each.
bool AllEntitiesLive(const AcDbBlockTableRecord& block);
} // namespace host
