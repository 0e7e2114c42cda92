#pragma once
// What a resource script describes: dialog templates with their controls, menus, string tables and
// references to icon, bitmap and cursor files. Texts are UTF-8 as written in the script, escapes
// resolved ("&" prefixes are kept: controls process them when they show the text).

#include "host/base/win_types.h"

#include <map>
#include <string>
#include <vector>

namespace host::gui {

enum class ResourceType { Dialog, Menu, Icon, Bitmap, Cursor, String };

// The kinds of control a template can create; the class name decides, the style refines.
enum class ControlKind {
    Static,
    Edit,
    Button,
    ComboBox,
    ListBox,
    ScrollBar,
    ListView,
    Progress,
    Tab,
    Trackbar,
    DateTimePicker,
    Unknown
};

struct ControlTemplate {
    std::string className; // "Button", "Edit", "Static", ... as the rc compiler names it
    ControlKind kind = ControlKind::Unknown;
    std::string text;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
    int line = 0; // line of the statement in its script
};

struct DialogTemplate {
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string caption;
    int fontPointSize = 0; // 0: no FONT statement
    std::string fontFace;
    int fontWeight = 0;
    std::vector<ControlTemplate> controls;
};

struct MenuItemTemplate {
    std::string text; // empty for a separator
    int id = 0;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    std::vector<MenuItemTemplate> children; // a POPUP's items
    bool popup = false;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> items;
};

// An ICON, BITMAP or CURSOR statement: the file it names, as written.
struct FileResource {
    ResourceType type = ResourceType::Icon;
    int id = 0;
    std::string file;
};

// Everything one script (with what it includes) defines.
struct ResourceScript {
    std::map<std::string, long long> defines; // #define NAME value, from the script and its includes
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::map<int, std::string> strings;
    std::vector<FileResource> files;
};

} // namespace host::gui
