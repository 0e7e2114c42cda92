#pragma once
// The host's menu commands, in its "ACAD" group: MENULOAD and MENUUNLOAD (the file name or group
// name asked on the command line), and MENU, which reloads every menu group and so drops run-time
// pull-downs from the menu bar, as setting WSCURRENT does. CUI and OPTIONS, whose editor and dialog
// this host does not have, say so on the command line and change nothing. Also the script
// directive "::pulldown GROUP|TITLE|...|LABEL", which picks a menu-bar item as a user would.

#include "host/base/cstring.h"

namespace host {

class EditorHost;
struct MenuItem;

void RegisterMenuCommands(EditorHost& host);

// The item a pick "GROUP|TITLE|...|LABEL" names (labels as shown, mnemonic marks left out, blanks
// around them ignored); nullptr with `error` set when the menu bar is hidden or has no such item.
const MenuItem* FindPulldownItem(EditorHost& host, const CString& path, CString& error);

} // namespace host
