/*
 * Startup keeps a fixed order: a blank document, the modules, then the optional drawing. Failures
 * are written to the command line and not returned.
 */
#include "host/app/window_start.h"

#include "host/ed/builtin_commands.h"
#include "host/ed/editor_host.h"

#include <filesystem>

namespace host::app {

namespace {

CString AbsolutePath(const std::string& path) {
    std::error_code ec;
    // absolute() reports failure through `ec` here, and the path is then used as given.
    // Normalising works on the text alone: `/a/../b` becomes `/b`.
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return CString::FromUtf8(ec ? path : full.lexically_normal().string());
}

} // namespace

void StartWindowHost(EditorHost& host, const std::vector<std::string>& modules,
                     const std::optional<std::string>& drawing) {
    AcApDocument* initial = host.documents().New();
    for (const std::string& module : modules)
        if (const Acad::ErrorStatus loaded = host.modules().Load(AbsolutePath(module)); loaded != Acad::eOk) {
            CString line;
            line.Format(CString("\n无法加载“%s”：%s。"), CString::FromUtf8(module),
                        acadErrorStatusText(loaded));
            host.commandLine().Write(line);
        }
    if (!drawing)
        return;
    const CString path = AbsolutePath(*drawing);
    Acad::ErrorStatus status = Acad::eOk;
    // `initial` is a raw pointer held across the open, so it is looked up with IsOpen before it is
    // closed.
    if (host.documents().Open(path, status) == nullptr)
        host.commandLine().Write(CString("\n") + OpenFailure(path, status));
    else if (host.documents().IsOpen(initial))
        host.documents().closeDocument(initial);
}

} // namespace host::app
