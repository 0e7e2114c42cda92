// The gradient bar (its range, steps, texts and painted colours, an empty range, how often it
// repaints) and the progress window (opening, stepping with the message pump, closing).

#include "controls_test_env.h"

#include "host/gui/automation.h"
#include "host/gui/main_window.h"
#include "host/gui/progress_watch.h"
#include "host/gui/sys_colors.h"
#include "host/os/clock.h"
#include "res/resource.h"
#include "tests/support/scratch_home.h"
#include "ui/dlg_progress.h"

#include <QEvent>
#include <QObject>

#include <vector>

namespace {

namespace ui = host::gui::automation;

// Drives the progress window through its global open, step and close functions and checks the bar
// they act on: its position, text, pixels and number of repaints. The tests share one global
// window, so a test opens it before reading the bar, and teardown closes it. Those that depend on
// timing swap the system tick for a counter they move by hand, which makes the number of repaints
// and of dispatched messages predictable. Two small helpers count paint events and delivered
// messages.
class ProgressWindowTest : public ControlsTest {
protected:
    // The window is closed while the test's clock is still in place. The tick source must be
    // cleared before the fixture goes, because its lambda holds this and would read a dead m_Now
    // in the next test.
    void TearDown() override {
        Close_Progress_Window();
        host::os::SetTickSource(nullptr);
        ControlsTest::TearDown();
    }
    // Stepping reads the clock set here.
    void Fix_Clock() {
        // The lambda reads m_Now at each call, so a test moves time simply by adding to it; until
        // then every step happens at the same moment.
        host::os::SetTickSource([this] { return m_Now; });
    }
    // Looks the window up on each call, so after a reopening it gives the new window's bar. It
    // must not be called while no window is open, since the pointer is then null.
    CGradientProgressCtrl& bar() { return g_Progress_Window->Bar; }
    QImage Bar_Picture() { return Picture(bar()); }
    ULONGLONG m_Now = 1000;
};

// Counts the paint events of a widget.
class Paint_Counter : public QObject {
public:
    int Paints = 0;

protected:
    // Returning false passes the event on, so the watched widget still paints as usual while it is
    // being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A window that counts the messages posted to it.
class Counting_Window : public CDialog {
public:
    Counting_Window() : CDialog(IDD_DLG_PROGRESS) {}
    int Heard = 0;

protected:
    LRESULT OnPing(WPARAM, LPARAM) {
        ++Heard;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

constexpr UINT kPing = WM_USER + 77;

// Heard grows only when a posted kPing is dispatched to this window, so it shows whether a step
// has pumped the message queue.
BEGIN_MESSAGE_MAP(Counting_Window, CDialog)
ON_MESSAGE(kPing, &Counting_Window::OnPing)
END_MESSAGE_MAP()

TEST_F(ProgressWindowTest, OpeningShowsTheTitleAndAnEmptyBar) {
    Open_Progress_Window_Max(CString(L"计算图框............"), 10, kProgress_Text_Percent);
    ASSERT_NE(g_Progress_Window, nullptr);
    EXPECT_TRUE(g_Progress_Window->IsWindowVisible());
    CString title;
    g_Progress_Window->GetWindowText(title);
    EXPECT_EQ(title, CString(L"计算图框............"));
    EXPECT_FALSE(g_Progress_Window->m_hWnd->widget->windowIcon().isNull());
    EXPECT_EQ(bar().Lower, 0);
    EXPECT_EQ(bar().Upper, 10);
    EXPECT_EQ(bar().Position, 0);
    EXPECT_EQ(bar().Text_Mode, kProgress_Text_Percent);
    EXPECT_EQ(bar().Bar_Text(), CString(L"0%"));
    // A second window replaces the first.
    Dlg_Progress* first = g_Progress_Window;
    // Opened without closing the first, to show that the global pointer and the dialog found by
    // its resource number agree on the newer window.
    Open_Progress_Window_Max(CString(L"签名检查"), 4, kProgress_Text_Files);
    EXPECT_NE(g_Progress_Window, nullptr);
    EXPECT_EQ(ui::FindDialog(IDD_DLG_PROGRESS), g_Progress_Window);
    EXPECT_NE(static_cast<void*>(first), nullptr);
    Close_Progress_Window();
    EXPECT_EQ(g_Progress_Window, nullptr);
    EXPECT_EQ(ui::FindDialog(IDD_DLG_PROGRESS), nullptr);
}

// The upper bound is itself a valid position: ten steps in a range of 0 to 10 end on 10, and only
// the eleventh goes back to the lower bound.
TEST_F(ProgressWindowTest, SteppingWrapsPastTheUpperBound) {
    Open_Progress_Window_Max(CString(L"进度"), 10, kProgress_Text_Sheets);
    for (int i = 0; i < 10; ++i)
        Step_Progress_Window();
    EXPECT_EQ(bar().Position, 10);
    EXPECT_EQ(bar().Bar_Text(), CString(L"第10张 / 共10张"));
    Step_Progress_Window();
    EXPECT_EQ(bar().Position, 0);
}

// Frame recognition on a small drawing steps within one show interval: only the first step shows.
// Closing shows the end, so whoever watches the bar (the console's counter) sees the work done.
TEST_F(ProgressWindowTest, ClosingShowsTheBarAtItsEnd) {
    // With time standing still, the first of the four steps is reported and the other three fall
    // into the same interval, so the last report before closing says 1, not 4.
    Fix_Clock();
    std::vector<host::gui::ProgressReport> heard;
    host::gui::SetProgressListener(
        [&heard](const host::gui::ProgressReport& report) { heard.push_back(report); });
    Open_Progress_Window_Max(CString(L"计算图框............"), 10, kProgress_Text_Percent);
    for (int i = 0; i < 4; ++i)
        Step_Progress_Window();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().position, 1);
    // Closing reports position 10 of 10 although only four steps were made. The listener stays set
    // until after this call, or that last report would be missed.
    Close_Progress_Window();
    host::gui::SetProgressListener(nullptr);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().caption, CString(L"计算图框............"));
    EXPECT_EQ(heard.back().position, 10);
    EXPECT_EQ(heard.back().upper, 10);
}

TEST_F(ProgressWindowTest, SteppingPumpsMessagesOnlyWhileAWindowIsOpen) {
    Counting_Window target;
    ASSERT_TRUE(target.Create(IDD_DLG_PROGRESS));
    target.PostMessage(kPing);
    // No window is open yet, so this step must leave the posted message in the queue; the same
    // message is then delivered by the first step after opening.
    Step_Progress_Window();
    EXPECT_EQ(target.Heard, 0);
    Open_Progress_Window_Max(CString(L"进度"), 3, kProgress_Text_Sheets);
    Step_Progress_Window();
    EXPECT_EQ(target.Heard, 1);
    EXPECT_EQ(bar().Position, 1);
    target.DestroyWindow();
}

TEST_F(ProgressWindowTest, SteppingRepaintsAtMostOncePerIntervalAndOnlyWhenTheBarChanges) {
    Fix_Clock();
    Open_Progress_Window_Max(CString(L"计算图框............"), 100000, kProgress_Text_Percent);
    // Lets the opening paint happen before the counter is attached, so that it is not counted with
    // the repaints of the steps.
    Pump_Messages();
    Paint_Counter counter;
    bar().m_hWnd->widget->installEventFilter(&counter);
    // Thousands of steps within one moment: one repaint at most, the position still counted.
    for (int i = 0; i < 5000; ++i)
        Step_Progress_Window();
    Pump_Messages();
    EXPECT_LE(counter.Paints, 1);
    EXPECT_EQ(bar().Position, 5000);

    // Time passes between steps, but most steps leave the percentage and the filled width as
    // they were: a repaint only for each step that changes what the bar shows.
    CRect client;
    bar().GetClientRect(&client);
    int changes = 0;
    // Works out the expected number of repaints by walking the same positions and counting those
    // where the filled width or the text differs from the one before. The percentage alone changes
    // four times, at 6000, 7000, 8000 and 9000 of 100000; the rest comes from the width.
    for (int position = 5001; position <= 9000; ++position) {
        bar().Position = position - 1;
        const int filled = bar().Filled_Width(client.Width());
        const CString text = bar().Bar_Text();
        bar().Position = position;
        changes += bar().Filled_Width(client.Width()) != filled || bar().Bar_Text() != text ? 1 : 0;
    }
    // The walk above wrote the position directly, so it is put back to where the 5000 steps had
    // left it before the real steps begin.
    bar().Position = 5000;
    counter.Paints = 0;
    for (int i = 0; i < 4000; ++i) {
        m_Now += 20;
        Step_Progress_Window();
    }
    Pump_Messages();
    EXPECT_GE(counter.Paints, 2);
    EXPECT_LE(counter.Paints, changes + 1); // the first step leaves the opening picture
    EXPECT_EQ(bar().Bar_Text(), CString(L"9%"));

    // Every step changes the sheet count: one repaint per interval.
    bar().Text_Mode = kProgress_Text_Sheets;
    counter.Paints = 0;
    for (int i = 0; i < 1500; ++i) {
        m_Now += 1;
        Step_Progress_Window();
    }
    Pump_Messages();
    // With an interval of 50 ms, for example, 1500 ms would hold 30 intervals and 29 to 31
    // repaints would pass. The margin of one allows for where the first interval begins and the
    // last one ends.
    const int intervals = 1500 / static_cast<int>(kProgress_Show_Interval_Ms);
    EXPECT_GE(counter.Paints, intervals - 1);
    EXPECT_LE(counter.Paints, intervals + 1);

    // A batch dialog's bar (no interval) shows each sheet's step at once, and only a change.
    bar().Show_Interval_Ms = 0;
    Dlg_Progress::Set_Range(g_Progress_Window, 0, 12);
    Pump_Messages();
    counter.Paints = 0;
    // The clock does not move in this part, so any interval still in force would hold back
    // repaints; each step alters the sheet count, hence exactly twelve.
    for (int i = 0; i < 12; ++i) {
        Step_Progress_Window();
        Pump_Messages();
    }
    EXPECT_EQ(counter.Paints, 12);
    // Without the text only the filled width can call for a repaint. Twenty steps are 0.02% of the
    // range, a tenth of a pixel on a bar 500 pixels wide.
    bar().Show_Text = FALSE;
    Dlg_Progress::Set_Range(g_Progress_Window, 0, 100000);
    Pump_Messages();
    counter.Paints = 0;
    for (int i = 0; i < 20; ++i)
        Step_Progress_Window();
    Pump_Messages();
    EXPECT_EQ(counter.Paints, 0) << "twenty steps of a hundred thousand fill no pixel";
    bar().m_hWnd->widget->removeEventFilter(&counter);
}

TEST_F(ProgressWindowTest, SteppingLetsMessagesThroughOncePerInterval) {
    Fix_Clock();
    Counting_Window target;
    ASSERT_TRUE(target.Create(IDD_DLG_PROGRESS));
    Open_Progress_Window_Max(CString(L"进度"), 10, kProgress_Text_Sheets);
    // This step uses up the current interval, so the message posted after it has to wait however
    // many steps follow at the same moment.
    Step_Progress_Window();
    target.PostMessage(kPing);
    for (int i = 0; i < 100; ++i)
        Step_Progress_Window();
    EXPECT_EQ(target.Heard, 0);
    // Exactly one interval is enough; the time passed need not exceed it.
    m_Now += kProgress_Show_Interval_Ms;
    Step_Progress_Window();
    EXPECT_EQ(target.Heard, 1);
    target.DestroyWindow();
}

struct Text_Case {
    int mode, position, upper;
    const char* text;
};

// The percentage is cut off, not rounded: 3 of 8 is 37.5 and shows as 37%. The mode is changed on
// the open window, so the text must be built from the current mode each time.
TEST_F(ProgressWindowTest, TheTextFollowsTheMode) {
    Open_Progress_Window_Max(CString(L"进度"), 8, kProgress_Text_Percent);
    for (const Text_Case& c : {Text_Case{kProgress_Text_Percent, 3, 8, "37%"},
                               Text_Case{kProgress_Text_Sheets, 3, 8, "第3张 / 共8张"},
                               Text_Case{kProgress_Text_Files, 2, 5, "第2个文件 / 共5个文件"}}) {
        bar().Text_Mode = c.mode;
        Dlg_Progress::Set_Range(g_Progress_Window, 0, c.upper);
        Dlg_Progress::Set_Position(g_Progress_Window, c.position);
        EXPECT_EQ(bar().Bar_Text().ToUtf8(), c.text);
    }
}

TEST_F(ProgressWindowTest, TheGradientRunsFromYellowToGreenUpToThePosition) {
    Open_Progress_Window_Max(CString(L"进度"), 10, kProgress_Text_Sheets);
    // The text is switched off so that no letter covers the sampled pixels.
    bar().Show_Text = FALSE;
    Dlg_Progress::Set_Position(g_Progress_Window, 10);
    QImage full = Bar_Picture();
    const int y = full.height() / 2;
    // Inside the one-pixel border.
    const QColor left = full.pixelColor(1, y);
    EXPECT_GE(left.red(), 253);
    EXPECT_EQ(left.green(), 255);
    EXPECT_EQ(left.blue(), 0);
    const QColor right = full.pixelColor(full.width() - 2, y);
    EXPECT_LE(right.red(), 2);
    EXPECT_NEAR(right.green(), 148, 2);
    EXPECT_EQ(right.blue(), 0);
    Dlg_Progress::Set_Position(g_Progress_Window, 5);
    QImage half = Bar_Picture();
    // The colour near the left edge is the same at half as at full. At 5 of 10 the fill ends at
    // the middle, so a pixel just left of it is still coloured while the right end shows the
    // background.
    EXPECT_EQ(half.pixelColor(2, y), full.pixelColor(2, y));
    EXPECT_EQ(half.pixelColor(half.width() - 3, y), Of(GetSysColor(COLOR_BTNFACE)));
    EXPECT_NE(half.pixelColor(half.width() / 2 - 4, y), Of(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ProgressWindowTest, APositionOutsideTheRangePaintsOnlyTheBackground) {
    Open_Progress_Window_Max(CString(L"进度"), 10, kProgress_Text_Sheets);
    // Setting a position past the end does not wrap as stepping does. The bar then draws neither
    // fill nor text: with a tolerance of 0, every pixel inside the border must equal the
    // background.
    Dlg_Progress::Set_Position(g_Progress_Window, 11);
    const QImage picture = Bar_Picture();
    const QRect inside = picture.rect().adjusted(1, 1, -1, -1);
    EXPECT_EQ(Count_Near(picture, inside, Of(GetSysColor(COLOR_BTNFACE)), 0),
              inside.width() * inside.height());
}

TEST_F(ProgressWindowTest, AnEmptyRangeShowsTheBarFull) {
    // With an upper bound of 0 there is nothing to divide by, so the bar counts as finished: 100%
    // and the whole width filled. A step leaves the position at 0, and the sheet text still gives
    // the plain numbers.
    Open_Progress_Window_Max(CString(L"进度"), 0, kProgress_Text_Percent);
    EXPECT_EQ(bar().Bar_Text(), CString(L"100%"));
    Step_Progress_Window();
    EXPECT_EQ(bar().Position, 0);
    bar().Show_Text = FALSE;
    const QImage picture = Bar_Picture();
    const QColor right = picture.pixelColor(picture.width() - 2, picture.height() / 2);
    EXPECT_NEAR(right.green(), 148, 2);
    EXPECT_EQ(bar().Filled_Width(200), 200);
    bar().Text_Mode = kProgress_Text_Sheets;
    EXPECT_EQ(bar().Bar_Text(), CString(L"第0张 / 共0张"));
}

TEST_F(ProgressWindowTest, TheFontComesFromTheHiddenStaticOnce) {
    Open_Progress_Window_Max(CString(L"进度"), 10, kProgress_Text_Sheets);
    ASSERT_NE(bar().Font, nullptr);
    CFont* first = bar().Font;
    LOGFONT lf{};
    first->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    // A second call, even with another control's number, must keep the font object the bar already
    // has.
    bar().Set_Font_From(g_Progress_Window, IDOK);
    EXPECT_EQ(bar().Font, first);
}

TEST_F(ProgressWindowTest, ProgressWindowPicture) {
    Open_Progress_Window_Max(CString(L"计算图框............"), 8, kProgress_Text_Sheets);
    for (int i = 0; i < 5; ++i)
        Step_Progress_Window();
    const quorlin::test::Scratch_Folder scratch("quorlin-pictures");
    ASSERT_FALSE(scratch.path().empty());
    // The environment variable names a folder where the picture can be kept for viewing; without
    // it the picture goes to the scratch folder.
    const char* folder = std::getenv("QUORLIN_PICTURES_DIR");
    const std::string path =
        (folder != nullptr ? std::string(folder) : scratch.path().string()) + "/progress_window.png";
    // An empty string means success; reading the file back then proves that it holds a picture
    // that can be decoded.
    ASSERT_EQ(ui::SavePng(*g_Progress_Window, path), "");
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull());
}

} // namespace
