#pragma once
// The extents AcDbDatabase::updateExt takes: the union of the visible entities' boxes in model space
// and in the current paper space, as the entities stand when it is called. Measuring every entity of
// a large drawing is put off until the extents are read (extmin() and the like, or a save): what
// would change them meanwhile keeps them. An entity of either space about to change (or be erased,
// or unerased) leaves its box as it stood; entities appended later are not counted; any other change
// that may move an entity's box (a block definition's contents, a text style ...) has the extents
// measured at once, before it happens. Layers, dictionaries, records and layouts change no box.

#include "host/db/object_id.h"
#include "host/ge/extents.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;

namespace host {

class PendingExtents {
public:
    // The extents of the database's spaces as they stand now.
    explicit PendingExtents(const AcDbDatabase& db);

    // Before the object changes: false when the change may move a box that is not kept here (the
    // extents are to be measured now).
    bool Keep(const AcDbObject& object);
    // The extents of model space and of paper space as they stood.
    void Measure(AcDbExtents& model, AcDbExtents& paper) const;

private:
    struct Space {
        AcDbObjectId block;
        std::size_t count = 0; // entities then; later ones were appended since
    };
    const Space* SpaceOf(AcDbObjectId block) const;
    AcDbExtents MeasureSpace(const Space& space) const;

    Space m_model;
    Space m_paper;
    // What each entity changed since counted then: its box, or nothing.
    std::unordered_map<const ObjectSlot*, std::optional<AcDbExtents>> m_before;
};

// Called before an object of a database changes (a write, an erase or unerase, taken back by undo):
// keeps what the database's pending extents need, or measures them now.
void BeforeChange(const AcDbObject& object);

} // namespace host
