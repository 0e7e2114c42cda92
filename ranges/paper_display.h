#pragma once
// How papers are shown to the user: the internal name without "ZK_", with its lengthening written
// in the library's lengthened-paper naming mode (0..7), optionally followed by the size.

#include "host/base/cstring.h"
#include "host/base/cstring_array.h"

// Replaces the internal name by its display form in the mode; mode 7 takes the custom names, in
// the order of the 47 lengthened internal names.
void Paper_Name_Localise(CString& name, int mode, const CStringArray& custom_names);
// The same with the title-block library's current mode and custom names.
void Localise_By_Library_Mode(CString& name);
// The 47 default custom lengthened-paper names ("A3+1∕2" .. "A0+1").
void Default_Custom_Paper_Names(CStringArray& names);
