#pragma once
// Extents of entities in the frame of the current UCS transform: which entities count inside a
// block, how block references are measured through their contents and clips, and how texts are
// measured tightly. What a block definition measures is kept by the host (host::RuleExtents) for
// all its references, as long as it and the layer lists recorded for the command stay as they are.

#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"

#include <cstdint>

class AcDbAttribute;
class AcDbBlockReference;
class AcDbEntity;
class AcDbSpline;

// The entity's box, in UCS coordinates while g_Ucs_Transform is active. Texts and splines inside
// blocks are left out; a block reference with nothing measurable inside gives its own box, and so
// does one whose contents the work bound left unmeasured (the work budget open on the thread, or
// the reference's own, reached its size): counted by Own_Box_Measurings.
AcDbExtents Entity_Extents(const AcDbEntity* entity);
// As Entity_Extents; with include_texts clear a text gives the empty box.
AcDbExtents Entity_Extents_Options(const AcDbEntity* entity, bool include_texts, bool include_splines);
// An entity that cannot be opened gives the empty box.
AcDbExtents Id_Extents(AcDbObjectId id);
// The union over the ids; the empty box for none.
AcDbExtents Ids_Extents(AcDbObjectIdArray ids);
// The attribute's box (a multiline attribute measured tightly) in UCS coordinates; replaces the
// output.
bool Attribute_Extents(const AcDbAttribute* attribute, AcDbExtents& extents);
// The geometric box in UCS coordinates; replaces the output.
bool Geom_Extents_Ucs(const AcDbEntity* entity, AcDbExtents& extents);
AcGePoint3d Extents_Centre(const AcDbExtents& extents);
AcGePoint2d Extents_Centre_2d(const AcDbExtents& extents);
// Adds the box of the reference's contents (skipping what is invisible, frozen, off, hatched,
// dimensioned, proxied, and texts or splines unless asked), transformed by the reference and cut
// by its clip. False, with the extents untouched, when nothing was measured.
bool Block_Reference_Extents(const AcDbBlockReference* reference, AcDbExtents& extents, bool include_texts,
                             bool include_splines);
// Cuts the extents in x and y to the box of the reference's clip boundary; false when the
// reference has no usable clip (or an inverted one).
bool Clip_Extents(const AcDbBlockReference* reference, AcDbExtents& extents);
// Adds the entity's box narrowed to the texts it explodes into.
bool Text_Extents_By_Explode(const AcDbEntity* entity, AcDbExtents& extents);
// Adds the box of the spline's polyline approximation (its own box when that fails).
void Spline_Extents(const AcDbSpline* spline, AcDbExtents& extents);
// How many block references, on this thread so far, were measured by their own box because the
// work bound left their contents unmeasured.
std::uint64_t Own_Box_Measurings();
