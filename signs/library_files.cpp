/*
 * Moves whole library files between the disk and byte strings. Reads share one size limit and go
 * through the stored-file functions, an import has its bytes checked before it hands them on, and
 * a write first asks whether the target is held as damaged.
 */
#include "signs/library_files.h"

#include "host/gui/message_box.h"
#include "host/os/os_types.h"
#include "host/os/safe_file.h"
#include "shell/checked_ofstream.h"
#include "shell/messages.h"
#include "shell/stored_files.h"

std::optional<std::string> Read_Library_File(const CString& path) {
    std::string bytes;
    if (Read_Stored_File(path, Max_Library_File_Bytes, bytes) != Stored_File_State::Read)
        return std::nullopt;
    return bytes;
}

void Read_Library(const CString& path, const CString& what,
                  const std::function<bool(const std::string&)>& read_content) {
    Read_Stored_Content(path, what, Max_Library_File_Bytes, read_content);
}

bool Import_Library(const CString& path, const CString& what,
                    const std::function<bool(const std::string&)>& check,
                    const std::function<void(const std::string&)>& take) {
    // The bytes are read once, so check and take see the same content even if the file changes
    // meanwhile.
    std::string bytes;
    const Stored_File_State state = Read_Stored_File(path, Max_Library_File_Bytes, bytes);
    if (state == Stored_File_State::Missing)
        return false;
    if (state != Stored_File_State::Read || !check(bytes)) {
        Refuse_Import(path, what, state);
        return false;
    }
    take(bytes);
    return true;
}

bool Write_Library_File(const CString& path, const std::string& bytes, bool report) {
    const bool held = Damaged_File_Held(path);
    // Cleared first, so that a failure which sets no error code does not report an older one.
    SetLastError(ERROR_SUCCESS);
    if (!held && host::os::WriteFileSafely(path.ToUtf8(), bytes))
        return true;
    // Fetched before the message is built and shown, as those calls can overwrite it.
    const DWORD error = GetLastError();
    if (report)
        Show_Message(held ? Held_File_Message(path) : Write_Failed_Message(path, error), CString(L"Zenkor"),
                     MB_OK | MB_ICONINFORMATION);
    return false;
}

bool Keep_Held_Records(const CString& question) {
    return Show_Message(question, CString(L"Zenkor"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
