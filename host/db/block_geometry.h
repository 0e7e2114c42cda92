#pragma once
// What a block reference measures of its block: the boxes of the definition's entities (visible,
// not attribute definitions) in the definition's coordinates, in their order, a nested reference's
// box being its own extents there. A reference's extents are those boxes each turned into its
// coordinates by its block transform, joined, then its attributes: the same values, bit for bit,
// as measuring every entity through every level again, since every level is joined the same way.
//
// The boxes are measured once per definition and kept until what they come from changes: an
// entity of the definition appended, opened for write, changed or erased (undo included), the
// block record itself (its origin), a block that its measuring walked into (nested references,
// dimension blocks), or a text style. A definition whose measuring depends on the walk that led to
// it (a block that holds itself, nesting as deep as measuring goes, an entity open for write) is
// measured every time, as before. So a drawing of blocks nesting ten references to the next, eight
// deep, measures eight definitions of ten entities, not 10^8 lines.

#include "host/base/status.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <cstdint>

namespace host {

// The box of the block's contents as a reference whose block transform is `xform` measures them,
// without attributes (invalid when nothing in the block counts). eSelfReference while the block is
// being walked on this thread already or nesting is too deep, eNullObjectId for a null id, and the
// open's status when the block cannot be opened for read.
Acad::ErrorStatus DefinitionExtents(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbExtents& extents);

// How many times, in this process, a block definition's entities were walked to measure them.
std::uint64_t DefinitionMeasurements();

// With false, nothing is kept: every measuring walks every level again (for tests that compare
// the two). True by default.
void SetDefinitionGeometryKept(bool kept);

} // namespace host
