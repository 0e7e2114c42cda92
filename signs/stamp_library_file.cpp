/*
 * Moves stamp pictures and the whole library between memory and disk through the shared
 * library-file helpers, which take the path and the bytes.
 */
#include "signs/stamp_library.h"

#include "shell/messages.h"
#include "signs/library_files.h"

#include <optional>
#include <string>

Stamp_Library g_Stamp_Library;

bool ZK_Stamp::Load_Picture(const CString& path) {
    picture.clear();
    const std::optional<std::string> bytes = Read_Library_File(path);
    if (!bytes || bytes->empty())
        return false;
    picture = *bytes;
    return true;
}

bool ZK_Stamp::Save_Picture(const CString& path) const {
    if (picture.empty())
        return false;
    return Write_Library_File(path, picture, false);
}

void Stamp_Library::Read(const CString& path, bool ask) {
    Read_Library_Records(*this, path, CString(L"印章库文件"), CString(L"原印章库信息是否保留 ？"), ask);
}

bool Stamp_Library::Write(const CString& path) {
    // Sorting reorders the entries in memory too, so an index taken before a write may afterwards
    // name another stamp.
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}
