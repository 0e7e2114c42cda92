// The module's resources, exported for the module loader: the resource scripts of res/ and the
// files they name, compiled in.

#include "host/gui/module_resources.h"

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_plugin_resources);
QUORLIN_MODULE_RESOURCES(quorlin_plugin_resources, "Quorlin.rc");
