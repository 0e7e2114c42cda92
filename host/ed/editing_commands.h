#pragma once
// The host's editing commands: ERASE, U/UNDO (of erasures), LIST, REGEN, ATTSYNC, and the commands
// that only need to exist so editor reactors see them (MENU, CUI, OPTIONS, MENULOAD).

#include "host/base/adesk.h"

namespace host {
class EditorHost;
void RegisterEditingCommands(EditorHost& host);
} // namespace host

// An OK-only host alert; in console mode written to the command line.
int acedAlert(const ACHAR* string);
