/*
 * Collects a file's content in memory and replaces the file on disk in one step at the end.
 * Callers write to the stream, then call Close_And_Verify_Write, which runs Commit and, if asked,
 * shows a message built from the held state or the last error. Nothing reaches the disk before
 * Commit, so a stream dropped earlier changes nothing.
 */
#include "shell/checked_ofstream.h"

#include "host/gui/message_box.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"
#include "shell/stored_files.h"
#include "shell/token_file.h"

#include "host/os/path.h"
#include "host/os/temporary_file.h"

#include <locale>
#include <string>

Checked_Ofstream::Checked_Ofstream(const CString& path) : m_path(path) {
    m_buffer.imbue(std::locale::classic());
}

bool Checked_Ofstream::Commit() {
    // Clears an error left by earlier calls, so that an early return, for instance on an empty
    // path, does not report an unrelated cause.
    SetLastError(ERROR_SUCCESS);
    if (m_path.IsEmpty() || !m_buffer || Damaged_File_Held(m_path))
        return false;
    const std::string bytes = With_Crlf(m_buffer.str());
    CAtlTemporaryFile file;
    const CString folder = host::os::FolderOf(m_path);
    // A folder that is not there (not made when the plug-in loaded, or removed since) is made now;
    // when it cannot be, the last error says why.
    if (g_File_Helper.Path_Kind(folder) == 0 && !g_File_Helper.Create_Folder(folder))
        return false;
    // The temporary file is made in the target's own folder, so that it can take the target's
    // place by a rename on the same volume.
    if (file.Create(folder.GetString()) != S_OK)
        return false;
    if (file.Write(bytes.data(), static_cast<DWORD>(bytes.size())) != S_OK)
        return false;
    // Close with a name moves the finished temporary file over the target; until then the old file
    // is intact.
    return file.Close(m_path.GetString()) == S_OK;
}

namespace {

// The message of a file that could not be written, with its advice, whatever the cause.
CString Write_Failed_Advice(const CString& path) {
    CString text;
    text.Format(
        L"文件 < %s > "
        L"写入操作有误!\n\n\n可能原因如下：\n\n软件未获得文件的修改权限，造成无法对该文件进行修改。"
        L"\n\n\n解决方法一：将软件重新安装至非系统目录下；\n\n解决方法二：请用管理员权限运行AutoCAD。",
        path.GetString());
    return text;
}

} // namespace

CString Write_Failed_Message(const CString& path, DWORD error) {
    CString text = Write_Failed_Advice(path);
    // Access denied adds no cause, because the general advice already speaks of missing
    // permission.
    const CString cause = error == ERROR_ACCESS_DENIED ? CString() : File_Error_Cause(path, error);
    if (!cause.IsEmpty())
        text += CString(L"\n\n\n原因：") + cause + L"，未能写入该文件，原文件保持不变。";
    return text;
}

CString Held_File_Message(const CString& path) {
    return Write_Failed_Advice(path) + CString(L"\n\n\n原因：") + Held_File_Reason(path);
}

bool Close_And_Verify_Write(Checked_Ofstream& stream, bool report) {
    if (stream.Commit())
        return true;
    if (report) {
        const bool held = Damaged_File_Held(stream.Path());
        const DWORD error = GetLastError();
        Show_Message(held ? Held_File_Message(stream.Path()) : Write_Failed_Message(stream.Path(), error),
                     CString(L"Zenkor"), MB_OK | MB_ICONINFORMATION);
    }
    return false;
}
