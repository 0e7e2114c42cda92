#pragma once
// The title-block library and its file. The records and the file format are filled in with the
// library; for now the load and unload steps that read and refresh the file are in place.

class TK_Library {
public:
    // Mode 0 reads the default file, mode 1 imports a file the user chooses.
    void Read_TK_Library(int mode);
    // Reads the default file again and writes it back with the sequence settings held in memory.
    void Refresh_TK_Library_File();
};

extern TK_Library g_TK_Library;
