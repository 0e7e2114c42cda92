#include "host/ed/menu_commands.h"

#include "host/ed/editor_host.h"
#include "host/ed/prompts.h"

#include <filesystem>
#include <memory>

namespace host {

namespace {

constexpr size_t kAnswerChars = 1024;

EditorHost& Host() {
    return *EditorHost::Current();
}

// A line from the command line (spaces allowed, quotes dropped); false on Enter or cancel.
bool AskLine(const char* prompt, CString& answer) {
    ACHAR buffer[kAnswerChars];
    if (acedGetString(1, CString(prompt), buffer, kAnswerChars) != RTNORM)
        return false;
    answer = CString(buffer);
    answer.Trim();
    answer.Trim(L'"');
    return !answer.IsEmpty();
}

CString AbsolutePath(const CString& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path.ToUtf8(), ec);
    return ec ? path : CString::FromUtf8(full.lexically_normal().string());
}

void CmdMenuLoad() {
    EditorHost& host = Host();
    CString path;
    if (!AskLine("\n输入要加载的菜单文件名: ", path))
        return;
    CString error;
    if (!host.menus().Load(AbsolutePath(path), error)) {
        host.commandLine().Write(CString("\n") + error);
        host.processor().MarkFailed();
    }
}

void CmdMenuUnload() {
    EditorHost& host = Host();
    CString name;
    if (!AskLine("\n输入要卸载的菜单组名: ", name))
        return;
    if (!host.menus().Unload(name)) {
        CString line;
        line.Format(CString("\n菜单组“%s”未加载。"), name);
        host.commandLine().Write(line);
    }
}

void ReloadMenus(EditorHost& host) {
    std::vector<CString> problems;
    host.menus().Reload(problems);
    for (const CString& problem : problems)
        host.commandLine().Write(CString("\n") + problem);
}

void CmdReloadMenus() {
    ReloadMenus(Host());
}

// The platform's user-interface editor and options dialog are not part of this host.
void CmdCui() {
    Host().commandLine().Write(
        CString("\n本程序不提供自定义用户界面编辑器（CUI）；菜单文件可用 MENULOAD 加载。"));
}

void CmdOptions() {
    Host().commandLine().Write(CString("\n本程序不提供“选项”对话框（OPTIONS）。"));
}

bool PickMenuItem(EditorHost& host, const CString& path) {
    CString error;
    const MenuItem* item = FindPulldownItem(host, path, error);
    if (item == nullptr) {
        host.commandLine().Write(CString("\n::pulldown: ") + error);
        return false;
    }
    return host.menus().Choose(*item, host.processor());
}

} // namespace

const MenuItem* FindPulldownItem(EditorHost& host, const CString& path, CString& error) {
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int bar = path.Find(L'|', start);
        CString part = bar < 0 ? path.Mid(start) : path.Mid(start, bar - start);
        parts.push_back(part.Trim());
        if (bar < 0)
            break;
        start = bar + 1;
    }
    const std::optional<SysVarValue> shown = host.sysVars().Get(CString("MENUBAR"));
    if (shown && std::get<int>(*shown) == 0) {
        error = CString("the menu bar is hidden (MENUBAR is 0)");
        return nullptr;
    }
    return host.menus().FindItem(parts.front(), {parts.begin() + 1, parts.end()}, error);
}

void RegisterMenuCommands(EditorHost& host) {
    struct Entry {
        const ACHAR* name;
        AcRxFunctionPtr fn;
    };
    const Entry entries[] = {
        {L"MENULOAD", &CmdMenuLoad}, {L"MENUUNLOAD", &CmdMenuUnload}, {L"MENU", &CmdReloadMenus},
        {L"CUI", &CmdCui},           {L"OPTIONS", &CmdOptions},
    };
    host.commands().SetRegisteringModule(nullptr);
    for (const Entry& entry : entries)
        host.commands().addCommand(L"ACAD", entry.name, entry.name, ACRX_CMD_MODAL, entry.fn);

    // A workspace change reloads the menus before editor reactors hear of it.
    auto workspace = std::make_shared<CString>(
        std::get<CString>(host.sysVars().Get(CString("WSCURRENT")).value_or(CString())));
    host.sysVars().Bind(
        CString("WSCURRENT"), [workspace]() -> SysVarValue { return *workspace; },
        [&host, workspace](const SysVarValue& value) {
            *workspace = std::get<CString>(value);
            ReloadMenus(host);
            return true;
        });
    host.processor().AddDirective(CString("PULLDOWN"),
                                  [&host](const CString& args) { return PickMenuItem(host, args); });
}

} // namespace host
