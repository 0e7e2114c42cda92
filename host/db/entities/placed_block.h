#pragma once
// The contents of a block drawn where an entity places it, as a dimension draws its block (the host's
// own dimensions and those kept as read alike): measured, exploded into placed copies and drawn. Each
// walk goes into the block only when it is not on the thread's block path already (block_path.h).

#include "host/base/status.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

class AcGiWorldDraw;

namespace host::ent {

// The union of the placed boxes of the block's visible entities; an invalid box when there are none,
// the block does not open or it is on the path.
AcDbExtents PlacedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& placement);

// Appends placed copies of the block's entities, all of them or none: eSelfReference when the block is
// on the path, eNullObjectId when it does not open, else the first failure of a copy.
Acad::ErrorStatus ExplodePlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement,
                                     AcDbVoidPtrArray& entitySet);

// Draws the placed copies with the block on the path; nothing when they cannot be made.
bool DrawPlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement, AcGiWorldDraw* wd);

} // namespace host::ent
