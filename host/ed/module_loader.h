#pragma once
// Loaded plug-in modules: dlopen, the API-version check, the module's resources and DllMain, the
// init and unload messages, dlclose. The module handle (HINSTANCE) is the dlopen handle.

#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/ed/rx_app.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host {

class EditorHost;

struct LoadedModule {
    CString path;
    void* handle = nullptr;
    AcRxEntryPointFn entry = nullptr;
    bool locked = true;
    bool mdiAware = false;
};

// What the loader does with a module image besides the entry points: the dialog layer reads the
// module's resources (host::gui::AttachModuleImage) and drops them at unload. `attach` returns
// false with the reason when the module cannot be used.
struct ModuleImageHooks {
    std::function<bool(void* instance, std::string* error)> attach;
    std::function<void(void* instance)> detach;
};

class ModuleLoader {
public:
    // The hooks every loader of the process uses.
    static void SetImageHooks(ModuleImageHooks hooks);

    explicit ModuleLoader(EditorHost& host) : m_host(host) {}
    ~ModuleLoader() { UnloadAll(); }

    // Loads the module: its resources, DllMain(instance, DLL_PROCESS_ATTACH) when it exports one,
    // then kInitAppMsg. On failure the reason is written to the command line: eFileNotFound (cannot
    // be opened), eNotApplicable (no acrxEntryPoint), eInvalidDwgVersion (missing or other API
    // version), eAlreadyActive (loaded already), eInvalidResBuf (its resources cannot be read).
    Acad::ErrorStatus Load(const CString& path);
    // Sends kUnloadAppMsg, drops the commands the module left registered, calls DllMain with
    // DLL_PROCESS_DETACH, drops its resources and closes it. eKeyNotFound
    // when not loaded, eNotApplicable when the module is still locked (unless forced).
    Acad::ErrorStatus Unload(const CString& path, bool force = false);
    // At exit: every module, last loaded first.
    void UnloadAll();

    LoadedModule* Find(const CString& path) const;
    LoadedModule* FromPacket(const void* packet) const;
    const std::vector<std::unique_ptr<LoadedModule>>& Modules() const { return m_modules; }

private:
    AcRx::AppRetCode Send(LoadedModule& module, AcRx::AppMsgCode message);

    EditorHost& m_host;
    std::vector<std::unique_ptr<LoadedModule>> m_modules;
};

} // namespace host
