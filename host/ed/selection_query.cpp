#include "host/ed/selection_query.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/drawn_as_shown.h"
#include "host/ed/editor_host.h"
#include "host/ed/views.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace host {

namespace {

struct Rect {
    double minX, minY, maxX, maxY;
    bool Contains(const AcGePoint3d& p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
};

double Cross(const AcGePoint3d& o, const AcGePoint3d& a, const AcGePoint3d& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool OnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether two segments meet (in x and y).
bool SegmentsMeet(const Segment& s, const Segment& t) {
    const double d1 = Cross(t.first, t.second, s.first);
    const double d2 = Cross(t.first, t.second, s.second);
    const double d3 = Cross(s.first, s.second, t.first);
    const double d4 = Cross(s.first, s.second, t.second);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && OnSegment(t.first, t.second, s.first)) ||
           (d2 == 0 && OnSegment(t.first, t.second, s.second)) ||
           (d3 == 0 && OnSegment(s.first, s.second, t.first)) ||
           (d4 == 0 && OnSegment(s.first, s.second, t.second));
}

bool SegmentMeetsRect(const Segment& s, const Rect& r) {
    if (r.Contains(s.first) || r.Contains(s.second))
        return true;
    const AcGePoint3d c[4] = {
        {r.minX, r.minY, 0}, {r.maxX, r.minY, 0}, {r.maxX, r.maxY, 0}, {r.minX, r.maxY, 0}};
    for (int i = 0; i < 4; ++i)
        if (SegmentsMeet(s, Segment(c[i], c[(i + 1) % 4])))
            return true;
    return false;
}

using Area = std::array<AcGePoint3d, 4>;

// Whether the point lies in the convex quadrilateral (x and y), its sides included; one without
// area (a text without ink) holds nothing.
bool AreaContains(const Area& area, const AcGePoint3d& p) {
    const double twice = Cross(area[0], area[1], area[2]) + Cross(area[0], area[2], area[3]);
    if (!(std::abs(twice) > 0.0))
        return false;
    bool below = false, above = false;
    for (std::size_t i = 0; i < area.size(); ++i) {
        const double side = Cross(area[i], area[(i + 1) % area.size()], p);
        below = below || side < 0;
        above = above || side > 0;
    }
    return !(below && above);
}

// What a selection tests of an entity, in display coordinates: the segments it draws (a text's as
// the sides of its box) and the areas its texts cover, which a pick inside them finds too.
struct DcsShape {
    std::vector<Segment> segments;
    std::vector<Area> areas;

    bool MeetsRect(const Rect& r) const {
        const AcGePoint3d centre((r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, 0);
        return std::any_of(segments.begin(), segments.end(),
                           [&](const Segment& s) { return SegmentMeetsRect(s, r); }) ||
               std::any_of(areas.begin(), areas.end(),
                           [&](const Area& a) { return AreaContains(a, centre); });
    }
};

// The entity as the view draws it (texts measured in the font they are drawn in), in display
// coordinates.
DcsShape ShapeOf(AcDbEntity& entity, const AcGeMatrix3d& worldToDcs) {
    RecordingWorldDraw recorder;
    DrawAsShown(entity, recorder);
    DcsShape shape;
    shape.segments = recorder.Segments();
    for (Segment& s : shape.segments) {
        s.first = worldToDcs * s.first;
        s.second = worldToDcs * s.second;
    }
    for (const DrawnPrimitive& primitive : recorder.Primitives()) {
        if (primitive.kind != DrawnPrimitive::Kind::Text)
            continue;
        Area area = TextBox(primitive);
        for (AcGePoint3d& corner : area)
            corner = worldToDcs * corner;
        shape.areas.push_back(area);
    }
    return shape;
}

Rect RectOf(const AcGePoint3d& a, const AcGePoint3d& b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
                std::min(a.maxY, b.maxY)};
}

// Sorts by draw order, reading each space's order once.
void SortByOrder(AcDbObjectIdArray& ids) {
    std::map<AcDbObjectId, std::map<AcDbObjectId, std::size_t>> ranks;
    const auto rank = [&](AcDbObjectId id) -> std::size_t {
        const AcDbObject* object = ObjectOf(id);
        if (object == nullptr)
            return 0;
        auto [space, added] = ranks.try_emplace(object->ownerId());
        if (added) {
            const std::vector<AcDbObjectId> order = EntitiesInDrawOrder(object->ownerId());
            for (std::size_t i = 0; i < order.size(); ++i)
                space->second[order[i]] = i + 1;
        }
        const auto found = space->second.find(id);
        return found != space->second.end() ? found->second : 0;
    };
    std::vector<std::pair<std::size_t, AcDbObjectId>> sorted;
    for (AcDbObjectId id : ids)
        sorted.emplace_back(rank(id), id);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    ids.setLogicalLength(0);
    for (const auto& entry : sorted)
        ids.append(entry.second);
}

} // namespace

Adesk::UInt64 DrawRank(AcDbObjectId id) {
    const AcDbObject* object = ObjectOf(id);
    if (object == nullptr)
        return 0;
    const std::vector<AcDbObjectId> order = EntitiesInDrawOrder(object->ownerId());
    const auto found = std::find(order.begin(), order.end(), id);
    return found != order.end() ? static_cast<Adesk::UInt64>(found - order.begin()) + 1 : 0;
}

bool SelectionQuery::Displayable(AcDbObjectId id, AcDbEntity*& entity) {
    entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    bool shown = entity->visibility() == AcDb::kVisible && m_filter.Accepts(*entity);
    AcDbLayerTableRecord* layer = nullptr;
    if (shown && acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) == Acad::eOk) {
        shown = !layer->isOff() && !layer->isFrozen();
        layer->close();
    }
    if (!shown) {
        entity->close();
        entity = nullptr;
    }
    return shown;
}

AcDbObjectIdArray SelectionQuery::Candidates(double minX, double minY, double maxX, double maxY) {
    return CandidatesEach({AcDbExtents(AcGePoint3d(minX, minY, 0), AcGePoint3d(maxX, maxY, 0))}).front();
}

std::vector<AcDbObjectIdArray> SelectionQuery::CandidatesEach(const std::vector<AcDbExtents>& boxes) {
    const AcDbObjectId space = m_db.currentSpaceId();
    if (!m_views.Current().direction.isParallelTo(AcGeVector3d(0.0, 0.0, 1.0))) {
        AcDbObjectIdArray ids;
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, space, AcDb::kForRead) == Acad::eOk) {
            for (AcDbObjectId id : block->entityIds())
                if (!id.isErased())
                    ids.append(id);
            block->close();
        }
        return std::vector<AcDbObjectIdArray>(boxes.size(), ids);
    }
    const AcGeMatrix3d toWorld = m_views.DcsToWorld();
    std::vector<AcDbExtents> worlds;
    for (const AcDbExtents& box : boxes) {
        const double minX = box.minPoint().x, minY = box.minPoint().y;
        const double maxX = box.maxPoint().x, maxY = box.maxPoint().y;
        AcDbExtents world;
        for (const AcGePoint3d& corner : {AcGePoint3d(minX, minY, 0), AcGePoint3d(maxX, minY, 0),
                                          AcGePoint3d(maxX, maxY, 0), AcGePoint3d(minX, maxY, 0)})
            world.addPoint(toWorld * corner);
        worlds.push_back(world);
    }
    std::vector<AcDbObjectIdArray> found;
    if (QueryEntitiesEach(space, worlds, WindowMode::kCrossing, found) != Acad::eOk)
        found.assign(boxes.size(), AcDbObjectIdArray());
    return found;
}

AcDbObjectIdArray SelectionQuery::Window(const AcGePoint3d& a, const AcGePoint3d& b, bool crossing) {
    const AcGeMatrix3d ucsToDcs = m_views.DcsToWorld().inverse() * m_views.UcsToWorld();
    const AcGeMatrix3d worldToDcs = m_views.DcsToWorld().inverse();
    const AcDbExtents viewBox = m_views.VisibleDcsBox();
    const Rect view{viewBox.minPoint().x, viewBox.minPoint().y, viewBox.maxPoint().x, viewBox.maxPoint().y};
    const Rect window = RectOf(ucsToDcs * a, ucsToDcs * b);
    const Rect seen = Intersect(window, view);
    AcDbObjectIdArray result;
    if (seen.minX > seen.maxX || seen.minY > seen.maxY)
        return result;
    for (AcDbObjectId id : Candidates(seen.minX, seen.minY, seen.maxX, seen.maxY)) {
        AcDbEntity* entity = nullptr;
        if (!Displayable(id, entity))
            continue;
        const DcsShape shape = ShapeOf(*entity, worldToDcs);
        entity->close();
        const std::vector<Segment>& segments = shape.segments;
        bool chosen = false;
        if (crossing)
            chosen = shape.MeetsRect(seen);
        else
            chosen =
                !segments.empty() && std::all_of(segments.begin(), segments.end(), [&](const Segment& s) {
                    return seen.Contains(s.first) && seen.Contains(s.second);
                });
        if (chosen)
            result.append(id);
    }
    SortByOrder(result);
    return result;
}

AcDbObjectIdArray SelectionQuery::Fence(const std::vector<AcGePoint3d>& points) {
    const AcGeMatrix3d ucsToDcs = m_views.DcsToWorld().inverse() * m_views.UcsToWorld();
    const AcGeMatrix3d worldToDcs = m_views.DcsToWorld().inverse();
    const AcDbExtents viewBox = m_views.VisibleDcsBox();
    const Rect view{viewBox.minPoint().x, viewBox.minPoint().y, viewBox.maxPoint().x, viewBox.maxPoint().y};
    std::vector<Segment> fence;
    for (std::size_t i = 1; i < points.size(); ++i)
        fence.emplace_back(ucsToDcs * points[i - 1], ucsToDcs * points[i]);
    // The segments that meet the view, each with its candidates, all asked for at once.
    std::vector<const Segment*> seen;
    std::vector<AcDbExtents> boxes;
    for (const Segment& f : fence) {
        const Rect box = Intersect(RectOf(f.first, f.second), view);
        if (box.minX > box.maxX || box.minY > box.maxY)
            continue;
        seen.push_back(&f);
        boxes.emplace_back(AcGePoint3d(box.minX, box.minY, 0), AcGePoint3d(box.maxX, box.maxY, 0));
    }
    const std::vector<AcDbObjectIdArray> candidates = CandidatesEach(boxes);
    AcDbObjectIdArray result;
    std::vector<AcDbObjectId> seenIds;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const Segment& f = *seen[k];
        for (AcDbObjectId id : candidates[k]) {
            if (std::find(seenIds.begin(), seenIds.end(), id) != seenIds.end())
                continue;
            AcDbEntity* entity = nullptr;
            if (!Displayable(id, entity))
                continue;
            const DcsShape shape = ShapeOf(*entity, worldToDcs);
            entity->close();
            const bool crosses = std::any_of(shape.segments.begin(), shape.segments.end(),
                                             [&](const Segment& s) {
                                                 return SegmentsMeet(s, f) &&
                                                        (view.Contains(s.first) || view.Contains(s.second) ||
                                                         SegmentMeetsRect(s, view));
                                             }) ||
                                 std::any_of(shape.areas.begin(), shape.areas.end(), [&](const Area& a) {
                                     return (view.Contains(f.first) && AreaContains(a, f.first)) ||
                                            (view.Contains(f.second) && AreaContains(a, f.second));
                                 });
            if (crosses) {
                seenIds.push_back(id);
                result.append(id);
            }
        }
    }
    return result;
}

AcDbObjectId SelectionQuery::Pick(const AcGePoint3d& point, int pickBoxPixels) {
    const AcGeMatrix3d ucsToDcs = m_views.DcsToWorld().inverse() * m_views.UcsToWorld();
    const AcGeMatrix3d worldToDcs = m_views.DcsToWorld().inverse();
    const ViewState& state = m_views.Current();
    const std::optional<SysVarValue> screen = EditorHost::Current()->sysVars().Get(CString("SCREENSIZE"));
    const double pixels = screen ? std::get<AcGePoint3d>(*screen).y : 900.0;
    const double half = std::max(1, pickBoxPixels) * state.height / std::max(1.0, pixels);
    const AcGePoint3d at = ucsToDcs * point;
    const Rect box{at.x - half, at.y - half, at.x + half, at.y + half};
    AcDbObjectId top;
    for (AcDbObjectId id : Candidates(box.minX, box.minY, box.maxX, box.maxY)) {
        AcDbEntity* entity = nullptr;
        if (!Displayable(id, entity))
            continue;
        const bool hit = ShapeOf(*entity, worldToDcs).MeetsRect(box);
        entity->close();
        if (hit && (top.isNull() || DrawRank(id) > DrawRank(top)))
            top = id;
    }
    return top;
}

AcDbObjectIdArray SelectionQuery::All() {
    AcDbObjectIdArray result;
    AcDbBlockTable* table = nullptr;
    if (m_db.getBlockTable(table) != Acad::eOk)
        return result;
    std::vector<AcDbObjectId> spaces;
    AcDbBlockTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
            AcDbBlockTableRecord* block = nullptr;
            if (it->getRecord(block, AcDb::kForRead) != Acad::eOk)
                continue;
            if (block->isLayout())
                spaces.push_back(block->objectId());
            block->close();
        }
        delete it;
    }
    table->close();
    for (AcDbObjectId space : spaces) {
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, space, AcDb::kForRead) != Acad::eOk)
            continue;
        const std::vector<AcDbObjectId> ids = block->entityIds();
        block->close();
        for (AcDbObjectId id : ids) {
            AcDbEntity* entity = nullptr;
            if (id.isErased() || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
                continue;
            if (m_filter.Accepts(*entity))
                result.append(id);
            entity->close();
        }
    }
    return result;
}

AcDbObjectIdArray SelectionQuery::Displayed() {
    const AcDbExtents box = m_views.VisibleDcsBox();
    const AcGeMatrix3d dcsToUcs = m_views.UcsToWorld().inverse() * m_views.DcsToWorld();
    return Window(dcsToUcs * box.minPoint(), dcsToUcs * box.maxPoint(), true);
}

} // namespace host
