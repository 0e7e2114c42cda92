#pragma once
// Extents of entities in the frame of the current UCS transform: which entities count inside a
// block, how block references are measured through their contents and clips, and how texts are
// measured tightly.

#include "host/db/object_id.h"
#include "host/ge/extents.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"

#include <map>
#include <tuple>

class AcDbAttribute;
class AcDbBlockReference;
class AcDbEntity;
class AcDbSpline;

// While one lives on this thread, the contents of a block definition are measured once for all its
// references (and for those nested in other definitions): for a walk over many entities during
// which the drawing and its layers' states stay as they are.
class Block_Contents_Cache {
public:
    Block_Contents_Cache();
    ~Block_Contents_Cache();
    Block_Contents_Cache(const Block_Contents_Cache&) = delete;
    Block_Contents_Cache& operator=(const Block_Contents_Cache&) = delete;

    struct Entry {
        bool Walked = false;
        AcDbExtents Contents;
        int Below = 0;   // how much deeper than itself its measuring went
        int Cut_At = -1; // the depth it was measured at when the depth bound left something out
    };
    // By definition and whether texts and splines count.
    std::map<std::tuple<AcDbObjectId, bool, bool>, Entry> Entries;

private:
    Block_Contents_Cache* m_Outer;
};

// The entity's box, in UCS coordinates while g_Ucs_Transform is active. Texts and splines inside
// blocks are left out; a block reference with nothing measurable inside gives its own box.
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
