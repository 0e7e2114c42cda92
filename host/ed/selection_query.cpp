#include "host/ed/selection_query.h"

#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/drawn_reach.h"
#include "host/db/entities/block_reference.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"
#include "host/ed/command_line.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/drawn_as_shown.h"
#include "host/ed/editor_host.h"
#include "host/ed/views.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>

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

// Takes an entity as the view draws it (texts measured in the font they are drawn in) and hands
// each piece, in display coordinates, to a test as it is drawn, keeping none: a reference nesting
// millions of entities is looked at piece by piece in little memory. A piece is a segment (a
// text's as the sides of its box) or the area a text covers, which a pick inside it finds too. The
// drawing stops (regenAbort) at the first piece the test takes; its budget ends it too.
class ShapeStream : public RecordingWorldDraw {
public:
    using SegmentTest = std::function<bool(const Segment&)>;
    using AreaTest = std::function<bool(const Area&)>;
    ShapeStream(const AcGeMatrix3d& worldToDcs, SegmentTest segmentTest, AreaTest areaTest = {})
        : m_worldToDcs(worldToDcs), m_segmentTest(std::move(segmentTest)), m_areaTest(std::move(areaTest)) {}

    Adesk::Boolean regenAbort() const override { return m_taken; }

    bool Taken() const { return m_taken; }
    // The segments offered to the test.
    std::size_t Count() const { return m_count; }

private:
    void Recorded() override {
        for (const DrawnPrimitive& primitive : Primitives()) {
            for (const Segment& segment : PrimitiveSegments(primitive))
                Offer(segment);
            if (primitive.kind == DrawnPrimitive::Kind::Text && m_areaTest && !m_taken) {
                Area area = TextBox(primitive);
                for (AcGePoint3d& corner : area)
                    corner = m_worldToDcs * corner;
                m_taken = m_areaTest(area);
            }
        }
        Clear();
    }

    void Offer(const Segment& world) {
        if (m_taken)
            return;
        ++m_count;
        m_taken = m_segmentTest(Segment(m_worldToDcs * world.first, m_worldToDcs * world.second));
    }

    AcGeMatrix3d m_worldToDcs;
    SegmentTest m_segmentTest;
    AreaTest m_areaTest;
    bool m_taken = false;
    std::size_t m_count = 0;
};

// The names an entity is told by when its test was cut short: an array with its size, a reference
// by its block, anything else by what it draws.
CString CutShortSubject(const AcDbEntity& entity) {
    const auto* reference = AcDbBlockReference::cast(&entity);
    CString name;
    AcDbBlockTableRecord* block = nullptr;
    if (reference != nullptr &&
        acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
        block->getName(name);
        block->close();
    }
    CString subject;
    if (const auto* array = AcDbMInsertBlock::cast(&entity))
        subject.Format(CString("块阵列“%s”（%d × %d 个副本）过大，未能逐个副本检查"), name.GetString(),
                       static_cast<int>(array->columns()), static_cast<int>(array->rows()));
    else if (reference != nullptr)
        subject.Format(CString("图块“%s”绘制的图元过多，未能逐一检查"), name.GetString());
    else
        subject = CString("图元绘制的内容过多，未能逐一检查");
    return subject;
}

// One selection's work (host/db/work_budget.h): one budget for all the entities it tests, each
// test taking at most half of what is left, so that one entity that draws without end leaves work
// for the others and a thousand of them end together. A test cut short takes the cautious answer
// (`taken`: found, for a crossing, a fence or a pick; not taken, for a window, which takes only
// what it saw wholly inside), and the selection tells it once: the first such entity by name,
// the others by their number.
class SelectionWork {
public:
    explicit SelectionWork(bool taken) : m_budget(kWorkBound), m_taken(taken) {}
    ~SelectionWork() { Tell(); }

    // Draws the entity as shown into the stream; false when its test was cut short before the
    // stream had its answer: the entity is then taken when Cautious() says. Stopped() tells a stop
    // by Esc.
    bool Tested(AcDbEntity& entity, ShapeStream& stream, const std::optional<ShownWindow>& window) {
        WorkBudget share(m_budget.Left() / 2, {});
        const ShownWalkEnd end = DrawAsShown(entity, stream, window, &share);
        if (!end.reachedWorkBound || stream.Taken() || m_budget.Stopped())
            return true;
        if (m_first.IsEmpty())
            m_first = CutShortSubject(entity);
        else
            ++m_more;
        return false;
    }
    bool Cautious() const { return m_taken; }
    bool Stopped() const { return m_budget.Stopped(); }

private:
    void Tell() const {
        // Cut short by the end of a budget the selection lies inside: its owner tells.
        if (m_first.IsEmpty() || m_budget.Stopped() ||
            (m_budget.Outer() != nullptr && m_budget.Outer()->Exhausted()))
            return;
        const CString answer(m_taken ? "已按选中处理" : "未选中");
        CString line;
        line.Format(CString("\n%s，%s。"), m_first.GetString(), answer.GetString());
        TheCommandLine().Write(line);
        if (m_more == 0)
            return;
        line.Format(CString("\n另有 %d 个图元绘制的内容过多，未能逐一检查，%s。"), static_cast<int>(m_more),
                    answer.GetString());
        TheCommandLine().Write(line);
    }

    WorkBudget m_budget;
    bool m_taken;
    CString m_first;
    std::size_t m_more = 0;
};

Rect RectOf(const AcGePoint3d& a, const AcGePoint3d& b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether the box of everything the entity may draw (its extents grown by how far its drawing may
// reach beyond them, host/db/drawn_reach.h) lies inside the display rectangle.
bool ReachInside(const AcDbEntity& entity, const AcGeMatrix3d& worldToDcs, const Rect& r) {
    AcDbExtents box;
    if (entity.getGeomExtents(box) != Acad::eOk || !box.isValid())
        return false;
    const double by = DrawnOverhang(entity, box);
    if (!std::isfinite(by))
        return false;
    const AcGePoint3d low = box.minPoint() - AcGeVector3d(by, by, 0);
    const AcGePoint3d high = box.maxPoint() + AcGeVector3d(by, by, 0);
    for (const double x : {low.x, high.x})
        for (const double y : {low.y, high.y})
            for (const double z : {low.z, high.z})
                if (!r.Contains(worldToDcs * AcGePoint3d(x, y, z)))
                    return false;
    return true;
}

AcDbExtents ExtentsOf(const Rect& r) {
    return AcDbExtents(AcGePoint3d(r.minX, r.minY, 0), AcGePoint3d(r.maxX, r.maxY, 0));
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

bool SelectionQuery::PlanView() {
    return m_views.Current().direction.isParallelTo(AcGeVector3d(0.0, 0.0, 1.0));
}

std::vector<AcDbObjectIdArray> SelectionQuery::EveryEntity(std::size_t windows) {
    AcDbObjectIdArray ids;
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, m_db.currentSpaceId(), AcDb::kForRead) == Acad::eOk) {
        for (AcDbObjectId id : block->entityIds())
            if (!id.isErased())
                ids.append(id);
        block->close();
    }
    return std::vector<AcDbObjectIdArray>(windows, ids);
}

std::vector<AcDbExtents> SelectionQuery::WorldWindows(const std::vector<AcDbExtents>& boxes) {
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
    return worlds;
}

std::vector<AcDbObjectIdArray> SelectionQuery::CandidatesEach(const std::vector<AcDbExtents>& boxes) {
    if (!PlanView())
        return EveryEntity(boxes.size());
    std::vector<AcDbObjectIdArray> found;
    if (QueryEntitiesEach(m_db.currentSpaceId(), WorldWindows(boxes), WindowMode::kCrossing, found) !=
        Acad::eOk)
        found.assign(boxes.size(), AcDbObjectIdArray());
    return found;
}

std::vector<AcDbObjectIdArray> SelectionQuery::CandidatesAmong(const std::vector<AcDbExtents>& boxes,
                                                               const std::vector<AcDbObjectId>& among) {
    if (!PlanView())
        return EveryEntity(boxes.size());
    // What the space's index would answer, asked of the given entities only: those of the space
    // whose boxes meet a window, in the order they were appended.
    const AcDbObjectId space = m_db.currentSpaceId();
    std::vector<std::pair<AcDbObjectId, AcDbExtents>> boxed;
    for (AcDbObjectId id : among) {
        if (!id.isValid() || id.isErased() || id.slot()->object == nullptr ||
            id.slot()->object->ownerId() != space)
            continue;
        const auto* entity = AcDbEntity::cast(id.slot()->object);
        AcDbExtents box;
        if (entity == nullptr || entity->getGeomExtents(box) != Acad::eOk || !box.isValid() ||
            !std::isfinite(box.minPoint().x) || !std::isfinite(box.minPoint().y) ||
            !std::isfinite(box.maxPoint().x) || !std::isfinite(box.maxPoint().y))
            continue;
        boxed.emplace_back(id, box);
    }
    const auto order = [](const auto& entry) { return entry.first.slot()->order; };
    std::sort(boxed.begin(), boxed.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    boxed.erase(std::unique(boxed.begin(), boxed.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                boxed.end());
    const std::vector<AcDbExtents> worlds = WorldWindows(boxes);
    std::vector<AcDbObjectIdArray> found(boxes.size());
    for (const auto& [id, box] : boxed) {
        for (std::size_t k = 0; k < worlds.size(); ++k) {
            const AcDbExtents& w = worlds[k];
            if (box.minPoint().x <= w.maxPoint().x && box.maxPoint().x >= w.minPoint().x &&
                box.minPoint().y <= w.maxPoint().y && box.maxPoint().y >= w.minPoint().y)
                found[k].append(id);
        }
    }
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
    SelectionWork work(crossing);
    for (AcDbObjectId id : Candidates(seen.minX, seen.minY, seen.maxX, seen.maxY)) {
        AcDbEntity* entity = nullptr;
        if (!Displayable(id, entity))
            continue;
        // A crossing takes the entity at its first piece that meets the window; a window drops it
        // at its first segment not wholly inside.
        const AcGePoint3d centre((seen.minX + seen.maxX) / 2, (seen.minY + seen.maxY) / 2, 0);
        ShapeStream::SegmentTest meets = [&](const Segment& s) { return SegmentMeetsRect(s, seen); };
        ShapeStream::SegmentTest leaves = [&](const Segment& s) {
            return !(seen.Contains(s.first) && seen.Contains(s.second));
        };
        ShapeStream::AreaTest holdsCentre = [&](const Area& a) { return AreaContains(a, centre); };
        // An entity whose reach lies inside the window has every piece inside: it is taken when it
        // draws anything at all.
        const bool inside = !crossing && ReachInside(*entity, worldToDcs, seen);
        ShapeStream::SegmentTest any = [](const Segment&) { return true; };
        ShapeStream stream(worldToDcs,
                           crossing ? meets
                           : inside ? any
                                    : leaves,
                           crossing ? holdsCentre : ShapeStream::AreaTest());
        // A crossing looks only at what can reach the window; a window must see every piece, any
        // of which may leave it. A test cut short is taken by a crossing, not by a window.
        const bool tested = work.Tested(
            *entity, stream,
            crossing ? std::optional<ShownWindow>(ShownWindow{worldToDcs, ExtentsOf(seen)}) : std::nullopt);
        entity->close();
        if (work.Stopped()) {
            m_broken = true;
            return AcDbObjectIdArray();
        }
        if (!tested ? work.Cautious()
                    : (crossing || inside ? stream.Taken() : stream.Count() > 0 && !stream.Taken()))
            result.append(id);
    }
    SortByOrder(result);
    return result;
}

AcDbObjectIdArray SelectionQuery::Fence(const std::vector<AcGePoint3d>& points) {
    return FenceOver(points, [this](const std::vector<AcDbExtents>& boxes) { return CandidatesEach(boxes); });
}

AcDbObjectIdArray SelectionQuery::FenceAmong(const std::vector<AcGePoint3d>& points,
                                             const std::vector<AcDbObjectId>& among) {
    return FenceOver(points, [this, &among](const std::vector<AcDbExtents>& boxes) {
        return CandidatesAmong(boxes, among);
    });
}

AcDbObjectIdArray SelectionQuery::FenceOver(
    const std::vector<AcGePoint3d>& points,
    const std::function<std::vector<AcDbObjectIdArray>(const std::vector<AcDbExtents>&)>& candidatesEach) {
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
    const std::vector<AcDbObjectIdArray> candidates = candidatesEach(boxes);
    AcDbObjectIdArray result;
    // The entities taken, each looked up at once (the fence crosses them in any order).
    std::unordered_set<AcDbObjectId> taken;
    SelectionWork work(true);
    for (std::size_t k = 0; k < seen.size(); ++k) {
        const Segment& f = *seen[k];
        for (AcDbObjectId id : candidates[k]) {
            if (taken.contains(id))
                continue;
            AcDbEntity* entity = nullptr;
            if (!Displayable(id, entity))
                continue;
            ShapeStream stream(
                worldToDcs,
                [&](const Segment& s) {
                    return SegmentsMeet(s, f) &&
                           (view.Contains(s.first) || view.Contains(s.second) || SegmentMeetsRect(s, view));
                },
                [&](const Area& a) {
                    return (view.Contains(f.first) && AreaContains(a, f.first)) ||
                           (view.Contains(f.second) && AreaContains(a, f.second));
                });
            const bool tested = work.Tested(*entity, stream, ShownWindow{worldToDcs, boxes[k]});
            entity->close();
            if (work.Stopped()) {
                m_broken = true;
                return AcDbObjectIdArray();
            }
            if (!tested || stream.Taken()) {
                taken.insert(id);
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
    SelectionWork work(true);
    for (AcDbObjectId id : Candidates(box.minX, box.minY, box.maxX, box.maxY)) {
        AcDbEntity* entity = nullptr;
        if (!Displayable(id, entity))
            continue;
        const AcGePoint3d centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, 0);
        ShapeStream stream(
            worldToDcs, [&](const Segment& s) { return SegmentMeetsRect(s, box); },
            [&](const Area& a) { return AreaContains(a, centre); });
        const bool tested = work.Tested(*entity, stream, ShownWindow{worldToDcs, ExtentsOf(box)});
        entity->close();
        if (work.Stopped()) {
            m_broken = true;
            return AcDbObjectId();
        }
        if ((!tested || stream.Taken()) && (top.isNull() || DrawRank(id) > DrawRank(top)))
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

} // namespace host
