#include "canvas.h"

#include <gtest/gtest.h>

namespace {

struct PenCase {
    int width;
    int pixels;
};

class PenWidth : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenWidth, LinesAreAsThickAsThePen) {
    Canvas c;
    CPen pen(PS_SOLID, GetParam().width, kBlue);
    CPen* old = c.dc.SelectObject(&pen);
    c.dc.MoveTo(20, 30);
    c.dc.LineTo(120, 30);
    c.dc.MoveTo(140, 10);
    c.dc.LineTo(140, 90);
    c.dc.SelectObject(old);

    EXPECT_EQ(c.CountOther(kWhite, QRect(70, 0, 1, 100)), GetParam().pixels);
    EXPECT_EQ(c.CountOther(kWhite, QRect(0, 50, 160, 1)), GetParam().pixels);
    EXPECT_EQ(c.At(70, 30), kBlue);
}

INSTANTIATE_TEST_SUITE_P(Widths, PenWidth,
                         ::testing::Values(PenCase{0, 1}, PenCase{1, 1}, PenCase{2, 2}, PenCase{5, 5}));

TEST(Lines, ThinLineLeavesOutItsLastPixelAndMovesThePosition) {
    Canvas c;
    c.dc.MoveTo(10, 10);
    c.dc.LineTo(20, 10);
    EXPECT_EQ(c.Count(kBlack, QRect(0, 10, 160, 1)), 10);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(20, 10), kWhite);
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(20, 10));
}

TEST(Lines, NullPenDrawsNothing) {
    Canvas c;
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.MoveTo(10, 10);
    c.dc.LineTo(100, 50);
    EXPECT_EQ(c.CountOther(kWhite), 0);
}

TEST(Lines, DashedPenLeavesGaps) {
    Canvas c;
    c.dc.SetBkMode(TRANSPARENT);
    CPen pen(PS_DASH, 1, kBlack);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(0, 5);
    c.dc.LineTo(96, 5);
    const int inked = c.Count(kBlack, QRect(0, 5, 96, 1));
    EXPECT_EQ(inked, 72); // 18 on, 6 off, four times
}

TEST(FillSolidRect, FillsExactlyTheRectangleInAnyCornerOrder) {
    const CRect cases[] = {{10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}};
    for (const CRect& r : cases) {
        Canvas c;
        c.dc.FillSolidRect(&r, kRed);
        EXPECT_EQ(c.Count(kRed), 20 * 5);
        EXPECT_EQ(c.Ink(kWhite), QRect(10, 20, 20, 5));
    }
}

TEST(FillSolidRect, LeavesTheFillAsBackgroundColourAsMfcDoes) {
    Canvas c;
    c.dc.FillSolidRect(0, 0, 5, 5, kGreen);
    EXPECT_EQ(c.dc.GetBkColor(), kGreen);
}

TEST(Rectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c;
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kRed);
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&brush);
    c.dc.Rectangle(10, 10, 20, 16);

    EXPECT_EQ(c.Ink(kWhite), QRect(10, 10, 10, 6));
    EXPECT_EQ(c.Count(kBlue), 2 * 10 + 2 * 4);
    EXPECT_EQ(c.Count(kRed), 8 * 4);
}

TEST(Rectangle, HollowBrushLeavesTheInside) {
    Canvas c;
    c.dc.SelectStockObject(HOLLOW_BRUSH);
    c.dc.Rectangle(10, 10, 40, 30);
    EXPECT_EQ(c.At(25, 20), kWhite);
    EXPECT_EQ(c.At(10, 20), kBlack);
    EXPECT_EQ(c.At(39, 20), kBlack);
}

TEST(Ellipse, StaysInsideItsBoxAndFills) {
    Canvas c;
    CBrush brush(kGreen);
    c.dc.SelectObject(&brush);
    c.dc.Ellipse(20, 10, 60, 50);
    EXPECT_EQ(c.Ink(kWhite), QRect(20, 10, 40, 40));
    EXPECT_EQ(c.At(40, 30), kGreen);
    EXPECT_EQ(c.At(21, 11), kWhite);
}

TEST(Arc, RunsCounterClockwiseFromStartToEnd) {
    Canvas c;
    // From the right-hand point to the top point: the upper-right quarter only.
    c.dc.Arc(20, 20, 80, 80, 100, 50, 50, 0);
    const QRect ink = c.Ink(kWhite);
    EXPECT_GE(ink.left(), 48);
    EXPECT_LE(ink.bottom(), 51);
    EXPECT_GT(c.CountOther(kWhite), 30);
}

TEST(Arc, EqualRadialsDrawTheWholeEllipse) {
    Canvas c;
    c.dc.Arc(20, 20, 80, 80, 100, 50, 100, 50);
    EXPECT_EQ(c.Ink(kWhite), QRect(20, 20, 60, 60));
}

TEST(Polygon, FillsWithTheBrushInsideThePenOutline) {
    Canvas c;
    CBrush brush(kRed);
    c.dc.SelectObject(&brush);
    const POINT triangle[] = {{10, 10}, {90, 10}, {10, 90}};
    c.dc.Polygon(triangle, 3);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(20, 20), kRed);
    EXPECT_EQ(c.At(80, 80), kWhite);
}

TEST(Polyline, JoinsThePointsWithoutClosing) {
    Canvas c;
    const POINT points[] = {{10, 10}, {50, 10}, {50, 50}};
    c.dc.Polyline(points, 3);
    EXPECT_EQ(c.At(30, 10), kBlack);
    EXPECT_EQ(c.At(50, 30), kBlack);
    EXPECT_EQ(c.At(30, 30), kWhite);
    EXPECT_EQ(c.At(50, 50), kWhite);
}

TEST(Draw3dRect, PaintsTopLeftAndBottomRightEdges) {
    Canvas c;
    c.dc.Draw3dRect(10, 10, 20, 10, kRed, kBlue);
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.At(20, 10), kRed);
    EXPECT_EQ(c.At(10, 15), kRed);
    EXPECT_EQ(c.At(29, 15), kBlue);
    EXPECT_EQ(c.At(20, 19), kBlue);
    EXPECT_EQ(c.At(20, 15), kWhite);
    EXPECT_EQ(c.Ink(kWhite), QRect(10, 10, 20, 10));
}

TEST(DrawFocusRect, DrawingTwiceRestoresThePixels) {
    Canvas c;
    const CRect r(10, 10, 40, 30);
    c.dc.DrawFocusRect(&r);
    EXPECT_GT(c.CountOther(kWhite), 0);
    EXPECT_EQ(c.Ink(kWhite), QRect(10, 10, 30, 20));
    c.dc.DrawFocusRect(&r);
    EXPECT_EQ(c.CountOther(kWhite), 0);
}

TEST(Clip, IntersectClipRectLimitsDrawingUntilRestored) {
    Canvas c;
    const int saved = c.dc.SaveDC();
    EXPECT_EQ(c.dc.IntersectClipRect(20, 20, 40, 30), SIMPLEREGION);
    CRect box;
    c.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(20, 20, 40, 30));
    c.dc.FillSolidRect(0, 0, 160, 100, kRed);
    EXPECT_EQ(c.Ink(kWhite), QRect(20, 20, 20, 10));

    c.dc.RestoreDC(saved);
    c.dc.FillSolidRect(0, 0, 5, 5, kBlue);
    EXPECT_EQ(c.At(0, 0), kBlue);
}

TEST(Origins, WindowAndViewportOriginsShiftLogicalCoordinates) {
    Canvas c;
    c.dc.SetWindowOrg(100, 50);
    c.dc.SetViewportOrg(5, 6);
    c.dc.FillSolidRect(100, 50, 3, 2, kRed);
    EXPECT_EQ(c.Ink(kWhite), QRect(5, 6, 3, 2));
    EXPECT_EQ(c.dc.GetPixel(100, 50), kRed);
    POINT p{100, 50};
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 6);
}

TEST(Pixels, SetPixelAndGetPixelAgreeAndOutsideIsInvalid) {
    Canvas c;
    EXPECT_EQ(c.dc.SetPixel(3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(c.At(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(c.dc.GetPixel(3, 4), RGB(1, 2, 3));
    EXPECT_EQ(c.dc.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(c.dc.GetPixel(160, 0), CLR_INVALID);
}

} // namespace
