#pragma once
// An entity drawn into a recorder as the view and the plot draw it (host/plot/frontend), so that
// what a selection tests and what the view highlights cover what the view shows: texts and
// attributes in their style's font, multiline texts as their laid-out spans in the fonts their
// codes choose, block references as the entities of their block (attribute definitions left out)
// and their visible attributes, everything else through its worldDraw with its texts in the
// default font.

#include "host/ed/draw_recorder.h"

class AcDbEntity;

namespace host {

void DrawAsShown(AcDbEntity& entity, RecordingWorldDraw& recorder);

} // namespace host
