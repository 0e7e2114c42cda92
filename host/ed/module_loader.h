#pragma once
// Loaded plug-in modules: dlopen, the API-version check, the init and unload messages, dlclose.

#include "host/base/cstring.h"
#include "host/base/status.h"
#include "host/ed/rx_app.h"

#include <memory>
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

class ModuleLoader {
public:
    explicit ModuleLoader(EditorHost& host) : m_host(host) {}
    ~ModuleLoader() { UnloadAll(); }

    // Loads the module and sends it kInitAppMsg. On failure the reason is written to the command
    // line: eFileNotFound (cannot be opened), eNotApplicable (no acrxEntryPoint), eInvalidDwgVersion
    // (missing or other API version), eAlreadyActive (loaded already).
    Acad::ErrorStatus Load(const CString& path);
    // Sends kUnloadAppMsg, drops the commands the module left registered, closes it. eKeyNotFound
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
