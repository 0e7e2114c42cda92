#pragma once
// Reading resource scripts: the subset of the Windows resource-script language the plug-in's
// resources are written in (DIALOGEX/DIALOG with their control statements, MENU, STRINGTABLE,
// ICON/BITMAP/CURSOR file references), with #include, #define, #undef, #ifdef/#ifndef/#if/#else/
// #endif and #pragma. Ids may be numbers or names defined by #define; style expressions combine
// numbers and style names with "|" and "NOT". Texts are UTF-8.

#include "host/gui/resource_types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::gui {

// Where and why a script could not be read.
struct ParseError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message"
    std::string Text() const;
};

// The text of a file named by #include, or nullopt when there is no such file.
using IncludeResolver = std::function<std::optional<std::string>(std::string_view name)>;

struct ParseResult {
    bool ok = false;
    ResourceScript script;
    ParseError error; // when !ok
};

// Reads one script. Names the platform's own headers (windows.h, afxres.h, winres.h, commctrl.h
// ...) are known without a resolver; every other #include asks `includes`.
ParseResult ParseResourceScript(std::string_view text, std::string_view fileName,
                                const IncludeResolver& includes = {});

} // namespace host::gui
