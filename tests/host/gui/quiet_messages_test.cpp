// The console host's quiet Qt: the path library's notes about the runtime folder and Qt's warnings
// stay off standard error, other critical messages reach it.

#include "host/gui/application.h"

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <string>

namespace {

TEST(QuietQtMessagesTest, PathNotesAndWarningsStayQuietAndOtherCriticalMessagesShow) {
    host::gui::EnsureApplication();
    host::gui::QuietQtMessages();
    struct Case {
        QtMsgType type;
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {QtCriticalMsg,
         "QStandardPaths: error creating runtime directory '/gone/runtime' (No such file or directory)",
         false},
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-someone'",
         false},
        {QtWarningMsg, "This plugin does not support raise()", false},
        {QtCriticalMsg, "QPainter::begin: Paint device returned engine == 0", true},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        qt_message_output(c.type, QMessageLogContext(), QString::fromUtf8(c.text));
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, c.shown ? "Qt: " + std::string(c.text) + "\n" : std::string()) << c.text;
    }
    qInstallMessageHandler(nullptr);
}

} // namespace
