#include "host/app/window_host.h"

#include "host/app/break_pump.h"
#include "host/app/main_window.h"
#include "host/app/module_commands.h"
#include "host/app/window_start.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/gui/application.h"
#include "host/gui/message_box.h"
#include "host/os/shell_execute.h"
#include "host/plot/plot_command.h"

#include <QLineEdit>
#include <QThread>

namespace host::app {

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
    StartWindowHost(host, options.modules, options.drawing);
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
