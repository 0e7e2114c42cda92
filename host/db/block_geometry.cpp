#include "host/db/block_geometry.h"

#include "host/db/block_path.h"
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/dictionary.h"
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

// Walks the block's entities, each spending its visit from the work budget open on the thread and
// handed to `each` open for read. Entities that cannot be opened are left out, and so is what
// follows the end of the budget (the walk is then cut).
template <class Each> void WalkContents(const AcDbBlockTableRecord& block, Each each) {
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
        each(*entity);
        entity->close();
    }
    delete it;
}

// Whether what was kept of a measuring at a nesting `height` levels deep, cut at `cutAt` (-1: not
// cut by the depth) with `styleChanges` text style changes, holds for a measuring at the current
// level; if so it is used: the deepest level and the depth's cut are noted as measuring would.
bool UseKept(const DatabaseImpl* impl, int height, int cutAt, std::uint64_t styleChanges) {
    if (impl == nullptr || styleChanges != impl->styleChanges ||
        !(cutAt < 0 ? tNesting + height <= kMaxNesting : tNesting == cutAt) ||
        !gKeep.load(std::memory_order_relaxed))
        return false;
    tDeepest = std::max(tDeepest, tNesting + height);
    if (cutAt >= 0)
        DepthCut();
    return true;
}

// What one measuring of a definition found out about itself: how many levels below the block's own
// it went, the nesting the depth cut it at (-1: none), and whether it may be kept.
struct Measured {
    int height = 0;
    int cutAt = -1;
    bool keep = false;
};

// Measures a definition by `walk` at the current level: counted, spending from the budget open on
// the thread inside one of its own (the outermost measuring of a walk), and noting how deep it went
// and what cut it.
template <class Walk> Measured MeasureOnce(const DatabaseImpl* impl, Walk walk) {
    gMeasurements.fetch_add(1, std::memory_order_relaxed);
    const int outerDeepest = std::exchange(tDeepest, tNesting);
    const std::uint64_t cuts = tCuts;
    const std::uint64_t depthCuts = tDepthCuts;
    // The outermost measuring of a walk has a budget of its own, inside any the walk has.
    std::optional<WorkBudget> own;
    if (tMeasuring == 0)
        own.emplace(kWorkBound, std::function<bool()>());
    ++tMeasuring;
    walk();
    --tMeasuring;
    Measured measured;
    measured.height = tDeepest - tNesting;
    tDeepest = std::max(outerDeepest, tDeepest);
    measured.cutAt = tDepthCuts != depthCuts ? tNesting : -1;
    measured.keep = tCuts == cuts && impl != nullptr && gKeep.load(std::memory_order_relaxed);
    return measured;
}

// The block entered at a new level of a measuring and open for read while it lives; eNullObjectId
// for a null id, eSelfReference when it is on the walk's path already or nesting is too deep, and
// the open's status when it cannot be opened.
class EnteredBlock {
public:
    explicit EnteredBlock(AcDbObjectId blockId) {
        if (blockId.isNull()) {
            mStatus = Acad::eNullObjectId;
            return;
        }
        mLevel.emplace();
        mStep.emplace(blockId);
        if (mLevel->tooDeep() || !mStep->entered())
            mStatus = Acad::eSelfReference;
        else
            mStatus = acdbOpenObject(mBlock, blockId, AcDb::kForRead);
    }
    ~EnteredBlock() {
        if (mBlock != nullptr)
            mBlock->close();
    }
    EnteredBlock(const EnteredBlock&) = delete;
    EnteredBlock& operator=(const EnteredBlock&) = delete;

    Acad::ErrorStatus status() const { return mStatus; }
    const AcDbBlockTableRecord& block() const { return *mBlock; }

private:
    std::optional<ReferenceLevel> mLevel;
    std::optional<BlockPathStep> mStep;
    AcDbBlockTableRecord* mBlock = nullptr;
    Acad::ErrorStatus mStatus = Acad::eOk;
};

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
    if (kept != nullptr && kept->kept && UseKept(impl, kept->height, kept->cutAt, kept->styleChanges))
        return kept->boxes;
    scratch.clear();
    // The boxes of the entities that count, as a reference measures them: visible, not attribute
    // definitions, measured; in the block's order.
    const Measured measured = MeasureOnce(impl, [&] {
        WalkContents(block, [&scratch](const AcDbEntity& entity) {
            AcDbExtents part;
            if (entity.visibility() == AcDb::kVisible && !entity.isKindOf(AcDbAttributeDefinition::desc()) &&
                entity.getGeomExtents(part) == Acad::eOk)
                scratch.push_back(part);
        });
    });
    if (!measured.keep)
        return scratch;
    DefinitionGeometry& geometry = block.definitionGeometry();
    impl->definitionGeometry = true;
    geometry.boxes = std::move(scratch);
    geometry.height = measured.height;
    geometry.cutAt = measured.cutAt;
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
    return geometry != nullptr && (geometry->kept || !geometry->users.empty() || !geometry->shows.empty() ||
                                   !geometry->ruleBoxes.empty());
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
        geometry->ruleBoxes.clear();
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
    if (impl == nullptr)
        return;
    // What a text style measures, and what a layer's on, frozen or plotted state lets blocks show:
    // also in the external references the drawing loaded, whose entities may name its records.
    const bool style = AcDbTextStyleTableRecord::cast(object) != nullptr;
    if (style || AcDbLayerTableRecord::cast(object) != nullptr) {
        const auto counts = [style](DatabaseImpl& each) {
            if (!each.definitionGeometry)
                return;
            if (!style) {
                ++each.layerChanges;
                return;
            }
            ++each.styleChanges;
            ++each.geometryChanges;
        };
        counts(*impl);
        for (const std::unique_ptr<AcDbDatabase>& content : impl->xrefContents)
            counts(content->impl());
        return;
    }
    if (!impl->definitionGeometry)
        return;
    if (const auto* block = AcDbBlockTableRecord::cast(object)) {
        DefinitionChanged(*block);
        return;
    }
    // An object held in an entity's extension dictionary (a reference's clip): a change of the entity.
    if (AcDbEntity::cast(object) == nullptr) {
        const AcDbObject* owner = ObjectOf(object->ownerId());
        for (int level = 0; level < 4 && AcDbDictionary::cast(owner) != nullptr; ++level)
            owner = ObjectOf(owner->ownerId());
        if (AcDbEntity::cast(owner) != nullptr)
            object = owner;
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
    const EnteredBlock entered(blockId);
    if (entered.status() != Acad::eOk)
        return entered.status();
    std::vector<AcDbExtents> scratch;
    for (AcDbExtents part : ContentBoxes(entered.block(), scratch)) {
        part.transformBy(xform);
        extents.addExt(part);
    }
    return Acad::eOk;
}

Acad::ErrorStatus RuleExtents(AcDbObjectId blockId, const ContentsRule& rule, AcDbExtents& extents) {
    extents = AcDbExtents();
    const EnteredBlock entered(blockId);
    if (entered.status() != Acad::eOk)
        return entered.status();
    const AcDbBlockTableRecord& block = entered.block();
    DatabaseImpl* impl = ImplOf(&block);
    if (const DefinitionGeometry* kept = block.keptGeometry())
        for (const DefinitionGeometry::RuleBox& box : kept->ruleBoxes)
            if (box.kind == rule.kind && box.variant == rule.variant &&
                UseKept(impl, box.height, box.cutAt, box.styleChanges)) {
                extents = box.box;
                return Acad::eOk;
            }
    const Measured measured = MeasureOnce(
        impl, [&] { WalkContents(block, [&](const AcDbEntity& entity) { rule.measure(entity, extents); }); });
    if (!measured.keep)
        return Acad::eOk;
    DefinitionGeometry& geometry = block.definitionGeometry();
    impl->definitionGeometry = true;
    std::erase_if(geometry.ruleBoxes, [&rule](const DefinitionGeometry::RuleBox& box) {
        return box.kind == rule.kind && box.variant == rule.variant;
    });
    geometry.ruleBoxes.push_back(
        {rule.kind, rule.variant, extents, measured.height, measured.cutAt, impl->styleChanges});
    return Acad::eOk;
}

std::uint64_t DefinitionMeasurements() {
    return gMeasurements.load(std::memory_order_relaxed);
}

std::uint64_t NestingCuts() {
    return tDepthCuts;
}

std::uint64_t WalkCuts() {
    return tCuts;
}

void SetDefinitionGeometryKept(bool kept) {
    gKeep.store(kept, std::memory_order_relaxed);
}

} // namespace host
