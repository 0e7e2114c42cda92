#include "host/ed/menu_groups.h"

#include "host/ed/command_line.h"
#include "host/ed/command_processor.h"
#include "host/ed/menu_source.h"

#include <algorithm>
#include <string>

namespace host {

namespace {

// The host's own menus: the commands a user of this host reaches from the menu bar.
constexpr const char16_t* kHostMenuSource = uR"(***MENUGROUP=ACAD

***POP1
**FILE
ID_MnFile     [文件(&F)]
ID_New        [新建(&N)]^C^C_new
ID_Open       [打开(&O)...]^C^C_open
ID_Close      [关闭(&C)]^C^C_close
              [--]
ID_Save       [保存(&S)]^C^C_qsave
ID_Saveas     [另存为(&A)...]^C^C_saveas
              [--]
ID_Exit       [退出(&X)]^C^C_quit

***POP2
**EDIT
ID_MnEdit     [编辑(&E)]
ID_U          [放弃(&U)]^C^C_u
              [--]
ID_Erase      [删除(&E)]^C^C_erase

***POP3
**VIEW
ID_MnView     [视图(&V)]
ID_Regen      [重生成(&G)]^C^C_regen
ID_Top        [俯视(&T)]^C^C-view;_top

***POP4
**TOOLS
ID_MnTools    [工具(&T)]
ID_Menuload   [加载菜单(&L)...]^C^C_menuload
)";

bool SameName(const CString& a, const CString& b) {
    return a.CompareNoCase(b) == 0;
}

// Bar pull-downs are the sections POP1 to POP499; POP0 and POP500 on are cursor and context menus.
bool IsBarSection(const CString& section) {
    const int number = std::stoi(section.Mid(3).ToUtf8());
    return number >= 1 && number <= 499;
}

} // namespace

CString MacroInput(const MenuItem& item, bool* pauseDropped) {
    const std::u16string& macro = item.macro.Utf16();
    std::u16string input;
    bool paused = false;
    for (std::size_t i = 0; i < macro.size() && !paused; ++i) {
        const char16_t ch = macro[i];
        if (ch == u'^' && i + 1 < macro.size()) {
            const char16_t code = macro[++i];
            if (code == u'C' || code == u'c')
                input.push_back(u'\x03');
            else if (code == u'M' || code == u'm')
                input.push_back(u'\n');
            else if (code == u'H' || code == u'h')
                input.push_back(u'\b');
            else if (code != u'P' && code != u'p')
                input.append({ch, code});
        } else if (ch == u';') {
            input.push_back(u'\n');
        } else if (ch == u'\\') {
            paused = true;
        } else {
            input.push_back(ch);
        }
    }
    if (pauseDropped != nullptr)
        *pauseDropped = paused;
    if (item.impliedBlank && !paused && !macro.empty() && macro.back() != u';')
        input.push_back(u' ');
    return CString(std::move(input));
}

CString ShownLabel(const CString& label) {
    std::u16string shown;
    const std::u16string& text = label.Utf16();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown.push_back(text[i]);
    }
    return CString(std::move(shown));
}

HostMenus::HostMenus() {
    CString error;
    std::optional<MenuGroup> group = ParseMenuSource(kHostMenuSource, error);
    group->sourceText = CString(kHostMenuSource);
    m_groups.push_back(std::move(*group));
    RebuildBar();
}

bool HostMenus::Load(const CString& path, CString& error) {
    CString problem;
    std::optional<CString> text = ReadMenuSourceFile(path, problem);
    std::optional<MenuGroup> group = text ? ParseMenuSource(text->View(), problem) : std::nullopt;
    if (group && Group(group->name) != nullptr)
        problem.Format(CString("菜单组“%s”已加载"), group->name);
    if (!group || !problem.IsEmpty()) {
        error.Format(CString("无法加载菜单文件“%s”：%s。"), path, problem);
        return false;
    }
    group->sourcePath = path;
    group->sourceText = std::move(*text);
    for (const std::shared_ptr<PopMenu>& menu : group->menus)
        if (IsBarSection(menu->section))
            m_bar.push_back(MenuBarEntry{group->name, menu, false});
    m_groups.push_back(std::move(*group));
    Notify();
    return true;
}

bool HostMenus::Unload(const CString& groupName) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [&](const MenuGroup& group) { return SameName(group.name, groupName); });
    if (it == m_groups.end())
        return false;
    std::erase_if(m_bar, [&](const MenuBarEntry& entry) { return SameName(entry.group, it->name); });
    m_groups.erase(it);
    Notify();
    return true;
}

void HostMenus::Reload(std::vector<CString>& problems) {
    for (MenuGroup& group : m_groups) {
        CString problem;
        std::optional<CString> text = group.sourcePath.IsEmpty()
                                          ? std::optional<CString>(group.sourceText)
                                          : ReadMenuSourceFile(group.sourcePath, problem);
        std::optional<MenuGroup> read = text ? ParseMenuSource(text->View(), problem) : std::nullopt;
        if (read && !SameName(read->name, group.name)) {
            problem.Format(CString("文件现在定义的是菜单组“%s”"), read->name);
            read.reset();
        }
        if (!read) {
            CString line;
            line.Format(CString("无法重新加载菜单文件“%s”：%s。仍使用上次读入的菜单。"), group.sourcePath,
                        problem);
            problems.push_back(line);
            text = group.sourceText;
            read = ParseMenuSource(text->View(), problem);
        }
        group.menus = std::move(read->menus);
        group.sourceText = std::move(*text);
    }
    RebuildBar();
    Notify();
}

MenuGroup* HostMenus::Group(const CString& name) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(),
                                 [&](const MenuGroup& group) { return SameName(group.name, name); });
    return it == m_groups.end() ? nullptr : &*it;
}

bool HostMenus::InsertInBar(const CString& groupName, const std::shared_ptr<PopMenu>& menu,
                            std::size_t index) {
    const MenuGroup* group = Group(groupName);
    if (group == nullptr || std::find(group->menus.begin(), group->menus.end(), menu) == group->menus.end())
        return false;
    if (std::any_of(m_bar.begin(), m_bar.end(),
                    [&](const MenuBarEntry& entry) { return entry.menu == menu; }))
        return false;
    m_bar.insert(m_bar.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_bar.size())),
                 MenuBarEntry{group->name, menu, true});
    Notify();
    return true;
}

bool HostMenus::RemoveFromBar(const std::shared_ptr<PopMenu>& menu) {
    if (std::erase_if(m_bar, [&](const MenuBarEntry& entry) { return entry.menu == menu; }) == 0)
        return false;
    Notify();
    return true;
}

void HostMenus::Changed() {
    Notify();
}

const MenuItem* HostMenus::FindItem(const CString& groupName, const std::vector<CString>& labels,
                                    CString& error) const {
    if (labels.size() < 2) {
        error = CString("a menu item is named by its pull-down's title and its own label");
        return nullptr;
    }
    const auto entry = std::find_if(m_bar.begin(), m_bar.end(), [&](const MenuBarEntry& e) {
        return SameName(e.group, groupName) && ShownLabel(e.menu->name) == labels.front();
    });
    if (entry == m_bar.end()) {
        error = CString("the menu bar has no pull-down \"") + labels.front() + "\" of group \"" + groupName +
                "\"";
        return nullptr;
    }
    const PopMenu* menu = entry->menu.get();
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const auto item = std::find_if(menu->items.begin(), menu->items.end(), [&](const MenuItem& it) {
            return it.kind != MenuItem::Kind::Separator && ShownLabel(it.label) == labels[i];
        });
        if (item == menu->items.end()) {
            error = CString("\"") + menu->name + "\" has no item \"" + labels[i] + "\"";
            return nullptr;
        }
        const bool last = i + 1 == labels.size();
        if (item->disabled) {
            error = CString("\"") + labels[i] + "\" is greyed out";
            return nullptr;
        }
        if (last && item->kind == MenuItem::Kind::SubMenu) {
            error = CString("\"") + labels[i] + "\" opens a submenu; name one of its items";
            return nullptr;
        }
        if (last)
            return &*item;
        if (item->kind != MenuItem::Kind::SubMenu) {
            error = CString("\"") + labels[i] + "\" opens no submenu";
            return nullptr;
        }
        menu = item->subMenu.get();
    }
    return nullptr;
}

bool HostMenus::Choose(const MenuItem& item, CommandProcessor& processor) {
    if (item.kind != MenuItem::Kind::Item || item.disabled)
        return false;
    bool paused = false;
    const CString input = MacroInput(item, &paused);
    processor.Queue(input);
    if (paused)
        TheCommandLine().Write(CString("\n菜单宏中“\\”（暂停）之后的部分未执行：本程序的命令队列不能暂停。"));
    return true;
}

int HostMenus::AddListener(Listener listener) {
    m_listeners.emplace_back(m_nextToken, std::move(listener));
    return m_nextToken++;
}

void HostMenus::RemoveListener(int token) {
    std::erase_if(m_listeners, [token](const auto& entry) { return entry.first == token; });
}

void HostMenus::RebuildBar() {
    m_bar.clear();
    for (const MenuGroup& group : m_groups)
        for (const std::shared_ptr<PopMenu>& menu : group.menus)
            if (IsBarSection(menu->section))
                m_bar.push_back(MenuBarEntry{group.name, menu, false});
}

void HostMenus::Notify() {
    const auto listeners = m_listeners;
    for (const auto& [token, listener] : listeners)
        listener();
}

} // namespace host
