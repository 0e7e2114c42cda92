#pragma once
// Each module's own resources, found through its module handle as a DLL's are found in its image.
// A module carries its resource script and the files it names compiled in (quorlin_embed_files)
// and exports them with QUORLIN_MODULE_RESOURCES; the module loader reads them when it maps the
// module and drops them when it closes it.
//
// Lookups by id (dialog templates, menus, strings, icons, bitmaps, cursors) search the current
// resource handle's module first (AfxGetResourceHandle), then the modules of the resource chain
// (CDynLinkLibrary objects) in the order they joined it, then the program's own resources. Two
// modules may use the same ids: each makes its own handle current around its dialogs
// (CAcModuleResourceOverride, host/gui/ac_extension_module.h).

#include "host/gui/embedded_files.h"
#include "host/gui/resource_registry.h"
#include "host/gui/resource_types.h"

#include <string>

namespace host::gui {

// What a module image carries: its files and the name of its main resource script among them.
struct ModuleResourceImage {
    const EmbeddedFileSet* files;
    const char* mainScript;
};

// The program's own module handle (what AfxGetInstanceHandle returns).
void* ProgramInstance();

// Reads the image's script as the resources of the module `instance`, replacing what it had. False
// with the reason ("file:line: ...") when the script cannot be read; the module then has none.
bool AttachModuleResources(void* instance, const ModuleResourceImage& image, std::string* error);
// The loader's step: the image the module `instance` (a dlopen handle) exports under the name
// "quorlinModuleResources", attached as above. True when the module exports none.
bool AttachModuleImage(void* instance, std::string* error);
// Forgets the module's resources, takes it out of the resource chain and, when its handle is the
// current resource handle, makes the program's handle current again.
void DetachModuleResources(void* instance);
// The module's resources; nullptr when it has none.
const ResourceRegistry* ResourcesOf(void* instance);

// The resource chain of the class library: modules whose resources are searched after the
// current one. A module joins once however often it is added.
void JoinResourceChain(void* instance);
void LeaveResourceChain(void* instance);

// The module whose resources of this type and id a lookup by id finds; nullptr when none has them.
void* FindResourceModule(ResourceType type, int id);
const DialogTemplate* FindDialog(int id);
const MenuTemplate* FindMenu(int id);
const std::string* FindString(int id);
const std::string* FindFileData(ResourceType type, int id);
// The bytes of one module's icon, bitmap or cursor; a null instance searches as above.
const std::string* ModuleFileData(void* instance, ResourceType type, int id);

} // namespace host::gui

// Exports the module's resources: `files` is its embedded file set (QUORLIN_DECLARE_EMBEDDED_FILES),
// `mainScript` the name of its resource script in the set.
#define QUORLIN_MODULE_RESOURCES(files, mainScript)                                                          \
    extern "C" __attribute__((visibility("default")))                                                        \
    const host::gui::ModuleResourceImage quorlinModuleResources {                                            \
        &(files), (mainScript)                                                                               \
    }
