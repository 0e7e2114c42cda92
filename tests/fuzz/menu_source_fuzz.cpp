// Reads arbitrary bytes as a menu source file: the reader either refuses them with a message or
// gives a group whose submenus stay within the depth and entry bounds.

#include "host/base/code_page.h"
#include "host/ed/menu_source.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool ok) {
    if (!ok)
        std::abort();
}

std::size_t Count(const host::PopMenu& menu, std::size_t depth) {
    Require(depth <= host::kMaxSubMenuDepth + 1);
    std::size_t entries = menu.items.size();
    for (const host::MenuItem& item : menu.items) {
        Require((item.kind == host::MenuItem::Kind::SubMenu) == (item.subMenu != nullptr));
        if (item.subMenu)
            entries += Count(*item.subMenu, depth + 1);
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text =
        DecodeText(std::string_view(reinterpret_cast<const char*>(data), size), TextEncoding::Ansi);
    CString error;
    const std::optional<host::MenuGroup> group = host::ParseMenuSource(text, error);
    if (!group) {
        Require(!error.IsEmpty());
        return 0;
    }
    Require(!group->name.IsEmpty());
    std::size_t entries = 0;
    for (const auto& menu : group->menus)
        entries += Count(*menu, 0);
    Require(entries <= host::kMaxMenuEntries);
    return 0;
}
