#pragma once
// The title-block library and its file. The records and the file format are filled in with the
// library; for now the load and unload steps that read and refresh the file are in place, with the
// lengthened-paper naming that paper display names use.

#include "host/base/cstring_array.h"

class TK_Library {
public:
    TK_Library();
    // Mode 0 reads the default file, mode 1 imports a file the user chooses.
    void Read_TK_Library(int mode);
    // Reads the default file again and writes it back with the sequence settings held in memory.
    void Refresh_TK_Library_File();
    // The 47 custom lengthened-paper names back to their defaults.
    void Reset_Paper_Names();

    // Naming scheme of lengthened papers, 0..7 (7: the custom names).
    int Lengthened_Naming = 0;
    // Names shown for the 47 lengthened papers in scheme 7.
    CStringArray Custom_Paper_Names;
};

extern TK_Library g_TK_Library;
