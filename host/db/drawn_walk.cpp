#include "host/db/drawn_walk.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/draw_window.h"
#include "host/db/drawn_reach.h"
#include "host/db/drawn_strokes.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/placed_block.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"
#include "host/ge/vector2d.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace host {

namespace {

// The copies of a row an array's walk looks at one by one, at most, before it narrows them by the
// boxes of its block's entities.
constexpr int kColumnsLookedAt = 4;

// Narrows [from, to] to the columns c whose span [low, high] + c * step on one axis meets
// [windowLow, windowHigh], with a column to spare on each side for rounding.
void NarrowColumns(double low, double high, double step, double windowLow, double windowHigh, int& from,
                   int& to) {
    if (step == 0.0) {
        if (high < windowLow || low > windowHigh)
            to = from - 1;
        return;
    }
    double first = (windowLow - high) / step;
    double last = (windowHigh - low) / step;
    if (step < 0.0)
        std::swap(first, last);
    if (!(first <= last)) {
        to = from - 1;
        return;
    }
    first = std::floor(first) - 1.0;
    last = std::ceil(last) + 1.0;
    if (first > from)
        from = first > to ? to + 1 : static_cast<int>(first);
    if (last < to)
        to = last < from ? from - 1 : static_cast<int>(last);
}

// The columns of a row whose copies of `box` (block coordinates, the row's shift added) can meet
// the window of the array's first copy (block coordinates), stepping by `step` a column.
void NarrowColumns(const AcDbExtents& box, const AcGeVector2d& shift, const AcGeVector2d& step,
                   const AcDbExtents& window, int& from, int& to) {
    NarrowColumns(box.minPoint().x + shift.x, box.maxPoint().x + shift.x, step.x, window.minPoint().x,
                  window.maxPoint().x, from, to);
    NarrowColumns(box.minPoint().y + shift.y, box.maxPoint().y + shift.y, step.y, window.minPoint().y,
                  window.maxPoint().y, from, to);
}

bool Finite(const AcDbExtents& box) {
    return std::isfinite(box.minPoint().x) && std::isfinite(box.minPoint().y) &&
           std::isfinite(box.maxPoint().x) && std::isfinite(box.maxPoint().y);
}

// The box moved by -offset, grown by a rounding's worth of its coordinates.
AcDbExtents MovedBack(const AcDbExtents& box, const AcGeVector2d& offset) {
    const double x0 = box.minPoint().x - offset.x, y0 = box.minPoint().y - offset.y;
    const double x1 = box.maxPoint().x - offset.x, y1 = box.maxPoint().y - offset.y;
    const double slack = 1e-12 * std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1),
                                           std::abs(offset.x), std::abs(offset.y)});
    return AcDbExtents(AcGePoint3d(x0 - slack, y0 - slack, 0), AcGePoint3d(x1 + slack, y1 + slack, 0));
}

// Whether the transform's x and y do not depend on z.
bool KeepsZApart(const AcGeMatrix3d& xform) {
    const AcGeVector3d z = xform * AcGeVector3d::kZAxis;
    const AcGeVector3d ux = xform * AcGeVector3d::kXAxis;
    const AcGeVector3d uy = xform * AcGeVector3d::kYAxis;
    return std::hypot(z.x, z.y) <= 1e-12 * (std::hypot(ux.x, ux.y) + std::hypot(uy.x, uy.y));
}

AcDbBlockTableRecord* BlockOf(AcDbObjectId blockId) {
    return AcDbBlockTableRecord::cast(ObjectOf(blockId));
}

// The plane of the block's coordinates its contents lie in, as a transform takes it into the
// x and y of its target: z = 0 when the transform keeps z apart from x and y, else the one plane
// all the block's boxed entities lie in. None when they lie in none.
std::optional<double> PlaneOfBlock(AcDbObjectId blockId, const AcGeMatrix3d& blockToTarget) {
    if (KeepsZApart(blockToTarget))
        return 0.0;
    AcDbBlockTableRecord* block = BlockOf(blockId);
    double height = 0;
    if (block == nullptr || !block->spatialIndex().flat(height))
        return std::nullopt;
    return height;
}

// The window of a block's level found from the window of the level above: none when the block's
// contents do not lie in a plane that the transform maps onto the target's x and y.
std::optional<AcDbExtents> BlockWindow(const AcDbExtents& outer, const AcGeMatrix3d& blockToOuter,
                                       AcDbObjectId blockId) {
    const std::optional<double> plane = PlaneOfBlock(blockId, blockToOuter);
    if (!plane)
        return std::nullopt;
    return PreimageBox(outer, blockToOuter, *plane);
}

// The smaller of two windows of one level, each holding all that can land in the target.
std::optional<AcDbExtents> Narrower(const std::optional<AcDbExtents>& a,
                                    const std::optional<AcDbExtents>& b) {
    if (!a || !b)
        return a ? a : b;
    return AcDbExtents(AcGePoint3d(std::max(a->minPoint().x, b->minPoint().x),
                                   std::max(a->minPoint().y, b->minPoint().y), 0),
                       AcGePoint3d(std::min(a->maxPoint().x, b->maxPoint().x),
                                   std::min(a->maxPoint().y, b->maxPoint().y), 0));
}

// An array seen from its block: the first copy's window in the block's coordinates, and a
// column's and a row's step there.
struct ArrayGrid {
    AcDbExtents home;
    AcGeVector2d along, across;
};

// The array's grid for a window of its own level, its block's contents lying in the plane z =
// `plane`; none when the plane's map cannot be turned back.
std::optional<ArrayGrid> GridOf(const AcDbMInsertBlock& array, const AcDbExtents& window, double plane) {
    const AcGeMatrix3d first = array.copyTransform(0, 0);
    const std::optional<AcDbExtents> home = PreimageBox(window, first, plane);
    if (!home)
        return std::nullopt;
    const AcGeVector3d ux = first * AcGeVector3d::kXAxis;
    const AcGeVector3d uy = first * AcGeVector3d::kYAxis;
    const double det = ux.x * uy.y - ux.y * uy.x;
    const auto back = [&](const AcGeVector3d& v) {
        return AcGeVector2d((v.x * uy.y - v.y * uy.x) / det, (ux.x * v.y - ux.y * v.x) / det);
    };
    const ArrayGrid grid{*home, back(array.copyOffset(1, 0)), back(array.copyOffset(0, 1))};
    if (!std::isfinite(grid.along.x) || !std::isfinite(grid.along.y) || !std::isfinite(grid.across.x) ||
        !std::isfinite(grid.across.y))
        return std::nullopt;
    return grid;
}

// Drawn boxes beyond this many are taken as one, their union.
constexpr std::size_t kDrawnBoxesApart = 16;

// Sorts the entities of an array's block without a bounded box: those measured by what they draw
// (not references), drawing in the block's plane where the copy's transform needs one, leave
// `apart` for `drawn` (x and y); those that draw nothing leave it for good.
void SplitApart(std::vector<AcDbObjectId>& apart, const AcGeMatrix3d& first, double plane,
                std::vector<AcDbExtents>& drawn) {
    const bool tilted = !KeepsZApart(first);
    std::erase_if(apart, [&](const AcDbObjectId& id) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            return false;
        AcDbExtents box;
        const bool bounded =
            AcDbBlockReference::cast(entity) == nullptr && DrawnBox(*entity, box) &&
            (!box.isValid() || !tilted || (box.minPoint().z == plane && box.maxPoint().z == plane));
        entity->close();
        if (bounded && box.isValid())
            drawn.emplace_back(AcGePoint3d(box.minPoint().x, box.minPoint().y, 0),
                               AcGePoint3d(box.maxPoint().x, box.maxPoint().y, 0));
        return bounded;
    });
    if (drawn.size() > kDrawnBoxesApart) {
        AcDbExtents all;
        for (const AcDbExtents& box : drawn)
            all.addExt(box);
        drawn.assign(1, all);
    }
}

// Hands each attribute of the reference that is not invisible to `visit` until it answers false.
template <class Visit> void VisitVisibleAttributes(const AcDbBlockReference& reference, Visit visit) {
    std::unique_ptr<AcDbObjectIterator> it(reference.attributeIterator());
    for (; it != nullptr && !it->done(); it->step()) {
        // A reference that is no database's (a piece of a block) holds its attributes itself.
        if (auto* held = AcDbAttribute::cast(it->entity())) {
            if (!held->isInvisible() && !visit(*held))
                return;
            continue;
        }
        AcDbAttribute* attribute = nullptr;
        if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        const bool goOn = attribute->isInvisible() || visit(*attribute);
        attribute->close();
        if (!goOn)
            return;
    }
}

// Whether the reference has an attribute that is not invisible.
bool HasVisibleAttribute(const AcDbBlockReference& reference) {
    bool found = false;
    VisitVisibleAttributes(reference, [&found](AcDbAttribute&) {
        found = true;
        return false;
    });
    return found;
}

} // namespace

std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGePoint2d& origin,
                                       const AcGePoint2d& xUnit, const AcGePoint2d& yUnit) {
    const double ax = xUnit.x - origin.x, ay = xUnit.y - origin.y;
    const double bx = yUnit.x - origin.x, by = yUnit.y - origin.y;
    const double det = ax * by - ay * bx;
    if (!std::isfinite(det) || std::abs(det) < 1e-300)
        return std::nullopt;
    AcDbExtents box;
    for (const double px : {target.minPoint().x, target.maxPoint().x})
        for (const double py : {target.minPoint().y, target.maxPoint().y}) {
            const double dx = px - origin.x, dy = py - origin.y;
            box.addPoint(AcGePoint3d((dx * by - dy * bx) / det, (ax * dy - ay * dx) / det, 0));
        }
    if (!std::isfinite(box.minPoint().x) || !std::isfinite(box.minPoint().y) ||
        !std::isfinite(box.maxPoint().x) || !std::isfinite(box.maxPoint().y))
        return std::nullopt;
    return box;
}

std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGeMatrix3d& levelToTarget) {
    if (!KeepsZApart(levelToTarget))
        return std::nullopt;
    return PreimageBox(target, levelToTarget, 0.0);
}

std::optional<AcDbExtents> PreimageBox(const AcDbExtents& target, const AcGeMatrix3d& levelToTarget,
                                       double z) {
    const auto at = [&](double x, double y) {
        const AcGePoint3d p = levelToTarget * AcGePoint3d(x, y, z);
        return AcGePoint2d(p.x, p.y);
    };
    return PreimageBox(target, at(0, 0), at(1, 0), at(0, 1));
}

void DrawnWalk::WalkBlock(AcDbObjectId blockId) {
    const BlockPathStep step(blockId);
    AcDbBlockTableRecord* block = nullptr;
    if (!step.entered() || !Spend(kBlockWork) || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return;
    // The block's draw order (its sort-entities table, else append order) decides what covers what.
    std::vector<AcDbObjectId> ids;
    if (const std::optional<AcDbExtents> window = LevelWindow()) {
        block->spatialIndex().candidates(*window, &DrawnOverhang, ids);
        SortIntoDrawOrder(blockId, ids);
    } else {
        ids = EntitiesInDrawOrder(blockId);
    }
    block->close();
    WalkEntities(ids);
}

void DrawnWalk::WalkEntities(const std::vector<AcDbObjectId>& ids) {
    for (const AcDbObjectId& id : ids) {
        if (Step())
            return;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        WalkEntity(*entity);
        entity->close();
    }
}

void DrawnWalk::WalkEntity(AcDbEntity& entity) {
    if (!Shows(entity))
        return;
    // A block's attribute definitions are what its references' attributes are made from.
    if (m_depth > 0 && entity.isKindOf(AcDbAttributeDefinition::desc()))
        return;
    if (const auto* reference = AcDbBlockReference::cast(&entity)) {
        WalkReference(*reference);
        return;
    }
    if (const std::optional<ent::PlacedBlock> placed = ent::PlacedBlockOf(entity)) {
        WalkPlaced(entity, placed->block, placed->placement);
        return;
    }
    Draw(entity);
}

std::optional<AcDbExtents> DrawnWalk::LevelWindow() {
    return Narrower(Window(), m_planeWindow);
}

void DrawnWalk::Enter(const AcDbEntity& owner) {
    EnterReference(owner);
    ++m_depth;
    // As the clients take it: the owner's own layer, unless that is layer "0" (or none) and a
    // level above gave one.
    m_standIns.push_back(m_standIn);
    // The layer's own drawing tells: an external reference's entities on layer "0" are on the
    // referencing drawing's.
    const AcDbObjectId layer = owner.layerId();
    const AcDbDatabase* db = layer.database();
    const bool zero = layer.isNull() || (db != nullptr && layer == db->layerZero());
    if (m_standIn.isNull() || !zero)
        m_standIn = layer;
}

void DrawnWalk::Leave() {
    m_standIn = m_standIns.back();
    m_standIns.pop_back();
    --m_depth;
    LeaveReference();
}

void DrawnWalk::WalkReference(const AcDbBlockReference& reference) {
    if (m_depth >= kMaxBlockNesting) {
        TooDeep(reference);
        return;
    }
    // An overlay nested in an external reference is not loaded by rule (kXrfUnreferenced).
    if (const AcDbBlockTableRecord* block = BlockOf(reference.blockTableRecord());
        block != nullptr && block->xrefStatus() != AcDb::kXrfNotAnXref &&
        block->xrefStatus() != AcDb::kXrfResolved && block->xrefStatus() != AcDb::kXrfUnreferenced)
        NotLoaded(reference, *block);
    const std::optional<AcDbExtents> window = LevelWindow();
    const std::optional<AcDbExtents> outerPlaneWindow = m_planeWindow;
    Enter(reference);
    m_planeWindow.reset();
    if (const auto* array = AcDbMInsertBlock::cast(&reference))
        WalkArray(*array, window);
    else
        WalkPlacedCopy(reference.blockTableRecord(), reference.blockTransform(), window);
    // The attributes stand at the reference's own level, whose window is the one outside.
    m_planeWindow = outerPlaneWindow;
    VisitVisibleAttributes(reference, [&](AcDbAttribute& attribute) {
        if (Step())
            return false;
        DrawAttribute(attribute, reference);
        return true;
    });
    Leave();
}

void DrawnWalk::WalkPlaced(const AcDbEntity& owner, AcDbObjectId blockId, const AcGeMatrix3d& placement) {
    if (m_depth >= kMaxBlockNesting) {
        TooDeep(owner);
        return;
    }
    const std::optional<AcDbExtents> window = LevelWindow();
    const std::optional<AcDbExtents> outerPlaneWindow = m_planeWindow;
    Enter(owner);
    m_planeWindow.reset();
    WalkPlacedCopy(blockId, placement, window);
    m_planeWindow = outerPlaneWindow;
    Leave();
}

void DrawnWalk::WalkPlacedCopy(AcDbObjectId blockId, const AcGeMatrix3d& placement,
                               const std::optional<AcDbExtents>& window) {
    PlaceCopy(placement);
    if (!ShowsAnything(blockId))
        return;
    if (window)
        m_planeWindow = BlockWindow(*window, placement, blockId);
    WalkBlock(blockId);
}

// The copies are translations of the first. When the window is known and the block's plane maps
// onto it, the walk works in the block's coordinates: copy (c, r) can reach the window where the
// first copy's window moved back by c column steps and r row steps meets what an entity draws.
// Only the rows whose copies the block's overall box allows are walked, and of each row the
// columns that box allows; when there are more than a few, only those that some entity allows (the
// index finds the entities in the row's sweep): a curve or a reference by the boxes of the pieces
// of its drawing in the sweep (host/db/drawn_strokes.h), anything else by its box. Entities without
// a box are measured by what they draw: those that draw nothing are passed over, those whose
// drawing cannot be bounded are visited in every copy.
void DrawnWalk::WalkArray(const AcDbMInsertBlock& array, const std::optional<AcDbExtents>& window) {
    const int columns = array.columns();
    const int rows = array.rows();
    const AcDbObjectId blockId = array.blockTableRecord();
    AcDbBlockTableRecord* block = BlockOf(blockId);
    if (block == nullptr)
        return;
    SpatialIndex& index = block->spatialIndex();
    bool unbounded = false;
    AcDbExtents reach = index.boundedReach(&DrawnOverhang, unbounded);
    if (!reach.isValid() && !unbounded)
        return;
    const AcGeMatrix3d first = array.copyTransform(0, 0);
    PlaceCopy(first);
    if (!ShowsAnything(blockId))
        return;
    const std::optional<double> plane = window ? PlaneOfBlock(blockId, first) : std::nullopt;
    std::optional<ArrayGrid> grid;
    if (plane)
        grid = GridOf(array, *window, *plane);
    if (!grid) {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                if (Step())
                    return;
                PlaceCopy(array.copyTransform(column, row));
                WalkCopy(blockId, std::nullopt, nullptr);
            }
        return;
    }
    std::vector<AcDbObjectId> apart;
    std::vector<AcDbExtents> drawnBoxes;
    if (unbounded) {
        index.apart(&DrawnOverhang, apart);
        SplitApart(apart, first, *plane, drawnBoxes);
        SortIntoDrawOrder(blockId, apart);
        for (const AcDbExtents& box : drawnBoxes)
            reach.addExt(box);
    }
    // Rows none of whose copies the overall box allows are not walked (unless something is
    // visited in every copy).
    int firstRow = 0, lastRow = rows - 1;
    if (apart.empty()) {
        if (!reach.isValid())
            return;
        AcDbExtents swept = reach;
        swept.addExt(MovedBack(reach, grid->along * -(columns - 1.0)));
        if (Finite(swept))
            NarrowColumns(swept, AcGeVector2d(), grid->across, grid->home, firstRow, lastRow);
    }
    // Pieces of what the entities draw are not halved below the size of a copy's window.
    const double fine = std::max(grid->home.maxPoint().x - grid->home.minPoint().x,
                                 grid->home.maxPoint().y - grid->home.minPoint().y);
    std::vector<ReachBox> found;
    std::vector<AcDbExtents> boxes;
    std::vector<std::pair<int, int>> runs;
    // One for all the rows: each curve of the block is drawn once.
    DrawnStrokes pieces(0, fine, m_budget);
    for (int row = firstRow; row <= lastRow; ++row) {
        if (Step())
            return;
        const AcGeVector2d shift = grid->across * row;
        runs.clear();
        int from = 0, to = columns - 1;
        if (reach.isValid())
            NarrowColumns(reach, shift, grid->along, grid->home, from, to);
        else
            to = from - 1;
        if (to - from + 1 > kColumnsLookedAt) {
            // The part of the block the row's copies from `from` to `to` look at, and the boxes
            // looked at for it: at most one for each of those copies.
            AcDbExtents sweep = MovedBack(grid->home, shift + grid->along * from);
            sweep.addExt(MovedBack(grid->home, shift + grid->along * to));
            const auto limit = static_cast<std::size_t>(to - from + 1);
            found.clear();
            if (Finite(sweep) && index.reachBoxes(sweep, &DrawnOverhang, limit, found)) {
                if (!Spend(kBoxWork * found.size()))
                    return;
                boxes.clear();
                pieces.setBudget(limit - found.size());
                for (const ReachBox& entity : found)
                    pieces.add(entity, sweep, boxes);
                boxes.insert(boxes.end(), drawnBoxes.begin(), drawnBoxes.end());
                if (!Spend(kBoxWork * boxes.size()))
                    return;
                for (const AcDbExtents& box : boxes) {
                    int boxFrom = from, boxTo = to;
                    NarrowColumns(box, shift, grid->along, grid->home, boxFrom, boxTo);
                    if (boxFrom <= boxTo)
                        runs.emplace_back(boxFrom, boxTo);
                }
                std::sort(runs.begin(), runs.end());
            } else {
                runs.emplace_back(from, to);
            }
        } else if (from <= to) {
            runs.emplace_back(from, to);
        }
        // The runs in order, each column once; between and around them, only what is unbounded.
        int next = 0;
        const auto walk = [&](int column, bool whole) {
            if (Step())
                return false;
            PlaceCopy(array.copyTransform(column, row));
            WalkCopy(blockId, MovedBack(grid->home, shift + grid->along * column), whole ? nullptr : &apart);
            return true;
        };
        for (const auto& [runFrom, runTo] : runs) {
            for (; !apart.empty() && next < runFrom; ++next)
                if (!walk(next, false))
                    return;
            for (next = std::max(next, runFrom); next <= runTo; ++next)
                if (!walk(next, true))
                    return;
        }
        for (; !apart.empty() && next < columns; ++next)
            if (!walk(next, false))
                return;
    }
}

void DrawnWalk::WalkCopy(AcDbObjectId blockId, const std::optional<AcDbExtents>& window,
                         const std::vector<AcDbObjectId>* apart) {
    if (apart == nullptr) {
        m_planeWindow = window;
        WalkBlock(blockId);
        m_planeWindow.reset();
        return;
    }
    const BlockPathStep step(blockId);
    if (step.entered())
        WalkEntities(*apart);
}

bool DrawnWalk::Step() {
    if (!Spend(kVisitWork))
        return true;
    ++m_visited;
    return Stopped();
}

void DrawnWalk::DrawCounted(AcGiDrawable& drawable, AcGiWorldDraw& into) {
    // What lies beyond the level's window is not needed: a drawing that costs by its size draws
    // only what reaches it.
    const auto window = [this] { return LevelWindow(); };
    if (m_budget == nullptr) {
        const DrawWindowScope scope(into, window);
        m_curves.draw(drawable, into, nullptr);
        return;
    }
    CountedDraw counted(into, *m_budget);
    const DrawWindowScope scope(counted, window);
    m_curves.draw(drawable, counted, m_budget);
}

bool DrawnWalk::ShowsAnything(AcDbObjectId blockId) {
    const ShowsRule rule = RuleOfShows();
    // Variants kept for this walk only are told apart from those kept on blocks.
    const ShowsKey key{&typeid(*this), rule.variant * 2 + (rule.kept ? 1 : 0), m_standIn.slot(),
                       blockId.slot()};
    if (const auto found = m_shows.find(key); found != m_shows.end())
        return found->second;
    AcDbBlockTableRecord* block = BlockOf(blockId);
    DatabaseImpl* impl = ImplOf(block);
    if (rule.kept && impl != nullptr) {
        if (DefinitionGeometry* kept = block->keptGeometry()) {
            if (kept->layerChanges != impl->layerChanges) {
                kept->shows.clear();
                kept->layerChanges = impl->layerChanges;
            }
            if (const auto found = kept->shows.find(key); found != kept->shows.end())
                return found->second;
        }
    }
    // Met again through a cycle while the look it leans on is under way: what that look sees.
    if (const auto held = m_heldAt.find(key); held != m_heldAt.end()) {
        m_cycleLow = std::min(m_cycleLow, held->second);
        return false;
    }
    const std::uint64_t cuts = m_cuts;
    const std::size_t outerLow = std::exchange(m_cycleLow, kNoCycle);
    const std::size_t heldFrom = m_held.size();
    m_looking.push_back(blockId);
    const std::size_t place = m_looking.size();
    const bool shows = LookForShown(blockId);
    m_looking.pop_back();
    SettleLook(key, blockId, shows, place, m_cuts != cuts, heldFrom);
    m_cycleLow = std::min(outerLow, m_cycleLow);
    if (m_looking.empty()) {
        // What leans on blocks of the walk's own path holds only where the walk stands now.
        m_held.clear();
        m_heldAt.clear();
        m_cycleLow = kNoCycle;
    }
    return shows;
}

// A look that finds something that shows is right wherever the block is walked from (where a cycle
// cuts the way to it the walk finds nothing, no harm done). One that finds nothing is right
// wherever it is walked from when every block it met again through a cycle was one it looked into
// itself: a walk from anywhere else meets the same cycles, or more. One that met a block of a look
// still under way is held while that look is: if that look finds nothing either, both are kept.
void DrawnWalk::SettleLook(const ShowsKey& key, AcDbObjectId blockId, bool shows, std::size_t place, bool cut,
                           std::size_t heldFrom) {
    const std::size_t low = m_cycleLow;
    const bool leans = !shows && !cut && low < place;
    std::size_t stays = heldFrom;
    for (std::size_t i = heldFrom; i < m_held.size(); ++i) {
        Held held = m_held[i];
        if (held.place < place) {
            m_held[stays++] = held;
            continue;
        }
        if (leans) {
            held.place = low;
            m_heldAt[held.key] = low;
            m_held[stays++] = held;
            continue;
        }
        m_heldAt.erase(held.key);
        if (!shows && !cut)
            KeepShows(held.key, held.block, false);
    }
    m_held.resize(stays);
    m_cycleLow = kNoCycle;
    if (cut)
        return;
    if (leans) {
        m_held.push_back(Held{key, blockId, low});
        m_heldAt[key] = low;
        m_cycleLow = low;
        return;
    }
    KeepShows(key, blockId, shows);
}

void DrawnWalk::KeepShows(const ShowsKey& key, AcDbObjectId blockId, bool shows) {
    m_shows.emplace(key, shows);
    AcDbBlockTableRecord* block = BlockOf(blockId);
    DatabaseImpl* impl = ImplOf(block);
    if ((key.variant & 1) == 0 || impl == nullptr)
        return;
    DefinitionGeometry& kept = block->definitionGeometry();
    if (kept.shows.empty())
        kept.layerChanges = impl->layerChanges;
    kept.shows.emplace(key, shows);
    impl->definitionGeometry = true;
}

bool DrawnWalk::LookForShown(AcDbObjectId blockId) {
    const BlockPathStep step(blockId);
    if (!step.entered()) {
        // A cycle: what the block shows is what the look or walk already in it finds.
        const auto at = std::find(m_looking.begin(), m_looking.end() - 1, blockId);
        m_cycleLow = std::min<std::size_t>(
            m_cycleLow, at != m_looking.end() - 1 ? static_cast<std::size_t>(at - m_looking.begin()) + 1 : 0);
        return false;
    }
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) {
        ++m_cuts;
        return false;
    }
    const std::vector<AcDbObjectId> ids = block->shownBlock().entityIds();
    block->close();
    for (const AcDbObjectId& id : ids) {
        // The look counts as visits: a walk that ends meanwhile takes the block as showing
        // something, and keeps no answer.
        if (Step()) {
            ++m_cuts;
            return true;
        }
        AcDbEntity* entity = nullptr;
        if (id.isErased())
            continue;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
            ++m_cuts;
            continue;
        }
        bool shows = Shows(*entity) && !entity->isKindOf(AcDbAttributeDefinition::desc());
        const auto* reference = AcDbBlockReference::cast(entity);
        const std::optional<ent::PlacedBlock> placed =
            shows && reference == nullptr ? ent::PlacedBlockOf(*entity) : std::nullopt;
        if (shows && (reference != nullptr || placed)) {
            if (m_depth >= kMaxBlockNesting) {
                // The walk reaches it and tells its client it is too deep.
                ++m_cuts;
            } else {
                // A nested reference shows what its block shows (its first copy speaks for an
                // array's) and its attributes; an entity that draws a block placed, what that
                // block shows. A change of the inner block drops what is kept of this one.
                const AcDbObjectId inner =
                    reference != nullptr ? reference->blockTableRecord() : placed->block;
                if (AcDbBlockTableRecord* record = BlockOf(inner);
                    record != nullptr && ImplOf(record) != nullptr)
                    record->definitionGeometry().users.insert(blockId.slot());
                Enter(*entity);
                const auto* array = AcDbMInsertBlock::cast(reference);
                PlaceCopy(array != nullptr       ? array->copyTransform(0, 0)
                          : reference != nullptr ? reference->blockTransform()
                                                 : placed->placement);
                shows = ShowsAnything(inner) || (reference != nullptr && HasVisibleAttribute(*reference));
                Leave();
            }
        }
        entity->close();
        if (shows)
            return true;
    }
    return false;
}

} // namespace host
