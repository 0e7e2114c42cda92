#pragma once
// The contents of a block drawn where an entity places it, as a dimension draws its block (the host's
// own dimensions and those kept as read alike): measured, exploded into placed copies and drawn. Each
// walk goes into the block only when it is not on the thread's block path already (block_path.h).
// The walks of what entities draw (host/db/drawn_walk.h) go into such a block as into a block
// reference's, by PlacedBlockOf.

#include "host/base/status.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <optional>

class AcDbEntity;
class AcGiWorldDraw;

namespace host::ent {

// The block an entity draws and where it places it (block coordinates to the entity's).
struct PlacedBlock {
    AcDbObjectId block;
    AcGeMatrix3d placement;
};

// The block the entity draws placed: a dimension's, or that of a dimension kept as read. None for
// an entity that draws no block (nor one that names none).
std::optional<PlacedBlock> PlacedBlockOf(const AcDbEntity& entity);

// The union of the placed boxes of the block's visible entities; an invalid box when there are none,
// the block does not open or it is on the path.
AcDbExtents PlacedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& placement);

// Appends placed copies of the block's entities, all of them or none: eSelfReference when the block is
// on the path, eNullObjectId when it does not open, eUserBreak when the work budget open on the
// thread ends meanwhile (each copy spends a visit and what making it costs), else the first failure
// of a copy.
Acad::ErrorStatus ExplodePlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement,
                                     AcDbVoidPtrArray& entitySet);

// Draws the placed copies with the block on the path; nothing when they cannot be made.
bool DrawPlacedBlock(AcDbObjectId block, const AcGeMatrix3d& placement, AcGiWorldDraw* wd);

} // namespace host::ent
