#pragma once
// Style constants by name, as resource scripts write them ("WS_CHILD", "BS_AUTOCHECKBOX", ...).

#include "host/base/win_types.h"

#include <optional>
#include <string_view>

namespace host::gui {

std::optional<DWORD> StyleByName(std::string_view name);

} // namespace host::gui
