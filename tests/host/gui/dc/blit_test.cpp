#include "canvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

namespace {

TEST(BitBlt, CopiesFromAMemoryContext) {
    Canvas screen;
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen.dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen.dc, 20, 10));
    CBitmap* old = memory.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    memory.FillSolidRect(0, 0, 20, 10, kRed);
    memory.FillSolidRect(10, 0, 10, 10, kBlue);
    memory.SetPixel(5, 5, kGreen);

    ASSERT_TRUE(screen.dc.BitBlt(30, 40, 15, 10, &memory, 5, 0, SRCCOPY));
    EXPECT_EQ(screen.Ink(kWhite), QRect(30, 40, 15, 10));
    EXPECT_EQ(screen.At(30, 45), kGreen);
    EXPECT_EQ(screen.At(31, 45), kRed);
    EXPECT_EQ(screen.At(35, 40), kBlue);
    EXPECT_EQ(screen.Count(kBlue), 100);
    memory.SelectObject(old);
}

TEST(StretchBlt, ScalesTheSource) {
    Canvas screen;
    CDC memory;
    memory.CreateCompatibleDC(&screen.dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen.dc, 4, 2);
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 2, 2, kRed);
    memory.FillSolidRect(2, 0, 2, 2, kBlue);
    memory.SetStretchBltMode(COLORONCOLOR);

    screen.dc.StretchBlt(10, 10, 40, 20, &memory, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(screen.Count(kRed), 400);
    EXPECT_EQ(screen.Count(kBlue), 400);
    EXPECT_EQ(screen.At(29, 29), kRed);
    EXPECT_EQ(screen.At(30, 10), kBlue);
}

TEST(CBitmap, IsMadeFromPixelsRowByRowAndRefusesOtherFormats) {
    // 0x00RRGGBB per pixel, the top row first.
    const std::uint32_t pixels[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFF0000, 0x00FF00};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 32, pixels));
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(3, 2));
    Canvas screen;
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen.dc));
    CBitmap* old = memory.SelectObject(&bitmap);
    ASSERT_TRUE(screen.dc.BitBlt(10, 20, 3, 2, &memory, 0, 0, SRCCOPY));
    memory.SelectObject(old);
    EXPECT_EQ(screen.At(10, 20), kRed);
    EXPECT_EQ(screen.At(11, 20), kGreen);
    EXPECT_EQ(screen.At(12, 20), kBlue);
    EXPECT_EQ(screen.At(10, 21), kBlue);
    EXPECT_EQ(screen.At(12, 21), kGreen);
    CBitmap wrong;
    EXPECT_FALSE(wrong.CreateBitmap(3, 2, 1, 24, pixels));
    EXPECT_FALSE(wrong.CreateBitmap(0, 2, 1, 32, pixels));
    EXPECT_FALSE(bitmap.CreateBitmap(3, 2, 1, 32, pixels)) << "made already";
}

TEST(CBitmap, LoadsAnImageFileAndReportsItsSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const QString path = QDir(dir.path()).filePath("p.png");
    ASSERT_TRUE(picture.save(path));

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(path.toStdWString().c_str()));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 3);

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(_T("/nonexistent/none.png")));
    EXPECT_FALSE(missing.LoadBitmap(746u));
}

TEST(CBitmap, ResourceIdsGoThroughTheResolver) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("b.png");
    QImage(5, 4, QImage::Format_RGB32).save(path);
    CBitmap::SetResourceResolver(
        [&](UINT id) { return id == 746 ? CString(path.toUtf8().constData()) : CString(); });

    CBitmap found;
    CBitmap unknown;
    EXPECT_TRUE(found.LoadBitmap(746u));
    EXPECT_EQ(found.GetBitmapDimension(), CSize(5, 4));
    EXPECT_FALSE(unknown.LoadBitmap(747u));
    CBitmap::SetResourceResolver({});
}

TEST(PatBlt, PaintsWithTheBrushOrInverts) {
    Canvas c;
    CBrush brush(kRed);
    c.dc.SelectObject(&brush);
    c.dc.PatBlt(0, 0, 10, 10, PATCOPY);
    EXPECT_EQ(c.Count(kRed), 100);
    c.dc.PatBlt(0, 0, 5, 10, DSTINVERT);
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 255));
}

} // namespace
