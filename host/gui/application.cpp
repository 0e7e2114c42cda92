// The process's QApplication.

#include "host/gui/application.h"

#include "host/gui/main_window.h"
#include "host/os/process.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

#include <clocale>
#include <cstdlib>

namespace host::gui {

namespace {

// The host speaks Chinese whatever the user's locale: Qt's own texts (the file and folder dialogs,
// an edit's context menu) come from Qt's Chinese catalogue where it is installed, else stay in
// English.
void LoadQtTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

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
    auto* application = new QApplication(argc, argv); // lives for the rest of the process
    LoadQtTranslations(*application);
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
        // The path library tells of the runtime folder (XDG_RUNTIME_DIR unset, of the wrong owner or
        // mode, or a folder it cannot make) as a critical message, though nothing of the host's
        // lives there: that note stays quiet too.
        if (message.startsWith(QStringLiteral("QStandardPaths: ")))
            return;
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
