#pragma once
// What a selection finds in the current space of the working drawing, as the current view shows it.
// Window, crossing, fence and pick see only entities that are displayed: not erased, visible, on a
// layer that is on and thawed, and inside the view. Candidates come from the space's spatial index
// (plan views; other view directions test every entity), then each is checked on its drawn geometry
// in display coordinates. "All" (acedSSGet "X") takes every entity of every space and layout.

#include "host/db/object_id.h"
#include "host/ed/selection_filter.h"
#include "host/ge/extents.h"
#include "host/ge/point3d.h"

#include <functional>
#include <vector>

class AcDbDatabase;

namespace host {

class Views;

class SelectionQuery {
public:
    SelectionQuery(Views& views, AcDbDatabase& db, const SelectionFilter& filter)
        : m_views(views), m_db(db), m_filter(filter) {}

    // Corners and fence points in the current UCS; results in draw order.
    AcDbObjectIdArray Window(const AcGePoint3d& a, const AcGePoint3d& b, bool crossing);
    AcDbObjectIdArray Fence(const std::vector<AcGePoint3d>& points);
    // What Fence selects among the given entities: they take the place of the space's spatial index
    // (in a plan view; in another view every entity of the space is looked at, as Fence does).
    AcDbObjectIdArray FenceAmong(const std::vector<AcGePoint3d>& points,
                                 const std::vector<AcDbObjectId>& among);
    // The topmost entity within the pick box (PICKBOX pixels) around the point; null when none.
    AcDbObjectId Pick(const AcGePoint3d& point, int pickBoxPixels);
    // Every entity of every space (frozen and off layers included, erased ones not).
    AcDbObjectIdArray All();
    // ALL at the selection prompt: every entity of the current space that is not on a frozen layer
    // (also on layers that are off, and outside the view), in draw order (selection_all.cpp).
    AcDbObjectIdArray AllOfSpace();
    // L at the selection prompt: the entity created last in the current space that shows (not
    // erased, visible, on a layer that is on and thawed), when the filter takes it; else none
    // (selection_last.cpp).
    AcDbObjectIdArray Last();
    // The user pressed Esc while an entity was drawn for a test: the answer was given up.
    bool Broken() const { return m_broken; }

private:
    AcDbObjectIdArray Candidates(double minX, double minY, double maxX, double maxY);
    // Candidates for each box (display coordinates, x and y), found together.
    std::vector<AcDbObjectIdArray> CandidatesEach(const std::vector<AcDbExtents>& boxes);
    // The same from the given entities instead of the spatial index.
    std::vector<AcDbObjectIdArray> CandidatesAmong(const std::vector<AcDbExtents>& boxes,
                                                   const std::vector<AcDbObjectId>& among);
    bool PlanView();
    // Every entity of the current space, for each of `windows`: the candidates of a view that is not
    // a plan view.
    std::vector<AcDbObjectIdArray> EveryEntity(std::size_t windows);
    // The world boxes of the display boxes, which the spatial index is asked with.
    std::vector<AcDbExtents> WorldWindows(const std::vector<AcDbExtents>& boxes);
    AcDbObjectIdArray FenceOver(
        const std::vector<AcGePoint3d>& points,
        const std::function<std::vector<AcDbObjectIdArray>(const std::vector<AcDbExtents>&)>& candidatesEach);
    bool Displayable(AcDbObjectId id, AcDbEntity*& entity);

    Views& m_views;
    AcDbDatabase& m_db;
    const SelectionFilter& m_filter;
    bool m_broken = false;
};

// An entity's place in its space's draw order (higher is drawn later, on top): from the space's
// sort-entities table, else append order; 0 for an erased entity or a bad id.
Adesk::UInt64 DrawRank(AcDbObjectId id);

} // namespace host
