#include "host/app/window_host.h"

#include "host/app/break_pump.h"
#include "host/app/main_window.h"
#include "host/app/module_commands.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/gui/application.h"
#include "host/gui/message_box.h"
#include "host/os/shell_execute.h"
#include "host/plot/plot_command.h"

#include <QLineEdit>
#include <QThread>

#include <filesystem>

namespace host::app {

namespace {

CString AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return CString::FromUtf8(ec ? path : full.lexically_normal().string());
}

// The modules are loaded with a new drawing first, so that the drawing named on the command line is
// read with their classes; it then takes the untouched new drawing's place. A drawing or module that
// cannot be opened is reported on the command line; the window still opens, on the new drawing when
// the drawing failed.
void Start(EditorHost& host, const ConsoleOptions& options) {
    AcApDocument* initial = host.documents().New();
    for (const std::string& module : options.modules)
        if (const Acad::ErrorStatus loaded = host.modules().Load(AbsolutePath(module)); loaded != Acad::eOk) {
            CString line;
            line.Format(CString("\n无法加载“%s”：%s。"), CString::FromUtf8(module),
                        acadErrorStatusText(loaded));
            host.commandLine().Write(line);
        }
    if (!options.drawing)
        return;
    Acad::ErrorStatus status = Acad::eOk;
    if (host.documents().Open(AbsolutePath(*options.drawing), status) == nullptr) {
        CString line;
        line.Format(CString("\n无法打开“%s”：%s。"), CString::FromUtf8(*options.drawing),
                    acadErrorStatusText(status));
        host.commandLine().Write(line);
    } else if (host.documents().IsOpen(initial)) {
        host.documents().closeDocument(initial);
    }
}

} // namespace

int RunWindowHost(const ConsoleOptions& options) {
    host::gui::EnsureApplication();
    EditorHost host;
    RegisterModuleCommands(host);
    host::plot::RegisterPlotCommands(host);
    // The classic workspace: the menu bar shows the host's menus and those the modules load.
    host.SetSysVar(CString("MENUBAR"), 1);
    MainWindow window(host);
    host::gui::SetLogSink([&host](const CString& line) { host.commandLine().Write(CString("\n") + line); });
    // What came of an opener is told from its watcher's thread: written on the window's.
    host::os::SetOpenLog([&host, &window](const CString& line) {
        const auto write = [&host, line]() { host.commandLine().Write(CString("\n") + line); };
        if (QThread::currentThread() == window.thread())
            write();
        else
            QMetaObject::invokeMethod(&window, write, Qt::QueuedConnection);
    });
    // One drawing at a time, as the window shows it; a person's changes are not dropped unasked.
    host.documents().SetSingleDocument(true);
    host.documents().SetKeepChangesQuestion(
        [&window](AcApDocument& doc) { return window.AskToKeepChanges(doc); });
    window.show();
    // The person types at once: the window has the keyboard, on its input line.
    host::gui::ActivateWindow(&window);
    window.CommandInput()->setFocus(Qt::ActiveWindowFocusReason);
    Start(host, options);
    host.processor().SetInput(window.Input());
    // Esc typed while a command works reaches the key watcher when a long loop looks for it, Esc
    // pressed in the command's dialog too.
    InstallBreakPump(host);
    host.processor().Run();
    host::SetUserBreakPump(nullptr);
    host.modules().UnloadAll();
    host.documents().SetKeepChangesQuestion(nullptr);
    host::gui::SetLogSink(nullptr);
    host::os::SetOpenLog(nullptr);
    host.documents().KeepDrawingsAtExit();
    return 0;
}

} // namespace host::app
