#pragma once
// Menu source files (.mns): "***MENUGROUP=NAME" first, then sections. A "***POPn" section holds an
// optional "**TAG" line, the title line "ID_X   [title]", then one line per entry:
// "ID_X   [label]macro" (the name tag is optional), "[--]" a separator, "[->label]" opens a
// submenu, "<-" in front of a label closes one (repeated: several) after that entry. A line
// ending in "+" goes on in the next line; "//" starts a comment line. Sections other than POP
// (toolbars, buttons, help strings ...) are read past. The file is in the system code page unless
// it begins with a byte-order mark.
//
// The reader is bounded: file size, line length, entries and submenu depth are capped; a damaged
// file is refused with the number of the line at fault.

#include "host/base/cstring.h"
#include "host/ed/menu_groups.h"

#include <optional>
#include <string_view>

namespace host {

inline constexpr std::size_t kMaxMenuFileBytes = 4u << 20;
inline constexpr std::size_t kMaxMenuLineUnits = 4096;
inline constexpr std::size_t kMaxMenuEntries = 20000;
inline constexpr std::size_t kMaxSubMenuDepth = 16;

// The group of a menu source text; nullopt with `error` ("第 3 行：...") when it is damaged.
std::optional<MenuGroup> ParseMenuSource(std::u16string_view text, CString& error);

// The decoded text of a menu source file; nullopt with `error` when it cannot be read.
std::optional<CString> ReadMenuSourceFile(const CString& path, CString& error);

} // namespace host
