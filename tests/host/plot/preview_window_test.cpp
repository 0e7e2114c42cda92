#include "plot_test_support.h"

#include "host/ed/documents.h"
#include "host/ed/editor_host.h"
#include "host/ed/key_watcher.h"
#include "host/gui/application.h"
#include "host/plot/preview_window.h"
#include "host/plot/preview_window_widget.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using plot_test::g_keysSeen;
using plot_test::g_lastSheet;
using plot_test::StepWatcher;

void Press(QWidget& window, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

// The preview window on Qt's offscreen platform, in a host with a new drawing.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mHost = plot_test::OffscreenHostWithNewDrawing();
        mPage.fill(Qt::white);
    }
    void TearDown() override {
        acedRemoveWatchWinMsg(StepWatcher);
        mHost.reset();
    }

    std::unique_ptr<host::EditorHost> mHost;
    QImage mPage{420, 297, QImage::Format_RGB32};
};

TEST_F(PreviewWindowTest, EachButtonEndsTheWindowWithItsStatus) {
    const int statuses[] = {host::plot::kPreviewClose, host::plot::kPreviewPlot, host::plot::kPreviewNext,
                            host::plot::kPreviewPrevious};
    for (const int status : statuses) {
        SCOPED_TRACE(status);
        host::plot::PreviewWindow window(mPage, {true, true});
        QTimer::singleShot(0, window.button(status), &QPushButton::click);
        EXPECT_EQ(window.exec(), status);
    }
    EXPECT_FALSE(host::plot::PreviewWindowAvailable());
}

TEST_F(PreviewWindowTest, OnlyTheFlaggedStepButtonsAreShownAndEscapeCancels) {
    host::plot::PreviewWindow window(mPage, {true, false});
    EXPECT_NE(window.button(host::plot::kPreviewNext), nullptr);
    EXPECT_EQ(window.button(host::plot::kPreviewPrevious), nullptr);
    QTimer::singleShot(0, &window, [&window] { Press(window, Qt::Key_Escape); });
    EXPECT_EQ(window.exec(), host::plot::kPreviewCancel);
}

TEST_F(PreviewWindowTest, AStepKeyReachesTheWatcherAndItsCancelClosesTheWindow) {
    ASSERT_TRUE(acedRegisterWatchWinMsg(StepWatcher));
    g_keysSeen = 0;
    g_lastSheet = true;
    host::plot::PreviewWindow window(mPage, {true, true});
    window.show();
    Press(window, Qt::Key_PageDown);
    EXPECT_EQ(g_keysSeen, 1);
    EXPECT_TRUE(window.isVisible()); // the last sheet: nothing queued, the window stays

    g_lastSheet = false;
    QTimer::singleShot(0, &window, [&window] { Press(window, Qt::Key_PageDown); });
    EXPECT_EQ(window.exec(), host::plot::kPreviewCancel);
    EXPECT_EQ(g_keysSeen, 2);
    EXPECT_FALSE(mHost->processor().TakePendingCancel());
}

} // namespace
