#pragma once
// The plug-in's extension-module record: its resource handle and the one that was current before,
// set when the module is mapped. Dialogs hold a CAcModuleResourceOverride while they run.

#include "host/gui/ac_extension_module.h"

AC_DECLARE_EXTENSION_MODULE(theArxDLL)
