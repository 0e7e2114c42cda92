#pragma once
// An R12 paper-space viewport, which gives its place, size, status and number as groups and the rest
// in the extended data of "ACAD" that starts with "MVIEW", taken in the modern form.

#include "host/db/dxf/read_context.h"

class AcDbViewport;

namespace host::dxf {

// Takes the view (target, direction, twist, height, centre, lens length) and the layers frozen in it
// (1003) into the viewport, its status (68) and the settings of the view the host does not model
// (clipping planes, view mode, circle zoom, fast zoom, UCS icon, snap, grid, hide plot) into the
// groups of the modern form kept as read for AcDbViewport, and drops "MVIEW" from its extended data.
// A viewport that gives no "MVIEW" keeps its status alone.
void ReadOldViewportData(ReadContext& ctx, const Record& r, AcDbViewport& viewport);

} // namespace host::dxf
