#pragma once
// The plug-in's own data files (settings file, profile file, title-block, signature and stamp
// libraries): read whole with a size bound, and what happens to one that cannot be read whole.
//
// A file that cannot be read whole (damaged, cut short, unreadable or larger than its reader takes)
// is told to the user on the command line once per load and per content, and is never overwritten
// without a copy: before anything can write over it, its bytes are kept beside it as
// "<name>_损坏备份<ext>" (then "<name>_损坏备份(2)<ext>" ...; a copy with the same bytes is reused).
// A file that cannot be copied (unreadable, too large, or no copy could be written) is held: the
// writers of the plug-in's files leave it as it is for the rest of the load.

#include "host/base/cstring.h"

#include <functional>
#include <string>

// The largest settings, profile or title-block library file read (64 MiB; the most records those
// files take stay far below it).
inline constexpr long long Max_Token_File_Bytes = 64LL << 20;

enum class Stored_File_State {
    Read,       // the bytes were read
    Missing,    // no file at the path
    Unreadable, // a file is there but could not be opened or read
    Not_A_File, // a named pipe, a device or a socket is there, which is never opened
    Too_Large   // larger than the bound
};

// Reads the whole file when it is not larger than `max_bytes`.
Stored_File_State Read_Stored_File(const CString& path, long long max_bytes, std::string& bytes);

// Reads the file (`what` names it for the user) with the reader of its content, which answers
// whether it read the bytes whole. A missing file reads as nothing; one that cannot be read, or not
// read whole, is told and kept (Note_Unread_File, Note_Damaged_File). True when the bytes were read
// (whole or not).
bool Read_Stored_Content(const CString& path, const CString& what, long long max_bytes,
                         const std::function<bool(const std::string&)>& read_content);

// Tells that the file (`what`, "设置文件") could not be read whole and keeps a copy of its bytes
// beside it; holds the file when no copy could be written.
void Note_Damaged_File(const CString& path, const CString& what, const std::string& bytes);
// Tells that the file could not be read (the state of a failed Read_Stored_File) and holds it.
void Note_Unread_File(const CString& path, const CString& what, Stored_File_State state);
// True when the file must be left as it is for the rest of the load.
bool Damaged_File_Held(const CString& path);
// Why a held file is left as it is, in words naming it (for the message of a write it refused).
CString Held_File_Reason(const CString& path);
// A new load: files found damaged before are told again and no file is held.
void Begin_Damaged_File_Reports();
// The path of the n-th copy kept of a damaged file (n from 1).
CString Damaged_Copy_Path(const CString& path, int n);

// Tells in a message box that a file the user chose to import (`what`, "图框信息配置文件") is not
// imported: it could not be read (`state` as Read_Stored_File answered) or, read, not whole (Read).
// An imported file is only read: nothing is kept beside it and it is not held.
void Refuse_Import(const CString& path, const CString& what, Stored_File_State state);
