// The process's QApplication.

#include "host/gui/application.h"

#include "host/gui/main_window.h"
#include "host/os/process.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

#include <clocale>
#include <cstdlib>

namespace host::gui {

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!std::getenv("QT_QPA_PLATFORM") && (!display || !*display) && (!wayland || !*wayland))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quorlin";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the rest of the process
    std::setlocale(LC_NUMERIC, "C");
    // Waits for programs wake for what the message pump would take.
    host::os::SetInputCheck([] {
        MSG message{};
        return ::PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
    });
}

bool OnRealDisplay() {
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QStringLiteral("offscreen") &&
           platform != QStringLiteral("minimal");
}

void QuietQtMessages() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "Qt: %s\n", message.toUtf8().constData());
    });
}

void ActivateWindow(QWidget* window) {
    if (window == nullptr)
        return;
    if (OnRealDisplay())
        window->raise();
    window->activateWindow();
}

void PumpMessages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace host::gui
