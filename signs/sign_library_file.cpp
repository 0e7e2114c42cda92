/*
 * Holds the one shared library and ties it to its file; Write sorts first because Content follows
 * the current order.
 */
#include "signs/sign_library.h"

#include "shell/messages.h"
#include "signs/library_files.h"

#include <string>

Sign_Library g_Sign_Library;
int g_Sign_Library_Generation = 0;

void Sign_Library::Read(const CString& path, bool ask) {
    Read_Library_Records(*this, path, CString(L"签名库文件"), CString(L"原签名库信息是否保留 ？"), ask);
}

bool Sign_Library::Write(const CString& path) {
    Sort_By_Name();
    return Write_Library_File(path, Content(), true);
}
