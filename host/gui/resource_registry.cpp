// One module's resource registry.

#include "host/gui/resource_registry.h"

#include "host/gui/resource_script.h"

#include <algorithm>

namespace host::gui {
namespace {

// The folder part of a script name, with its trailing "/", so that names in it resolve beside it.
std::string FolderOf(std::string_view name) {
    // Either slash ends the folder: "res/app.rc" gives "res/", and a bare "app.rc" gives an empty
    // folder.
    const auto slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

} // namespace

bool ResourceRegistry::Load(const FileReader& read, std::string_view mainScript, std::string* error) {
    const auto text = read(mainScript);
    if (!text) {
        if (error)
            *error = "resource script \"" + std::string(mainScript) + "\" not found";
        return false;
    }
    const std::string folder = FolderOf(mainScript);
    // Tries the main script's folder first, then the name as given. The same lookup serves the
    // includes and the resource files below.
    auto resolve = [&](std::string_view name) -> std::optional<std::string> {
        if (auto beside = read(folder + std::string(name)))
            return beside;
        return read(name);
    };
    ParseResult parsed = ParseResourceScript(*text, mainScript, resolve);
    if (!parsed.ok) {
        if (error)
            *error = parsed.error.Text();
        return false;
    }
    // First change to the registry; it must stay after both failure returns, or a bad script would
    // destroy the old content.
    m_script = std::move(parsed.script);
    m_files.clear();
    for (const FileResource& f : m_script.files) {
        std::string name = f.file;
        // Scripts may write Windows separators, while the reader is asked with "/".
        std::replace(name.begin(), name.end(), '\\', '/');
        // An unreadable file just gets no entry and the load still succeeds. If two readable files
        // share type and id, the later one wins.
        if (auto bytes = resolve(name))
            m_files[{f.type, f.id}] = std::move(*bytes);
    }
    return true;
}

bool ResourceRegistry::Load(const EmbeddedFileSet& files, std::string_view mainScript, std::string* error) {
    return Load([&](std::string_view name) { return files.Read(name); }, mainScript, error);
}

// Searches in script order, so the first of two dialogs with one id is found. The pointer leads
// into m_script and does not survive the next successful Load.
const DialogTemplate* ResourceRegistry::Dialog(int id) const {
    const auto it = std::find_if(m_script.dialogs.begin(), m_script.dialogs.end(),
                                 [&](const DialogTemplate& d) { return d.id == id; });
    return it == m_script.dialogs.end() ? nullptr : &*it;
}

const MenuTemplate* ResourceRegistry::Menu(int id) const {
    const auto it = std::find_if(m_script.menus.begin(), m_script.menus.end(),
                                 [&](const MenuTemplate& m) { return m.id == id; });
    return it == m_script.menus.end() ? nullptr : &*it;
}

const std::string* ResourceRegistry::String(int id) const {
    const auto it = m_script.strings.find(id);
    return it == m_script.strings.end() ? nullptr : &it->second;
}

const std::string* ResourceRegistry::FileData(ResourceType type, int id) const {
    const auto it = m_files.find({type, id});
    return it == m_files.end() ? nullptr : &it->second;
}

// The name must match the script's spelling exactly, case included.
std::optional<long long> ResourceRegistry::Define(std::string_view name) const {
    const auto it = m_script.defines.find(std::string(name));
    if (it == m_script.defines.end())
        return std::nullopt;
    return it->second;
}

} // namespace host::gui
