#pragma once

#include "host/db/object_id.h"
#include "host/ge/extents.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class AcDbBlockTableRecord;

namespace host {

// How a window selects boxes: every box that meets it, or only boxes wholly inside it.
enum class WindowMode { kCrossing, kInside };

// A bounding-box index (2D, x and y) of the entities of one block table record: a packed R-tree
// built in bulk (sort-tile-recursive, O(n log n)) on the first query. Appended, modified and erased
// entities are kept in a small side set and checked directly until the side set grows past an
// eighth of the tree, when the tree is rebuilt. Entities without extents are never found.
class SpatialIndex {
public:
    explicit SpatialIndex(const AcDbBlockTableRecord& block) : mBlock(block) {}

    // The entities (not erased) whose boxes meet or lie inside the window, in append order.
    void query(const AcDbExtents& window, WindowMode mode, AcDbObjectIdArray& ids);
    // An entity was appended, changed or erased/unerased.
    void invalidate(AcDbObjectId id);
    void invalidateAll() { mBuilt = false; }

private:
    struct Entry {
        double minX, minY, maxX, maxY;
        std::uint32_t order;
        host::ObjectSlot* slot;
    };
    struct Node {
        double minX, minY, maxX, maxY;
        std::uint32_t first; // first child node, or first entry for a leaf
        std::uint32_t count;
        bool leaf;
    };
    void build();
    static bool boxOf(const host::ObjectSlot* slot, Entry& entry);

    const AcDbBlockTableRecord& mBlock;
    std::vector<Entry> mEntries;
    std::vector<Node> mNodes;
    std::uint32_t mRoot = 0;
    std::unordered_set<host::ObjectSlot*> mDirty;
    bool mBuilt = false;
};

// The ids of the block's entities selected by the window (see SpatialIndex::query).
Acad::ErrorStatus QueryEntities(AcDbObjectId blockId, const AcDbExtents& window, WindowMode mode,
                                AcDbObjectIdArray& ids);

} // namespace host
