#pragma once
// External references: the blocks of a drawing whose entities are the model space of another drawing
// file (AcDbBlockTableRecord::isFromExternalReference). When a drawing is read (readDwgFile), each
// one it attaches or overlays is loaded from its file into a database of its own, read-only
// (host::CheckWrite answers eIsXRefObject), which the drawing owns and the block shows
// (AcDbBlockTableRecord::shownBlock): its layers, line types, text styles, dimension styles and
// blocks named as the platform names them ("TK_A3|TK"), its entities on the drawing's layer "0",
// "ByLayer", "ByBlock" and "Continuous" and on the drawing's own record of a dependent name where it
// holds one (a layer the user froze in the sheet stays frozen). Nothing of it is the drawing's: a
// save, a copy, undo and the change count see the block's own entities (none) and its flags and
// path as read.
//
// The file: the path as written (absolute, or relative to the drawing's folder; "\" taken as "/"),
// else the file's name in the drawing's folder, else in the support folders; names matched without
// regard to case, a ".dwg" name read as the DXF of the same name. An attached reference's own
// references load too, an overlay nested in another reference does not; an unloaded one (flag 4
// without 16 or 32) is not loaded, nor is the record a file keeps of a nested one (flag 16) that
// none of its entities refers to (it loads through the reference that attaches it). A file is read from disk
// once while it keeps its size and time, however many references and drawings name it (each reference builds
// its database from those bytes). A reference to a file already being loaded above it closes a cycle and is
// not loaded. Loading spends a unit of work a record from a budget of its own (kWorkBound) inside any open on
// the thread; Esc or the bound leaves the rest unloaded. Each reference not loaded is told once, by
// name and path, in the read's notes (ExternalReferenceNotes, and host::dxf::LastDxfWarnings after
// readDwgFile), and draws nothing (DrawnWalk::NotLoaded).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AcDbDatabase;

namespace host {

// Loads the external references of `db`, just read from a file; their relative paths start from the
// folder of `drawingPath` (the drawing's own file, or the one a copy was made of).
void LoadExternalReferences(AcDbDatabase& db, const std::wstring& drawingPath);
// What the loading of db's references told, a line each.
const std::vector<std::string>& ExternalReferenceNotes(const AcDbDatabase& db);

// The support folders, where a reference found neither by its path nor beside its drawing is looked
// for; the editor gives the profile's "ACAD" list. None by default.
void SetSupportFolders(std::function<std::vector<std::wstring>()> folders);
// How many times an external reference's file was read from disk in this process (for tests).
std::uint64_t ExternalReferenceFileReads();

// The path to write for an external reference whose path `path` was read relative to `baseFolder`
// (found as `file`, empty when not found) in a drawing saved into `targetFolder`: as read, unless the
// target folder is another and the path is relative, when it becomes the path from the target
// folder to the same file (its extension as written).
std::wstring XrefPathFrom(const std::wstring& path, const std::wstring& baseFolder, const std::wstring& file,
                          const std::wstring& targetFolder);

} // namespace host
