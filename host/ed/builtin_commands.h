#pragma once
// The host's own commands, registered in its "ACAD" group (the bottom of the command stack):
// NEW, OPEN, CLOSE, QSAVE, SAVEAS (file names asked on the command line), QUIT and EXIT (end the
// session), HELP, -VIEW (the "_top" option: plan view of the world, twist 0), MENUBAR (a value for
// the MENUBAR variable) and the menu commands (menu_commands.h).
//
// A drawing with changes is dropped by CLOSE, QUIT, and by OPEN and NEW in single-document mode,
// only when the document manager's keep-changes question lets it go (documents.h).

#include "host/base/cstring.h"

class AcApDocument;

namespace host {

class EditorHost;

void RegisterBuiltinCommands(EditorHost& host);

// Saves the document's drawing to the file (a relative name is taken in the drawing's folder, the
// working folder for a drawing never saved); DWGPREFIX and DWGNAME then name it. Says on the
// command line why it cannot (the running command then fails) and answers whether it saved.
bool SaveDrawing(AcApDocument& doc, const CString& fileName);

} // namespace host
