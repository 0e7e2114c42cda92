#pragma once
// The kept measuring of block definitions (host/db/block_geometry.h), inside host/db: what is kept
// per definition, the measuring of a reference's block, and the notices that drop what is kept.

#include "host/db/object_id.h"
#include "host/ge/extents.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AcDbBlockTableRecord;

namespace host {

// What decides whether a block shows anything at a level of a walk of what entities draw
// (host/db/drawn_walk.h), besides its entities and the layers' states: the walk's rule (its kind and
// a variant it names) and the layer that layer "0" stands for there.
struct ShowsKey {
    const void* rule = nullptr;
    std::uint64_t variant = 0;
    ObjectSlot* standIn = nullptr;
    ObjectSlot* block = nullptr;

    bool operator==(const ShowsKey&) const = default;
};

struct ShowsKeyHash {
    std::size_t operator()(const ShowsKey& key) const {
        std::size_t h = std::hash<const void*>()(key.rule);
        for (const std::size_t part :
             {std::hash<std::uint64_t>()(key.variant), std::hash<const void*>()(key.standIn),
              std::hash<const void*>()(key.block)})
            h = h * 1'000'003u ^ part;
        return h;
    }
};

// Kept on a block table record.
struct DefinitionGeometry {
    // The boxes of the entities that count, in the block's coordinates and order, while `kept`.
    std::vector<AcDbExtents> boxes;
    // How many levels of references below the block's own their measuring went.
    int height = 0;
    // The nesting the measuring stood at when nesting as deep as measuring goes left something out:
    // the boxes hold for a measuring at that nesting only. -1: nothing was left out so.
    int cutAt = -1;
    // The database's count of text style changes when they were measured.
    std::uint64_t styleChanges = 0;
    bool kept = false;
    // The blocks whose measuring walked into this one: they are dropped with it.
    std::unordered_set<ObjectSlot*> users;
    // What the block measured under callers' rules (host::ContentsRule), while kept.
    struct RuleBox {
        const void* kind = nullptr;
        std::uint64_t variant = 0;
        AcDbExtents box;
        int height = 0;
        int cutAt = -1;
        std::uint64_t styleChanges = 0;
    };
    std::vector<RuleBox> ruleBoxes;
    // Whether the block shows anything, by what decides it, while the database's count of layer
    // changes is `layerChanges`.
    std::unordered_map<ShowsKey, bool, ShowsKeyHash> shows;
    std::uint64_t layerChanges = 0;
};

// One block reference being measured on this thread; references nest at most 64 deep (deeper ones
// are left out: DepthCut).
class ReferenceLevel {
public:
    ReferenceLevel();
    ~ReferenceLevel();
    ReferenceLevel(const ReferenceLevel&) = delete;
    ReferenceLevel& operator=(const ReferenceLevel&) = delete;

    // Deeper than measuring goes: the reference is not measured.
    bool tooDeep() const { return mTooDeep; }

private:
    bool mTooDeep;
};

// The boxes of the block's contents for a reference measured at the current level: the kept ones
// when they hold and the walk would not be cut by the depth, else measured now, and kept when
// the measuring left nothing out but what the nesting's depth cut (kept for that nesting only),
// else `scratch` holds them. A block cycle leaves nothing out: a reference that closes one
// measures nothing, and what the block measured is kept, so each block of a cycle is measured
// once, as the walk from where its first measuring began found it. Measuring spends its work
// from the budget open on the thread (host/db/work_budget.h), inside one of its own of kWorkBound;
// one that ends there (spent, or Esc seen by an enclosing budget) is cut and not kept. The block
// is open for read.
const std::vector<AcDbExtents>& ContentBoxes(const AcDbBlockTableRecord& block,
                                             std::vector<AcDbExtents>& scratch);

// A walk into blocks left something out: an entity that could not be opened because it is open
// for write, or the end of its work budget. What is being measured is not kept.
void WalkCut();
// Nesting as deep as measuring goes left a reference out: what is being measured is kept for its
// nesting only.
void DepthCut();
// A walk went from the contents of `from` into `block` (host::BlockPathStep): while a definition
// is measured, `from` is noted as a user of `block`.
void BlockEntered(AcDbObjectId from, AcDbObjectId block);
// The object was opened for write, changed, erased or put back: what was kept from it is dropped
// (the definition holding an entity, a block record's own, every text's after a text style's).
void GeometryMayChange(ObjectSlot* slot);
// Drops what is kept for the block and for every block that uses it.
void DefinitionChanged(const AcDbBlockTableRecord& block);

} // namespace host
