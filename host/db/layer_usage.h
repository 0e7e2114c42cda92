#pragma once

#include "host/db/object_id.h"

namespace host {
// Whether a live entity of a space or of a block definition lies on the layer (erased entities and
// those of erased block definitions aside). The database keeps a count of them for each layer as
// entities are appended, erased, unerased or put on another layer, so the answer costs nothing.
bool LayerHasEntities(AcDbObjectId layer);
} // namespace host
