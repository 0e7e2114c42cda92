#include "host/db/drawn_walk.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/drawn_reach.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/db/spatial_index.h"

#include <cmath>
#include <memory>
#include <vector>

namespace host {

namespace {

// How many entities the look into an array's block may open before it takes the block as showing
// something (a block nesting a great many levels is walked copy by copy instead).
constexpr int kShowsBudget = 100'000;

// What the first copy of an array draws, in the coordinates the array is placed in; none when that
// cannot be bounded (`empty` set when the block holds nothing).
std::optional<AcDbExtents> FirstCopyReach(const AcDbMInsertBlock& array, bool& empty) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, array.blockTableRecord(), AcDb::kForRead) != Acad::eOk)
        return std::nullopt;
    const AcDbExtents inside = block->spatialIndex().reach(&DrawnOverhang, empty);
    block->close();
    if (empty || !inside.isValid())
        return std::nullopt;
    const AcGeMatrix3d xform = array.copyTransform(0, 0);
    const AcGeVector3d z = xform * AcGeVector3d::kZAxis;
    if (std::abs(z.x) > 1e-12 || std::abs(z.y) > 1e-12)
        return std::nullopt;
    AcDbExtents placed;
    for (const double x : {inside.minPoint().x, inside.maxPoint().x})
        for (const double y : {inside.minPoint().y, inside.maxPoint().y})
            placed.addPoint(xform * AcGePoint3d(x, y, 0));
    return placed;
}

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
    const AcGeVector3d z = levelToTarget * AcGeVector3d::kZAxis;
    const AcGeVector3d ux = levelToTarget * AcGeVector3d::kXAxis;
    const AcGeVector3d uy = levelToTarget * AcGeVector3d::kYAxis;
    if (std::hypot(z.x, z.y) > 1e-12 * (std::hypot(ux.x, ux.y) + std::hypot(uy.x, uy.y)))
        return std::nullopt;
    const auto at = [&](double x, double y) {
        const AcGePoint3d p = levelToTarget * AcGePoint3d(x, y, 0);
        return AcGePoint2d(p.x, p.y);
    };
    return PreimageBox(target, at(0, 0), at(1, 0), at(0, 1));
}

void DrawnWalk::WalkBlock(AcDbObjectId blockId) {
    const BlockPathStep step(blockId);
    AcDbBlockTableRecord* block = nullptr;
    if (!step.entered() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return;
    // The block's draw order (its sort-entities table, else append order) decides what covers what.
    std::vector<AcDbObjectId> ids;
    if (const std::optional<AcDbExtents> window = Window()) {
        block->spatialIndex().candidates(*window, &DrawnOverhang, ids);
        SortIntoDrawOrder(blockId, ids);
    } else {
        ids = EntitiesInDrawOrder(blockId);
    }
    block->close();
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
    Draw(entity);
}

void DrawnWalk::WalkReference(const AcDbBlockReference& reference) {
    if (m_depth >= kMaxBlockNesting) {
        TooDeep(reference);
        return;
    }
    const std::optional<AcDbExtents> window = Window();
    EnterReference(reference);
    ++m_depth;
    if (const auto* array = AcDbMInsertBlock::cast(&reference)) {
        WalkArray(*array, window);
    } else {
        PlaceCopy(reference.blockTransform());
        WalkBlock(reference.blockTableRecord());
    }
    --m_depth;
    VisitVisibleAttributes(reference, [&](AcDbAttribute& attribute) {
        if (Step())
            return false;
        DrawAttribute(attribute, reference);
        return true;
    });
    LeaveReference();
}

// The copies are translations of the first: when the window is known, each row walks only the
// columns whose copies can reach it.
void DrawnWalk::WalkArray(const AcDbMInsertBlock& array, const std::optional<AcDbExtents>& window) {
    const int columns = array.columns();
    const int rows = array.rows();
    bool empty = false;
    std::optional<AcDbExtents> first = FirstCopyReach(array, empty);
    if (empty)
        return;
    PlaceCopy(array.copyTransform(0, 0));
    int budget = kShowsBudget;
    if (columns * rows > 1 && !BlockShowsAnything(array.blockTableRecord(), budget))
        return;
    if (!window)
        first.reset();
    const AcGeVector3d along = array.copyOffset(1, 0);
    const AcGeVector3d across = array.copyOffset(0, 1);
    for (int row = 0; row < rows; ++row) {
        int from = 0, to = columns - 1;
        if (first) {
            const AcGeVector3d shift = across * row;
            for (const int axis : {0, 1})
                NarrowColumns(first->minPoint()[axis] + shift[axis], first->maxPoint()[axis] + shift[axis],
                              along[axis], window->minPoint()[axis], window->maxPoint()[axis], from, to);
        }
        for (int column = from; column <= to; ++column) {
            if (Step())
                return;
            PlaceCopy(array.copyTransform(column, row));
            WalkBlock(array.blockTableRecord());
        }
    }
}

bool DrawnWalk::Step() {
    if (m_visited >= m_workBound) {
        m_reachedWorkBound = true;
        return true;
    }
    ++m_visited;
    return Stopped();
}

bool DrawnWalk::BlockShowsAnything(AcDbObjectId blockId, int& budget) {
    const BlockPathStep step(blockId);
    AcDbBlockTableRecord* block = nullptr;
    if (!step.entered() || acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return false;
    const std::vector<AcDbObjectId> ids = block->entityIds();
    block->close();
    for (const AcDbObjectId& id : ids) {
        if (--budget < 0)
            return true;
        AcDbEntity* entity = nullptr;
        if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        bool shows = Shows(*entity) && !entity->isKindOf(AcDbAttributeDefinition::desc());
        if (const auto* reference = AcDbBlockReference::cast(entity);
            shows && reference != nullptr && m_depth < kMaxBlockNesting) {
            // A nested reference shows what its block shows (its first copy speaks for an array's)
            // and its attributes.
            EnterReference(*reference);
            ++m_depth;
            const auto* array = AcDbMInsertBlock::cast(reference);
            PlaceCopy(array != nullptr ? array->copyTransform(0, 0) : reference->blockTransform());
            shows =
                BlockShowsAnything(reference->blockTableRecord(), budget) || HasVisibleAttribute(*reference);
            --m_depth;
            LeaveReference();
        }
        entity->close();
        if (shows)
            return true;
    }
    return false;
}

} // namespace host
