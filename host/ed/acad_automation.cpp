/*
 * Gives a plug-in counted objects that stand for the host's live menus. Control enters through
 * AcadGetIDispatch, and the application object leads down through the menu bar or the menu groups
 * to pop-up menus and their items. Pop-up menu and item objects share the host's own PopMenu, so
 * an edit through one is seen through the others, while a group is remembered by name and looked
 * up again when its menus are asked for. Edits to a menu's items or a group's list change the
 * shared data first and then call Changed; the menu bar is altered through HostMenus instead.
 */
#include "host/ed/acad_automation.h"

#include "host/ed/editor_host.h"
#include "host/ed/menu_groups.h"

#include <algorithm>
#include <memory>

namespace {

using host::EditorHost;
using host::MenuItem;
using host::PopMenu;

// Null while no editor is current, so each caller tests the result before using it.
host::HostMenus* Menus() {
    EditorHost* editor = EditorHost::Current();
    return editor != nullptr ? &editor->menus() : nullptr;
}

// Supplies the counting for one interface. The count is a plain integer without locking.
template <class Interface> class Counted : public Interface {
public:
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override {
        const ULONG left = --m_count;
        // The object is gone after this, which is why the remaining count was copied to a local
        // first.
        if (left == 0)
            delete this;
        return left;
    }

private:
    // Starts at 1: the reference made by new is the one handed to the caller, so getters don't
    // call AddRef.
    ULONG m_count = 1;
};

// Whether the menu holds the wanted one as a submenu, at any depth.
bool Holds(const PopMenu& menu, const PopMenu* wanted) {
    // Compares addresses, not names, so two submenus with the same label stay distinct. Items
    // without a submenu end the descent.
    for (const MenuItem& item : menu.items) {
        if (item.subMenu && (item.subMenu.get() == wanted || Holds(*item.subMenu, wanted)))
            return true;
    }
    return false;
}

// The group that holds the menu, as one of its pop-up menus or a submenu of one; empty when none does.
CString Group_Of(const PopMenu* menu) {
    host::HostMenus* menus = Menus();
    if (menus == nullptr)
        return CString();
    for (const host::MenuGroup& group : menus->Groups()) {
        for (const auto& top : group.menus) {
            if (top.get() == menu || Holds(*top, menu))
                return group.name;
        }
    }
    return CString();
}

// Tells the host that menu contents were edited; does nothing when no editor is current.
void Changed() {
    if (host::HostMenus* menus = Menus())
        menus->Changed();
}

// Turns a caller's index into an insertion point. With 3 items, 1 stays 1, while -1 and 7 both
// give 3, the end.
std::size_t Insert_Position(const std::vector<MenuItem>& items, long index) {
    return index < 0 ? items.size() : std::min(static_cast<std::size_t>(index), items.size());
}

// A collection's count, and a new object for the entry at an index within its size.
HRESULT Answer_Count(std::size_t size, long* count) {
    if (count == nullptr)
        return E_INVALIDARG;
    *count = static_cast<long>(size);
    return S_OK;
}

// Unlike an insertion, a lookup refuses an index at or past the end: with 3 entries only 0 to 2
// pass. The negative test comes before the cast, which would turn -1 into a huge number. The make
// function runs only after the checks, so a refused call creates nothing and leaves the output
// untouched.
template <class Out, class Make> HRESULT Answer_Item(long index, std::size_t size, Out** out, Make make) {
    if (out == nullptr || index < 0 || static_cast<std::size_t>(index) >= size)
        return E_INVALIDARG;
    *out = make(static_cast<std::size_t>(index));
    return S_OK;
}

// Returns a reference, so the empty list for the case without a host must be static to outlive the
// call.
const std::vector<host::MenuBarEntry>& Bar_Entries() {
    static const std::vector<host::MenuBarEntry> none;
    host::HostMenus* menus = Menus();
    return menus != nullptr ? menus->Bar() : none;
}

const std::vector<host::MenuGroup>& Group_List() {
    static const std::vector<host::MenuGroup> none;
    host::HostMenus* menus = Menus();
    return menus != nullptr ? menus->Groups() : none;
}

class Popup_Menu;

// Names an item by its menu and position instead of by pointer, since inserting into the vector
// can move the items. The shared pointer keeps the menu's data alive as long as this object.
class Popup_Menu_Item final : public Counted<IAcadPopupMenuItem> {
public:
    Popup_Menu_Item(std::shared_ptr<PopMenu> menu, std::size_t index)
        : m_menu(std::move(menu)), m_index(index) {}
    HRESULT get_Type(AcMenuItemType* type) override {
        const MenuItem* item = Get();
        // Separators and submenus are told apart by kind; an item of another kind is reported as a
        // plain item.
        if (item == nullptr || type == nullptr)
            return E_INVALIDARG;
        *type = item->kind == MenuItem::Kind::Separator ? acMenuSeparator
                : item->kind == MenuItem::Kind::SubMenu ? acMenuSubMenu
                                                        : acMenuItem;
        return S_OK;
    }
    HRESULT get_Label(CString* label) override {
        const MenuItem* item = Get();
        if (item == nullptr || label == nullptr)
            return E_INVALIDARG;
        *label = item->label;
        return S_OK;
    }
    HRESULT get_Macro(CString* macro) override {
        const MenuItem* item = Get();
        if (item == nullptr || macro == nullptr)
            return E_INVALIDARG;
        *macro = item->macro;
        return S_OK;
    }
    HRESULT get_SubMenu(IAcadPopupMenu** menu) override;
    HRESULT Delete() override {
        if (Get() == nullptr)
            return E_INVALIDARG;
        m_menu->items.erase(m_menu->items.begin() + static_cast<std::ptrdiff_t>(m_index));
        // Dropping the menu makes Get answer null from now on. Without it this object would name
        // whichever item moved into the erased position, and a second Delete would remove that one
        // too.
        m_menu.reset();
        Changed();
        return S_OK;
    }

private:
    // The one gate to the item: null after Delete or when the position lies past the menu's
    // present end. The pointer is meant for immediate use, as a later insertion can invalidate it.
    const MenuItem* Get() const {
        return m_menu && m_index < m_menu->items.size() ? &m_menu->items[m_index] : nullptr;
    }
    std::shared_ptr<PopMenu> m_menu;
    std::size_t m_index;
};

class Popup_Menu final : public Counted<IAcadPopupMenu> {
public:
    explicit Popup_Menu(std::shared_ptr<PopMenu> menu) : m_menu(std::move(menu)) {}
    HRESULT get_Name(CString* name) override {
        if (name == nullptr)
            return E_INVALIDARG;
        *name = m_menu->name;
        return S_OK;
    }
    HRESULT get_Count(long* count) override { return Answer_Count(m_menu->items.size(), count); }
    HRESULT get_OnMenuBar(bool* on) override {
        host::HostMenus* menus = Menus();
        if (on == nullptr || menus == nullptr)
            return E_INVALIDARG;
        *on = std::any_of(menus->Bar().begin(), menus->Bar().end(),
                          [&](const host::MenuBarEntry& entry) { return entry.menu == m_menu; });
        return S_OK;
    }
    HRESULT Item(long index, IAcadPopupMenuItem** item) override {
        return Answer_Item(index, m_menu->items.size(), item,
                           [this](std::size_t at) { return new Popup_Menu_Item(m_menu, at); });
    }
    HRESULT AddMenuItem(long index, const CString& label, const CString& macro,
                        IAcadPopupMenuItem** item) override {
        MenuItem added;
        added.kind = MenuItem::Kind::Item;
        added.label = label;
        added.macro = macro;
        return Insert(index, std::move(added), item);
    }
    HRESULT AddSeparator(long index, IAcadPopupMenuItem** item) override {
        MenuItem added;
        added.kind = MenuItem::Kind::Separator;
        return Insert(index, std::move(added), item);
    }
    // Creates an empty submenu named after its label. The caller fills it through the returned
    // object, which shares the same PopMenu as the new item.
    HRESULT AddSubMenu(long index, const CString& label, IAcadPopupMenu** menu) override {
        MenuItem added;
        added.kind = MenuItem::Kind::SubMenu;
        added.label = label;
        added.subMenu = std::make_shared<PopMenu>();
        added.subMenu->name = label;
        // Kept before the move below, which empties the pointer inside the local item.
        const std::shared_ptr<PopMenu> sub = added.subMenu;
        // No item object is requested here, as nobody would release it.
        const HRESULT result = Insert(index, std::move(added), nullptr);
        if (result == S_OK && menu != nullptr)
            *menu = new Popup_Menu(sub);
        return result;
    }
    HRESULT InsertInMenuBar(long index) override {
        host::HostMenus* menus = Menus();
        // The bar needs the name of an owning group, so a menu that no group holds, directly or as
        // a submenu, gets E_FAIL.
        const CString group = Group_Of(m_menu.get());
        if (menus == nullptr || group.IsEmpty())
            return E_FAIL;
        // A negative index means after the last bar entry; with 5 entries, -1 becomes 5. Other
        // values go to InsertInBar as given.
        const std::size_t at = index < 0 ? menus->Bar().size() : static_cast<std::size_t>(index);
        return menus->InsertInBar(group, m_menu, at) ? S_OK : E_FAIL;
    }
    HRESULT RemoveFromMenuBar() override {
        host::HostMenus* menus = Menus();
        return menus != nullptr && menus->RemoveFromBar(m_menu) ? S_OK : E_FAIL;
    }

private:
    // Common path of the three Add methods. The returned object carries the clamped position, not
    // the index asked for, so it names the item just added.
    HRESULT Insert(long index, MenuItem added, IAcadPopupMenuItem** item) {
        const std::size_t at = Insert_Position(m_menu->items, index);
        m_menu->items.insert(m_menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        Changed();
        if (item != nullptr)
            *item = new Popup_Menu_Item(m_menu, at);
        return S_OK;
    }
    std::shared_ptr<PopMenu> m_menu;
};

// Defined down here because it creates a Popup_Menu, whose class must be complete first.
HRESULT Popup_Menu_Item::get_SubMenu(IAcadPopupMenu** menu) {
    const MenuItem* item = Get();
    if (item == nullptr || menu == nullptr || !item->subMenu)
        return E_INVALIDARG;
    *menu = new Popup_Menu(item->subMenu);
    return S_OK;
}

class Menu_Bar final : public Counted<IAcadMenuBar> {
public:
    HRESULT get_Count(long* count) override { return Answer_Count(Bar_Entries().size(), count); }
    HRESULT Item(long index, IAcadPopupMenu** menu) override {
        return Answer_Item(index, Bar_Entries().size(), menu,
                           [](std::size_t at) { return new Popup_Menu(Bar_Entries()[at].menu); });
    }
};

class Popup_Menus final : public Counted<IAcadPopupMenus> {
public:
    // Holds the group's name only. If the group no longer exists, the methods answer E_INVALIDARG
    // instead of following an old pointer.
    explicit Popup_Menus(CString group) : m_group(std::move(group)) {}
    HRESULT get_Count(long* count) override {
        host::MenuGroup* group = Group();
        return group == nullptr ? E_INVALIDARG : Answer_Count(group->menus.size(), count);
    }
    HRESULT Item(long index, IAcadPopupMenu** menu) override {
        host::MenuGroup* group = Group();
        if (group == nullptr)
            return E_INVALIDARG;
        return Answer_Item(index, group->menus.size(), menu,
                           [group](std::size_t at) { return new Popup_Menu(group->menus[at]); });
    }
    HRESULT Add(const CString& name, IAcadPopupMenu** menu) override {
        host::MenuGroup* group = Group();
        if (group == nullptr || name.IsEmpty())
            return E_INVALIDARG;
        // One PopMenu is shared by the group and the returned object, so items added later through
        // that object land in the group's menu.
        auto added = std::make_shared<PopMenu>();
        added->name = name;
        group->menus.push_back(added);
        Changed();
        if (menu != nullptr)
            *menu = new Popup_Menu(added);
        return S_OK;
    }

private:
    host::MenuGroup* Group() const {
        host::HostMenus* menus = Menus();
        return menus != nullptr ? menus->Group(m_group) : nullptr;
    }
    CString m_group;
};

class Menu_Group final : public Counted<IAcadMenuGroup> {
public:
    explicit Menu_Group(CString name) : m_name(std::move(name)) {}
    HRESULT get_Name(CString* name) override {
        if (name == nullptr)
            return E_INVALIDARG;
        *name = m_name;
        return S_OK;
    }
    HRESULT get_Menus(IAcadPopupMenus** menus) override {
        if (menus == nullptr)
            return E_INVALIDARG;
        *menus = new Popup_Menus(m_name);
        return S_OK;
    }

private:
    CString m_name;
};

class Menu_Groups final : public Counted<IAcadMenuGroups> {
public:
    HRESULT get_Count(long* count) override { return Answer_Count(Group_List().size(), count); }
    HRESULT Item(long index, IAcadMenuGroup** group) override {
        // Copies the name out of the list, so the new object doesn't depend on that list staying
        // in place.
        return Answer_Item(index, Group_List().size(), group,
                           [](std::size_t at) { return new Menu_Group(Group_List()[at].name); });
    }
};

// The one application object; it lives for the process, so its count never reaches 0.
class Application final : public IAcadApplication {
public:
    // Fixed answers that keep no count. Release never deletes, which matters because the object is
    // a static and not from new.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT get_MenuBar(IAcadMenuBar** bar) override {
        if (bar == nullptr)
            return E_INVALIDARG;
        *bar = new Menu_Bar();
        return S_OK;
    }
    HRESULT get_MenuGroups(IAcadMenuGroups** groups) override {
        if (groups == nullptr)
            return E_INVALIDARG;
        *groups = new Menu_Groups();
        return S_OK;
    }
};

} // namespace

IAcadApplication* AcadGetIDispatch(bool addRef) {
    // Every caller gets this same object. The host is checked on each call, so the answer can be
    // null at one time and the object at another.
    static Application application;
    if (EditorHost::Current() == nullptr)
        return nullptr;
    if (addRef)
        application.AddRef();
    return &application;
}
