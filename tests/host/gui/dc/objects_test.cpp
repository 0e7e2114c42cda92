#include "canvas.h"

#include <gtest/gtest.h>

namespace {

LOGPEN PenOf(CPen* pen) {
    LOGPEN lp{};
    EXPECT_NE(pen, nullptr);
    if (pen)
        pen->GetLogPen(&lp);
    return lp;
}

TEST(SelectObject, AnswersThePreviousObjectAndSelectingItBackRestoresDrawing) {
    Canvas c;
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);

    CPen* original = c.dc.SelectObject(&red);
    EXPECT_EQ(PenOf(original).lopnColor, kBlack);
    EXPECT_EQ(c.dc.SelectObject(&blue), &red);
    EXPECT_EQ(c.dc.SelectObject(original), &blue);

    c.dc.MoveTo(0, 0);
    c.dc.LineTo(10, 0);
    EXPECT_EQ(c.At(5, 0), kBlack);
    EXPECT_EQ(c.dc.GetCurrentPen(), original);
}

TEST(SelectObject, EachKindKeepsItsOwnSlot) {
    Canvas c;
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kGreen);
    CFont font;
    font.CreatePointFont(120, _T("Arial"));

    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    CFont* oldFont = c.dc.SelectObject(&font);
    EXPECT_EQ(c.dc.GetCurrentPen(), &pen);
    EXPECT_EQ(c.dc.GetCurrentBrush(), &brush);
    EXPECT_EQ(c.dc.GetCurrentFont(), &font);

    c.dc.SelectObject(oldFont);
    c.dc.SelectObject(oldBrush);
    c.dc.SelectObject(oldPen);
    LOGBRUSH lb{};
    c.dc.GetCurrentBrush()->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, kWhite);
    LOGFONT lf{};
    c.dc.GetCurrentFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
}

TEST(SelectObject, AnObjectDestroyedWhileSelectedStillDrawsAndCanBeAnsweredBack) {
    Canvas c;
    CPen* original = nullptr;
    {
        CPen red(PS_SOLID, 1, kRed);
        original = c.dc.SelectObject(&red);
    }
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(10, 0);
    EXPECT_EQ(c.At(5, 0), kRed);

    CPen* gone = c.dc.SelectObject(original);
    EXPECT_EQ(PenOf(gone).lopnColor, kRed);
}

TEST(SaveDC, RestoresObjectsColoursAndModes) {
    Canvas c;
    const int level = c.dc.SaveDC();
    CPen pen(PS_SOLID, 3, kRed);
    c.dc.SelectObject(&pen);
    c.dc.SetTextColor(kBlue);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SaveDC();
    c.dc.SetTextColor(kGreen);

    EXPECT_TRUE(c.dc.RestoreDC(-1));
    EXPECT_EQ(c.dc.GetTextColor(), kBlue);
    EXPECT_TRUE(c.dc.RestoreDC(level));
    EXPECT_EQ(c.dc.GetTextColor(), kBlack);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(PenOf(c.dc.GetCurrentPen()).lopnColor, kBlack);
    EXPECT_FALSE(c.dc.RestoreDC(level));
}

TEST(Colours, SettersAnswerThePreviousValue) {
    Canvas c;
    EXPECT_EQ(c.dc.SetTextColor(kRed), kBlack);
    EXPECT_EQ(c.dc.SetTextColor(kBlue), kRed);
    EXPECT_EQ(c.dc.GetTextColor(), kBlue);
    EXPECT_EQ(c.dc.SetBkColor(kGreen), kWhite);
    EXPECT_EQ(c.dc.GetBkColor(), kGreen);
    EXPECT_EQ(c.dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(c.dc.SetBkMode(OPAQUE), TRANSPARENT);
}

TEST(Handles, FromHandleAndAttachReachTheSameContext) {
    Canvas c;
    EXPECT_EQ(CDC::FromHandle(c.dc.GetSafeHdc()), &c.dc);

    CDC borrowed;
    ASSERT_TRUE(borrowed.Attach(c.dc.m_hDC));
    borrowed.SetTextColor(kRed);
    borrowed.FillSolidRect(0, 0, 2, 2, kBlue);
    EXPECT_EQ(borrowed.Detach(), c.dc.m_hDC);

    EXPECT_EQ(c.dc.GetTextColor(), kRed);
    EXPECT_EQ(c.At(1, 1), kBlue);
}

TEST(Handles, BrushHandleConvertsBackToItsColour) {
    CBrush brush(RGB(170, 210, 150));
    HBRUSH handle = brush;
    LOGBRUSH lb{};
    ASSERT_EQ(CBrush::FromHandle(handle), &brush);
    CBrush::FromHandle(handle)->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, RGB(170, 210, 150));

    HBRUSH loose = ::CreateSolidBrush(kRed);
    CBrush* wrapper = CBrush::FromHandle(loose);
    ASSERT_NE(wrapper, nullptr);
    wrapper->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, kRed);
    EXPECT_TRUE(::DeleteObject(loose));
}

TEST(Handles, StockObjectsAreSharedAndDescribed) {
    EXPECT_EQ(::GetStockObject(NULL_BRUSH), ::GetStockObject(HOLLOW_BRUSH));
    LOGBRUSH lb{};
    CGdiObject::FromHandle(::GetStockObject(NULL_BRUSH))->GetObject(sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    EXPECT_EQ(::GetStockObject(999), nullptr);
}

TEST(Objects, CreatingTwiceFailsUntilDeleted) {
    CPen pen;
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 1, kRed));
    EXPECT_FALSE(pen.CreatePen(PS_SOLID, 1, kBlue));
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_TRUE(pen.CreatePen(PS_SOLID, 1, kBlue));
    EXPECT_EQ(PenOf(&pen).lopnColor, kBlue);
}

} // namespace
