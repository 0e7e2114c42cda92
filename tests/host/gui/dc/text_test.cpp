#include "canvas.h"

#include "host/gui/dc/text_measures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CRect Measure(CDC& dc, const CString& text, UINT format = DT_SINGLELINE) {
    CRect r(10, 10, 10, 10);
    dc.DrawText(text, &r, format | DT_CALCRECT);
    return r;
}

TEST(CreatePointFont, NinePointSongTiIsTwelvePixelsHigh) {
    Canvas c;
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, _T("宋体")));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);

    c.dc.SelectObject(&font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 12);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(c.dc.GetTextExtent(CString("图框")).cy, 12);

    // The glyphs stay inside the 12-pixel cell.
    c.dc.TextOut(20, 20, CString("图框信息"));
    const QRect ink = c.Ink(kWhite);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 31);
    EXPECT_GE(ink.height(), 9);
}

TEST(CreateFont, HeightsFollowTheLogicalFont) {
    struct Case {
        int height;
        int cell;
    };
    const Case cases[] = {{-12, 12}, {-24, 24}, {16, 16}};
    for (const Case& k : cases) {
        Canvas c;
        CFont font;
        font.CreateFont(k.height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, _T("宋体"));
        c.dc.SelectObject(&font);
        TEXTMETRIC tm{};
        c.dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmHeight, k.cell) << k.height;
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
    }
}

TEST(CreateFont, NarrowWidthNarrowsTheText) {
    Canvas c;
    CFont normal;
    CFont narrow;
    normal.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, _T("宋体"));
    narrow.CreateFont(-20, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, _T("宋体"));
    c.dc.SelectObject(&normal);
    const int wide = c.dc.GetTextExtent(CString("图框信息")).cx;
    c.dc.SelectObject(&narrow);
    EXPECT_LT(c.dc.GetTextExtent(CString("图框信息")).cx, wide * 3 / 4);
}

TEST(DrawText, CalcRectGrowsWithTheText) {
    Canvas c;
    const CRect one = Measure(c.dc, CString("ab"));
    const CRect two = Measure(c.dc, CString("abcdef"));
    EXPECT_EQ(one.TopLeft(), CPoint(10, 10));
    EXPECT_GT(one.Width(), 0);
    EXPECT_GT(two.Width(), one.Width());
    EXPECT_EQ(one.Height(), 12);
    EXPECT_EQ(c.CountOther(kWhite), 0); // measuring draws nothing
}

TEST(DrawText, CalcRectCountsLinesAndWordBreaks) {
    Canvas c;
    EXPECT_EQ(Measure(c.dc, CString("one\ntwo\nthree"), 0).Height(), 36);

    CRect r(0, 0, 40, 0);
    c.dc.DrawText(CString("aa bb cc dd ee ff"), &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GT(r.Height(), 12);
    EXPECT_LE(r.Width(), 40);
}

TEST(DrawText, CentredTextSitsInTheMiddle) {
    Canvas c;
    CRect box(20, 20, 140, 80);
    c.dc.DrawText(CString("中文ABC"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const QRect ink = c.Ink(kWhite);
    ASSERT_FALSE(ink.isNull());
    const QPointF centre = QRectF(ink).center();
    EXPECT_NEAR(centre.x(), 80, 2.0);
    EXPECT_NEAR(centre.y(), 50, 2.0);
}

TEST(DrawText, AlignsLeftAndRight) {
    Canvas c;
    CRect box(20, 20, 140, 40);
    c.dc.DrawText(CString("abc"), &box, DT_LEFT | DT_SINGLELINE);
    EXPECT_LE(c.Ink(kWhite).left(), 22);
    Canvas d;
    d.dc.DrawText(CString("abc"), &box, DT_RIGHT | DT_SINGLELINE);
    EXPECT_GE(d.Ink(kWhite).right(), 136);
    EXPECT_LE(d.Ink(kWhite).right(), 139);
}

TEST(DrawText, ChineseTextDrawsDistinctGlyphs) {
    Canvas a;
    Canvas b;
    CRect box(10, 10, 150, 40);
    a.dc.DrawText(CString("批打印"), &box, DT_SINGLELINE);
    b.dc.DrawText(CString("图框库"), &box, DT_SINGLELINE);
    EXPECT_GT(a.CountOther(kWhite), 40);
    EXPECT_GT(b.CountOther(kWhite), 40);
    EXPECT_NE(a.image, b.image);
}

TEST(DrawText, PrefixProcessing) {
    struct Case {
        const char* text;
        UINT format;
        const char* same;
    };
    const Case cases[] = {
        {"A&&B", 0, "A&B"},
        {"&Save", 0, "Save"},
        {"确定 && 不刷新", 0, "确定 & 不刷新"},
        {"A&&B", DT_NOPREFIX, "A&&B"},
    };
    for (const Case& k : cases) {
        Canvas c;
        EXPECT_EQ(Measure(c.dc, CString(k.text), k.format).Width(),
                  Measure(c.dc, CString(k.same), DT_SINGLELINE | DT_NOPREFIX).Width())
            << k.text;
    }
}

TEST(DrawText, PrefixedCharacterIsUnderlined) {
    Canvas plain;
    Canvas marked;
    CRect box(10, 10, 150, 40);
    plain.dc.DrawText(CString("Save"), &box, DT_SINGLELINE | DT_NOPREFIX);
    marked.dc.DrawText(CString("&Save"), &box, DT_SINGLELINE);
    // The underline is the only difference, under the first letter.
    QRect diff;
    for (int y = 0; y < plain.image.height(); ++y) {
        for (int x = 0; x < plain.image.width(); ++x) {
            if (plain.image.pixel(x, y) != marked.image.pixel(x, y))
                diff |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(diff.isNull());
    EXPECT_EQ(diff.height(), 1);
    EXPECT_GE(diff.top(), 10 + 9);
    EXPECT_LE(diff.left(), 11);
    EXPECT_LT(diff.right(), 10 + Measure(plain.dc, CString("S")).Width());
}

TEST(DrawText, EndEllipsisFitsTheBox) {
    Canvas c;
    CRect box(10, 10, 60, 30);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.DrawText(CString("a rather long file name.dwg"), &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    const QRect ink = c.Ink(kWhite);
    EXPECT_GE(ink.left(), 10);
    EXPECT_LT(ink.right(), 60);
}

// The cut end is the longest start that fits with "...", as trying every length from the longest
// finds it: drawn in the box, it gives the pixels of that start drawn whole.
TEST(DrawText, EndEllipsisKeepsTheLongestStartThatFitsWithTheDots) {
    const CString texts[] = {CString("a rather long file name.dwg"), CString("图框信息 long 名称 text"),
                             CString(std::wstring(300, L'W').c_str())};
    for (const CString& text : texts) {
        for (const int width : {1, 20, 45, 80, 140, 400}) {
            Canvas measure;
            CString expected = text;
            if (measure.dc.GetTextExtent(text).cx > width) {
                expected = CString("...");
                for (int n = text.GetLength() - 1; n > 0; --n) {
                    if (measure.dc.GetTextExtent(text.Left(n) + CString("...")).cx <= width) {
                        expected = text.Left(n) + CString("...");
                        break;
                    }
                }
            }
            Canvas cut(460, 40);
            Canvas whole(460, 40);
            CRect box(10, 10, 10 + width, 30);
            cut.dc.DrawText(text, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP);
            whole.dc.TextOut(10, 10, expected);
            EXPECT_EQ(cut.image, whole.image) << text.ToUtf8() << " in " << width << " pixels";
        }
    }
}

// A cell of 100,000 letters is shortened by measuring about what it shows, a few dozen times: not
// the whole text, nor once per letter (which measured billions of characters).
TEST(DrawText, EndEllipsisOfAHundredThousandLettersMeasuresAboutWhatTheBoxShows) {
    Canvas c(300, 40);
    CRect box(10, 10, 210, 30);
    const CString letters(std::wstring(100000, L'W').c_str());
    const host::gui::dc::TextMeasures before = host::gui::dc::TextMeasured();
    c.dc.DrawText(letters, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    const host::gui::dc::TextMeasures after = host::gui::dc::TextMeasured();
    const int shown = 200 / c.dc.GetTextExtent(CString("W")).cx;
    EXPECT_LT(after.texts - before.texts, 40u);
    EXPECT_LT(after.characters - before.characters, 40u * static_cast<unsigned>(shown));
    const QRect ink = c.Ink(kWhite);
    EXPECT_GT(ink.right(), 180);
    EXPECT_LT(ink.right(), 210);
}

TEST(BkMode, TransparentKeepsTheBackgroundAndOpaqueFillsTheCell) {
    struct Case {
        int mode;
        bool filled;
    };
    for (const Case k : {Case{TRANSPARENT, false}, Case{OPAQUE, true}}) {
        Canvas c(160, 100, QColor(0, 255, 0));
        c.dc.SetBkMode(k.mode);
        c.dc.SetBkColor(kRed);
        c.dc.SetTextColor(kBlue);
        c.dc.TextOut(20, 20, CString("Ab 图"));
        const CSize extent = c.dc.GetTextExtent(CString("Ab 图"));
        const QRect cell(20, 20, extent.cx, extent.cy);
        EXPECT_EQ(c.Count(kRed, cell) > 0, k.filled) << k.mode;
        EXPECT_EQ(c.Count(kGreen, cell) == 0, k.filled) << k.mode;
        EXPECT_EQ(c.CountOther(kGreen, QRect(0, 0, 160, 19)), 0) << k.mode;
    }
}

TEST(TextOut, DrawsInTheTextColourAtTheAlignment) {
    Canvas c;
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextColor(kRed);
    c.dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    c.dc.TextOut(100, 50, CString("HHH"));
    const QRect ink = c.Ink(kWhite);
    EXPECT_LE(ink.right(), 99);
    EXPECT_GE(ink.right(), 95);
    EXPECT_LE(ink.bottom(), 50);
    EXPECT_GE(ink.bottom(), 48);
    EXPECT_GT(c.Count(kRed), 10);
}

TEST(ExtTextOut, OpaqueOptionFillsTheRectangle) {
    Canvas c;
    c.dc.SetBkColor(kGreen);
    const CRect r(10, 10, 70, 40);
    c.dc.ExtTextOut(12, 12, ETO_OPAQUE, &r, CString("x"));
    EXPECT_EQ(c.Ink(kWhite), QRect(10, 10, 60, 30));
    EXPECT_EQ(c.At(65, 35), kGreen);
}

} // namespace
