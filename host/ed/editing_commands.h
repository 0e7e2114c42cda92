#pragma once
// The host's editing commands: LINE, ERASE, COPY, U/UNDO (of erasures), LIST, REGEN, ATTSYNC,
// DRAWORDER, ZOOM (extents or window).

#include "host/base/adesk.h"

namespace host {
class EditorHost;
void RegisterEditingCommands(EditorHost& host);
} // namespace host

// An OK-only host alert; in console mode written to the command line.
int acedAlert(const ACHAR* string);
