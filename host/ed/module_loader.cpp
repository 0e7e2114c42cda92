#include "host/ed/module_loader.h"

#include "host/ed/editor_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace host {

namespace {

using DllMainFn = BOOL (*)(void* instance, DWORD reason, void* reserved);
constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;

ModuleImageHooks& ImageHooks() {
    static ModuleImageHooks hooks;
    return hooks;
}

void CallDllMain(void* handle, DWORD reason) {
    if (const auto dllMain = reinterpret_cast<DllMainFn>(dlsym(handle, "DllMain")))
        dllMain(handle, reason, nullptr);
}

CString Canonical(const CString& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path.ToUtf8(), ec);
    return ec ? path : CString::FromUtf8(absolute.lexically_normal().string());
}

} // namespace

void ModuleLoader::SetImageHooks(ModuleImageHooks hooks) {
    ImageHooks() = std::move(hooks);
}

LoadedModule* ModuleLoader::Find(const CString& path) const {
    const CString wanted = Canonical(path);
    for (const auto& module : m_modules)
        if (module->path == wanted)
            return module.get();
    return nullptr;
}

LoadedModule* ModuleLoader::FromPacket(const void* packet) const {
    for (const auto& module : m_modules)
        if (module.get() == packet)
            return module.get();
    return nullptr;
}

AcRx::AppRetCode ModuleLoader::Send(LoadedModule& module, AcRx::AppMsgCode message) {
    const EditorHost::ModuleScope scope(m_host, &module);
    return module.entry(message, &module);
}

Acad::ErrorStatus ModuleLoader::Load(const CString& path) {
    const CString full = Canonical(path);
    CString line;
    if (Find(full) != nullptr) {
        line.Format(CString("\n应用程序“%s”已加载。"), full);
        m_host.commandLine().Write(line);
        return Acad::eAlreadyActive;
    }
    void* handle = dlopen(full.ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        line.Format(CString("\n无法加载“%s”：%s"), full, reason != nullptr ? reason : "");
        m_host.commandLine().Write(line);
        return Acad::eFileNotFound;
    }
    const auto version = reinterpret_cast<AcRxApiVersionFn>(dlsym(handle, "acrxGetApiVersion"));
    const auto entry = reinterpret_cast<AcRxEntryPointFn>(dlsym(handle, "acrxEntryPoint"));
    Acad::ErrorStatus status = Acad::eOk;
    if (entry == nullptr) {
        line.Format(CString("\n“%s”不是应用程序：没有 acrxEntryPoint。"), full);
        status = Acad::eNotApplicable;
    } else if (version == nullptr || version() != ACRX_API_VERSION) {
        line.Format(CString("\n“%s”不是为本版本（%d）编写的应用程序。"), full, ACRX_API_VERSION);
        status = Acad::eInvalidDwgVersion;
    }
    std::string resourceError;
    if (status == Acad::eOk && ImageHooks().attach && !ImageHooks().attach(handle, &resourceError)) {
        line.Format(CString("\n无法读取“%s”的资源：%s"), full, resourceError.c_str());
        status = Acad::eInvalidResBuf;
    }
    if (status != Acad::eOk) {
        m_host.commandLine().Write(line);
        dlclose(handle);
        return status;
    }
    CallDllMain(handle, kProcessAttach);
    m_modules.push_back(std::make_unique<LoadedModule>(LoadedModule{full, handle, entry}));
    Send(*m_modules.back(), AcRx::kInitAppMsg);
    return Acad::eOk;
}

Acad::ErrorStatus ModuleLoader::Unload(const CString& path, bool force) {
    LoadedModule* module = Find(path);
    if (module == nullptr)
        return Acad::eKeyNotFound;
    if (module->locked && !force)
        return Acad::eNotApplicable;
    Send(*module, AcRx::kUnloadAppMsg);
    m_host.commands().RemoveModuleCommands(module);
    void* handle = module->handle;
    std::erase_if(m_modules, [&](const auto& owned) { return owned.get() == module; });
    CallDllMain(handle, kProcessDetach);
    if (ImageHooks().detach)
        ImageHooks().detach(handle);
    dlclose(handle);
    return Acad::eOk;
}

void ModuleLoader::UnloadAll() {
    while (!m_modules.empty())
        Unload(m_modules.back()->path, true);
}

} // namespace host

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
    host::EditorHost* current = host::EditorHost::Current();
    host::LoadedModule* module = current != nullptr ? current->modules().FromPacket(appId) : nullptr;
    if (module == nullptr)
        return false;
    module->locked = false;
    return true;
}

bool AcRxDynamicLinker::lockApplication(void* appId) const {
    host::EditorHost* current = host::EditorHost::Current();
    host::LoadedModule* module = current != nullptr ? current->modules().FromPacket(appId) : nullptr;
    if (module == nullptr)
        return false;
    module->locked = true;
    return true;
}

bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* name) const {
    host::EditorHost* current = host::EditorHost::Current();
    host::LoadedModule* module =
        current != nullptr && name != nullptr ? current->modules().Find(CString(name)) : nullptr;
    return module != nullptr && module->locked;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
    host::EditorHost* current = host::EditorHost::Current();
    host::LoadedModule* module = current != nullptr ? current->modules().FromPacket(appId) : nullptr;
    if (module == nullptr)
        return false;
    module->mdiAware = true;
    return true;
}

bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
    host::EditorHost* current = host::EditorHost::Current();
    host::LoadedModule* module = current != nullptr ? current->modules().FromPacket(appId) : nullptr;
    if (module == nullptr)
        return false;
    module->mdiAware = false;
    return true;
}

bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool, bool) {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr && fileName != nullptr &&
           current->modules().Load(CString(fileName)) == Acad::eOk;
}

bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool, bool) {
    host::EditorHost* current = host::EditorHost::Current();
    return current != nullptr && fileName != nullptr &&
           current->modules().Unload(CString(fileName)) == Acad::eOk;
}

AcRxDynamicLinker* acrxDynamicLinkerPtr() {
    static AcRxDynamicLinker linker;
    return host::EditorHost::Current() != nullptr ? &linker : nullptr;
}

const ACHAR* acedGetAppName() {
    host::EditorHost* current = host::EditorHost::Current();
    const host::LoadedModule* module = current != nullptr ? current->CurrentModule() : nullptr;
    return module != nullptr ? module->path.GetString() : L"";
}
