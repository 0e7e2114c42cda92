#pragma once
// What a block reference draws, asked through the one walk of what entities draw
// (host/db/drawn_walk.h) as the view shows it (host/ed/shown_levels.h) instead of by exploding it:
// the entities of its block are handed over where they stand in the block, with where the block's
// coordinates land in the world beside them. No copy of an entity, a copy of an array or a block is
// made, so the memory a look takes does not grow with the size of an array; its work is bounded
// (host/db/work_budget.h), and Esc pressed meanwhile ends it.

#include "host/db/object_id.h"
#include "host/db/work_budget.h"
#include "host/ge/extents.h"
#include "host/ge/matrix3d.h"

#include <cstdint>
#include <functional>

class AcDbBlockReference;
class AcDbEntity;

namespace host {

// One entity a reference draws: as it is stored in its block (the block's coordinates), and where
// those coordinates land in the world for the copy being walked.
struct PlacedEntity {
    const AcDbEntity& entity;
    const AcGeMatrix3d& blockToWorld;
};

struct ContentsQuery {
    // Only what can reach this box (x and y, world) is walked.
    AcDbExtents worldWindow;
    // The entities handed over: those that show and that this takes. An array whose block holds
    // none (and no nested reference to walk) is passed over as a whole.
    std::function<bool(const AcDbEntity&)> wanted;
    // How many levels of blocks are walked: 1, the reference's own block (as its explode gives
    // them); nested references deeper than that are not walked into.
    int levels = 1;
    // The work the walk may do, inside any budget open on the thread (a frame search's).
    std::uint64_t workBound = kWorkBound;
    // Answers true once the visits have what they need: the walk ends there, as walked. None: the
    // walk goes on to the end of what the window holds.
    std::function<bool()> enough;
};

// How a look into a reference ended.
enum class ContentsEnd { kWalked, kUserBreak, kWorkBound };

// Hands `visit` every entity that the reference's block draws within the query's window and that it
// wants, in the draw order of each block and copy by copy; the reference's attributes when wanted,
// placed in the reference's own level. Esc ends the walk: kUserBreak; so does the end of its
// budget: kWorkBound, what was not visited being left out.
ContentsEnd VisitReferenceContents(AcDbBlockReference& reference, const ContentsQuery& query,
                                   const std::function<void(const PlacedEntity&)>& visit);

} // namespace host
