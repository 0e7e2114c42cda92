/*
 * Turns a failed file operation into a sentence for the user. What stands at the path is looked at
 * first, because it can explain more than the error code; the code decides only when that look
 * settles nothing. The error to explain is either passed in or read from the thread's last error,
 * so the latter must be read before another call changes it.
 */
#include "shell/file_errors.h"

#include "host/ed/command_line.h"
#include "host/os/files.h"
#include "host/os/find.h"
#include "host/os/os_types.h"
#include "host/os/safe_file.h"
#include "shell/file_helper.h"

namespace {

// Whether the path's own last name is a symbolic link (wherever it leads, or to nothing).
bool Is_Link(const CString& path) {
    if (path.IsEmpty())
        return false;
    WIN32_FIND_DATA data{};
    // The search reports the directory entry itself, not what it leads to, so a link with a
    // missing target is still found.
    const HANDLE search = FindFirstFile(path.GetString(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

CString File_Error_Cause(const CString& path, DWORD error) {
    // The file call stopped on the file's own name: the link is the cause, whatever it leads to.
    if (error == ERROR_STOPPED_ON_SYMLINK && Is_Link(path))
        return CString(L"该位置是一个链接，不是普通文件，为安全起见不写入");
    // Tested before the codes, since writing onto a folder can fail with ERROR_ACCESS_DENIED and
    // would otherwise be told as a missing permission.
    if (!path.IsEmpty() && g_File_Helper.Path_Kind(path) == 2)
        return CString(L"该位置是一个文件夹，不是文件");
    switch (error) {
    case ERROR_DISK_FULL:
        return CString(L"磁盘已满");
    case ERROR_FILE_TOO_LARGE:
        return CString(L"文件超出了系统允许的大小");
    case ERROR_FILENAME_EXCED_RANGE:
        return CString(L"文件名或路径过长");
    case ERROR_CANT_ACCESS_FILE:
        return CString(L"该位置不是普通文件（是管道或设备）");
    // Reached only when the path's own last name was not found to be a link, hence the wording
    // about the way to it.
    case ERROR_STOPPED_ON_SYMLINK:
        return CString(L"路径中有别人放在公共文件夹中的链接，为安全起见不写入");
    case ERROR_PATH_NOT_FOUND:
        return CString(L"文件所在的文件夹不存在");
    case ERROR_WRITE_PROTECT:
        return CString(L"文件所在的磁盘是只读的");
    case ERROR_ACCESS_DENIED:
        return CString(L"没有写入权限（文件或文件夹是只读的）");
    default:
        return CString();
    }
}

bool Tell_If_Not_A_File(const CString& path) {
    if (GetLastError() != ERROR_CANT_ACCESS_FILE)
        return false;
    acutPrintf(L"\n< %s > 不是普通文件（是管道或设备），已跳过。", path.GetString());
    return true;
}

CString Planted_Link_On_Path(const CString& folder) {
    return CString::FromUtf8(host::os::UnsafeLinkOnPath(folder.ToUtf8()));
}
