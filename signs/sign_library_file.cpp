#include "signs/sign_library.h"

#include "host/gui/message_box.h"
#include "shell/messages.h"
#include "signs/library_files.h"

#include <optional>
#include <string>

Sign_Library g_Sign_Library;
int g_Sign_Library_Generation = 0;

void Sign_Library::Read(const CString& path, bool ask) {
    if (!ask) {
        Clear();
    } else if (!entries.IsEmpty()) {
        if (Show_Message(CString(L"原签名库信息是否保留 ？"), CString(L"Zenkor"),
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            Clear();
    }
    const std::optional<std::string> content = Read_Library_File(path);
    if (content)
        Read_Content(*content);
}

bool Sign_Library::Write(const CString& path) {
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}
