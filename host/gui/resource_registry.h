#pragma once
// One module's resources by (type, id), read from its resource script. Dialogs, menus and strings
// come from the script; icons, bitmaps and cursors are the bytes of the files the script names
// (absent when a file is missing: callers then draw nothing). Each loaded module has its own
// (host/gui/module_resources.h).

#include "host/gui/embedded_files.h"
#include "host/gui/resource_types.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::gui {

class ResourceRegistry {
public:
    // The file's bytes by name (relative to the script), or nullopt.
    using FileReader = std::function<std::optional<std::string>(std::string_view name)>;

    // Reads the script `mainScript` and what it includes and names, replacing what the registry
    // held. On failure the registry keeps its old content and `error` tells why ("file:line: ...").
    bool Load(const FileReader& read, std::string_view mainScript, std::string* error = nullptr);
    bool Load(const EmbeddedFileSet& files, std::string_view mainScript, std::string* error = nullptr);

    const DialogTemplate* Dialog(int id) const;
    const MenuTemplate* Menu(int id) const;
    const std::string* String(int id) const;
    // Bytes of an icon, bitmap or cursor resource; nullptr when the script has none with this id or
    // its file is missing.
    const std::string* FileData(ResourceType type, int id) const;
    // The value of a #define of the script or its headers.
    std::optional<long long> Define(std::string_view name) const;

private:
    ResourceScript m_script;
    std::map<std::pair<ResourceType, int>, std::string> m_files;
};

} // namespace host::gui
