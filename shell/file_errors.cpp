#include "shell/file_errors.h"

#include "host/ed/command_line.h"
#include "host/os/os_types.h"
#include "host/os/safe_file.h"
#include "shell/file_helper.h"

CString File_Error_Cause(const CString& path, DWORD error) {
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
