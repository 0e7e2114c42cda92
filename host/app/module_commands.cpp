#include "host/app/module_commands.h"

#include "host/app/module_loader_hooks.h"
#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"

namespace host::app {
namespace {

constexpr size_t kPathChars = 1024;

// A module file name from the command line (spaces allowed, quotes dropped); false on Enter or cancel.
bool AskModule(const ACHAR* prompt, CString& name) {
    ACHAR buffer[kPathChars];
    if (acedGetString(1, prompt, buffer, kPathChars) != RTNORM)
        return false;
    name = CString(buffer);
    name.Trim();
    name.Trim(L'"');
    return !name.IsEmpty();
}

// The loaded module the name means: its path, its file name, or its file name without extension.
const LoadedModule* FindModule(EditorHost& host, const CString& name) {
    if (const LoadedModule* module = host.modules().Find(name))
        return module;
    for (const auto& module : host.modules().Modules()) {
        const CString file = module->path.Mid(module->path.ReverseFind(L'/') + 1);
        const int dot = file.ReverseFind(L'.');
        if (file.CompareNoCase(name) == 0 || (dot > 0 && file.Left(dot).CompareNoCase(name) == 0))
            return module.get();
    }
    return nullptr;
}

void Fail(EditorHost& host, const CString& line) {
    host.commandLine().Write(line);
    host.processor().MarkFailed();
}

void CmdArxLoad() {
    EditorHost& host = *EditorHost::Current();
    CString name;
    if (!AskModule(L"\n输入要加载的应用程序文件名: ", name))
        return;
    if (host.modules().Load(name) != Acad::eOk)
        host.processor().MarkFailed();
}

// Add-ins of this host are modules with the plug-in entry points; once loaded they stay until exit.
void CmdNetLoad() {
    EditorHost& host = *EditorHost::Current();
    CString name;
    if (!AskModule(L"\n程序集文件名: ", name))
        return;
    if (const LoadedModule* module = host.modules().Find(name); module != nullptr)
        return;
    if (host.modules().Load(name) != Acad::eOk)
        host.processor().MarkFailed();
}

void CmdArxUnload() {
    EditorHost& host = *EditorHost::Current();
    CString name;
    if (!AskModule(L"\n输入要卸载的应用程序名: ", name))
        return;
    CString line;
    const LoadedModule* module = FindModule(host, name);
    if (module == nullptr) {
        // Only a notice, as on the platform: nothing was asked of a module that is not there.
        line.Format(CString("\n应用程序“%s”未加载。"), name);
        host.commandLine().Write(line);
        return;
    }
    const CString path = module->path;
    const Acad::ErrorStatus status = host.modules().Unload(path);
    if (status == Acad::eOk)
        line.Format(CString("\n已卸载“%s”。"), path);
    else if (status == Acad::eNotApplicable)
        line.Format(CString("\n应用程序“%s”已锁定，不能卸载。"), path);
    else
        line.Format(CString("\n无法卸载“%s”：%s。"), path, acadErrorStatusText(status));
    if (status == Acad::eOk)
        host.commandLine().Write(line);
    else
        Fail(host, line);
}

} // namespace

void RegisterModuleCommands(EditorHost& host) {
    InstallModuleResourceHooks();
    host.commands().SetRegisteringModule(nullptr);
    host.commands().addCommand(L"ACAD", L"ARXLOAD", L"ARXLOAD", ACRX_CMD_SESSION, &CmdArxLoad);
    host.commands().addCommand(L"ACAD", L"ARXUNLOAD", L"ARXUNLOAD", ACRX_CMD_SESSION, &CmdArxUnload);
    host.commands().addCommand(L"ACAD", L"NETLOAD", L"NETLOAD", ACRX_CMD_SESSION, &CmdNetLoad);
}

} // namespace host::app
