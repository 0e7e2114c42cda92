// The device-context drawing operations, drawn into a memory context and read back pixel by pixel.

#include "host/gui/application.h"
#include "host/gui/dc/cdc.h"
#include "shell/gdi_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The ground colour each test starts from. Inked counts every other colour as drawn.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// Gives each test a blank 200 by 120 bitmap in a memory context, so drawing needs no window and
// can be read back with GetPixel.
class GdiUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the application is made, which reads the platform then. The last
        // argument 0 keeps a platform the caller has already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        host::gui::EnsureApplication();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 200, 120);
        // The bitmap selected before is kept so that TearDown can put it back; ours must be out of
        // the context before either is destroyed.
        old_bitmap = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 200, 120, kPaper);
    }
    void TearDown() override {
        dc.SelectObject(old_bitmap);
        dc.DeleteDC();
    }
    bool Inked(int x, int y) const { return dc.GetPixel(x, y) != kPaper; }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old_bitmap = nullptr;
};

TEST_F(GdiUtilTest, ADashedLineStartsAndEndsWithADash) {
    // 100 / 30 gives 3 parts: 0..33 and 66..100 are drawn.
    g_Gdi_Util.Draw_Line(&dc, 1, 0, 5, 100, 5, 0, 0, 0, false, 30);
    for (const int x : {0, 10, 32, 66, 80, 99})
        EXPECT_TRUE(Inked(x, 5)) << x;
    for (const int x : {34, 50, 65, 101})
        EXPECT_FALSE(Inked(x, 5)) << x;
    // An even count of parts gets one more: 100 / 25 = 4 becomes 5, drawn 0..20, 40..60, 80..100.
    g_Gdi_Util.Draw_Line(&dc, 1, 0, 20, 100, 20, 0, 0, 0, false, 25);
    for (const int x : {5, 45, 85})
        EXPECT_TRUE(Inked(x, 20)) << x;
    for (const int x : {30, 70})
        EXPECT_FALSE(Inked(x, 20)) << x;
}

TEST_F(GdiUtilTest, ADashLongerThanTheLineDrawsItWhole) {
    g_Gdi_Util.Draw_Line(&dc, 1, 0, 5, 100, 5, 0, 0, 0, false, 150);
    for (int x = 0; x < 100; x += 9)
        EXPECT_TRUE(Inked(x, 5)) << x;
    // The flag true asks for a solid line, so the dash length 30 has no effect. At x = 50 the
    // dashed line of the test above has its gap.
    g_Gdi_Util.Draw_Line(&dc, 1, 0, 30, 100, 30, 0, 0, 0, true, 30);
    EXPECT_TRUE(Inked(50, 30));
}

// A pen 3 pixels wide could leave a dot even for a line of no length. The 11 by 11 pixels around
// the point must stay blank.
TEST_F(GdiUtilTest, CoincidentPointsDrawNothing) {
    g_Gdi_Util.Draw_Line(&dc, 3, 50.2, 50.2, 50.2, 50.2, 0, 0, 0, true, 0);
    for (int y = 45; y < 56; ++y)
        for (int x = 45; x < 56; ++x)
            EXPECT_FALSE(Inked(x, y)) << x << "," << y;
}

TEST_F(GdiUtilTest, TheOutlineRunsThroughItsFourCornersInTheColour) {
    // The four numbers are two x values and then two y values, not a position and a size.
    // Fractions are dropped, so 10.9 becomes 10 and 60.2 becomes 60, and the sides lie at x 10 and
    // 60 and y 20 and 50.
    g_Gdi_Util.Draw_Rectangle_Outline(&dc, 10.9, 60.2, 50, 20, 1, 0, 0, 255);
    EXPECT_EQ(dc.GetPixel(10, 20), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(35, 20), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(60, 35), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(35, 50), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(10, 35), RGB(0, 0, 255));
    EXPECT_FALSE(Inked(35, 35));
}

// The returned box is checked twice: its centre must lie on the point given, and ink must be found
// inside it, so a box that was measured but not drawn into would fail.
TEST_F(GdiUtilTest, CentredTextIsCentredOnThePoint) {
    const CRect box = g_Gdi_Util.Draw_Centred_Text(&dc, CPoint(100, 60), 90, CString(L"图框 A1"));
    EXPECT_GT(box.Width(), 20);
    EXPECT_NEAR(box.CenterPoint().x, 100, 1);
    EXPECT_NEAR(box.CenterPoint().y, 60, 1);
    int inked = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            inked += Inked(x, y) ? 1 : 0;
    EXPECT_GT(inked, 10);
}

TEST_F(GdiUtilTest, CirclesAndSymbolsReachTheirEdges) {
    g_Gdi_Util.Draw_Circle(&dc, 1, 50, 50, 20, 0, 0, 0, true);
    // Either of two neighbouring columns will do, as rounding may place the edge of a circle one
    // pixel in. The centres stay blank with both values of the last flag; only Draw_Filled_Circle
    // fills.
    EXPECT_TRUE(Inked(30, 50) || Inked(31, 50));
    EXPECT_FALSE(Inked(50, 50));
    g_Gdi_Util.Draw_Circle(&dc, 1, 150, 50, 20, 0, 0, 0, false);
    EXPECT_TRUE(Inked(169, 50) || Inked(170, 50));
    EXPECT_FALSE(Inked(150, 50));
    g_Gdi_Util.Draw_Filled_Circle(&dc, 100, 100, 10, 255, 0, 0);
    EXPECT_EQ(dc.GetPixel(100, 100), RGB(255, 0, 0));
    g_Gdi_Util.Draw_Cross(&dc, 20, 100, 5, 1, 0, 0, 0);
    EXPECT_TRUE(Inked(16, 100));
    EXPECT_TRUE(Inked(20, 96));
}

TEST_F(GdiUtilTest, TheArcSymbolOfModeFourHasTwoUprightsAndTwoBaseLines) {
    // s = 48: g = 20, h = 16, r = 8, strokes from cy - 24 to cy + 24.
    g_Gdi_Util.Draw_Arc_Symbol(&dc, 1, kInk, CRect(0, 0, 200, 120), 48, 4);
    const int cx = 100, cy = 60;
    // The uprights stand half of h = 16 to each side of the centre, at x 92 and 108. The strokes
    // span y 36 to 84, and (100, 70) lies between the uprights and must stay blank.
    EXPECT_TRUE(Inked(cx - 8, cy + 10));
    EXPECT_TRUE(Inked(cx + 8, cy + 10));
    EXPECT_TRUE(Inked(cx, cy + 24));
    EXPECT_TRUE(Inked(cx, cy - 24));
    EXPECT_FALSE(Inked(cx, cy + 10));
}

// The pointers are compared, so an operation must select back the very objects it found, not equal
// ones. A new drawing operation belongs in this list.
TEST_F(GdiUtilTest, EveryOperationGivesBackThePenBrushAndFont) {
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    font.CreatePointFont(120, L"黑体");
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SelectObject(&font);
    const std::function<void()> operations[] = {
        [&] { g_Gdi_Util.Draw_Rectangle_Outline(&dc, 1, 50, 50, 1, 2, 9, 9, 9); },
        [&] { g_Gdi_Util.Draw_Centred_Text(&dc, CPoint(50, 50), 90, CString(L"比例")); },
        [&] { g_Gdi_Util.Draw_Line(&dc, 2, 0, 0, 90, 90, 9, 9, 9, false, 10); },
        [&] { g_Gdi_Util.Draw_Line_By(&dc, 2, 0, 0, 90, 0, 9, 9, 9, true, 0); },
        [&] { g_Gdi_Util.Draw_Cross(&dc, 50, 50, 4, 1, 9, 9, 9); },
        [&] { g_Gdi_Util.Draw_Horizontal_Dimension(&dc, 10, 90, 60, CString(L"841"), 9, 9, 9, 255, 0, 0); },
        [&] { g_Gdi_Util.Draw_Vertical_Dimension(&dc, 60, 10, 90, CString(L"594"), 9, 9, 9, 255, 0, 0); },
        [&] { g_Gdi_Util.Draw_Circle(&dc, 1, 50, 50, 10, 9, 9, 9, true); },
        [&] { g_Gdi_Util.Draw_Circle(&dc, 1, 50, 50, 10, 9, 9, 9, false); },
        [&] { g_Gdi_Util.Draw_Filled_Circle(&dc, 50, 50, 10, 9, 9, 9); },
        [&] { g_Gdi_Util.Fill_Rectangle(&dc, 1, 20, 1, 20, 9, 9, 9); },
        [&] { g_Gdi_Util.Draw_Text_At(&dc, 5, 5, CString(L"图号"), 9, 9, 9); },
        [&] { g_Gdi_Util.Draw_Arc_Symbol(&dc, 1, RGB(9, 9, 9), CRect(0, 0, 100, 100), 40, 3); },
    };
    // Names the failing operation. One that leaves its own pen behind also spoils the later
    // checks, since those operations then restore what they found; the lowest index reported is
    // the culprit.
    int index = 0;
    for (const auto& operation : operations) {
        operation();
        EXPECT_EQ(dc.GetCurrentPen(), &pen) << index;
        EXPECT_EQ(dc.GetCurrentBrush(), &brush) << index;
        EXPECT_EQ(dc.GetCurrentFont(), &font) << index;
        ++index;
    }
}

TEST_F(GdiUtilTest, DimensionTextsAreDrawnWholeAroundTheMiddle) {
    g_Gdi_Util.Draw_Horizontal_Dimension(&dc, 20, 180, 60, CString(L"图幅宽度 841"), 0, 0, 0, 255, 0, 0);
    // left and right start at the opposite edges, so the first red pixel found sets both.
    int red = 0, left = 200, right = 0;
    for (int y = 40; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // Loose limits instead of an exact colour, because smoothed glyph edges blend red with
            // the ground. The dimension line is black and is left out.
            if (GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100) {
                ++red;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(red, 10);
    // Much wider than the 10-pixel box it is centred on.
    EXPECT_GT(right - left, 40);
    // The text is centred on the middle of the dimension, (20 + 180) / 2 = 100, give or take the
    // blank space around the glyphs.
    EXPECT_NEAR((left + right) / 2, 100, 4);
}

} // namespace
