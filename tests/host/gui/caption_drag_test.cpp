// Dragging a window without a caption bar: a posted WM_NCLBUTTONDOWN with HTCAPTION, or a hit
// test that calls part of the client area the caption, moves the window with the mouse until the
// left button is released.

#include "gui_test_env.h"

#include "host/gui/cdialog.h"
#include "host/gui/controls.h"
#include "host/gui/ddx.h"
#include "host/gui/list_ctrl.h"

#include "res/resource.h"

#include "host/gui/automation.h"
#include "host/gui/mouse_input.h"
#include "host/gui/window_impl.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace automation = host::gui::automation;

namespace {

constexpr int kCaptionStrip = 10; // client pixels from the top that the hit test calls the caption

// IDD_POPUP (WS_POPUP | WS_BORDER, no caption) as the option popups use it: a press elsewhere
// releases the capture and posts WM_NCLBUTTONDOWN with HTCAPTION.
class PopupDialog : public CDialog {
public:
    PopupDialog() : CDialog(IDD_POPUP) {}
    std::vector<std::string> m_events;
    bool m_stripIsCaption = true;

protected:
    LRESULT OnNcHitTest(CPoint screenPoint) {
        CPoint client = screenPoint;
        ScreenToClient(&client);
        if (m_stripIsCaption && client.y < kCaptionStrip)
            return HTCAPTION;
        return CDialog::OnNcHitTest(screenPoint);
    }
    void OnLButtonDown(UINT, CPoint point) {
        m_events.push_back("WM_LBUTTONDOWN");
        ReleaseCapture();
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    void OnLButtonUp(UINT, CPoint) { m_events.push_back("WM_LBUTTONUP"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PopupDialog, CDialog)
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

class CaptionDragTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_POPUP));
        dialog.MoveWindow(100, 100, 180, 90);
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    CPoint TopLeft() {
        CRect r;
        dialog.GetWindowRect(&r);
        return r.TopLeft();
    }
    // Presses at a client point, lets posted messages run, moves by (dx, dy), releases there.
    void Drag(int x, int y, int dx, int dy) {
        ASSERT_EQ(automation::PressMouse(dialog, 0, x, y, true), "");
        QCoreApplication::processEvents();
        ASSERT_EQ(automation::MoveMouse(dialog, 0, x + dx, y + dy), "");
        // The window has moved under the cursor: the release comes at the same client point.
        ASSERT_EQ(automation::PressMouse(dialog, 0, x, y, false), "");
    }

    PopupDialog dialog;
};

TEST_F(CaptionDragTest, PostedCaptionPressDragsTheWindowUntilRelease) {
    const CPoint before = TopLeft();
    Drag(60, 40, 30, 20);
    EXPECT_EQ(TopLeft(), CPoint(before.x + 30, before.y + 20));
    EXPECT_EQ(dialog.m_events, (std::vector<std::string>{"WM_LBUTTONDOWN"})); // the drag took the release
    // After the release, moves no longer drag.
    ASSERT_EQ(automation::MoveMouse(dialog, 0, 10, 70), "");
    EXPECT_EQ(TopLeft(), CPoint(before.x + 30, before.y + 20));
}

TEST_F(CaptionDragTest, HitTestAnsweringCaptionDragsWithoutAClientPress) {
    struct Case {
        const char* name;
        bool stripIsCaption;
        int y;
        bool pressReachesDialog;
    };
    const Case cases[] = {
        {"in the caption strip", true, 4, false},
        {"below the strip", true, 40, true},
        {"strip off: the whole client area is client", false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.m_events.clear();
        dialog.m_stripIsCaption = c.stripIsCaption;
        const CPoint before = TopLeft();
        Drag(50, c.y, -25, 15);
        // Either way the window moves (the dialog's own press handler posts the caption press).
        EXPECT_EQ(TopLeft(), CPoint(before.x - 25, before.y + 15));
        const bool pressed = !dialog.m_events.empty() && dialog.m_events.front() == "WM_LBUTTONDOWN";
        EXPECT_EQ(pressed, c.pressReachesDialog);
    }
}

TEST_F(CaptionDragTest, PlainDialogIsNotDraggedByAClientPress) {
    CDialog plain(IDD_SMALL);
    ASSERT_TRUE(plain.Create(IDD_SMALL));
    plain.ShowWindow(SW_SHOW);
    CRect before;
    plain.GetWindowRect(&before);
    ASSERT_EQ(automation::PressMouse(plain, 0, 5, 5, true), "");
    ASSERT_EQ(automation::MoveMouse(plain, 0, 45, 35), "");
    ASSERT_EQ(automation::PressMouse(plain, 0, 45, 35, false), "");
    CRect after;
    plain.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    plain.DestroyWindow();
}

} // namespace
