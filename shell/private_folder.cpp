/*
 * Ties a folder's life to an object: the constructors make it and keep its path, the destructor
 * empties and removes it.
 */
#include "shell/private_folder.h"

#include "host/os/files.h"
#include "shell/file_helper.h"

namespace {

CString Make_In(const CString& parent, const CString& prefix) {
    CreateDirectory(parent.GetString());
    return host::os::CreatePrivateFolder(parent, prefix);
}

} // namespace

Private_Folder::Private_Folder(const CString& prefix) : Path(g_File_Helper.Private_Temp_Folder(prefix)) {}

Private_Folder::Private_Folder(const CString& parent, const CString& prefix)
    : Path(Make_In(parent, prefix)) {}

Private_Folder::~Private_Folder() {
    if (Path.IsEmpty())
        return;
    // The files go first because RemoveDirectory takes only an empty folder.
    g_File_Helper.Delete_Folder_Files(Path);
    RemoveDirectory(Path.GetString());
}
