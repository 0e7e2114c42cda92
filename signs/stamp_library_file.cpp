#include "signs/stamp_library.h"

#include "host/gui/message_box.h"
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
    const CString what(L"印章库文件");
    if (ask) {
        Stamp_Library scratch;
        Import_Library(
            path, what, [&scratch](const std::string& content) { return scratch.Read_Content(content); },
            [this](const std::string& content) {
                if (!entries.IsEmpty() &&
                    Show_Message(CString(L"原印章库信息是否保留 ？"), CString(L"Zenkor"),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
                    Clear();
                Read_Content(content);
            });
        return;
    }
    Clear();
    Read_Library(path, what, [this](const std::string& content) { return Read_Content(content); });
}

bool Stamp_Library::Write(const CString& path) {
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}
