// The flat icon buttons (icon sizes, where icon and text stand, edges, hover with and without the
// mouse capture, cursor), the icon-only button, the stretched picture and the coloured list box.

#include "controls_test_env.h"
#include "res/controls_test_ids.h"

#include "host/gui/automation.h"
#include "host/gui/cdialog.h"
#include "host/gui/mouse_input.h"
#include "host/gui/sys_colors.h"
#include "res/resource.h"
#include "tests/support/scratch_home.h"
#include "ui/color_list_box.h"
#include "ui/pic_button.h"
#include "ui/pic_ctrl.h"

namespace {

namespace ui = host::gui::automation;

// Carries one control of each kind under test. The members are public so that tests can read and
// set their state, such as Hovered, directly.
class Buttons_Dialog : public CDialog {
public:
    Buttons_Dialog() : CDialog(IDD_TEST_BUTTONS) {}

    Pic_Button Ok, Cancel, Textless, Other;
    Ico_Button Icon_Only;
    Pic_Ctrl Picture;
    CColorListBox Colours;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The controls are subclassed before their icons are set, because Set_Icons chooses the
        // icon size from the height of the real button.
        Ok.SubclassDlgItem(IDOK, this);
        Cancel.SubclassDlgItem(IDCANCEL, this);
        Textless.SubclassDlgItem(IDC_TEST_TEXTLESS, this);
        Other.SubclassDlgItem(IDC_TEST_OTHER, this);
        Icon_Only.SubclassDlgItem(IDC_TEST_ICON_ONLY, this);
        Picture.SubclassDlgItem(IDC_TEST_PICTURE, this);
        Colours.SubclassDlgItem(IDC_TEST_COLOURS, this);
        // The hover icon is passed first, the rest icon second.
        Ok.Set_Icons(IDI_OK_HOVER, IDI_OK, 32);
        Cancel.Set_Icons(IDI_CANCEL_HOVER, IDI_CANCEL, 32);
        Textless.Set_Icons(IDI_ACTION_HOVER, IDI_ACTION, 16);
        Other.Set_Icons(IDI_CLOSE_HOVER, IDI_CLOSE, 16);
        Icon_Only.Set_Icons(IDI_LINEWEIGHT_HOVER, IDI_LINEWEIGHT, 16);
        // Red is the text colour while lit. No other part of these buttons is expected to be red,
        // so the hover test can look for red pixels.
        for (Pic_Button* button : {&Ok, &Cancel, &Textless, &Other}) {
            button->Set_Cursor(IDCR_HAND);
            button->Set_Text_Colour(RGB(255, 0, 0), 0);
        }
        return TRUE;
    }
};

// The dialog is created modeless, so a test body can drive it directly instead of through a modal
// handler.
class ButtonsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(dialog.Create(IDD_TEST_BUTTONS));
        dialog.ShowWindow(SW_SHOW);
        // The window is activated because the hover test asserts an active window before it moves
        // the mouse.
        dialog.m_hWnd->widget->activateWindow();
    }
    void TearDown() override {
        // Capture and resource resolver are global. The capture goes before its window is
        // destroyed, and the resolver is cleared so that the next test does not inherit it.
        ReleaseCapture();
        dialog.DestroyWindow();
        CBitmap::SetResourceResolver(nullptr);
        ControlsTest::TearDown();
    }
    static int Height(CWnd& window) {
        CRect r;
        window.GetWindowRect(&r);
        return r.Height();
    }
    // Columns holding pixels that differ from the face colour (the icon and the text).
    static std::vector<int> Inked_Columns(const QImage& picture, QColor face) {
        std::vector<int> columns;
        // The outermost pixels are skipped so that an edge or border does not count as ink.
        for (int x = 1; x < picture.width() - 1; ++x) {
            for (int y = 1; y < picture.height() - 1; ++y) {
                if (picture.pixelColor(x, y) != face) {
                    columns.push_back(x);
                    // One differing pixel settles a column. Columns are gathered from left to
                    // right, so front() and back() of the result are the ends of the ink.
                    break;
                }
            }
        }
        return columns;
    }
    // Draws a button as the framework asks it to, into a picture of its size.
    static QImage Draw(CButton& button, UINT state) {
        CRect r;
        button.GetClientRect(&r);
        QImage image(r.Width(), r.Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachToImage(&image);
        // The structure is filled by hand, so a test can ask for a state such as ODS_SELECTED
        // without pressing the button.
        DRAWITEMSTRUCT draw{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, state, button.m_hWnd, dc.m_hDC, r, 0};
        button.DrawItem(&draw);
        // The device context lets go of the image before the image is returned.
        dc.DeleteDC();
        return image;
    }
    void Move_To(int id, int x, int y) { ASSERT_EQ(ui::MoveMouse(dialog, id, x, y), ""); }

    Buttons_Dialog dialog;
};

TEST_F(ButtonsTest, SubclassingMakesTheControlsOwnerDrawn) {
    EXPECT_EQ(dialog.Ok.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_EQ(dialog.Icon_Only.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_EQ(dialog.Picture.GetStyle() & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
}

// The limit lies just above 32: the taller OK button doubles the requested 32 to 64, while Cancel
// at exactly 32 keeps 32. The two assertions on the heights guard that premise, which rests on the
// dialog template.
TEST_F(ButtonsTest, IconsAreLoadedTwiceAsLargeOnButtonsTallerThan32Pixels) {
    ASSERT_GT(Height(dialog.Ok), 32);
    ASSERT_EQ(Height(dialog.Cancel), 32);
    EXPECT_EQ(dialog.Ok.Icon_Height, 64);
    EXPECT_EQ(GetIconSize(dialog.Ok.Hover_Icon), CSize(64, 64));
    EXPECT_EQ(dialog.Cancel.Icon_Height, 32);
    EXPECT_EQ(GetIconSize(dialog.Cancel.Rest_Icon), CSize(32, 32));
    // Without a rest icon the hover icon serves at rest too.
    dialog.Cancel.Set_Icons(IDI_CANCEL_HOVER, 0, 16);
    EXPECT_EQ(dialog.Cancel.Rest_Icon, dialog.Cancel.Hover_Icon);
}

TEST_F(ButtonsTest, AnIconAloneIsCentredAndAnIconWithTextStandsLeftOfIt) {
    const QColor face = Of(GetSysColor(COLOR_BTNFACE));
    const std::vector<int> alone = Inked_Columns(Picture(dialog.Textless), face);
    ASSERT_FALSE(alone.empty());
    const int width = dialog.Textless.m_hWnd->widget->width();
    // For centred ink the first and last column add up to width - 1: on a button 40 wide, ink from
    // 12 to 27 gives 39. The tolerance of 2 allows for rounding and for uneven blank edges in the
    // icon.
    EXPECT_NEAR(alone.front() + alone.back(), width - 1, 2);

    const QImage picture = Picture(dialog.Cancel);
    const std::vector<int> inked = Inked_Columns(picture, face);
    ASSERT_FALSE(inked.empty());
    // The 32-pixel icon fills columns 0..31; the text is centred in the area from column 34 on.
    EXPECT_LE(inked.front(), 2);
    // Ink from column 32 on belongs to the text. Its gap from column 34 must match its gap to the
    // right edge within 3 pixels, which is what centred in the remaining area means.
    std::vector<int> text;
    for (const int x : inked) {
        if (x >= 32)
            text.push_back(x);
    }
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.front(), 34);
    EXPECT_NEAR(text.front() - 34, picture.width() - 1 - text.back(), 3);
}

TEST_F(ButtonsTest, PressedButtonsLookSunkenHoveredOnesRaised) {
    const QColor shadow = Of(GetSysColor(COLOR_BTNSHADOW)), light = Of(GetSysColor(COLOR_BTNHIGHLIGHT));
    // Sunken means shadow on the left and light on the right; the raised look below swaps them.
    // The samples are taken at the middle of an edge, away from the corners where two edges meet.
    QImage pressed = Draw(dialog.Other, ODS_SELECTED);
    EXPECT_EQ(pressed.pixelColor(0, pressed.height() / 2), shadow);
    EXPECT_EQ(pressed.pixelColor(pressed.width() - 1, pressed.height() / 2), light);
    // Hovered is set by hand, so the drawing is tested without mouse, capture or cursor.
    dialog.Other.Hovered = 1;
    QImage raised = Draw(dialog.Other, 0);
    EXPECT_EQ(raised.pixelColor(0, raised.height() / 2), light);
    EXPECT_EQ(raised.pixelColor(raised.width() / 2, raised.height() - 1), shadow);
    dialog.Other.Hovered = 0;
    // Neither pressed nor lit, the button has no edge and its first column shows the face colour.
    // Set_Border(1) then draws a blue line there even at rest.
    EXPECT_EQ(Draw(dialog.Other, 0).pixelColor(0, raised.height() / 2), Of(GetSysColor(COLOR_BTNFACE)));
    dialog.Other.Set_Border(1);
    EXPECT_EQ(Draw(dialog.Other, 0).pixelColor(0, raised.height() / 2), QColor(0, 0, 200));
}

TEST_F(ButtonsTest, HoverLightsTheButtonWithItsTextColourUntilTheMouseLeaves) {
    ASSERT_NE(CWnd::GetActiveWindow(), nullptr);
    // Counting red pixels before the move shows that the red found later comes from the hover.
    EXPECT_EQ(Count_Near(Picture(dialog.Other), QRect(0, 0, 200, 50), QColor(255, 0, 0), 60), 0);
    Move_To(IDC_TEST_OTHER, 20, 10);
    EXPECT_EQ(dialog.Other.Hovered, 1);
    EXPECT_EQ(CWnd::GetCapture(), &dialog.Other);
    EXPECT_EQ(GetCursor(), dialog.Other.Cursor);
    EXPECT_EQ(CursorResourceId(GetCursor()), static_cast<UINT>(IDCR_HAND));
    EXPECT_GT(Count_Near(Picture(dialog.Other), QRect(0, 0, 200, 50), QColor(255, 0, 0), 60), 5);
    // Under the capture the button sees the mouse move on elsewhere and goes dark.
    Move_To(IDC_TEST_COLOURS, 5, 5);
    EXPECT_EQ(dialog.Other.Hovered, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ButtonsTest, ANoCaptureButtonGoesDarkOnlyThroughTrackHover) {
    // Without the capture the button gets no message when the mouse moves on to another control,
    // so it stays lit until Track_Hover compares the cursor position with its rectangle.
    dialog.Other.Set_No_Capture(1);
    Move_To(IDC_TEST_OTHER, 20, 10);
    EXPECT_EQ(dialog.Other.Hovered, 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Move_To(IDC_TEST_COLOURS, 5, 5);
    EXPECT_EQ(dialog.Other.Hovered, 1);
    dialog.Other.Track_Hover();
    EXPECT_EQ(dialog.Other.Hovered, 0);
    // With the cursor back over it, Track_Hover lights it and takes the capture.
    CRect r;
    dialog.Other.GetWindowRect(&r);
    // The cursor is placed without a mouse message, so it is Track_Hover that lights the button.
    // It takes the capture here even though the button was set not to.
    SetCursorPos(r.left + 5, r.top + 5);
    dialog.Other.Track_Hover();
    EXPECT_EQ(dialog.Other.Hovered, 1);
    EXPECT_EQ(CWnd::GetCapture(), &dialog.Other);
}

TEST_F(ButtonsTest, DraggingOutWithTheButtonDownKeepsTheCaptureUntilRelease) {
    Move_To(IDOK, 20, 10);
    ASSERT_EQ(dialog.Ok.Hovered, 1);
    // x = 300 is in the button's client coordinates and lies outside it. With the left button down
    // the hover ends but the capture stays, so the release still reaches this control; the first
    // move without MK_LBUTTON gives the capture up.
    dialog.Ok.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 10));
    EXPECT_EQ(dialog.Ok.Hovered, 0);
    EXPECT_EQ(CWnd::GetCapture(), &dialog.Ok);
    dialog.Ok.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(310, 10));
    EXPECT_EQ(CWnd::GetCapture(), &dialog.Ok);
    dialog.Ok.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(310, 10));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(ButtonsTest, LosingTheFocusOrTheCaptureEndsTheHover) {
    Move_To(IDOK, 20, 10);
    ASSERT_EQ(dialog.Ok.Hovered, 1);
    // Another window taking the capture must end the hover, or the first button would stay lit
    // with no further mouse messages to put it out.
    dialog.Other.SetCapture();
    EXPECT_EQ(dialog.Ok.Hovered, 0);
    ReleaseCapture();
    Move_To(IDC_TEST_OTHER, 20, 10);
    ASSERT_EQ(dialog.Other.Hovered, 1);
    // The message is sent directly, so the result does not depend on which control really has the
    // focus.
    dialog.Other.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(dialog.Other.Hovered, 0);
}

TEST_F(ButtonsTest, CursorsComeFromTheResources) {
    // -1 removes the cursor and counts as success, whereas an id without a cursor resource returns
    // false.
    EXPECT_TRUE(dialog.Ok.Set_Cursor(-1));
    EXPECT_EQ(dialog.Ok.Cursor, nullptr);
    EXPECT_FALSE(dialog.Ok.Set_Cursor(4242));
    EXPECT_TRUE(dialog.Ok.Set_Cursor(IDCR_HAND));
    EXPECT_NE(dialog.Ok.Cursor, nullptr);
}

TEST_F(ButtonsTest, TheIconButtonShowsItsHoverIconWhileLit) {
    // The rest picture is taken before Hovered is set, because Picture draws the button in its
    // current state.
    const QImage rest = Picture(dialog.Icon_Only);
    dialog.Icon_Only.Hovered = 1;
    const QImage lit = Picture(dialog.Icon_Only);
    // The lines are black when lit and paler at rest.
    EXPECT_GT(Count_Near(lit, lit.rect(), QColor(0, 0, 0), 60), 8);
    EXPECT_EQ(Count_Near(rest, rest.rect(), QColor(0, 0, 0), 60), 0);
}

TEST_F(ButtonsTest, APictureStretchesItsBitmapOverTheControl) {
    // The scratch folder lives to the end of the test, so the file is there whenever the resolver
    // hands out its path.
    const quorlin::test::Scratch_Folder scratch("quorlin-quadrants");
    ASSERT_FALSE(scratch.path().empty());
    const QString path = QString::fromStdString((scratch.path() / "quadrants.png").string());
    QImage quadrants(2, 2, QImage::Format_RGB32);
    quadrants.setPixelColor(0, 0, QColor(255, 0, 0));
    quadrants.setPixelColor(1, 0, QColor(0, 255, 0));
    quadrants.setPixelColor(0, 1, QColor(0, 0, 255));
    quadrants.setPixelColor(1, 1, QColor(255, 255, 255));
    ASSERT_TRUE(quadrants.save(path));
    // The path is captured by value because the resolver stays installed until TearDown, after the
    // local string is gone. Other ids get an empty path.
    CBitmap::SetResourceResolver([path](UINT id) {
        return id == IDB_TEST_QUADRANTS ? CString(path.toStdWString().c_str()) : CString();
    });
    dialog.Picture.Set_Bitmap(IDB_TEST_QUADRANTS);
    const QImage picture = Picture(dialog.Picture);
    const int w = picture.width(), h = picture.height();
    // Each of the four pixels covers a quarter of the control. Sampling at a quarter and three
    // quarters of width and height hits the middle of each patch, clear of the seams where colours
    // could blend.
    EXPECT_EQ(picture.pixelColor(w / 4, h / 4), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(3 * w / 4, h / 4), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(w / 4, 3 * h / 4), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(3 * w / 4, 3 * h / 4), QColor(255, 255, 255));
    // An id of 0 takes the picture away again, so the red quarter must be gone.
    dialog.Picture.Set_Bitmap(0);
    EXPECT_NE(Picture(dialog.Picture).pixelColor(w / 4, h / 4), QColor(255, 0, 0));
}

TEST_F(ButtonsTest, ColouredLinesKeepTheirColoursAndTheirHeight) {
    CColorListBox& list = dialog.Colours;
    list.Set_Item_Height(1.35);
    // The height is checked while the list is still empty; the rows of pixels examined below rely
    // on 16 per line.
    EXPECT_EQ(list.GetItemHeight(0), 16);
    EXPECT_EQ(list.Add_String(CString(L"已授权签名"), RGB(0, 128, 0)), 0);
    EXPECT_EQ(list.Add_String(CString(L"过期图章"), RGB(255, 0, 0)), 1);
    // Inserting at 0 moves the other lines down with their colours: the red one goes from index 1
    // to 2 and is looked for from y = 2 * 16 = 32.
    EXPECT_EQ(list.Insert_String(0, CString(L"标题"), RGB(0, 0, 255)), 0);
    EXPECT_EQ(list.GetItemData(2), static_cast<DWORD_PTR>(RGB(255, 0, 0)));
    const QImage picture = Picture(list);
    EXPECT_GT(Count_Near(picture, QRect(0, 0, picture.width(), 16), QColor(0, 0, 255), 60), 5);
    EXPECT_GT(Count_Near(picture, QRect(0, 32, picture.width(), 16), QColor(255, 0, 0), 60), 5);
}

TEST_F(ButtonsTest, ADisabledColourListShowsGreyLinesAndNoSelection) {
    CColorListBox& list = dialog.Colours;
    list.Set_Item_Height(1.35);
    list.Add_String(CString(L"红色一行"), RGB(255, 0, 0));
    list.Add_String(CString(L"蓝色一行"), RGB(0, 0, 255));
    // A line is selected before the list is disabled, so the missing highlight colour below is a
    // result of disabling and not of an empty selection.
    list.SetCurSel(0);
    list.EnableWindow(FALSE);
    const QImage picture = Picture(list);
    // Two lines of 16 pixels each make the 32 examined here.
    const QRect lines(0, 0, picture.width(), 32);
    EXPECT_EQ(Count_Near(picture, lines, QColor(255, 0, 0), 60), 0);
    EXPECT_EQ(Count_Near(picture, lines, QColor(0, 0, 255), 60), 0);
    EXPECT_EQ(Count_Near(picture, lines, Of(GetSysColor(COLOR_HIGHLIGHT)), 10), 0);
    // The grey count shows that the text is still drawn; without it an empty list would pass the
    // three checks above.
    EXPECT_GT(Count_Near(picture, lines, QColor(128, 128, 128), 30), 5);
}

} // namespace
