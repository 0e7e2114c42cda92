#pragma once
// The host's own commands, registered in its "ACAD" group (the bottom of the command stack):
// NEW, OPEN, CLOSE, QSAVE, SAVEAS, QUIT and EXIT (end the session), HELP, -VIEW (the "_top"
// option: plan view of the world, twist 0), MENUBAR (a value for the MENUBAR variable) and the menu
// commands (menu_commands.h). OPEN and SAVEAS ask for their file in the file dialog a window set
// (SetDrawingFileQuestion) while FILEDIA is 1, else on the command line, as a script types it;
// QSAVE and SAVEAS say which file they saved.
//
// A drawing with changes is dropped by CLOSE, QUIT, and by OPEN and NEW in single-document mode,
// only when the document manager's keep-changes question lets it go (documents.h).

#include "host/base/cstring.h"
#include "host/base/status.h"

#include <functional>
#include <optional>

class AcApDocument;

namespace host {

class EditorHost;

void RegisterBuiltinCommands(EditorHost& host);

// Saves the document's drawing to the file (a relative name is taken in the drawing's folder, the
// working folder for a drawing never saved); DWGPREFIX and DWGNAME then name it. Says on the
// command line why it cannot (the running command then fails) and answers whether it saved.
bool SaveDrawing(AcApDocument& doc, const CString& fileName);

// What the command line says when the drawing `fileName` could not be opened (`status`): the
// reader's own words when it gave them (the file, the line and what is wrong there), else the file
// and the status. OPEN and the windowed host's drawing named when it starts say the same.
CString OpenFailure(const CString& fileName, Acad::ErrorStatus status);

// A file dialog for a drawing to open or to save under a name: its title, the path it proposes
// (a folder alone when it ends with a separator), whether it saves; the chosen path, or nothing on
// Cancel. An empty function: the file names are asked on the command line.
using DrawingFileQuestion =
    std::function<std::optional<CString>(const CString& title, const CString& proposed, bool save)>;
void SetDrawingFileQuestion(DrawingFileQuestion question);

} // namespace host
