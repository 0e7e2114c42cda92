#pragma once
// Makes the module loader read each module's resources when it maps the module and drop them when
// it closes it (host/gui/module_resources.h). The host program does this at start; a test that
// loads a module with resources through its own EditorHost calls it once.

#include "host/ed/module_loader.h"
#include "host/gui/module_resources.h"

namespace host::app {

inline void InstallModuleResourceHooks() {
    ModuleLoader::SetImageHooks({gui::AttachModuleImage, gui::DetachModuleResources});
}

} // namespace host::app
