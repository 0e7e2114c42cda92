// Creating folders, deleting, listing, testing, moving and copying files, all through the host's
// file calls. Names are matched as the platform's file search matches them, without regard to case.

#include "host/gui/message_box.h"
#include "host/os/files.h"
#include "host/os/find.h"
#include "host/os/path.h"
#include "shell/file_errors.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

#include <functional>

namespace {

// Calls the visitor with the full path of every entry of the folder except "." and "..", and
// whether it is a folder, until the visitor answers false. A folder that cannot be listed gives
// nothing; so do an empty folder name (which would be the working folder) and links to folders (a
// walk would leave the tree, or loop).
void For_Each_Entry(const CString& folder, const std::function<bool(const CString&, bool)>& visit) {
    if (folder.IsEmpty())
        return;
    CFileFind finder;
    BOOL more = finder.FindFile(host::os::PathJoin(folder, CString(L"*.*")).GetString());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && finder.MatchesMask(FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!finder.IsDots() &&
            !visit(host::os::PathJoin(folder, finder.GetFileName()), finder.IsDirectory() != FALSE))
            return;
    }
}

// Walks the tree below the folder within the walk bounds: the visitor gets each entry's path,
// whether it is a folder and its depth (1 for the folder's own entries); subfolders are entered
// after they were visited, when `recurse` is set.
void Walk_Tree(const CString& folder, bool recurse,
               const std::function<void(const CString&, bool, int)>& visit) {
    int budget = Max_Walk_Entries;
    const std::function<void(const CString&, int)> walk = [&](const CString& at, int depth) {
        For_Each_Entry(at, [&](const CString& path, bool is_folder) {
            if (budget <= 0)
                return false;
            --budget;
            visit(path, is_folder, depth);
            if (is_folder && recurse && depth < Max_Walk_Depth)
                walk(path, depth + 1);
            return budget > 0;
        });
    };
    walk(folder, 1);
}

} // namespace

bool File_Helper::Create_Folder(const CString& folder) const {
    if (folder.IsEmpty())
        return false;
    // A folder reached through a link that another user planted in a shared folder would send
    // the files elsewhere: it is refused, as the host's writes refuse it.
    if (!Planted_Link_On_Path(folder).IsEmpty()) {
        SetLastError(ERROR_STOPPED_ON_SYMLINK);
        return false;
    }
    if (Path_Kind(folder) == 2)
        return true;
    const CString parent = host::os::FolderOf(folder);
    if (!parent.IsEmpty() && parent != folder && Path_Kind(parent) != 2 && !Create_Folder(parent))
        return false;
    if (CreateDirectory(folder.GetString()))
        return true;
    // The error of the folder that could not be made, unless another process made it meanwhile.
    const DWORD error = GetLastError();
    if (Path_Kind(folder) == 2)
        return true;
    SetLastError(error);
    return false;
}

void File_Helper::Clear_File_Attributes(const CString& path) const {
    const DWORD attributes = GetFileAttributes(path.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const DWORD cleared = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    if ((attributes & cleared) != 0)
        SetFileAttributes(path.GetString(), attributes & ~cleared);
}

bool File_Helper::Delete_File(const CString& path) const {
    if (Path_Kind(path) == 2)
        return false;
    Clear_File_Attributes(path);
    DeleteFile(path.GetString());
    return Path_Kind(path) == 0;
}

void File_Helper::Delete_Folder_Files(const CString& folder) const {
    For_Each_Entry(folder, [this](const CString& path, bool is_folder) {
        if (!is_folder)
            Delete_File(path);
        return true;
    });
}

void File_Helper::Delete_Named_File_In_Tree(const CString& folder, const CString& name,
                                            bool include_folder) const {
    Walk_Tree(folder, true, [&](const CString& path, bool is_folder, int depth) {
        if (!is_folder && (include_folder || depth > 1) &&
            host::os::FileNameOf(path).CompareNoCase(name) == 0)
            Delete_File(path);
    });
}

void File_Helper::List_Folder_Files(const CString& folder, CStringArray& paths, bool recurse) const {
    Walk_Tree(folder, recurse, [&](const CString& path, bool is_folder, int) {
        if (!is_folder)
            paths.Add(path);
    });
}

bool File_Helper::Check_File_Exists(const CString& path, bool warn) const {
    if (Path_Kind(path) != 0)
        return true;
    if (warn) {
        CString text;
        text.Format(L"文件 < %s > 缺失!\n\n该文件可能被杀毒软件错删\n\n可在杀毒软件中恢复该文件\n"
                    L"或重新安装Zenkor批打印软件\n（原软件不用卸载，直接覆盖安装即可）\n\n并将该文件放入杀毒"
                    L"软件的信任区",
                    path);
        Show_Message(text, CString(L"文件缺失报错"), MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

int File_Helper::Path_Kind(const CString& path) const {
    if (path.IsEmpty())
        return 0;
    WIN32_FIND_DATA found{};
    const HANDLE search = FindFirstFile(path.GetString(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 2 : 1;
}

bool File_Helper::Rename_File(const CString& old_path, const CString& new_path) const {
    if (Path_Kind(old_path) != 1)
        return false;
    Clear_File_Attributes(old_path);
    return MoveFile(old_path.GetString(), new_path.GetString()) != FALSE && Path_Kind(new_path) == 1;
}

bool File_Helper::Copy_File_Bytes(const CString& source, const CString& target) const {
    return CopyFile(source.GetString(), target.GetString(), FALSE) != FALSE;
}
