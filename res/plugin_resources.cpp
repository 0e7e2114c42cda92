/*
 * Passes the embedded resource files and their root script to the host, returning its result
 * unchanged.
 */
#include "res/plugin_resources.h"

#include "host/gui/module_resources.h"

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_plugin_resources);

bool Attach_Plugin_Resources(void* instance, std::string* error) {
    return host::gui::AttachModuleResources(instance, {&quorlin_plugin_resources, "Quorlin.rc"}, error);
}
