#pragma once
// An entity drawn into a recorder as the view and the plot draw it, walked as they walk it
// (host/db/drawn_walk.h), so that what a selection tests and what the view highlights cover what
// the view shows: texts and attributes in their style's font, multiline texts as their laid-out
// spans in the fonts their codes choose, block references as the entities of their block that show
// (attribute definitions left out, layers that are off or frozen too) under the reference's
// transform, each copy of a block array in turn, and their visible attributes; everything else
// through its worldDraw with its texts in the default font. Nothing is copied: the primitives of
// an entity inside a block carry their placement (DrawnPrimitive::toWorld). The walk ends when
// the recorder's regenAbort() answers true, or at its work bound.

#include "host/db/gi.h"
#include "host/db/work_budget.h"
#include "host/ed/draw_recorder.h"
#include "host/ed/shown_levels.h"

#include <cstdint>
#include <optional>

class AcDbEntity;

namespace host {

// How a drawing as shown ended: the entities and copies it visited, and whether its budget ended
// (spent, or stopped by Esc), leaving out what it had not visited yet.
struct ShownWalkEnd {
    std::uint64_t visited = 0;
    bool reachedWorkBound = false;
    bool stopped = false;
};

// The work is spent from `budget`; without one, from a budget of kWorkBound that looks at Esc.
ShownWalkEnd DrawAsShown(AcDbEntity& entity, RecordingWorldDraw& recorder,
                         const std::optional<ShownWindow>& window = std::nullopt,
                         WorkBudget* budget = nullptr);

} // namespace host
