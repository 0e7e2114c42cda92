#include "ranges/tk_library.h"

#include "ranges/paper_display.h"

TK_Library g_TK_Library;

TK_Library::TK_Library() {
    Reset_Paper_Names();
}

void TK_Library::Read_TK_Library(int mode) {}

void TK_Library::Refresh_TK_Library_File() {}

void TK_Library::Reset_Paper_Names() {
    Default_Custom_Paper_Names(Custom_Paper_Names);
}
