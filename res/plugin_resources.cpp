#include "res/plugin_resources.h"

#include "host/ed/command_line.h"
#include "host/gui/embedded_files.h"
#include "host/gui/resource_registry.h"
#include "res/resource.h"

#include <string>

QUORLIN_DECLARE_EMBEDDED_FILES(quorlin_plugin_resources);

bool Use_Plugin_Resources() {
    host::gui::ResourceRegistry& registry = host::gui::ResourceRegistry::Instance();
    if (registry.Dialog(IDD_DLG_STAMP) != nullptr)
        return true;
    std::string error;
    if (registry.Load(quorlin_plugin_resources, "Quorlin.rc", &error))
        return true;
    acutPrintf(L"\n插件资源无法加载：%s\n", CString::FromUtf8(error));
    return false;
}
