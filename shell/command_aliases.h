#pragma once
// What makes a command name or a user's alias of a numbered command acceptable: the command table
// registers only usable names; the settings file keeps every alias that reads back as it was typed,
// usable or not, so that what the shortcut dialog shows is never lost.

#include "host/base/cstring.h"

// Longest command name or alias the group takes.
inline constexpr int Command_Name_Max_Length = 255;

// An alias may hold letters, digits, "_" and "-" only, up to the longest command name.
bool Is_Valid_Alias_Text(const CString& alias);

// The settings file keeps an alias unescaped, one token: it must not be empty, hold no white space,
// be no longer than the longest command name and be written in the ANSI code page without loss.
bool Is_Storable_Alias_Text(const CString& alias);
