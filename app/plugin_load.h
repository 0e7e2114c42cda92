#pragma once
// Bringing every global service of the plug-in alive at load and taking it down at unload, each in
// its fixed order.

#include "host/base/cstring.h"

// The line printed when the plug-in has loaded.
CString Load_Banner();

void Load_Plugin();
void Unload_Plugin();
