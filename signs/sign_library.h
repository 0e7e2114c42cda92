#pragma once
// The signature and stamp libraries loaded for the whole load. Their records and files are filled
// in with the signature subsystem; for now reading leaves a library empty.

#include "host/base/cstring.h"

class Sign_Library {
public:
    // Reads a signature library file; `ask` lets the reader ask the user about a damaged file.
    void Read(const CString& path, bool ask);
};

class Stamp_Library {
public:
    void Read(const CString& path, bool ask);
};

extern Sign_Library g_Sign_Library;
extern Stamp_Library g_Stamp_Library;
