// Owner-drawn buttons and list boxes, the colour hook applied to controls, system colours,
// capture and cursors.

#include "gui_test_env.h"
#include "owner_dialog.h"

#include "host/gui/automation.h"
#include "host/gui/icons.h"
#include "host/gui/sys_colors.h"
#include "host/gui/tooltip.h"
#include "host/gui/window_impl.h"

#include <QImage>

namespace automation = host::gui::automation;

namespace {

// Every test gets a fresh, visible dialog, which is destroyed before the base fixture is torn
// down.
class OwnerDrawTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_OWNER));
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    // grab() renders the widget at once, so the draw requests of that painting are in `draws` when
    // this returns. Some tests call it only for that effect and ignore the image.
    QImage Picture(int id) { return dialog.GetDlgItem(id)->m_hWnd->widget->grab().toImage(); }

    OwnerDialog dialog;
};

TEST_F(OwnerDrawTest, ButtonMadeOwnerDrawnDrawsItsPressedState) {
    EXPECT_EQ(dialog.m_button.GetButtonStyle() & BS_TYPEMASK, BS_OWNERDRAW);
    const QImage rest = Picture(IDC_PICBUTTON);
    ASSERT_FALSE(dialog.m_button.draws.empty());
    EXPECT_EQ(dialog.m_button.draws.back().state & ODS_SELECTED, 0u);
    EXPECT_EQ(rest.pixelColor(5, 5), QColor(200, 0, 0));
    // This refers to an element of `draws`, so it may be used only until the next painting, when
    // push_back can move the vector's storage.
    const DrawCall& first = dialog.m_button.draws.back();
    EXPECT_EQ(CRect(first.rect), CRect(0, 0, 75, 30));

    ASSERT_EQ(automation::PressMouse(dialog, IDC_PICBUTTON, 10, 10, true), "");
    Picture(IDC_PICBUTTON);
    EXPECT_EQ(dialog.m_button.draws.back().state & ODS_SELECTED, ODS_SELECTED);
    ASSERT_EQ(automation::PressMouse(dialog, IDC_PICBUTTON, 10, 10, false), "");

    dialog.m_button.EnableWindow(FALSE);
    Picture(IDC_PICBUTTON);
    // Both bits are masked but only ODS_DISABLED is expected, which also proves that releasing the
    // mouse cleared the pressed state.
    EXPECT_EQ(dialog.m_button.draws.back().state & (ODS_DISABLED | ODS_SELECTED), ODS_DISABLED);
}

TEST_F(OwnerDrawTest, ColorListBoxDrawsEachLineWithItsData) {
    dialog.m_colors.AddString(L"红");
    dialog.m_colors.AddString(L"蓝");
    dialog.m_colors.SetItemData(0, RGB(255, 0, 0));
    dialog.m_colors.SetItemData(1, RGB(0, 0, 255));
    dialog.m_colors.SetItemHeight(0, 16);
    // Requests from earlier paintings are dropped, so that indexes 0 and 1 below belong to the
    // picture taken next.
    dialog.m_colors.draws.clear();
    const QImage picture = Picture(IDC_COLORLIST);
    // At least two, because a painting may add further requests, such as one for the focus, to
    // those for the two lines.
    ASSERT_GE(dialog.m_colors.draws.size(), 2u);
    EXPECT_EQ(dialog.m_colors.draws[0].item, 0u);
    EXPECT_EQ(dialog.m_colors.draws[0].action, ODA_DRAWENTIRE);
    EXPECT_EQ(dialog.m_colors.draws[1].item, 1u);
    EXPECT_EQ(dialog.m_colors.draws[1].rect.top - dialog.m_colors.draws[0].rect.top, 16);
    EXPECT_EQ(dialog.m_colors.GetItemHeight(0), 16);

    dialog.m_colors.SetFocus();
    ASSERT_EQ(automation::Choose(dialog, IDC_COLORLIST, 1), "");
    dialog.m_colors.draws.clear();
    Picture(IDC_COLORLIST);
    bool selectedDrawn = false, focusDrawn = false;
    for (const DrawCall& d : dialog.m_colors.draws) {
        // Selection arrives as a state bit of the full drawing, whereas focus arrives as a
        // separate ODA_FOCUS request for the same line. The loop looks for both without depending
        // on their order.
        selectedDrawn |= d.item == 1 && (d.state & ODS_SELECTED) && d.action == ODA_DRAWENTIRE;
        focusDrawn |= d.item == 1 && d.action == ODA_FOCUS;
    }
    EXPECT_TRUE(selectedDrawn);
    EXPECT_TRUE(focusDrawn);
}

TEST_F(OwnerDrawTest, ColourHookReachesStaticsGroupsAndChecks) {
    for (int id : {IDC_RED_NOTE, IDC_RED_GROUP, IDC_RED_CHECK}) {
        automation::ControlColors c;
        ASSERT_EQ(automation::GetControlColors(dialog, id, c), "");
        EXPECT_TRUE(c.hooked) << id;
        EXPECT_EQ(c.textColor, RGB(255, 0, 0)) << id;
        EXPECT_TRUE(c.transparent) << id;
    }
    automation::ControlColors note;
    automation::GetControlColors(dialog, IDC_RED_NOTE, note);
    // OwnerDialog::OnCtlColor returns its own yellow brush for the note, and this reads it back.
    EXPECT_TRUE(note.hasBrush);
    EXPECT_EQ(note.brushColor, RGB(255, 255, 0));
    automation::ControlColors plain;
    ASSERT_EQ(automation::GetControlColors(dialog, IDC_PICTURE, plain), "");
    EXPECT_FALSE(plain.hooked);
    // No control has the id 4242, so the call answers with an error text instead of the empty
    // string that means success.
    EXPECT_NE(automation::GetControlColors(dialog, 4242, plain), "");

    // The red text shows on the yellow brush.
    dialog.SetDlgItemText(IDC_RED_NOTE, L"红色说明文字");
    const QImage picture = Picture(IDC_RED_NOTE);
    int red = 0, yellow = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor p = picture.pixelColor(x, y);
            // Each comparison adds 0 or 1. The red test allows a margin because smoothed glyph
            // edges blend into the yellow, while the background must match exactly.
            red += p.red() > 200 && p.green() < 80 && p.blue() < 80;
            yellow += p == QColor(255, 255, 0);
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(yellow, 100);
}

TEST(SysColorTest, FixedValuesAndBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
    // An index outside the table gives black here, and for brushes a null handle, as 99 shows
    // below.
    EXPECT_EQ(GetSysColor(-1), RGB(0, 0, 0));
    LOGBRUSH lb{};
    ASSERT_TRUE(CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE))->GetLogBrush(&lb));
    EXPECT_EQ(lb.lbColor, RGB(240, 240, 240));
    // Repeated calls return the same handle, so the brush is shared and a caller must not delete
    // it.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST_F(OwnerDrawTest, CaptureMovesWithNotice) {
    CWnd* list = dialog.GetDlgItem(IDC_LIST);
    // SetCapture returns the previous holder, which is null because nothing had the capture yet.
    EXPECT_EQ(list->SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), list);
    EXPECT_EQ(::GetCapture(), list->m_hWnd);
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(OwnerDrawTest, CursorsComeFromResources) {
    const HCURSOR hand = LoadCursorResource(IDC_HAND_CURSOR);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(CursorResourceId(hand), static_cast<UINT>(IDC_HAND_CURSOR));
    EXPECT_EQ(LoadCursorResource(4711), nullptr);
    // The cursor is shared by the whole program, so the old one is put back for the tests that
    // follow.
    const HCURSOR old = SetCursor(hand);
    EXPECT_EQ(GetCursor(), hand);
    SetCursor(old);
}

TEST(MonitorTest, NearestMonitorOfTheVirtualCursor) {
    // Each pair is a monitor's full area and its work area, which on the first is 40 pixels
    // shorter.
    host::gui::SetMonitors({{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}},
                            {RECT{1920, 0, 3200, 1024}, RECT{1920, 0, 3200, 1024}}});
    // The point lies on neither monitor. It is 976 below the second one's bottom edge (2000 -
    // 1024), but 580 right of and 920 below the first one's corner, about 1088 away in a straight
    // line, so the second is nearest.
    SetCursorPos(2500, 2000);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info));
    EXPECT_EQ(info.rcMonitor.left, 1920);
    EXPECT_EQ(info.dwFlags, 0u);
    // DEFAULTTONULL confirms that the cursor position was kept as given and not pulled back onto a
    // monitor.
    EXPECT_EQ(MonitorFromPoint(at, MONITOR_DEFAULTTONULL), nullptr);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTOPRIMARY), &info));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
    // The layout outlives the test, so the two monitors are removed again.
    host::gui::SetMonitors({});
}

} // namespace

namespace {

class IconTest : public GuiTest {};

TEST_F(IconTest, IconsDrawAtTheirSizeAndGreyWhenDisabled) {
    const HICON icon = LoadImage(nullptr, MAKEINTRESOURCE(IDI_LOGO), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconSize(icon), CSize(32, 32));
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(4711)), nullptr);

    QImage normal(40, 40, QImage::Format_ARGB32_Premultiplied);
    normal.fill(Qt::white);
    // Copied before anything is drawn, so both pictures start as the same white sheet.
    QImage disabled = normal;
    CDC dc;
    dc.AttachToImage(&normal);
    EXPECT_TRUE(dc.DrawIcon(4, 4, icon));
    EXPECT_FALSE(dc.DrawIcon(4, 4, nullptr));
    // The device context is released from the first image before it is attached to the second.
    dc.DeleteDC();
    dc.AttachToImage(&disabled);
    EXPECT_TRUE(dc.DrawState(CPoint(4, 4), CSize(32, 32), icon, DST_ICON | DSS_DISABLED));
    dc.DeleteDC();
    int drawn = 0, coloured = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const QColor n = normal.pixelColor(x, y);
            const QColor d = disabled.pixelColor(x, y);
            // The icon is drawn at 4 with a size of 32, so it covers 4 to 35 in both directions,
            // and the border around it must stay white.
            const bool inside = x >= 4 && x < 36 && y >= 4 && y < 36;
            if (!inside) {
                EXPECT_EQ(n, QColor(Qt::white));
            }
            drawn += n != QColor(Qt::white);
            // A grey pixel has equal red, green and blue, and so does the white background; any
            // difference counts as colour left in the disabled icon.
            coloured += d.red() != d.green() || d.green() != d.blue();
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(coloured, 0);
    EXPECT_TRUE(DestroyIcon(icon));
    // The first call removed the icon, so the same handle is refused the second time.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(OwnerDrawTest, TooltipsKeepTextDelaysAndColour) {
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&dialog));
    EXPECT_TRUE(tips.AddTool(dialog.GetDlgItem(IDC_LIST), L"双击修改"));
    EXPECT_FALSE(tips.AddTool(nullptr, L"x"));
    EXPECT_EQ(tips.GetToolText(dialog.GetDlgItem(IDC_LIST)), CString("双击修改"));
    tips.SetDelayTime(TTDT_AUTOMATIC, 2000);
    // The automatic setting derives the other delays from one value: the initial delay is that
    // value, 2000, and the display time is ten times as long, 20000.
    EXPECT_EQ(tips.GetDelayTime(TTDT_INITIAL), 2000);
    EXPECT_EQ(tips.GetDelayTime(TTDT_AUTOPOP), 20000);
    // The return value is the previous width, and -1 means that no limit was set.
    EXPECT_EQ(tips.SetMaxTipWidth(500), -1);
    tips.SetTipTextColor(RGB(0, 64, 64));
    EXPECT_EQ(tips.GetTipTextColor(), RGB(0, 64, 64));
}

} // namespace
