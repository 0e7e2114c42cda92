#pragma once
// Where what an entity puts on a plotted page can reach, beyond its geometric extents: texts by
// the starts of their pieces (a text is drawn when its start lies inside the window, whatever its
// ink) and by their under- and overlines, multiline texts by their laid-out spans, pictures by
// their whole frame, block references by what their block draws and by their attributes, entities
// that draw a block placed (dimensions) by what that block draws, hatches by their loops (their
// pattern lines are not sought for it). Walks of what entities draw (host/db/drawn_walk.h) ask the
// spatial index for the entities whose boxes, grown by this, meet their window.

#include "host/db/entity.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <optional>

namespace host {

// How far beyond `box` (the entity's geometric extents, x and y in its block's coordinates) the
// plot's drawing of the entity may reach; +infinity for viewports (what they show lies
// elsewhere) and when it cannot be bounded.
double DrawnOverhang(const AcDbEntity& entity, const AcDbExtents& box);

// The box of what the plot's drawing of the entity may mark, in its block's coordinates, found from
// its drawing alone (for an entity without geometric extents too): invalid when it draws nothing.
// False when that cannot be bounded (viewports, references into blocks that cannot be, a drawing
// cut short by the end of the work budget open on the thread).
bool DrawnBox(const AcDbEntity& entity, AcDbExtents& reach);

// The box (x and y) around a box of a block's coordinates transformed into its reference's, the box
// standing in the plane z = `plane` of the block (none: the transform must keep z apart from x and
// y, else the answer is invalid).
AcDbExtents TransformedBox(const AcDbExtents& box, const AcGeMatrix3d& xform, std::optional<double> plane);

} // namespace host
