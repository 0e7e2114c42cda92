#pragma once
// What makes a command name or a user's alias of a numbered command acceptable: the command table
// registers only such names and the settings file stores only such aliases.

#include "host/base/cstring.h"

// Longest command name or alias the group takes.
inline constexpr int Command_Name_Max_Length = 255;

// An alias may hold letters, digits, "_" and "-" only, up to the longest command name.
bool Is_Valid_Alias_Text(const CString& alias);
