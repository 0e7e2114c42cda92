#pragma once
// The host's own commands, registered in its "ACAD" group (the bottom of the command stack):
// NEW, OPEN, CLOSE, QSAVE, SAVEAS (file names asked on the command line), -VIEW (the "_top"
// option: plan view of the world, twist 0), MENUBAR (a value for the MENUBAR variable) and the menu
// commands (menu_commands.h).

namespace host {

class EditorHost;

void RegisterBuiltinCommands(EditorHost& host);

} // namespace host
