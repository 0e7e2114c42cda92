#pragma once
// The host's menus: loaded menu groups, each with its pop menus as read from its menu source file,
// and the menu bar, the pull-downs the user sees. The bar holds the bar pull-downs (***POP1 ..
// ***POP499) of every loaded group in load order, plus pull-downs inserted at run time. Reloading
// (MENU, a workspace change) reads every group again from its source and rebuilds the bar from the
// groups: run-time pull-downs and run-time changes to a group's menus are gone.
//
// Choosing an item sends its macro to the command queue as keyboard input (see MacroInput).

#include "host/base/cstring.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class CommandProcessor;
struct PopMenu;

struct MenuItem {
    enum class Kind { Item, Separator, SubMenu };
    Kind kind = Kind::Item;
    CString id;    // the name tag ("ID_New"), may be empty
    CString label; // as shown; "~" in front (greyed) is dropped and sets `disabled`
    CString macro; // as written
    bool disabled = false;
    // Macros read from a menu source file end with an implied blank (the platform's rule for menu
    // files); macros added at run time are sent exactly as given.
    bool impliedBlank = false;
    std::shared_ptr<PopMenu> subMenu; // Kind::SubMenu
};

struct PopMenu {
    CString section; // "POP1"
    CString tag;     // the "**" alias of the section, may be empty
    CString name;    // the title shown in the menu bar
    std::vector<MenuItem> items;
};

struct MenuGroup {
    CString name;
    CString sourcePath; // empty for the host's own group
    CString sourceText; // the decoded text last read; a reload falls back to it
    std::vector<std::shared_ptr<PopMenu>> menus;
};

// A pull-down in the menu bar: one of a group's pop menus.
struct MenuBarEntry {
    CString group;
    std::shared_ptr<PopMenu> menu;
    bool runTime = false; // inserted at run time, not by loading a group
};

// The text a chosen item puts on the command queue: "^C" U+0003, "^M" and ";" Enter, "^H" a
// backspace, "^P" nothing; the implied blank at the end unless the macro ends with ";" or a pause
// ("\"). A pause cannot be kept in queued text: what follows it is dropped and `pauseDropped` set.
CString MacroInput(const MenuItem& item, bool* pauseDropped = nullptr);

// A label without its mnemonic marks ("&&" stays one "&"), for matching what the user sees.
CString ShownLabel(const CString& label);

class HostMenus {
public:
    using Listener = std::function<void()>;

    // Starts with the host's own "ACAD" group.
    HostMenus();

    // Reads a menu source file and loads its group. On failure nothing changes and `error` says
    // why (file, line and problem). A group of the same name already loaded is refused.
    bool Load(const CString& path, CString& error);
    // Unloads the group (name without regard to case) and drops its pull-downs from the bar.
    bool Unload(const CString& groupName);
    // Reads every group again from its source and rebuilds the bar. A group whose file cannot be
    // read now keeps what was read last; each such problem is added to `problems`.
    void Reload(std::vector<CString>& problems);

    const std::vector<MenuGroup>& Groups() const { return m_groups; }
    MenuGroup* Group(const CString& name);
    const std::vector<MenuBarEntry>& Bar() const { return m_bar; }
    // Puts a group's pop menu into the bar at `index` (clamped to the bar's end) as a run-time
    // pull-down; false when the menu is not one of that group's or is in the bar already.
    bool InsertInBar(const CString& groupName, const std::shared_ptr<PopMenu>& menu, std::size_t index);
    bool RemoveFromBar(const std::shared_ptr<PopMenu>& menu);
    // Tells the listeners that items of a menu changed at run time.
    void Changed();

    // The item reached from a bar pull-down of the group by its shown labels (pull-down title,
    // submenus, item); nullptr with `error` set when there is none or it is not a live command item.
    const MenuItem* FindItem(const CString& groupName, const std::vector<CString>& labels,
                             CString& error) const;
    // Sends the item's macro to the command queue. False for a separator, submenu or disabled item.
    bool Choose(const MenuItem& item, CommandProcessor& processor);

    // Called after every change of the groups or the bar.
    int AddListener(Listener listener);
    void RemoveListener(int token);

private:
    void RebuildBar();
    void Notify();

    std::vector<MenuGroup> m_groups;
    std::vector<MenuBarEntry> m_bar;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextToken = 1;
};

} // namespace host
