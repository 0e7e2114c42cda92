/*
 * Builds the plug-in's pull-down from one constant table in two forms: live items added through
 * the host's automation objects, and the text of a menu source file. Ensure_Menu looks for the
 * pull-down on the menu bar, then in the main menu group, and empties and refills it when needed.
 * If it still is not on the bar, After_Menu_Command queues the command that writes and loads the
 * source file. Both forms start commands by their numbered names, so the table's numbers must
 * agree with the command table.
 */
#include "app/menu.h"

#include "app/command_table.h"
#include "host/ed/acad_automation.h"
#include "host/ed/aced.h"
#include "host/os/path.h"
#include "shell/bplot_config.h"
#include "shell/checked_ofstream.h"
#include "shell/command_frame.h"
#include "shell/command_queue.h"
#include "shell/db_toolkit.h"
#include "shell/file_helper.h"

#include <span>

namespace {

// An existing pull-down is recognised by this text at the start of its name, so a changed title
// would no longer match one already in the host.
constexpr const wchar_t* Pulldown_Title = L"Z-批打印";
// Written into the source file and also given to _MenuUnload; the two must agree for a reload to
// replace the old group.
constexpr const wchar_t* Menu_Group_Name = L"ZRudavUriz";
// Labels are formatted into this many wide characters, the terminator included.
constexpr int Label_Buffer = 200;

// One entry of the pull-down: a command item (its number and text), a separator, or a submenu
// (its text and entries).
struct Menu_Entry {
    int number = 0;
    const wchar_t* text = nullptr;
    // The span only refers to its entries, so it must point at an array that outlives it, as the
    // constant tables here do.
    std::span<const Menu_Entry> submenu = {};
    // A default entry has no text and is therefore a separator. This is tested before Is_Submenu
    // wherever entries are walked.
    bool Is_Separator() const { return text == nullptr; }
    bool Is_Submenu() const { return !submenu.empty(); }
};

constexpr Menu_Entry Separator{};

constexpr Menu_Entry Other_Settings[] = {
    {9, L"快捷命令设置"}, Separator, {3, L"图框信息库管理"}, Separator, {6, L"签名库管理"}, Separator,
    {13, L"印章库管理"},  Separator, {12, L"卸载"},
};

constexpr Menu_Entry Tools[] = {
    {7, L"签名插入"},
    {8, L"签名授权"},
    Separator,
    {17, L"生成外框"},
    {22, L"插入图框"},
    Separator,
    {15, L"刷字符内容"},
    {19, L"刷图块属性"},
    Separator,
    {20, L"当前图形的字体文件检查"},
    {21, L"当前图形的字体文件导出"},
    Separator,
    {18, L"真彩色-->索引色"},
};

constexpr Menu_Entry Pulldown[] = {
    {1, L"单张打印到文件"},
    Separator,
    {2, L"批打到文件(通用型)"},
    Separator,
    {4, L"批打到文件(图框型)"},
    Separator,
    {5, L"批打到纸张(新版)"},
    {16, L"批打到纸张(旧版)"},
    Separator,
    {14, L"打印设置"},
    {0, L"其余设置", Other_Settings},
    Separator,
    {0, L"辅助功能", Tools},
    Separator,
    {10, L"帮助..."},
    Separator,
    {11, L"关于..."},
};

// The item's text, with "--" and the alias when the command has one.
CString With_Alias(const CString& text, int number) {
    // With the alias "pp" for command 14, "打印设置" becomes "打印设置--pp". The alias is read when the
    // label is made, so a later change shows only after a rebuild.
    const CString alias = Command_Alias(number);
    return alias.IsEmpty() ? text : text + CString(L"--") + alias;
}

CString Macro(int number, bool trailing_blank) {
    CString macro;
    macro.Format(L"ZK_RudavUriz_%d", number);
    // In a menu macro the blank acts as Enter and starts the command: number 5 gives
    // "ZK_RudavUriz_5 ". Lines of the source file are made without it.
    return trailing_blank ? macro + CString(L" ") : macro;
}

// A reference to an automation object, released when it goes.
template <class T> class Com_Ref {
public:
    Com_Ref() = default;
    ~Com_Ref() { Reset(); }
    // A copy would hold the same pointer without a reference of its own, and the object would be
    // released twice.
    Com_Ref(const Com_Ref&) = delete;
    Com_Ref& operator=(const Com_Ref&) = delete;
    T** Out() {
        // Releases what is held before a call overwrites the pointer, so a holder can be filled
        // again without losing a reference.
        Reset();
        return &m_object;
    }
    // Has no null check: use it only after the call that filled the holder succeeded.
    T* operator->() const { return m_object; }
    T* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void Reset() {
        if (m_object != nullptr)
            m_object->Release();
        m_object = nullptr;
    }

private:
    T* m_object = nullptr;
};

bool Starts_With_Title(IAcadPopupMenu& menu) {
    CString name;
    // Position 0 means the name begins with the title, so a name with more text after it matches
    // too.
    return menu.get_Name(&name) == S_OK && name.Find(Pulldown_Title) == 0;
}

} // namespace

IAcadApplication* Get_Host_Application() {
    // False asks for no added reference, so callers use the pointer without releasing it.
    return AcadGetIDispatch(false);
}

// On success the caller owns one reference to the pull-down. The count is useful on failure too:
// Ensure_Menu takes it as the place to insert at.
bool Find_Menubar_Pulldown(IAcadPopupMenu** pulldown, long& count) {
    *pulldown = nullptr;
    count = 0;
    IAcadApplication* application = Get_Host_Application();
    Com_Ref<IAcadMenuBar> bar;
    if (application == nullptr || application->get_MenuBar(bar.Out()) != S_OK ||
        bar->get_Count(&count) != S_OK)
        return false;
    for (long i = 0; i < count; ++i) {
        Com_Ref<IAcadPopupMenu> menu;
        if (bar->Item(i, menu.Out()) == S_OK && Starts_With_Title(*menu.Get())) {
            // The holder releases its reference when it leaves the loop body; this one is the
            // caller's.
            menu->AddRef();
            *pulldown = menu.Get();
            return true;
        }
    }
    return false;
}

bool Find_Main_Menu_Group(IAcadMenuGroup** group) {
    *group = nullptr;
    IAcadApplication* application = Get_Host_Application();
    Com_Ref<IAcadMenuGroups> groups;
    long count = 0;
    if (application == nullptr || application->get_MenuGroups(groups.Out()) != S_OK ||
        groups->get_Count(&count) != S_OK || count <= 0)
        return false;
    for (long i = 0; i < count; ++i) {
        Com_Ref<IAcadMenuGroup> candidate;
        CString name;
        // A group that cannot be read is passed over, so it does not end the search.
        if (groups->Item(i, candidate.Out()) != S_OK || candidate->get_Name(&name) != S_OK)
            continue;
        if (name.CompareNoCase(CString(L"ACAD")) == 0 || name.CompareNoCase(CString(L"GCAD")) == 0 ||
            name.CompareNoCase(CString(L"ZWCAD")) == 0) {
            candidate->AddRef();
            *group = candidate.Get();
            return true;
        }
    }
    // No group has one of the host names, so the first one serves; its reference goes straight to
    // the caller.
    return groups->Item(0, group) == S_OK;
}

bool Get_Group_Pulldown(IAcadPopupMenu** pulldown) {
    *pulldown = nullptr;
    Com_Ref<IAcadMenuGroup> group;
    Com_Ref<IAcadPopupMenus> menus;
    long count = 0;
    if (!Find_Main_Menu_Group(group.Out()) || group->get_Menus(menus.Out()) != S_OK ||
        menus->get_Count(&count) != S_OK)
        return false;
    for (long i = 0; i < count; ++i) {
        Com_Ref<IAcadPopupMenu> menu;
        if (menus->Item(i, menu.Out()) == S_OK && Starts_With_Title(*menu.Get())) {
            menu->AddRef();
            *pulldown = menu.Get();
            return true;
        }
    }
    // Reached only when no pull-down of the group has the title, which keeps repeated calls from
    // adding a second one.
    return menus->Add(CString(Pulldown_Title), pulldown) == S_OK;
}

void Add_Menu_Item(IAcadPopupMenu& pulldown, long index, int number, const CString& text,
                   const CString& macro) {
    CString label = With_Alias(text, number);
    // A label of 200 characters or more is cut to 199, leaving room for the terminator.
    if (label.GetLength() >= Label_Buffer)
        label = label.Left(Label_Buffer - 1);
    Com_Ref<IAcadPopupMenuItem> item;
    pulldown.AddMenuItem(index, label, macro, item.Out());
}

void Add_Menu_Separator(IAcadPopupMenu& pulldown, long index) {
    Com_Ref<IAcadPopupMenuItem> item;
    pulldown.AddSeparator(index, item.Out());
}

void Clear_Menu_Items(IAcadPopupMenu& pulldown) {
    long count = 0;
    // Items move down as the first is deleted, so index 0 is taken each time and the count read
    // again: three items take three rounds. A failed call returns, because otherwise the loop
    // would meet the same item for ever.
    while (pulldown.get_Count(&count) == S_OK && count > 0) {
        Com_Ref<IAcadPopupMenuItem> item;
        if (pulldown.Item(0, item.Out()) != S_OK)
            return;
        AcMenuItemType type = acMenuItem;
        Com_Ref<IAcadPopupMenu> submenu;
        // A submenu is emptied, at any depth, before its own item is deleted.
        if (item->get_Type(&type) == S_OK && type == acMenuSubMenu &&
            item->get_SubMenu(submenu.Out()) == S_OK)
            Clear_Menu_Items(*submenu.Get());
        if (item->Delete() != S_OK)
            return;
    }
}

namespace {

void Build_Entries(IAcadPopupMenu& menu, std::span<const Menu_Entry> entries) {
    // Positions count separators and submenus as well as commands, and start again at 0 inside
    // each submenu.
    long index = 0;
    for (const Menu_Entry& entry : entries) {
        if (entry.Is_Separator()) {
            Add_Menu_Separator(menu, index);
        } else if (entry.Is_Submenu()) {
            Com_Ref<IAcadPopupMenu> submenu;
            if (menu.AddSubMenu(index, CString(entry.text), submenu.Out()) == S_OK)
                Build_Entries(*submenu.Get(), entry.submenu);
        } else {
            Add_Menu_Item(menu, index, entry.number, CString(entry.text), Macro(entry.number, true));
        }
        ++index;
    }
}

// One line of the menu source file per entry, a submenu's entries right after its opener and the
// last of them marked "<-".
void Source_Lines(std::span<const Menu_Entry> entries, bool in_submenu, CStringArray& lines) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Menu_Entry& entry = entries[i];
        if (entry.Is_Separator()) {
            lines.Add(CString(L"[--]"));
        } else if (entry.Is_Submenu()) {
            // An opener carries number 0 and no macro, for example "ID_ZRudavUriz1_0   [->其余设置]".
            lines.Add(
                Menu_Source_Line(CString(L"ID_ZRudavUriz1"), 0, CString(L"->") + entry.text, CString()));
            Source_Lines(entry.submenu, true, lines);
        } else {
            // Only a command item can carry the closing mark, so a submenu's table must end with
            // one. The last entry of the settings gives "ID_ZRudavUriz1_12
            // [<-卸载]ZK_RudavUriz_12" when it has no alias.
            const bool last = in_submenu && i + 1 == entries.size();
            const CString text = With_Alias(CString(last ? L"<-" : L"") + entry.text, entry.number);
            lines.Add(
                Menu_Source_Line(CString(L"ID_ZRudavUriz1"), entry.number, text, Macro(entry.number, false)));
        }
    }
}

} // namespace

void Build_Menu_Items(IAcadPopupMenu& pulldown) {
    Build_Entries(pulldown, Pulldown);
}

void Rebuild_Menu_Items(IAcadPopupMenu& pulldown) {
    Clear_Menu_Items(pulldown);
    Build_Menu_Items(pulldown);
}

void Ensure_Menu(bool force) {
    // The request is served once: the flag is cleared here, so later calls leave MENUBAR as the
    // user sets it.
    if (g_BPlot_Config.Menubar_On_Pending) {
        g_Db_Toolkit.Set_Int_Sysvar(CString(L"MENUBAR"), 1);
        g_BPlot_Config.Menubar_On_Pending = false;
    }
    Com_Ref<IAcadPopupMenu> pulldown;
    long count = 0;
    const bool on_bar = Find_Menubar_Pulldown(pulldown.Out(), count);
    // A pull-down already on the bar is left alone unless forced; forcing it is what brings
    // changed aliases into the labels.
    if (on_bar && !force)
        return;
    if (!on_bar && !Get_Group_Pulldown(pulldown.Out()))
        return;
    Rebuild_Menu_Items(*pulldown.Get());
    // The count is the position after the last menu: with 12 menus at 0 to 11, the pull-down goes
    // in at 12.
    if (!on_bar)
        pulldown->InsertInMenuBar(count);
}

CString Menu_Source_Line(const CString& prefix, int number, const CString& text, const CString& macro) {
    CString line;
    line.Format(L"%s_%d   [%s]%s", prefix.GetString(), number, text.GetString(), macro.GetString());
    return line;
}

CString Menu_Source_Text() {
    CStringArray lines;
    lines.Add(CString(L"***MENUGROUP=") + Menu_Group_Name);
    lines.Add(CString());
    lines.Add(CString(L"***POP1"));
    lines.Add(CString(L"**ZRudavUriz1"));
    lines.Add(CString(L"ID_ZRudavUriz1   [") + Pulldown_Title + CString(L"]"));
    Source_Lines(Pulldown, false, lines);
    CString text;
    for (int i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + CString(L"\n");
    return text;
}

CString Menu_Source_Path() {
    return host::os::PathJoin(g_User_Data_Folder, CString(L"AZBP.mns"));
}

CString Write_Menu_Source_File() {
    const CString path = Menu_Source_Path();
    Checked_Ofstream file(path);
    file.Stream() << Menu_Source_Text().ToAnsi();
    Close_And_Verify_Write(file, true);
    return path;
}

void Cmd_Reload_Menu_File() {
    Command_Frame frame;
    // With file dialogs off, _MenuLoad takes the path from its arguments instead of opening a file
    // dialog.
    const File_Dialogs_Off file_dialogs;
    // The group is unloaded first because a group of the same name cannot be loaded beside it.
    acedCommandS(RTSTR, L"_MenuUnload", RTSTR, Menu_Group_Name, RTNONE);
    const CString path = Write_Menu_Source_File();
    acedCommandS(RTSTR, L"_MenuLoad", RTSTR, path.GetString(), RTNONE);
}

void After_Menu_Command() {
    // Must be set before Ensure_Menu, which turns the menu bar on only while this flag is set.
    g_BPlot_Config.Menubar_On_Pending = true;
    Ensure_Menu(false);
    Com_Ref<IAcadPopupMenu> pulldown;
    long count = 0;
    // Ensure_Menu returns no result, so the bar is searched again to learn whether the pull-down
    // is there. The newline in the queued text below ends the command name and starts it.
    if (Find_Menubar_Pulldown(pulldown.Out(), count))
        acutPrintf(L"\n******* 若Z-批打印菜单仍未显示，可输入zenkor_load命令调出菜单 *******");
    else
        Queue_Command_Text(CString(L"Zenkor_Load\n"));
}
