#include "host/db/block_geometry.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/db/text_style_table.h"
#include "host/db/work_budget.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

namespace host {

namespace {

constexpr int kMaxNesting = 64;

// The references being measured on this thread, and the deepest level the measuring of the
// definition under way reached.
thread_local int tNesting = 0;
thread_local int tDeepest = 0;
// Counts the walks cut on this thread (WalkCut): a measuring during which it moved is not kept;
// and those cut by the nesting's depth (DepthCut): one during which only that moved is kept for
// its nesting.
thread_local std::uint64_t tCuts = 0;
thread_local std::uint64_t tDepthCuts = 0;
// Definitions being measured on this thread.
thread_local int tMeasuring = 0;

std::atomic<std::uint64_t> gMeasurements{0};
std::atomic<bool> gKeep{true};

// The boxes of the entities that count, as a reference measures them: visible, not attribute
// definitions, measured; in the block's order. Entities that cannot be opened are left out, and
// so is what follows the end of the work budget (the measuring is then cut).
void MeasureContents(const AcDbBlockTableRecord& block, std::vector<AcDbExtents>& boxes) {
    AcDbBlockTableRecordIterator* it = nullptr;
    if (block.newIterator(it) != Acad::eOk)
        return;
    WorkBudget* work = WorkBudget::Current();
    for (; !it->done(); it->step()) {
        if (work != nullptr && !work->Spend(kVisitWork)) {
            WalkCut();
            break;
        }
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbExtents part;
        if (entity->visibility() == AcDb::kVisible && !entity->isKindOf(AcDbAttributeDefinition::desc()) &&
            entity->getGeomExtents(part) == Acad::eOk)
            boxes.push_back(part);
        entity->close();
    }
    delete it;
}

} // namespace

ReferenceLevel::ReferenceLevel() : mTooDeep(++tNesting > kMaxNesting) {
    tDeepest = std::max(tDeepest, tNesting);
    if (mTooDeep)
        DepthCut();
}

ReferenceLevel::~ReferenceLevel() {
    --tNesting;
}

const std::vector<AcDbExtents>& ContentBoxes(const AcDbBlockTableRecord& block,
                                             std::vector<AcDbExtents>& scratch) {
    DatabaseImpl* impl = ImplOf(&block);
    const DefinitionGeometry* kept = block.keptGeometry();
    if (kept != nullptr && kept->kept && impl != nullptr && kept->styleChanges == impl->styleChanges &&
        (kept->cutAt < 0 ? tNesting + kept->height <= kMaxNesting : tNesting == kept->cutAt) &&
        gKeep.load(std::memory_order_relaxed)) {
        tDeepest = std::max(tDeepest, tNesting + kept->height);
        if (kept->cutAt >= 0)
            DepthCut();
        return kept->boxes;
    }
    gMeasurements.fetch_add(1, std::memory_order_relaxed);
    const int outerDeepest = std::exchange(tDeepest, tNesting);
    const std::uint64_t cuts = tCuts;
    const std::uint64_t depthCuts = tDepthCuts;
    // The outermost measuring of a walk has a budget of its own, inside any the walk has.
    std::optional<WorkBudget> own;
    if (tMeasuring == 0)
        own.emplace(kWorkBound, std::function<bool()>());
    ++tMeasuring;
    scratch.clear();
    MeasureContents(block, scratch);
    --tMeasuring;
    const int height = tDeepest - tNesting;
    tDeepest = std::max(outerDeepest, tDeepest);
    if (tCuts != cuts || impl == nullptr || !gKeep.load(std::memory_order_relaxed))
        return scratch;
    DefinitionGeometry& geometry = block.definitionGeometry();
    impl->definitionGeometry = true;
    geometry.boxes = std::move(scratch);
    geometry.height = height;
    geometry.cutAt = tDepthCuts != depthCuts ? tNesting : -1;
    geometry.styleChanges = impl->styleChanges;
    geometry.kept = true;
    return geometry.boxes;
}

void WalkCut() {
    ++tCuts;
}

void DepthCut() {
    ++tDepthCuts;
}

void BlockEntered(AcDbObjectId from, AcDbObjectId block) {
    if (tMeasuring == 0 || from.isNull())
        return;
    const auto* record = AcDbBlockTableRecord::cast(ObjectOf(block));
    DatabaseImpl* impl = ImplOf(record);
    if (impl == nullptr)
        return;
    record->definitionGeometry().users.insert(from.slot());
    impl->definitionGeometry = true;
}

namespace {
bool HoldsSomething(const DefinitionGeometry* geometry) {
    return geometry != nullptr && (geometry->kept || !geometry->users.empty() || !geometry->shows.empty());
}
} // namespace

void DefinitionChanged(const AcDbBlockTableRecord& changed) {
    // The commonest case first: a change in a space, which nothing keeps anything of.
    if (!HoldsSomething(changed.keptGeometry()))
        return;
    DatabaseImpl* impl = ImplOf(&changed);
    if (impl == nullptr)
        return;
    std::vector<const AcDbBlockTableRecord*> pending{&changed};
    while (!pending.empty()) {
        const AcDbBlockTableRecord* block = pending.back();
        pending.pop_back();
        DefinitionGeometry* geometry = block->keptGeometry();
        if (!HoldsSomething(geometry))
            continue;
        geometry->kept = false;
        std::vector<AcDbExtents>().swap(geometry->boxes);
        geometry->shows.clear();
        for (ObjectSlot* user : geometry->users)
            if (const auto* record = AcDbBlockTableRecord::cast(user->object))
                pending.push_back(record);
        geometry->users.clear();
    }
    ++impl->geometryChanges;
}

void GeometryMayChange(ObjectSlot* slot) {
    const AcDbObject* object = slot != nullptr ? slot->object : nullptr;
    DatabaseImpl* impl = ImplOf(object);
    if (impl == nullptr || !impl->definitionGeometry)
        return;
    if (const auto* block = AcDbBlockTableRecord::cast(object)) {
        DefinitionChanged(*block);
        return;
    }
    if (AcDbTextStyleTableRecord::cast(object) != nullptr) {
        ++impl->styleChanges;
        ++impl->geometryChanges;
        return;
    }
    // A layer's on, frozen or plotted state decides what blocks show.
    if (AcDbLayerTableRecord::cast(object) != nullptr) {
        ++impl->layerChanges;
        return;
    }
    // An entity, or a part of one (a reference's attribute, a polyline's vertex): the block holding it.
    for (int level = 0; level < 4 && AcDbEntity::cast(object) != nullptr; ++level) {
        object = ObjectOf(object->ownerId());
        if (const auto* block = AcDbBlockTableRecord::cast(object)) {
            DefinitionChanged(*block);
            return;
        }
    }
}

Acad::ErrorStatus DefinitionExtents(AcDbObjectId blockId, const AcGeMatrix3d& xform, AcDbExtents& extents) {
    extents = AcDbExtents();
    if (blockId.isNull())
        return Acad::eNullObjectId;
    const ReferenceLevel level;
    const BlockPathStep step(blockId);
    if (level.tooDeep() || !step.entered())
        return Acad::eSelfReference;
    AcDbBlockTableRecord* block = nullptr;
    if (const Acad::ErrorStatus es = acdbOpenObject(block, blockId, AcDb::kForRead); es != Acad::eOk)
        return es;
    std::vector<AcDbExtents> scratch;
    for (AcDbExtents part : ContentBoxes(*block, scratch)) {
        part.transformBy(xform);
        extents.addExt(part);
    }
    block->close();
    return Acad::eOk;
}

std::uint64_t DefinitionMeasurements() {
    return gMeasurements.load(std::memory_order_relaxed);
}

void SetDefinitionGeometryKept(bool kept) {
    gKeep.store(kept, std::memory_order_relaxed);
}

} // namespace host
