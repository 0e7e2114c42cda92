#pragma once
// The host application's automation objects for its menus, as a plug-in reaches them through
// AcadGetIDispatch: the application, its menu bar, its menu groups with their pop-up menus, and the
// menus' items. They work on the host's menus (host/ed/menu_groups.h): a pop-up menu added to a
// group or changed at run time is the group's until the menus are loaded again (MENU), and a
// pull-down inserted into the menu bar shows at once. Every object is reference counted: Release
// deletes it with the last reference; a getter hands out a new reference.
//
// Indexes are 0-based; an index beyond the end appends. Members answer S_OK, E_INVALIDARG for an
// index out of range or a missing argument, E_FAIL when the host refuses.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

struct IAcadPopupMenu;

struct IAcadUnknown {
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IAcadUnknown() = default;
};

enum AcMenuItemType { acMenuItem = 0, acMenuSeparator = 1, acMenuSubMenu = 2 };

struct IAcadPopupMenuItem : IAcadUnknown {
    virtual HRESULT get_Type(AcMenuItemType* type) = 0;
    virtual HRESULT get_Label(CString* label) = 0;
    virtual HRESULT get_Macro(CString* macro) = 0;
    // The submenu an item of type acMenuSubMenu opens.
    virtual HRESULT get_SubMenu(IAcadPopupMenu** menu) = 0;
    // Removes the item from its menu; the object stays valid but no longer names an item.
    virtual HRESULT Delete() = 0;
};

struct IAcadPopupMenu : IAcadUnknown {
    virtual HRESULT get_Name(CString* name) = 0;
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT get_OnMenuBar(bool* on) = 0;
    virtual HRESULT Item(long index, IAcadPopupMenuItem** item) = 0;
    // Items added at run time send their macro exactly as given.
    virtual HRESULT AddMenuItem(long index, const CString& label, const CString& macro,
                                IAcadPopupMenuItem** item) = 0;
    virtual HRESULT AddSeparator(long index, IAcadPopupMenuItem** item) = 0;
    virtual HRESULT AddSubMenu(long index, const CString& label, IAcadPopupMenu** menu) = 0;
    // Puts the pop-up menu of a group into the menu bar at the index.
    virtual HRESULT InsertInMenuBar(long index) = 0;
    virtual HRESULT RemoveFromMenuBar() = 0;
};

struct IAcadMenuBar : IAcadUnknown {
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT Item(long index, IAcadPopupMenu** menu) = 0;
};

struct IAcadPopupMenus : IAcadUnknown {
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT Item(long index, IAcadPopupMenu** menu) = 0;
    // A new, empty pop-up menu of the group.
    virtual HRESULT Add(const CString& name, IAcadPopupMenu** menu) = 0;
};

struct IAcadMenuGroup : IAcadUnknown {
    virtual HRESULT get_Name(CString* name) = 0;
    virtual HRESULT get_Menus(IAcadPopupMenus** menus) = 0;
};

struct IAcadMenuGroups : IAcadUnknown {
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT Item(long index, IAcadMenuGroup** group) = 0;
};

struct IAcadApplication : IAcadUnknown {
    virtual HRESULT get_MenuBar(IAcadMenuBar** bar) = 0;
    virtual HRESULT get_MenuGroups(IAcadMenuGroups** groups) = 0;
};

// The application object of the running host (on the platform an IDispatch the caller queries for
// IAcadApplication), with a reference added when asked; null when no host runs.
IAcadApplication* AcadGetIDispatch(bool addRef);
