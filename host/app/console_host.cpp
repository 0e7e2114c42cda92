#include "host/app/console_host.h"

#include "host/app/console_output.h"
#include "host/app/module_commands.h"
#include "host/app/script_lines.h"
#include "host/app/script_session.h"
#include "host/db/dxf/dxf_file.h"
#include "host/ed/editor_host.h"
#include "host/gui/application.h"
#include "host/gui/message_box.h"
#include "host/gui/progress_watch.h"
#include "host/os/shell_execute.h"
#include "host/plot/plot_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace host::app {
namespace {

constexpr int kFailed = 1;

int Fail(const std::string& message) {
    std::fflush(stdout);
    std::cerr << "quorlin-host: " << message << "\n";
    return kFailed;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// Opens the drawing named on the command line, once the modules are loaded: their classes read
// their own entities. The untouched drawing the modules were loaded with gives way to it. Answers a
// message saying why the drawing cannot be opened (the reader's reason and line), or nothing.
std::string OpenDrawing(EditorHost& host, const ConsoleOptions& options, AcApDocument* initial) {
    if (!options.drawing)
        return {};
    const std::string path = Absolute(*options.drawing);
    // Whatever else is there (a folder, a pipe, a device) is the reader's to refuse, with its reason.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) && !ec)
        return "cannot open drawing " + *options.drawing + ": no such file";
    Acad::ErrorStatus status = Acad::eOk;
    if (host.documents().Open(CString::FromUtf8(path), status) == nullptr) {
        const std::string& reason = host::dxf::LastDxfError();
        return reason.empty() ? "cannot open drawing " + *options.drawing + ": " + acadErrorStatusText(status)
                              : reason;
    }
    if (host.documents().IsOpen(initial))
        host.documents().closeDocument(initial);
    return {};
}

std::string LoadModules(EditorHost& host, const ConsoleOptions& options) {
    for (const std::string& module : options.modules) {
        const std::string path = Absolute(module);
        if (!std::filesystem::is_regular_file(path))
            return "cannot load module " + module + ": no such file";
        if (const Acad::ErrorStatus status = host.modules().Load(CString::FromUtf8(path));
            status != Acad::eOk)
            return "cannot load module " + module + ": " + acadErrorStatusText(status) +
                   " (the command line says why)";
    }
    return {};
}

// The first problem of the run: the session's own, else a line the command processor could not
// apply or a prompt left waiting, else the first command that failed.
std::string RunError(const ScriptSession& session, EditorHost& host) {
    if (!session.Error().empty())
        return session.Error();
    if (!host.processor().InputError().IsEmpty())
        return host.processor().InputError().ToUtf8();
    return host.processor().CommandFailure().ToUtf8();
}

} // namespace

int RunConsoleHost(const ConsoleOptions& options) {
    std::unique_ptr<ScriptLines> lines;
    if (options.script) {
        std::string error;
        lines = ScriptLines::FromFile(*options.script, error);
        if (!lines)
            return Fail(error);
    } else {
        lines = ScriptLines::FromStream(std::cin, isatty(STDIN_FILENO) == 0);
    }
    // Console mode always runs the real dialogs offscreen, also when a display exists; Qt's own
    // notes stay out of the command line's output.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    host::gui::QuietQtMessages();
    host::gui::EnsureApplication();

    ConsoleOutput out(isatty(STDERR_FILENO) != 0);
    host::gui::SetProgressListener([&out](const host::gui::ProgressReport& report) { out.Progress(report); });
    host::plot::SetPlotFileListener([&out](const CString& path) { out.PlotFile(path); });
    EditorHost host;
    host.commandLine().SetSink([&out](const CString& text) { out.Write(text); });
    host::gui::SetLogSink([&host](const CString& line) { host.commandLine().Write(CString("\n") + line); });
    host::os::SetConsoleMode(true);
    host::os::SetOpenLog([&host](const CString& line) { host.commandLine().Write(CString("\n") + line); });
    RegisterModuleCommands(host);
    host::plot::RegisterPlotCommands(host);

    AcApDocument* initial = host.documents().New();
    ScriptSession session(host, *lines);
    session.Install();
    std::string error = LoadModules(host, options);
    if (error.empty())
        error = OpenDrawing(host, options, initial);
    if (error.empty()) {
        host.processor().Run();
        session.Finish();
        error = RunError(session, host);
    }
    // Unload while the script's answers and the log still work: a module may show a box at unload.
    host.modules().UnloadAll();
    if (error.empty())
        error = RunError(session, host);
    out.Close();
    host::gui::SetLogSink(nullptr);
    host::gui::SetProgressListener(nullptr);
    host::plot::SetPlotFileListener(nullptr);
    // Nobody reads the drawings again: the process gives their memory back at once.
    host.documents().KeepDrawingsAtExit();
    return error.empty() ? 0 : Fail(error);
}

} // namespace host::app
