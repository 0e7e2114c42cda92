#pragma once
// The host commands that load and unload plug-in modules by hand: ARXLOAD asks for a module file
// and loads it; ARXUNLOAD asks for a loaded module (its path, file name, or file name without
// extension, any case) and unloads it. NETLOAD loads an add-in module (same entry points) once;
// asking for one already loaded does nothing. Registering them also makes the module loader read
// each module's resources (host/gui/module_resources.h).

namespace host {
class EditorHost;
}

namespace host::app {

void RegisterModuleCommands(EditorHost& host);

} // namespace host::app
