#pragma once

#include "host/base/huge_page_allocator.h"
#include "host/db/object_id.h"
#include "host/ge/extents.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class AcDbBlockTableRecord;
class AcDbEntity;
class AcRxClass;

namespace host {

// How a window selects boxes: every box that meets it, or only boxes wholly inside it.
enum class WindowMode { kCrossing, kInside };

// How far beyond its box (its geometric extents, in the block's coordinates) what an entity draws
// may reach; +infinity when that is not known. A drawing client (the plot) supplies its own.
using Overhang = double (*)(const AcDbEntity& entity, const AcDbExtents& box);

// An entity whose reach meets a window, and that reach: its box grown by its overhang.
struct ReachBox {
    AcDbExtents box;
    AcDbObjectId id;
};

// A bounding-box index (2D, x and y) of the entities of one block table record: every entity is
// measured at the first query, and a packed R-tree is built over the boxes in bulk
// (sort-tile-recursive, O(n log n)) once a few queries came (the first ones look at every box).
// Appended, modified and erased entities go to a side list; each is measured once, at the first
// query after its change (again only when it changes again), and the side list is checked box by
// box until it grows past an eighth of the tree, when the tree is packed again from the boxes
// already measured. References and dimensions measure the blocks they show: when what a block
// definition kept of its measuring is dropped (host/db/block_geometry.h), they are measured again.
class SpatialIndex {
public:
    explicit SpatialIndex(const AcDbBlockTableRecord& block) : mBlock(block) {}

    // The entities (not erased) whose boxes meet or lie inside the window, in append order.
    // Entities without extents are never found.
    void query(const AcDbExtents& window, WindowMode mode, AcDbObjectIdArray& ids);
    // What query answers for each window, in `ids` by window. While the tree is not packed, one
    // walk over the entries answers every window (a fence asks a window for each segment).
    void queryEach(const std::vector<AcDbExtents>& windows, WindowMode mode,
                   std::vector<AcDbObjectIdArray>& ids);
    // What may draw inside the window: the entities (not erased) whose boxes, grown by their
    // overhang, meet it, and those without a box or with an unbounded overhang; in append order.
    // Overhangs are found once per entity (again after it changes).
    void candidates(const AcDbExtents& window, Overhang overhang, std::vector<AcDbObjectId>& ids);
    // The box of everything the entities may draw (their boxes grown by their overhangs); invalid
    // when that is unbounded (an entity without a box or with an unbounded overhang), empty
    // (`empty` set) when the block has no entities.
    AcDbExtents reach(Overhang overhang, bool& empty);
    // The box of what the entities whose reach is bounded may draw (invalid when there are none),
    // and whether some entity's reach is unbounded (no box, or an unbounded overhang): those are
    // kept apart by apart().
    AcDbExtents boundedReach(Overhang overhang, bool& unbounded);
    // The entities (not erased) whose reach is unbounded, in append order: what candidates() finds
    // whatever the window.
    void apart(Overhang overhang, std::vector<AcDbObjectId>& ids);
    // The entities with a bounded reach whose boxes, grown by their overhangs, meet the window, at
    // most `limit` of them (false when there are more).
    bool reachBoxes(const AcDbExtents& window, Overhang overhang, std::size_t limit,
                    std::vector<ReachBox>& found);
    // Whether every entity with a box lies in one plane of the block's coordinates, z = `z` (their
    // boxes have no depth and one height); so when the block has no boxed entity (z = 0).
    bool flat(double& z);
    // The box of the visible entities as AcDbDatabase::updateExt takes it: the union of the
    // geometric extents of the entities that are not erased and are visible. Taken while the tree is
    // packed, when every entity is measured; measured anew when an entity changed since.
    AcDbExtents visibleExtents();
    // An entity was appended, changed or erased/unerased.
    void invalidate(AcDbObjectId id);
    // Everything is measured again at the next query.
    void invalidateAll() {
        mBuilt = false;
        mVisibleKnown = false;
    }

private:
    struct Entry {
        double minX, minY, maxX, maxY;
        std::uint32_t order;
        float overhang; // not a number while unknown; +infinity when unbounded
        host::ObjectSlot* slot;
    };
    struct Node {
        double minX, minY, maxX, maxY;
        std::uint32_t first; // first child node, or first entry for a leaf
        std::uint32_t count;
        bool leaf;
    };
    // The arrays over every entity of a block are filled at once: in huge pages where offered.
    using Entries = std::vector<Entry, host::HugePageAllocator<Entry>>;
    using Nodes = std::vector<Node, host::HugePageAllocator<Node>>;
    // An entity changed since the tree was packed.
    struct Changed {
        Entry entry;
        bool measured = false;    // entry holds its box (and overhang) as it is now
        bool boxed = false;       // it has a box (else only `candidates` finds it)
        bool showsBlocks = false; // noted among mShowingBlocks
    };
    // Whether entities of the class measure blocks they show (references, dimensions).
    static bool showsBlocks(const AcRxClass* type);
    // Takes the entities that show blocks as changed when kept block measuring was dropped since.
    void catchUp();
    // Measures every entity (with `overhangs`, also its overhang) and packs the tree.
    void build(bool overhangs);
    // Takes entries whose boxes are known; the tree over them is packed when searches ask for it.
    void pack(Entries entries);
    // Orders the entries into the tree's leaves and builds the nodes over them.
    void packTree();
    // Builds the tree when there is none (with `overhangs`, measuring them as it goes); else
    // measures the changed entities not measured since their change and repacks a long side list.
    void refresh(bool overhangs);
    // Overhangs from now on come from this function: those found with another are forgotten.
    void chooseOverhang(Overhang overhang);
    // Finds the overhangs not known yet, the largest bounded one and the unbounded entries.
    void useOverhang();
    void measureOverhang(Entry& entry) const;
    // Finds the overhangs under the function, measuring what is not known yet.
    void prepareOverhangs(Overhang overhang);
    // `found(entry, slot)` for each entity selected, until it answers false: `entry` null for those
    // without a box or with an unbounded overhang, found only with `unboxed` (which also grows
    // boxes by their overhangs).
    template <class Found> void search(const AcDbExtents& window, WindowMode mode, bool unboxed, Found found);
    // Widens the height range of the boxes seen by this one.
    void noteHeight(const AcDbExtents& box);
    // The entity is live and still an entity of this block.
    bool owns(const host::ObjectSlot* slot) const;
    static bool boxOf(const host::ObjectSlot* slot, Entry& entry, AcDbExtents& box);
    // The entry of a measured entity; false for a box that is empty or not finite.
    static bool entryOf(const host::ObjectSlot* slot, const AcDbExtents& box, Entry& entry);

    const AcDbBlockTableRecord& mBlock;
    Entries mEntries;
    Nodes mNodes;
    std::vector<std::uint32_t> mStack; // the nodes a search has still to visit, kept between searches
    std::uint32_t mRoot = 0;
    // The tree is packed over mEntries (else they are in measuring order and searched one by one),
    // and how many searches went through them unpacked.
    bool mPacked = false;
    unsigned mScans = 0;
    // Entities without a box when the tree was packed.
    std::vector<host::ObjectSlot*> mUnboxed;
    std::vector<Changed> mChanged;
    std::unordered_map<host::ObjectSlot*, std::size_t> mChangedAt; // index into mChanged
    // The entities that show blocks, and the database's count of dropped block measuring when
    // they were last measured.
    std::vector<host::ObjectSlot*> mShowingBlocks;
    std::uint64_t mGeometryChanges = 0;
    bool mBuilt = false;
    // The overhang function the entries' overhangs come from (null: none yet), the largest bounded
    // overhang of the packed entries and the packed entries whose overhang is unbounded.
    Overhang mOverhang = nullptr;
    bool mOverhangsKnown = false;
    double mMaxOverhang = 0;
    std::vector<host::ObjectSlot*> mUnbounded;
    // The visible entities' box, while nothing changed since the tree was packed from a measuring of
    // every entity.
    bool mVisibleKnown = false;
    AcDbExtents mVisible;
    // The last reach() answer while nothing changed since.
    bool mReachKnown = false;
    bool mReachEmpty = false;
    bool mReachUnbounded = false;
    AcDbExtents mReach;
    // The lowest and highest z of the boxes measured since the entries were last all measured:
    // a range that holds every box's (an entity changed may leave it wider than needed).
    double mLowZ = std::numeric_limits<double>::infinity();
    double mHighZ = -std::numeric_limits<double>::infinity();
    // Overhangs are being found: an entity of this block that reaches back into it (a block that
    // holds itself) is told its reach is unbounded instead of starting over.
    bool mBusy = false;
};

// The ids of the block's entities selected by the window (see SpatialIndex::query).
Acad::ErrorStatus QueryEntities(AcDbObjectId blockId, const AcDbExtents& window, WindowMode mode,
                                AcDbObjectIdArray& ids);
// The same for each window (see SpatialIndex::queryEach); eInvalidExtents when one is invalid.
Acad::ErrorStatus QueryEntitiesEach(AcDbObjectId blockId, const std::vector<AcDbExtents>& windows,
                                    WindowMode mode, std::vector<AcDbObjectIdArray>& ids);

} // namespace host
