// Deleting, listing, testing, moving and copying files.

#include "host/gui/message_box.h"
#include "host/os/path.h"
#include "shell/file_helper.h"
#include "shell/messages.h"

#include <glob.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path Native(const CString& path) {
    return fs::path(path.ToUtf8());
}

CString Name_Of(const fs::directory_entry& entry) {
    return CString::FromUtf8(entry.path().filename().string());
}

bool Has_Wildcards(const CString& path) {
    return path.FindOneOf(CString(L"*?")) >= 0;
}

// Copies every byte of the source into the open target; false on any read or write failure.
bool Copy_Stream(std::FILE* source, std::FILE* target) {
    char buffer[65536];
    while (true) {
        const size_t read = std::fread(buffer, 1, sizeof buffer, source);
        if (read > 0 && std::fwrite(buffer, 1, read, target) != read)
            return false;
        if (read < sizeof buffer)
            return std::ferror(source) == 0;
    }
}

} // namespace

void File_Helper::Clear_File_Attributes(const CString& path) const {
    std::error_code ec;
    const fs::file_status status = fs::status(Native(path), ec);
    if (ec || !fs::exists(status))
        return;
    const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
    if ((status.permissions() & owner) != owner)
        fs::permissions(Native(path), owner, fs::perm_options::add, ec);
}

bool File_Helper::Delete_File(const CString& path) const {
    std::error_code ec;
    if (fs::is_directory(Native(path), ec))
        return false;
    Clear_File_Attributes(path);
    fs::remove(Native(path), ec);
    return Path_Kind(path) == 0;
}

void File_Helper::Delete_Folder_Files(const CString& folder) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(Native(folder), ec)) {
        std::error_code kind_error;
        if (entry.is_directory(kind_error))
            continue;
        Delete_File(host::os::PathJoin(folder, Name_Of(entry)));
    }
}

void File_Helper::Delete_Named_File_In_Tree(const CString& folder, const CString& name,
                                            bool include_folder) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(Native(folder), ec)) {
        const CString path = host::os::PathJoin(folder, Name_Of(entry));
        std::error_code kind_error;
        if (entry.is_directory(kind_error))
            Delete_Named_File_In_Tree(path, name, true);
        else if (include_folder && Name_Of(entry).CompareNoCase(name) == 0)
            Delete_File(path);
    }
}

void File_Helper::List_Folder_Files(const CString& folder, CStringArray& paths, bool recurse) const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(Native(folder), ec)) {
        const CString path = host::os::PathJoin(folder, Name_Of(entry));
        std::error_code kind_error;
        if (!entry.is_directory(kind_error))
            paths.Add(path);
        else if (recurse)
            List_Folder_Files(path, paths, true);
    }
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
    fs::path target = Native(path);
    if (Has_Wildcards(path)) {
        glob_t matches{};
        const int found = glob(path.ToUtf8().c_str(), GLOB_NOSORT, nullptr, &matches);
        if (found == 0 && matches.gl_pathc > 0)
            target = matches.gl_pathv[0];
        globfree(&matches);
        if (found != 0)
            return 0;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec || !fs::exists(status))
        return 0;
    return fs::is_directory(status) ? 2 : 1;
}

bool File_Helper::Rename_File(const CString& old_path, const CString& new_path) const {
    if (Path_Kind(old_path) != 1)
        return false;
    Clear_File_Attributes(old_path);
    std::error_code ec;
    fs::rename(Native(old_path), Native(new_path), ec);
    if (ec == std::errc::cross_device_link) {
        if (!Copy_File_Bytes(old_path, new_path))
            return false;
        fs::remove(Native(old_path), ec);
        if (ec)
            return false;
    } else if (ec) {
        return false;
    }
    return Path_Kind(new_path) == 1;
}

bool File_Helper::Copy_File_Bytes(const CString& source, const CString& target) const {
    std::FILE* in = std::fopen(source.ToUtf8().c_str(), "rb");
    if (in == nullptr)
        return false;
    const CString partial = target + L".copying";
    std::FILE* out = std::fopen(partial.ToUtf8().c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return false;
    }
    bool copied = Copy_Stream(in, out);
    std::fclose(in);
    copied = std::fclose(out) == 0 && copied;
    std::error_code ec;
    if (copied)
        fs::rename(Native(partial), Native(target), ec);
    if (!copied || ec) {
        fs::remove(Native(partial), ec);
        return false;
    }
    return true;
}
