#include "ranges/tk_library.h"

TK_Library g_TK_Library;

void TK_Library::Read_TK_Library(int mode) {}

void TK_Library::Refresh_TK_Library_File() {}
