#pragma once
// What the command line says about one drawing of the view: a stop by Esc, the paint bound, and
// each line of what the walk left out, as "视图：" and the plot's line.

#include "host/app/paint_work.h"
#include "host/base/cstring.h"
#include "host/plot/frontend/frontend.h"

#include <vector>

namespace host::app {

std::vector<CString> ViewDrawingNotes(const host::plot::DrawNotes& notes, const PaintCount& paint);

} // namespace host::app
