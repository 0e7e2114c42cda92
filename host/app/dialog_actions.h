#pragma once
// The dialog actions of a script: "TARGET ACTION [ARGUMENTS]" where TARGET is a dialog's resource
// number (the modal dialog on top with that number, else an open modeless one) or "top" (the modal
// dialog on top). Actions: set CTRL TEXT, check CTRL [ROW] 0|1, choose CTRL INDEX,
// click CTRL [ROW COL [ctrl] [shift]], dblclick CTRL [ROW COL], rclick CTRL ROW COL,
// header CTRL COL, mouse CTRL move|down|up X,Y, leave CTRL, key NAME, close, png FILE.
// Also the answers of the colour dialog, the folder browser and popup menus.

#include "host/base/cstring.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::app {

// Applies the action; returns an empty string, or what went wrong ("dialog 700 has no control 9").
std::string ApplyDialogAction(std::string_view args);

// A colour dialog's answer: "R,G,B" (0..255 each) or an ACI index 1..255 as the COLORREF the
// dialog answers; an empty text is Cancel (-1). nullopt with `error` set for anything else.
std::optional<long long> ParseColorAnswer(std::string_view text, std::string& error);

// A folder browser's answer: an existing folder, or an empty text for Cancel. nullopt with
// `error` set for a path that is not a folder.
std::optional<CString> CheckFolderAnswer(std::string_view text, std::string& error);

// The popup-menu command an answer chooses among `items` ("32786 按A4标准统计纸张数", as the menu
// lists its choosable items): a command id or an item's label ("&" prefixes not counting); an
// empty text dismisses the menu (0). nullopt with `error` set when no item matches.
std::optional<int> ChooseMenuItem(std::string_view answer, const std::vector<CString>& items,
                                  std::string& error);

} // namespace host::app
