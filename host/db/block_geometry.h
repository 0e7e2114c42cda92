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
#include <functional>

class AcDbEntity;

namespace host {

// The box of the block's contents as a reference whose block transform is `xform` measures them,
// without attributes (invalid when nothing in the block counts). eSelfReference while the block is
// being walked on this thread already or nesting is too deep, eNullObjectId for a null id, and the
// open's status when the block cannot be opened for read.
Acad::ErrorStatus DefinitionExtents(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbExtents& extents);

// A caller's own rule for measuring a block's contents to one box: which of the definition's
// entities count and how each is measured, a nested reference through the rule again
// (RuleExtents). What a definition measures under a rule is kept and dropped as its boxes are, with
// the same cuts: measured once for all the references to it, not kept when the work budget cut its
// measuring, kept for its nesting only when nesting as deep as measuring goes cut it, and a
// reference that closes a block cycle measures nothing. Rules of the same kind and variant must
// measure alike.
struct ContentsRule {
    // The rule's own: the address of something of its maker's.
    const void* kind = nullptr;
    // What the rule was given that changes what it measures.
    std::uint64_t variant = 0;
    // Adds the part of `entity` (an entity of the definition, open for read) to `box`, in the
    // definition's coordinates.
    std::function<void(const AcDbEntity& entity, AcDbExtents& box)> measure;
};

// The box of the block's contents under the rule, in the block's coordinates (invalid when nothing
// counts); the statuses of DefinitionExtents.
Acad::ErrorStatus RuleExtents(AcDbObjectId block, const ContentsRule& rule, AcDbExtents& extents);

// How many times, in this process, a block definition's entities were walked to measure them
// (by the host's own rule or a caller's).
std::uint64_t DefinitionMeasurements();

// How many times, on this thread, nesting as deep as measuring goes left something out of a
// measuring, also where a measuring so cut was used again.
std::uint64_t NestingCuts();
// How many times, on this thread, a walk into blocks left something out: the end of its work budget,
// or an entity open for write. A measuring answered from what was kept walks nothing.
std::uint64_t WalkCuts();

// With false, nothing is kept: every measuring walks every level again (for tests that compare
// the two). True by default.
void SetDefinitionGeometryKept(bool kept);

} // namespace host
