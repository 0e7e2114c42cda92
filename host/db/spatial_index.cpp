/*
 * Answers window searches over one block's entities from their boxes in x and y, and tells how far
 * the entities reach once each box is grown by an overhang the caller's function measures. build
 * measures the block once; after that invalidate only notes changed slots, and refresh measures
 * those again before a search. The stored entries stay as they were, so a search must skip the
 * ones listed in mChangedAt and take their state from mChanged. Entities without a usable box are
 * kept in mUnboxed. The tree over the entries is made only after several searches, and a large
 * number of changes causes a new packing.
 */
#include "host/db/spatial_index.h"

#include "host/base/pages.h"
#include "host/db/block_table.h"
#include "host/db/database_impl.h"
#include "host/db/definition_geometry.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/open.h"
#include "host/db/prefetch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {

namespace {
constexpr std::uint32_t kNodeSize = 16;
// Searches answered from the unpacked entries before the tree is packed.
constexpr unsigned kUnpackedSearches = 8;
// Marks an overhang not measured yet. NaN is unequal even to itself, so it has to be tested with
// std::isnan.
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
// As an overhang it means no bound is known: the entity is then offered whatever the window is.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The index's one window rule: whether the window selects the box (x and y) grown by `by` on every
// side, that is meets it (crossing) or holds it whole (inside). Entries, changed entities and the
// tree's nodes are tested by it alike.
template <class Box> bool Selects(WindowMode mode, const Box& box, const AcDbExtents& w, double by = 0.0) {
    // The comparisons include equality, so boxes that only touch the window are selected. Growth
    // makes the inside test stricter: a box from 0 to 10 grown by 2 needs a window covering -2 to
    // 12.
    const double minX = box.minX - by, minY = box.minY - by, maxX = box.maxX + by, maxY = box.maxY + by;
    if (mode == WindowMode::kInside)
        return minX >= w.minPoint().x && maxX <= w.maxPoint().x && minY >= w.minPoint().y &&
               maxY <= w.maxPoint().y;
    return minX <= w.maxPoint().x && maxX >= w.minPoint().x && minY <= w.maxPoint().y &&
           maxY >= w.minPoint().y;
}

AcDbExtents Grown(const AcDbExtents& box, double by) {
    return AcDbExtents(box.minPoint() - AcGeVector3d(by, by, 0), box.maxPoint() + AcGeVector3d(by, by, 0));
}

// A float never below the value (overhangs are bounds).
float RoundedUp(double value) {
    // NaN and positive infinity become unbounded, while negative values become 0, as an overhang
    // never shrinks a box.
    if (!(value >= 0) || !std::isfinite(value))
        return std::isnan(value) || value > 0 ? static_cast<float>(kUnbounded) : 0.0f;
    // The cast rounds to the nearest float, which may lie below the value: 0.7 becomes about
    // 0.69999999, and the step up gives about 0.70000005. A bound too small would make searches
    // miss entities.
    auto f = static_cast<float>(value);
    if (static_cast<double>(f) < value)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}
// Orders the keys into consecutive runs of `run` (the last may be shorter), every key of a run
// no greater than any of the next run: what a full sort gives the runs as sets, in fewer passes
// since the order inside a run does not matter.
template <class Iterator> void PartitionIntoRuns(Iterator begin, Iterator end, std::size_t run) {
    while (static_cast<std::size_t>(end - begin) > run) {
        const std::size_t runs = (static_cast<std::size_t>(end - begin) + run - 1) / run;
        // The cut falls on a multiple of run, so the runs of both halves line up. With 100 keys
        // and runs of 16 there are 7 runs and the first cut is at 48; the left part recurses and
        // the loop goes on with the other 52.
        const Iterator middle = begin + static_cast<std::ptrdiff_t>(runs / 2 * run);
        std::nth_element(begin, middle, end);
        PartitionIntoRuns(begin, middle, run);
        begin = middle;
    }
}
} // namespace

bool SpatialIndex::boxOf(const ObjectSlot* slot, Entry& entry, AcDbExtents& box) {
    const auto* entity = AcDbEntity::cast(slot->object);
    return entity != nullptr && !slot->erased && entity->getGeomExtents(box) == Acad::eOk &&
           entryOf(slot, box, entry);
}

bool SpatialIndex::entryOf(const ObjectSlot* slot, const AcDbExtents& box, Entry& entry) {
    // Invalid boxes and those with an infinite or NaN side are refused, since they would spoil the
    // sorting and the node boxes. The overhang starts as unknown, so a new box also forces a new
    // overhang.
    if (!box.isValid())
        return false;
    entry = {box.minPoint().x,
             box.minPoint().y,
             box.maxPoint().x,
             box.maxPoint().y,
             slot->order,
             kUnknown,
             const_cast<ObjectSlot*>(slot)};
    return std::isfinite(entry.minX) && std::isfinite(entry.minY) && std::isfinite(entry.maxX) &&
           std::isfinite(entry.maxY);
}

// A changed entity may have been erased or given to another owner since it was noted, so its slot
// is checked against this block before it is used.
bool SpatialIndex::owns(const ObjectSlot* slot) const {
    return slot->object != nullptr && !slot->erased && slot->object->ownerId() == mBlock.objectId();
}

// The box of such an entity depends on the contents of another block, so it can change without a
// notice for the entity itself.
bool SpatialIndex::showsBlocks(const AcRxClass* type) {
    return type != nullptr &&
           (type->isDerivedFrom(AcDbBlockReference::desc()) || type->isDerivedFrom(AcDbDimension::desc()));
}

void SpatialIndex::catchUp() {
    const DatabaseImpl* impl = ImplOf(&mBlock);
    const std::uint64_t changes = impl != nullptr ? impl->geometryChanges : 0;
    // The database's counter tells whether any geometry changed since the last look. If so, every
    // entity that shows a block is noted for measuring, as its definition may be what changed.
    if (changes == mGeometryChanges)
        return;
    mGeometryChanges = changes;
    for (ObjectSlot* slot : mShowingBlocks) {
        invalidate(AcDbObjectId(slot));
        // Marked as already listed, so that refresh does not add the slot to mShowingBlocks a
        // second time.
        if (const auto at = mChangedAt.find(slot); at != mChangedAt.end())
            mChanged[at->second].showsBlocks = true;
    }
}

void SpatialIndex::noteHeight(const AcDbExtents& box) {
    // The range only widens until the next build starts it afresh, so moving an entity away does
    // not narrow it.
    mLowZ = std::min(mLowZ, box.minPoint().z);
    mHighZ = std::max(mHighZ, box.maxPoint().z);
}

void SpatialIndex::build(bool overhangs) {
    Entries entries;
    // The reversed range stands for no heights: the first box sets both ends, and flat recognizes
    // the state by low being above high.
    mLowZ = std::numeric_limits<double>::infinity();
    mHighZ = -std::numeric_limits<double>::infinity();
    mUnboxed.clear();
    mShowingBlocks.clear();
    // The counter is taken along with the build, so the next catchUp reacts only to later changes.
    if (const DatabaseImpl* impl = ImplOf(&mBlock))
        mGeometryChanges = impl->geometryChanges;
    const auto& ids = mBlock.entityIds();
    entries.reserve(ids.size());
    // Entries in pages of their own are fresh memory, filled in order: brought in on another core
    // meanwhile.
    if (Entries::allocator_type::Own(entries.capacity()))
        PopulateAhead(entries.data(), entries.capacity() * sizeof(Entry));
    AcDbExtents visible;
    // Entities come in runs of one class: whether a class is an entity class is found once a run.
    const AcRxClass* const entityClass = AcDbEntity::desc();
    const AcRxClass* lastType = nullptr;
    bool lastIsEntity = false;
    bool lastShowsBlocks = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        PrefetchAhead(ids, i);
        const AcDbObjectId id = ids[i];
        Entry entry{};
        if (!id.isValid() || id.isErased())
            continue;
        const AcDbObject* object = id.slot()->object;
        const AcRxClass* type = object != nullptr ? object->isA() : nullptr;
        // A slot without an object has a null type. It either matches the initial values or resets
        // them to false, and is skipped in both cases before the object is used.
        if (type != lastType) {
            lastType = type;
            lastIsEntity = type != nullptr && type->isDerivedFrom(entityClass);
            lastShowsBlocks = lastIsEntity && showsBlocks(type);
        }
        if (!lastIsEntity)
            continue;
        // Listed before measuring, so that a reference without a box now is measured again when
        // its definition changes.
        if (lastShowsBlocks)
            mShowingBlocks.push_back(id.slot());
        const auto* entity = static_cast<const AcDbEntity*>(object);
        AcDbExtents box;
        const bool measured = entity->getGeomExtents(box) == Acad::eOk;
        // The visible box as updateExt takes it, in the same order, while the entity is at hand.
        if (measured && entity->visibility() == AcDb::kVisible)
            visible.addExt(box);
        if (measured && entryOf(id.slot(), box, entry)) {
            // Measured while the entity is at hand: one pass over the entities instead of two.
            if (overhangs)
                measureOverhang(entry);
            entries.push_back(entry);
            noteHeight(box);
        } else {
            mUnboxed.push_back(id.slot());
        }
    }
    pack(std::move(entries));
    // Set after pack, which clears mVisibleKnown.
    mVisible = visible;
    mVisibleKnown = true;
}

AcDbExtents SpatialIndex::visibleExtents() {
    // Comes before the cached box is used, because a changed definition clears mVisibleKnown
    // through invalidate.
    catchUp();
    if (!mBuilt)
        build(false);
    if (mVisibleKnown)
        return mVisible;
    // After a change the box is found by walking the entities and is not stored, so each call
    // walks them again until the next build.
    AcDbExtents visible;
    for (const AcDbObjectId& id : mBlock.entityIds()) {
        const auto* entity = AcDbEntity::cast(ObjectOf(id));
        AcDbExtents box;
        if (entity != nullptr && !id.isErased() && entity->visibility() == AcDb::kVisible &&
            entity->getGeomExtents(box) == Acad::eOk)
            visible.addExt(box);
    }
    return visible;
}

void SpatialIndex::pack(Entries entries) {
    // Everything derived from the old entries is dropped here, including the list of changes, so
    // the caller must already have merged those into the entries. mUnboxed and mShowingBlocks are
    // left alone and must be up to date too.
    mVisibleKnown = false;
    mEntries = std::move(entries);
    mNodes.clear();
    mPacked = false;
    mScans = 0;
    mChanged.clear();
    mChangedAt.clear();
    mReachKnown = false;
    // Overhangs carried over from before the packing stay; the rest are found when asked for.
    mOverhangsKnown = false;
    mBuilt = true;
}

void SpatialIndex::packTree() {
    mPacked = true;
    // Sort-tile-recursive packing: slices by x centre, each sorted by y centre, cut into leaves.
    const std::size_t n = mEntries.size();
    const std::size_t leafCount = (n + kNodeSize - 1) / kNodeSize;
    // About as many slices as there are leaves in each, which keeps the leaves roughly square.
    // With 1000 entries there are 63 leaves and 8 slices, so a slice holds up to 128 entries.
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leafCount))));
    // The entries are sorted through small (key, position) pairs and moved once at the end:
    // sorting the entries themselves would move 48 bytes per swap.
    std::vector<std::pair<double, std::uint32_t>, host::HugePageAllocator<std::pair<double, std::uint32_t>>>
        keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = {mEntries[i].minX + mEntries[i].maxX, static_cast<std::uint32_t>(i)};
    const std::size_t sliceSize = slices == 0 ? n : slices * kNodeSize;
    PartitionIntoRuns(keys.begin(), keys.end(), sliceSize);
    for (std::size_t start = 0; start < n; start += sliceSize) {
        const auto begin = keys.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = keys.begin() + static_cast<std::ptrdiff_t>(std::min(n, start + sliceSize));
        // The x keys have done their work once the slices are cut, so the same pairs are reused
        // for y within each slice.
        for (auto key = begin; key != end; ++key)
            key->first = mEntries[key->second].minY + mEntries[key->second].maxY;
        PartitionIntoRuns(begin, end, kNodeSize);
    }
    // The entries moved into that order in place, cycle by cycle (entry k takes the one at
    // keys[k].second), instead of into a second copy of them.
    for (std::size_t start = 0; start < n; ++start) {
        if (keys[start].second == start)
            continue;
        // The first entry of a cycle is saved because its place is overwritten at once. With
        // positions 2 0 1, place 0 takes entry 2, place 2 takes entry 1, and place 1 takes the
        // saved entry 0. Each place filled is marked with its own index, so later starts skip it.
        const Entry first = mEntries[start];
        std::size_t at = start;
        for (;;) {
            const std::size_t from = keys[at].second;
            keys[at].second = static_cast<std::uint32_t>(at);
            if (from == start) {
                mEntries[at] = first;
                break;
            }
            mEntries[at] = mEntries[from];
            at = from;
        }
    }
    // Leaves, then parent levels until one root remains.
    std::vector<std::uint32_t> level;
    level.reserve(leafCount);
    // An estimate of the whole tree, each level being about a sixteenth of the one below: 63
    // leaves give 63 + 4 + 1 = 68 nodes.
    mNodes.reserve(leafCount + leafCount / (kNodeSize - 1) + 1);
    for (std::size_t start = 0; start < n; start += kNodeSize) {
        // In a leaf, first is a position in mEntries; in the parent nodes made below, it is a
        // position in mNodes.
        Node node{1e300,
                  1e300,
                  -1e300,
                  -1e300,
                  static_cast<std::uint32_t>(start),
                  static_cast<std::uint32_t>(std::min<std::size_t>(kNodeSize, n - start)),
                  true};
        for (std::uint32_t i = 0; i < node.count; ++i) {
            const Entry& e = mEntries[start + i];
            node.minX = std::min(node.minX, e.minX);
            node.minY = std::min(node.minY, e.minY);
            node.maxX = std::max(node.maxX, e.maxX);
            node.maxY = std::max(node.maxY, e.maxY);
        }
        level.push_back(static_cast<std::uint32_t>(mNodes.size()));
        mNodes.push_back(node);
    }
    while (level.size() > 1) {
        std::vector<std::uint32_t> parents;
        for (std::size_t start = 0; start < level.size(); start += kNodeSize) {
            // Children of one parent are consecutive in mNodes because each level is appended in order.
            Node node{1e300,
                      1e300,
                      -1e300,
                      -1e300,
                      level[start],
                      static_cast<std::uint32_t>(std::min<std::size_t>(kNodeSize, level.size() - start)),
                      false};
            for (std::uint32_t i = 0; i < node.count; ++i) {
                const Node& child = mNodes[level[start + i]];
                node.minX = std::min(node.minX, child.minX);
                node.minY = std::min(node.minY, child.minY);
                node.maxX = std::max(node.maxX, child.maxX);
                node.maxY = std::max(node.maxY, child.maxY);
            }
            parents.push_back(static_cast<std::uint32_t>(mNodes.size()));
            mNodes.push_back(node);
        }
        level = std::move(parents);
    }
    // Without entries there are no nodes and this 0 refers to nothing, so search checks mNodes
    // before using it.
    mRoot = level.empty() ? 0 : level.front();
}

void SpatialIndex::invalidate(AcDbObjectId id) {
    // The cached reach and visible box are dropped even when the slot needs no note. Before the
    // first build nothing is noted, since build measures every entity anyway.
    mReachKnown = false;
    mVisibleKnown = false;
    if (!mBuilt || id.isNull())
        return;
    // The size before the push is the position the new element will get. A slot already noted
    // keeps its element and is only marked for measuring again, so each slot appears once in
    // mChanged.
    const auto [at, added] = mChangedAt.emplace(id.slot(), mChanged.size());
    if (added)
        mChanged.push_back({Entry{0, 0, 0, 0, 0, kUnknown, id.slot()}});
    else
        mChanged[at->second].measured = false;
}

void SpatialIndex::refresh(bool overhangs) {
    catchUp();
    if (!mBuilt) {
        build(overhangs);
        return;
    }
    for (Changed& changed : mChanged) {
        if (changed.measured)
            continue;
        ObjectSlot* slot = changed.entry.slot;
        // Catches block references and dimensions added after the build, which catchUp must know
        // from now on.
        if (!changed.showsBlocks && slot->object != nullptr && showsBlocks(slot->object->isA())) {
            changed.showsBlocks = true;
            mShowingBlocks.push_back(slot);
        }
        AcDbExtents box;
        // An entity that left the block, was erased or has no usable box stays noted as unboxed,
        // which still hides its old entry from searches.
        changed.boxed = owns(changed.entry.slot) && boxOf(changed.entry.slot, changed.entry, box);
        if (changed.boxed)
            noteHeight(box);
        // One open for write may change further without a new notice until it closes.
        changed.measured = !changed.entry.slot->writer;
    }
    // Changed entities are tested one by one in every search, so packing again pays once they
    // exceed both 1024 and an eighth of the entries. With 1500 changes, 10000 entries are packed
    // again and 20000 are not.
    if (mChanged.size() <= 1024 || mChanged.size() * 8 <= mEntries.size())
        return;
    // Pack again from the boxes known: the tree's entries that did not change, and the changed ones.
    Entries entries;
    entries.reserve(mEntries.size() + mChanged.size());
    for (const Entry& e : mEntries)
        if (!mChangedAt.contains(e.slot) && !e.slot->erased)
            entries.push_back(e);
    std::vector<ObjectSlot*> unboxed;
    for (ObjectSlot* slot : mUnboxed)
        if (!mChangedAt.contains(slot) && !slot->erased)
            unboxed.push_back(slot);
    for (const Changed& changed : mChanged) {
        if (changed.boxed)
            entries.push_back(changed.entry);
        else if (owns(changed.entry.slot) && AcDbEntity::cast(changed.entry.slot->object) != nullptr)
            unboxed.push_back(changed.entry.slot);
    }
    mUnboxed = std::move(unboxed);
    // Those noted again after a change once each.
    std::sort(mShowingBlocks.begin(), mShowingBlocks.end());
    mShowingBlocks.erase(std::unique(mShowingBlocks.begin(), mShowingBlocks.end()), mShowingBlocks.end());
    // Entities that were erased or moved to another block no longer concern this index.
    std::erase_if(mShowingBlocks, [this](const ObjectSlot* slot) { return !owns(slot); });
    pack(std::move(entries));
}

void SpatialIndex::measureOverhang(Entry& entry) const {
    const auto* entity = AcDbEntity::cast(entry.slot->object);
    const AcDbExtents box(AcGePoint3d(entry.minX, entry.minY, 0), AcGePoint3d(entry.maxX, entry.maxY, 0));
    // The measuring function gets a box at height 0, as entries keep no z. Without an entity the
    // overhang is unbounded.
    entry.overhang = entity != nullptr ? RoundedUp(mOverhang(*entity, box)) : static_cast<float>(kUnbounded);
}

void SpatialIndex::chooseOverhang(Overhang overhang) {
    // Entries hold the overhang of one measuring function at a time, so a different function makes
    // all of them unknown.
    if (overhang == mOverhang)
        return;
    mOverhang = overhang;
    mOverhangsKnown = false;
    mReachKnown = false;
    for (Entry& e : mEntries)
        e.overhang = kUnknown;
    for (Changed& changed : mChanged)
        changed.entry.overhang = kUnknown;
}

void SpatialIndex::useOverhang() {
    if (!mOverhangsKnown) {
        mMaxOverhang = 0;
        mUnbounded.clear();
        // Overhangs measured during build or kept through a packing are used as they are. Infinite
        // ones go to a separate list and stay out of the maximum, which would otherwise stretch
        // each search over the whole tree.
        for (Entry& e : mEntries) {
            if (std::isnan(e.overhang))
                measureOverhang(e);
            if (std::isinf(e.overhang))
                mUnbounded.push_back(e.slot);
            else
                mMaxOverhang = std::max(mMaxOverhang, static_cast<double>(e.overhang));
        }
        mOverhangsKnown = true;
    }
    // Not counted in mMaxOverhang: changed entities are tested by their own overhang and not
    // through the tree.
    for (Changed& changed : mChanged)
        if (changed.boxed && std::isnan(changed.entry.overhang))
            measureOverhang(changed.entry);
}

// Calls found with each selected entity, in no particular order, until it answers false. The entry
// passed is null for entities that have no box or no bound. The caller must have called refresh,
// and also useOverhang when unboxed is set.
template <class Found>
void SpatialIndex::search(const AcDbExtents& window, WindowMode mode, bool unboxed, Found found) {
    // With overhangs (unboxed set) a box counts grown by its entity's overhang.
    const auto selects = [&](const Entry& e) {
        return Selects(mode, e, window, unboxed ? static_cast<double>(e.overhang) : 0.0);
    };
    const bool anyChanged = !mChanged.empty();
    // Node boxes do not include overhangs, so the window is grown by the largest one instead. With
    // a window from 0 to 10 and a largest overhang of 3, nodes meeting -3 to 13 are opened, and
    // each entry is then tested with its own overhang.
    const AcDbExtents reached = unboxed ? Grown(window, mMaxOverhang) : window;
    // The first few searches after a measuring walk the entries (a blank-frame check asks a handful
    // of fences); the tree is packed once more are asked for.
    if (!mPacked && ++mScans > kUnpackedSearches)
        packTree();
    bool going = true;
    const auto take = [&](const Entry& e) {
        // Unbounded ones come from their own list. The box is tested before the slot is looked
        // at: most entries are not selected, and the slot is a cache miss.
        if (!(unboxed && std::isinf(e.overhang)) && selects(e) && !e.slot->erased &&
            !(anyChanged && mChangedAt.contains(e.slot)))
            going = found(&e, e.slot);
        return going;
    };
    if (!mPacked) {
        for (const Entry& e : mEntries)
            if (!take(e))
                return;
    } else if (!mNodes.empty()) {
        // The stack is a member, so its memory is reused; found must therefore not start another
        // tree search on this index.
        std::vector<std::uint32_t>& stack = mStack;
        stack.assign(1, mRoot);
        while (!stack.empty()) {
            const Node& node = mNodes[stack.back()];
            stack.pop_back();
            // Nodes are tested for crossing in both modes: a node that is not wholly inside the
            // window may still hold entries that are.
            if (!Selects(WindowMode::kCrossing, node, reached))
                continue;
            for (std::uint32_t i = 0; i < node.count; ++i) {
                if (!node.leaf) {
                    stack.push_back(node.first + i);
                    continue;
                }
                if (!take(mEntries[node.first + i]))
                    return;
            }
        }
    }
    // The walk above skipped these, so each is reported at most once. One without a box is
    // reported only with overhangs, and only while it is still an entity of this block.
    for (const Changed& changed : mChanged) {
        if ((changed.boxed ? selects(changed.entry)
                           : unboxed && owns(changed.entry.slot) &&
                                 AcDbEntity::cast(changed.entry.slot->object) != nullptr) &&
            !found(changed.boxed ? &changed.entry : nullptr, changed.entry.slot))
            return;
    }
    if (!unboxed)
        return;
    // Nothing bounds where these draw, so they are reported whatever the window is.
    for (const std::vector<ObjectSlot*>* list : {&mUnboxed, &mUnbounded})
        for (ObjectSlot* slot : *list)
            if (!slot->erased && !(anyChanged && mChangedAt.contains(slot)) && !found(nullptr, slot))
                return;
}

void SpatialIndex::query(const AcDbExtents& window, WindowMode mode, AcDbObjectIdArray& ids) {
    refresh(false);
    std::vector<std::pair<std::uint32_t, ObjectSlot*>> found;
    search(window, mode, false, [&](const Entry* e, ObjectSlot* slot) {
        found.emplace_back(e != nullptr ? e->order : slot->order, slot);
        return true;
    });
    // Sorting by order puts the result in append order, however the tree was walked. The ids are
    // added after those already in the array.
    std::sort(found.begin(), found.end());
    for (const auto& [order, slot] : found)
        ids.append(AcDbObjectId(slot));
}

void SpatialIndex::queryEach(const std::vector<AcDbExtents>& windows, WindowMode mode,
                             std::vector<AcDbObjectIdArray>& ids) {
    ids.assign(windows.size(), AcDbObjectIdArray());
    refresh(false);
    // One shared pass helps only while the entries are still walked. With a tree, a single window
    // or the unpacked searches used up, each window is searched by itself, which packs the tree if
    // needed.
    if (mPacked || windows.size() < 2 || mScans >= kUnpackedSearches) {
        for (std::size_t k = 0; k < windows.size(); ++k)
            query(windows[k], mode, ids[k]);
        return;
    }
    // The pass counts as one search: five windows use one of the eight unpacked searches and not
    // five.
    ++mScans;
    // A box selected by a window meets their union: most boxes are set aside by that one test.
    AcDbExtents all;
    for (const AcDbExtents& window : windows)
        all.addExt(window);
    std::vector<std::vector<std::pair<std::uint32_t, ObjectSlot*>>> found(windows.size());
    const bool anyChanged = !mChanged.empty();
    for (const Entry& e : mEntries) {
        if (!Selects(WindowMode::kCrossing, e, all))
            continue;
        for (std::size_t k = 0; k < windows.size(); ++k)
            if (Selects(mode, e, windows[k]) && !e.slot->erased &&
                !(anyChanged && mChangedAt.contains(e.slot)))
                found[k].emplace_back(e.order, e.slot);
    }
    for (const Changed& changed : mChanged)
        for (std::size_t k = 0; k < windows.size(); ++k)
            if (changed.boxed && Selects(mode, changed.entry, windows[k]))
                found[k].emplace_back(changed.entry.slot->order, changed.entry.slot);
    for (std::size_t k = 0; k < windows.size(); ++k) {
        std::sort(found[k].begin(), found[k].end());
        for (const auto& [order, slot] : found[k])
            ids[k].append(AcDbObjectId(slot));
    }
}

void SpatialIndex::prepareOverhangs(Overhang overhang) {
    // While this is set, a measuring function that asks this index for its reach gets an unbounded
    // answer from boundedReach instead of starting the measuring again.
    mBusy = true;
    // Chosen before refresh, because a first build measures overhangs with mOverhang in the same
    // pass. useOverhang comes last and fills in what is still unknown.
    chooseOverhang(overhang);
    refresh(true);
    useOverhang();
    mBusy = false;
}

void SpatialIndex::candidates(const AcDbExtents& window, Overhang overhang, std::vector<AcDbObjectId>& ids) {
    // Entities without a box or a bound are among the results for every window, so the list may
    // hold more than really reaches it.
    prepareOverhangs(overhang);
    std::vector<std::pair<std::uint32_t, ObjectSlot*>> found;
    search(window, WindowMode::kCrossing, true, [&](const Entry* e, ObjectSlot* slot) {
        found.emplace_back(e != nullptr ? e->order : slot->order, slot);
        return true;
    });
    std::sort(found.begin(), found.end());
    ids.reserve(ids.size() + found.size());
    for (const auto& [order, slot] : found)
        ids.emplace_back(slot);
}

AcDbExtents SpatialIndex::reach(Overhang overhang, bool& empty) {
    bool unbounded = false;
    const AcDbExtents box = boundedReach(overhang, unbounded);
    // A default box is returned both for a block with no entities and for one without a bound, so
    // empty tells them apart. During measuring the answer is unknown and empty is false.
    empty = !mBusy && mReachEmpty;
    return unbounded ? AcDbExtents() : box;
}

AcDbExtents SpatialIndex::boundedReach(Overhang overhang, bool& unbounded) {
    unbounded = true;
    if (mBusy)
        return AcDbExtents();
    // Must precede the look at the cache: a changed definition clears mReachKnown here.
    catchUp();
    if (mReachKnown && overhang == mOverhang) {
        unbounded = mReachUnbounded;
        return mReach;
    }
    prepareOverhangs(overhang);
    AcDbExtents box;
    bool any = false;
    unbounded = false;
    const auto add = [&](const Entry& e) {
        any = true;
        // An unbounded entity only sets the flag. The box goes on covering the others, so it is
        // still of use when unbounded comes back true.
        if (std::isinf(e.overhang)) {
            unbounded = true;
            return;
        }
        box.addExt(
            Grown(AcDbExtents(AcGePoint3d(e.minX, e.minY, 0), AcGePoint3d(e.maxX, e.maxY, 0)), e.overhang));
    };
    for (const Entry& e : mEntries)
        if (!e.slot->erased && !mChangedAt.contains(e.slot))
            add(e);
    for (const Changed& changed : mChanged) {
        if (changed.boxed) {
            add(changed.entry);
        } else if (owns(changed.entry.slot) && AcDbEntity::cast(changed.entry.slot->object) != nullptr) {
            // An entity without a box still makes the block not empty, though nothing can be added
            // to the box for it.
            any = true;
            unbounded = true;
        }
    }
    for (ObjectSlot* slot : mUnboxed)
        if (!slot->erased && !mChangedAt.contains(slot)) {
            any = true;
            unbounded = true;
        }
    mReachKnown = true;
    mReachEmpty = !any;
    mReachUnbounded = unbounded;
    mReach = box;
    return mReach;
}

void SpatialIndex::apart(Overhang overhang, std::vector<AcDbObjectId>& ids) {
    prepareOverhangs(overhang);
    std::vector<std::pair<std::uint32_t, ObjectSlot*>> found;
    // Gathers the entities that have no finite grown box, the very ones reachBoxes leaves out.
    // Slots noted as changed are skipped here and judged by their new state below.
    const auto take = [&](ObjectSlot* slot) {
        if (!slot->erased && !mChangedAt.contains(slot))
            found.emplace_back(slot->order, slot);
    };
    for (ObjectSlot* slot : mUnboxed)
        take(slot);
    for (ObjectSlot* slot : mUnbounded)
        take(slot);
    for (const Changed& changed : mChanged)
        if (changed.boxed
                ? std::isinf(changed.entry.overhang)
                : owns(changed.entry.slot) && AcDbEntity::cast(changed.entry.slot->object) != nullptr)
            found.emplace_back(changed.entry.slot->order, changed.entry.slot);
    std::sort(found.begin(), found.end());
    for (const auto& [order, slot] : found)
        ids.emplace_back(slot);
}

bool SpatialIndex::reachBoxes(const AcDbExtents& window, Overhang overhang, std::size_t limit,
                              std::vector<ReachBox>& found) {
    prepareOverhangs(overhang);
    bool within = true;
    // The search ends at the first box beyond the limit.
    search(window, WindowMode::kCrossing, true, [&](const Entry* e, ObjectSlot* slot) {
        if (e == nullptr || std::isinf(e->overhang))
            return true;
        // With a limit of 2, a third box sets within to false, is not stored and ends the search;
        // exactly two give true. Boxes already in found count towards the limit.
        within = found.size() < limit;
        if (within)
            found.push_back(
                {Grown(AcDbExtents(AcGePoint3d(e->minX, e->minY, 0), AcGePoint3d(e->maxX, e->maxY, 0)),
                       e->overhang),
                 AcDbObjectId(slot)});
        return within;
    });
    return within;
}

bool SpatialIndex::flat(double& z) {
    refresh(false);
    z = 0;
    // No box was ever noted, so the block counts as flat at height 0.
    if (mLowZ > mHighZ)
        return true;
    z = mLowZ;
    // Flat only when both heights are exactly equal. Otherwise z holds the lowest height noted,
    // and entities without a box have no say in it.
    return mLowZ == mHighZ;
}

void EntityChanged(ObjectSlot* slot) {
    // Called for every slot, before the checks that limit the rest to entities owned by a block.
    GeometryMayChange(slot);
    if (slot == nullptr || slot->object == nullptr || AcDbEntity::cast(slot->object) == nullptr)
        return;
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(slot->object->ownerId()));
    // Only a note is made; the entity is measured at the next refresh, so many changes in a row
    // cost one measuring.
    if (block != nullptr)
        block->spatialIndex().invalidate(AcDbObjectId(slot));
}

Acad::ErrorStatus QueryEntities(AcDbObjectId blockId, const AcDbExtents& window, WindowMode mode,
                                AcDbObjectIdArray& ids) {
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
    if (block == nullptr)
        return blockId.isNull() ? Acad::eNullObjectId : Acad::eWrongObjectType;
    if (!window.isValid())
        return Acad::eInvalidExtents;
    block->spatialIndex().query(window, mode, ids);
    return Acad::eOk;
}

Acad::ErrorStatus QueryEntitiesEach(AcDbObjectId blockId, const std::vector<AcDbExtents>& windows,
                                    WindowMode mode, std::vector<AcDbObjectIdArray>& ids) {
    const auto* block = AcDbBlockTableRecord::cast(ObjectOf(blockId));
    if (block == nullptr)
        return blockId.isNull() ? Acad::eNullObjectId : Acad::eWrongObjectType;
    // All windows are checked before the search, so one invalid window leaves ids untouched.
    for (const AcDbExtents& window : windows)
        if (!window.isValid())
            return Acad::eInvalidExtents;
    block->spatialIndex().queryEach(windows, mode, ids);
    return Acad::eOk;
}

} // namespace host
