#pragma once
// The writer of the plug-in's own text files. Values go to a buffer in the C locale; closing writes
// the buffer to a temporary file in the target's folder, made when it is missing (each "\n" stored
// as carriage return and line feed, as a text-mode file) and puts it in place of the target through
// the host's temporary file, which refuses a read-only target and keeps the target's mode and
// links. Every step is checked: a failed write leaves the old file as it was and no temporary file
// behind, and the last error says why (for a folder that cannot be made, why it cannot). A damaged
// file held for the load (shell/stored_files.h) is not replaced.

#include "host/base/cstring.h"
#include "host/base/win_types.h"

#include <ostream>
#include <sstream>
#include <string>

class Checked_Ofstream {
public:
    explicit Checked_Ofstream(const CString& path);
    Checked_Ofstream(const Checked_Ofstream&) = delete;
    Checked_Ofstream& operator=(const Checked_Ofstream&) = delete;

    std::ostream& Stream() { return m_buffer; }
    const CString& Path() const { return m_path; }
    // Writes the content and renames it into place; true when the file now holds it.
    bool Commit();

private:
    CString m_path;
    std::ostringstream m_buffer;
};

// The message shown when a file could not be written: the file's path and the advice to install
// elsewhere or run as administrator, then the cause the last error of the failed write gives
// ("原因：磁盘已满，…") when it names one other than a refused permission.
CString Write_Failed_Message(const CString& path, DWORD error);
// The same message for a held damaged file that was not replaced, its reason as the cause.
CString Held_File_Message(const CString& path);
// Commits the stream; when that fails and `report` is set, shows the write-failed message over the
// host's main window. Returns whether the file was written.
bool Close_And_Verify_Write(Checked_Ofstream& stream, bool report);
