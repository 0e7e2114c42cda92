#include "signs/sign_library.h"

Sign_Library g_Sign_Library;
Stamp_Library g_Stamp_Library;

void Sign_Library::Read(const CString& path, bool ask) {}

void Stamp_Library::Read(const CString& path, bool ask) {}
