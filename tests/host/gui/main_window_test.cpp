// The console host's main window (never shown, owner of dialogs without one) and the message pump
// with input that arrives while a command runs.

#include "gui_test_env.h"

#include "host/gui/cdialog.h"
#include "host/gui/main_window.h"
#include "host/gui/window_impl.h"
#include "res/resource.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

using MainWindowTest = GuiTest;

TEST_F(MainWindowTest, TheConsoleMainWindowIsHiddenAndOwnsDialogsWithoutOwner) {
    const HWND main = adsw_acadMainWnd();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->widget.data(), nullptr);
    EXPECT_FALSE(main->widget->isVisible());
    EXPECT_EQ(adsw_acadMainWnd(), main); // one window for the process
    EXPECT_EQ(AfxGetMainWnd(), CWnd::FromHandle(main));
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, AfxGetMainWnd());

    CDialog owned;
    ASSERT_TRUE(owned.Create(IDD_SMALL, nullptr));
    EXPECT_EQ(owned.m_hWnd->widget->parentWidget(), main->widget.data());
    EXPECT_TRUE(owned.m_hWnd->widget->isWindow());
    owned.DestroyWindow();
}

TEST_F(MainWindowTest, PendingInputIsTakenOneMessageAtATimeInOrderAndRunsWhenDispatched) {
    std::vector<std::string> ran;
    std::deque<std::function<void()>> waiting = {
        [&] { ran.push_back("first"); }, [&] { ran.push_back("second"); }, [&] { ran.push_back("third"); }};
    host::gui::SetPendingInput([&]() -> std::function<void()> {
        if (waiting.empty())
            return {};
        auto action = std::move(waiting.front());
        waiting.pop_front();
        return action;
    });
    MSG msg{};
    // A window's messages only: pending input is thread input.
    EXPECT_FALSE(PeekMessage(&msg, adsw_acadMainWnd(), 0, 0, PM_REMOVE));
    // Looking without removing applies nothing and keeps the message first.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    const WPARAM first = msg.wParam;
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, first);
    EXPECT_EQ(msg.message, WM_NULL);
    EXPECT_TRUE(ran.empty()); // taken, not yet dispatched
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    DispatchMessage(&msg); // a message runs once
    EXPECT_EQ(ran, std::vector<std::string>({"first"}));
    CWinApp* app = AfxGetApp();
    EXPECT_TRUE(app->PumpMessage());
    EXPECT_TRUE(app->PumpMessage());
    EXPECT_EQ(ran, std::vector<std::string>({"first", "second", "third"}));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(app->PumpMessage()); // nothing waits: returns at once
    host::gui::SetPendingInput(nullptr);
}
