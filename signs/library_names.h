#pragma once
// Names typed for signatures and stamps. A typed name is trimmed, its tabs and line breaks become
// blanks, and it is cut so that its escaped form (a blank written as "*?*") stays within what the
// signature entity files (below 104 UTF-16 units) and so within a library file's token: no typed
// name can shift the values of a file.

#include "host/base/cstring.h"

inline constexpr int Max_Escaped_Name_Units = 103;

// The name as the libraries keep it; empty when nothing but blanks was typed.
CString Clean_Library_Name(const CString& typed);
