#include "signs/sign_library.h"

#include "host/gui/message_box.h"
#include "shell/messages.h"
#include "signs/library_files.h"

#include <string>

Sign_Library g_Sign_Library;
int g_Sign_Library_Generation = 0;

void Sign_Library::Read(const CString& path, bool ask) {
    const CString what(L"签名库文件");
    if (ask) {
        Sign_Library scratch;
        Import_Library(
            path, what, [&scratch](const std::string& content) { return scratch.Read_Content(content); },
            [this](const std::string& content) {
                if (!entries.IsEmpty() &&
                    Show_Message(CString(L"原签名库信息是否保留 ？"), CString(L"Zenkor"),
                                 MB_YESNO | MB_ICONQUESTION) != IDYES)
                    Clear();
                Read_Content(content);
            });
        return;
    }
    Clear();
    Read_Library(path, what, [this](const std::string& content) { return Read_Content(content); });
}

bool Sign_Library::Write(const CString& path) {
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}
