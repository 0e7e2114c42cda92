#pragma once
// Reading and writing the bytes of the signature and stamp library files. A write goes to a
// temporary file beside the target, renamed over it once every byte is on disk, so a failed write
// leaves the old file as it was.

#include "host/base/cstring.h"

#include <functional>
#include <optional>
#include <string>

// The largest library file read (larger ones read as nothing).
inline constexpr long long Max_Library_File_Bytes = 1LL << 30;

// The file's whole content, or nothing when it cannot be opened or read, or is too large.
std::optional<std::string> Read_Library_File(const CString& path);
// Reads a library file (`what` names it for the user) with the reader of its content, which answers
// whether it read the bytes whole. A missing file reads as nothing; one that cannot be read, or
// read whole, is told and kept (shell/stored_files.h).
void Read_Library(const CString& path, const CString& what,
                  const std::function<bool(const std::string&)>& read_content);
// Imports a library file: its bytes are first read whole by `check` (into a scratch library); a file
// that cannot be read, or not whole, is refused with a message before anything is asked, and
// nothing is written beside it (the user may only read that folder). Then `take` reads the bytes
// into the library. False when there was nothing to take.
bool Import_Library(const CString& path, const CString& what,
                    const std::function<bool(const std::string&)>& check,
                    const std::function<void(const std::string&)>& take);
// Asks whether the records a library holds stay beside those of an import (`question`, caption
// "Zenkor"); true for 是.
bool Keep_Held_Records(const CString& question);
// Reads a library file into `library`, as the load does (the records held go first) or, with
// `ask`, as an import does: the file is read whole into a scratch library first, then the user says
// whether the records held stay (`keep_question`).
template <class Library>
void Read_Library_Records(Library& library, const CString& path, const CString& what,
                          const CString& keep_question, bool ask) {
    const auto read = [&library](const std::string& content) { return library.Read_Content(content); };
    if (ask) {
        Library scratch;
        Import_Library(
            path, what, [&scratch](const std::string& content) { return scratch.Read_Content(content); },
            [&](const std::string& content) {
                if (!library.entries.IsEmpty() && !Keep_Held_Records(keep_question))
                    library.Clear();
                read(content);
            });
        return;
    }
    library.Clear();
    Read_Library(path, what, read);
}
// Writes the bytes; true when the file now holds them. A failure shows the write-failed message
// (caption "Zenkor") when `report` is set; a damaged file held for the load is not replaced.
bool Write_Library_File(const CString& path, const std::string& bytes, bool report);
