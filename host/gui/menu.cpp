// Menus from MENU resources, and popup menus shown by Qt or answered by the script.

#include "host/gui/menu.h"

#include "host/gui/application.h"
#include "host/gui/message_box.h"
#include "host/gui/module_resources.h"
#include "host/gui/window_impl.h"

#include <QMenu>

#include <map>
#include <vector>

// Holds menus as trees of shared nodes, where an HMENU is the plain address of a node. CMenu fills
// a tree from a resource or item by item, and Roots keeps the nodes a CMenu made alive until
// DestroyMenu. Items are found by position or command id through one search, which the state and
// text methods share. TrackPopupMenu lets the script choose from the tree or copies it into a
// temporary QMenu, then returns the chosen id or posts it to the owner.
struct HMENU__ {
    struct Item {
        CString text;
        UINT id = 0;
        UINT flags = MF_STRING;
        // Set exactly when `flags` has MF_POPUP; Build and AppendMenu set the two together, and
        // the other methods rely on either.
        std::shared_ptr<HMENU__> popup;
        // Does not own its menu (m_owns stays false), so destroying it leaves the popup alone.
        // Being held by pointer, it keeps its address when `items` grows.
        std::unique_ptr<CMenu> wrapper; // answered by GetSubMenu
    };
    std::vector<Item> items;
};

namespace {

// Menus made by CMenu objects, so that a popup appended to another menu lives as long as either.
std::map<HMENU, std::shared_ptr<HMENU__>>& Roots() {
    static std::map<HMENU, std::shared_ptr<HMENU__>> roots;
    return roots;
}

// Nested popups are not entered in Roots: the item that holds them is their only owner, and they
// go when it goes.
std::shared_ptr<HMENU__> Build(const std::vector<host::gui::MenuItemTemplate>& items) {
    auto menu = std::make_shared<HMENU__>();
    for (const auto& t : items) {
        HMENU__::Item item;
        item.text = CString(t.text.c_str());
        item.id = static_cast<UINT>(t.id);
        item.flags =
            (t.separator ? MF_SEPARATOR : 0) | (t.grayed ? MF_GRAYED : 0) | (t.checked ? MF_CHECKED : 0);
        if (t.popup) {
            item.flags |= MF_POPUP;
            item.popup = Build(t.children);
        }
        menu->items.push_back(std::move(item));
    }
    return menu;
}

// By position only this menu is searched: in a menu of 2 items, position 2 gives nullptr. By
// command the search goes down into each popup where it stands, and the first match wins when an
// id occurs twice. Popups and separators never match by id.
HMENU__::Item* Find(HMENU menu, UINT item, UINT flags) {
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION)
        return item < menu->items.size() ? &menu->items[item] : nullptr;
    for (auto& i : menu->items) {
        if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item)
            return &i;
        if (i.popup) {
            if (HMENU__::Item* inner = Find(i.popup.get(), item, flags))
                return inner;
        }
    }
    return nullptr;
}

bool Choosable(const HMENU__::Item& i) {
    return !(i.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// Popups are entered in place, so the choices come in the order in which the menu shows them.
void ListChoices(HMENU menu, std::vector<CString>& out) {
    for (const auto& i : menu->items) {
        if (i.popup)
            ListChoices(i.popup.get(), out);
        else if (Choosable(i))
            out.push_back(CString(std::to_string(i.id).c_str()) + CString(" ") + i.text);
    }
}

void AddToQt(QMenu& target, HMENU menu) {
    for (const auto& i : menu->items) {
        if (i.flags & MF_SEPARATOR) {
            target.addSeparator();
        } else if (i.popup) {
            // The submenu belongs to `target`, so the whole Qt tree goes when TrackPopupMenu's
            // local menu does.
            AddToQt(*target.addMenu(host::gui::detail::ToQt(i.text)), i.popup.get());
        } else {
            QAction* a = target.addAction(host::gui::detail::ToQt(i.text));
            // TrackPopupMenu reads the chosen id back from here.
            a->setData(i.id);
            a->setEnabled(Choosable(i));
            // Qt shows a check mark only on a checkable action. A click toggles this copy alone;
            // MF_CHECKED in the tree changes only through CheckMenuItem.
            a->setCheckable(i.flags & MF_CHECKED);
            a->setChecked(i.flags & MF_CHECKED);
        }
    }
}

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() {
    DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT resourceId) {
    const host::gui::MenuTemplate* tpl = host::gui::FindMenu(static_cast<int>(resourceId));
    if (!tpl || m_hMenu)
        return FALSE;
    auto menu = Build(tpl->items);
    // The address is taken first, because `menu` is empty once it has been moved into Roots. The
    // same holds in CreatePopupMenu.
    m_hMenu = menu.get();
    Roots()[m_hMenu] = std::move(menu);
    m_owns = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu)
        return FALSE;
    auto menu = std::make_shared<HMENU__>();
    m_hMenu = menu.get();
    Roots()[m_hMenu] = std::move(menu);
    m_owns = true;
    return TRUE;
}

// Drops only this object's share: a popup that was appended to another menu lives on in that
// menu's item. A CMenu from GetSubMenu just forgets its handle.
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    if (m_owns)
        Roots().erase(m_hMenu);
    m_hMenu = nullptr;
    m_owns = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
    if (!m_hMenu)
        return FALSE;
    HMENU__::Item item;
    // MF_BYPOSITION says how to look an item up and is no state of it; kept, it would come back
    // from GetMenuState.
    item.flags = flags & ~MF_BYPOSITION;
    item.text = text ? CString(text) : CString();
    if (flags & MF_POPUP) {
        // The handle is looked up by address and not followed, so one that Roots does not hold
        // answers FALSE and leaves the menu as it was. That includes popups nested in a loaded
        // menu.
        const auto it = Roots().find(reinterpret_cast<HMENU>(idOrPopup));
        if (it == Roots().end())
            return FALSE;
        item.popup = it->second;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
    }
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int position) const {
    if (!m_hMenu || position < 0 || position >= static_cast<int>(m_hMenu->items.size()))
        return nullptr;
    HMENU__::Item& item = m_hMenu->items[static_cast<std::size_t>(position)];
    if (!item.popup)
        return nullptr;
    // Made on the first request and then reused, so repeated calls answer the same pointer for as
    // long as the item exists.
    if (!item.wrapper) {
        item.wrapper = std::make_unique<CMenu>();
        item.wrapper->m_hMenu = item.popup.get();
    }
    return item.wrapper.get();
}

UINT CMenu::GetMenuItemCount() const {
    return m_hMenu ? static_cast<UINT>(m_hMenu->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int position) const {
    if (!m_hMenu || position < 0 || position >= static_cast<int>(m_hMenu->items.size()))
        return 0;
    const HMENU__::Item& item = m_hMenu->items[static_cast<std::size_t>(position)];
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

// A missing item empties `text` and answers 0, the same as an item without text.
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    const HMENU__::Item* i = Find(m_hMenu, item, flags);
    text = i ? i->text : CString();
    return text.GetLength();
}

// `enable` carries both the way to look up and the new state: MF_BYPOSITION | MF_GRAYED (0x0401)
// grays the item at that position, and the answer is 0 if it was enabled before.
UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    HMENU__::Item* i = Find(m_hMenu, item, enable);
    if (!i)
        return static_cast<UINT>(-1);
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    HMENU__::Item* i = Find(m_hMenu, item, check);
    if (!i)
        return static_cast<UINT>(-1);
    const UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    const HMENU__::Item* i = Find(m_hMenu, item, flags);
    return i ? i->flags : static_cast<UINT>(-1);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
    if (!m_hMenu)
        return FALSE;
    int chosen = 0;
    if (host::gui::ScriptAnswers* answers = host::gui::GetScriptAnswers()) {
        std::vector<CString> choices;
        ListChoices(m_hMenu, choices);
        const std::optional<int> answer = answers->AnswerPopupMenu(choices);
        if (!answer) {
            host::gui::Log(CString("popup menu went unanswered"));
            return FALSE;
        }
        // The answer is held to the same test as the list the script was given, so a grayed item
        // or a popup cannot be chosen. 0 skips the lookup and counts as a dismissed menu.
        const HMENU__::Item* item =
            *answer != 0 ? Find(m_hMenu, static_cast<UINT>(*answer), MF_BYCOMMAND) : nullptr;
        if (*answer != 0 && (!item || !Choosable(*item))) {
            host::gui::Log(CString("popup menu has no item ") + CString(std::to_string(*answer).c_str()));
            return FALSE;
        }
        chosen = *answer;
    } else {
        host::gui::EnsureApplication();
        QMenu menu;
        AddToQt(menu, m_hMenu);
        // exec waits until the menu closes and gives nullptr when it is dismissed, which leaves
        // `chosen` at 0.
        if (QAction* a = menu.exec(QPoint(x, y)))
            chosen = a->data().toInt();
    }
    // The id itself is the result here, and the owner gets no message.
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen != 0 && owner && !(flags & TPM_NONOTIFY))
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0 ? TRUE : FALSE;
}
