// Looking up embedded files by name.

#include "host/gui/embedded_files.h"

#include <cctype>

namespace host::gui {
namespace {

// The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
// accept.
char Fold(char c) {
    return c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Ignores case, the kind of slash and leading "./": "./Icons\A.bmp" equals "icons/a.bmp".
bool SameName(std::string_view a, std::string_view b) {
    while (a.starts_with("./"))
        a.remove_prefix(2);
    while (b.starts_with("./"))
        b.remove_prefix(2);
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The first match wins. The result is a copy of exactly size bytes, so zero bytes within the data
// survive.
std::optional<std::string> EmbeddedFileSet::Read(std::string_view name) const {
    for (std::size_t i = 0; i < count; ++i) {
        if (SameName(files[i].name, name))
            return std::string(reinterpret_cast<const char*>(files[i].data), files[i].size);
    }
    return std::nullopt;
}

} // namespace host::gui
