// A picture a raster page shows smaller than its own pixels is scaled down by reading all of them:
// it is scaled once for each place it stands at, its copies there show that scaled picture, and
// the page counts the scaling by the pixels it reads and each copy by the pixels it covers. What a
// scaled picture shows is what painting the picture there shows. A PNG of thousands of copies in
// one place of a 512 x 512 picture ends quickly at its painting bound, or at Esc, and says so; the
// plot of 3,000 x 3,000 such copies (a drawing made here) ends at its work bound, or at Esc.
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/raster_image.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/plot/backends/backend.h"
#include "host/plot/backends/cairo_page.h"
#include "host/plot/backends/page_paint.h"
#include "host/plot/frontend/frontend.h"
#include "host/plot/plot_layout.h"
#include "plot_test_support.h"
#include "png_pixels.h"
#include "tests/host/db/dxf/round_trip_support.h"
#include "tests/support/small_work_bound.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace host::plot;

namespace {

// A picture of coloured noise, `side` pixels a side, opaque or with varying alpha.
std::shared_ptr<PagePixels> Noise(int side, bool opaque = true) {
    auto pixels = std::make_shared<PagePixels>();
    pixels->width = pixels->height = side;
    std::uint32_t state = 12345;
    for (int i = 0; i < side * side; ++i) {
        state = state * 1103515245u + 12345u;
        const std::uint32_t alpha = opaque ? 0xFF : (state >> 24 | 0x40);
        // Premultiplied: no channel above the alpha.
        const std::uint32_t r = (state >> 8 & 0xFF) * alpha / 255, g = (state >> 16 & 0xFF) * alpha / 255;
        pixels->argb.push_back(alpha << 24 | r << 16 | g << 8 | (state & 0xFF) * alpha / 255);
    }
    return pixels;
}

PageImage At(const std::shared_ptr<PagePixels>& pixels, PagePoint origin, PagePoint u, PagePoint v) {
    return PageImage{pixels, origin, u, v, {}};
}

Page A3() {
    Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    return page;
}

// The raster outputs' model: 4 pixels a millimetre.
const PaintModel kRaster{4.0};

TEST(ScaledPictures, CopiesAtOnePlaceShareOneScalingAndCostThePixelsTheyCover) {
    const Page page = A3();
    const auto picture = Noise(512);
    PaintCounter counter(kRaster);
    // 20 x 20 mm: 80 x 80 pixels for 512 x 512 of its own. The first is painted as it is, the
    // second scaled for the rest: both read the picture's own pixels.
    const PageImage small = At(picture, {200, 140}, {20, 0}, {0, 20});
    const PaintStep first = counter.next(small, page);
    EXPECT_FALSE(first.scaled);
    EXPECT_GE(first.cost, 512u * 512u);
    const PaintStep second = counter.next(small, page);
    EXPECT_TRUE(second.scaled);
    EXPECT_EQ(second.cost, first.cost);
    for (int copy = 0; copy < 3; ++copy) {
        const PaintStep again = counter.next(small, page);
        EXPECT_TRUE(again.scaled);
        EXPECT_LT(again.cost, 80u * 80u * 2);
        EXPECT_GE(again.cost, 80u * 80u);
    }
    // Another place reads them anew.
    EXPECT_EQ(counter.next(At(picture, {201, 140}, {20, 0}, {0, 20}), page).cost, first.cost);
    // Shown on more pixels than its own, or on a page of no pixels: painted as it is.
    const PageImage large = At(Noise(16), {10, 10}, {100, 0}, {0, 100});
    for (int copy = 0; copy < 3; ++copy) {
        const PaintStep step = counter.next(large, page);
        EXPECT_FALSE(step.scaled);
        EXPECT_EQ(step.cost, PaintCost(large, page, kRaster));
    }
    PaintCounter vector(PaintModel{});
    for (int copy = 0; copy < 3; ++copy) {
        const PaintStep step = vector.next(small, page);
        EXPECT_FALSE(step.scaled);
        EXPECT_EQ(step.cost, PaintCost(small, page, PaintModel{}));
    }
}

// Pictures covering the page, each at a place of its own, are kept scaled up to the bound of the
// kept pixels: beyond it each copy is scaled anew, costing the picture's own pixels again.
TEST(ScaledPictures, ScaledPicturesAreKeptUpToTheirBound) {
    const Page page = A3();
    const auto picture = Noise(2048);
    PaintCounter counter(kRaster);
    int kept = 0;
    bool full = false;
    for (int place = 0; place < 20; ++place) {
        const PageImage whole = At(picture, {place * 1e-3, 0}, {420, 0}, {0, 297});
        const PaintStep first = counter.next(whole, page);
        const PaintStep second = counter.next(whole, page);
        const PaintStep third = counter.next(whole, page);
        EXPECT_FALSE(first.scaled) << place;
        EXPECT_EQ(third.scaled, second.scaled) << place;
        EXPECT_EQ(third.cost < second.cost, second.scaled) << place;
        EXPECT_FALSE(second.scaled && full) << place;
        full = full || !second.scaled;
        kept += second.scaled ? 1 : 0;
    }
    EXPECT_TRUE(full);
    EXPECT_GT(kept, 0);
    EXPECT_LE(static_cast<std::size_t>(kept) * 1680 * 1188 * 4, kMostScaledPictureBytes);
}

// What DrawPage paints of a page on a 1680 x 1188 image surface, scaling pictures once for each
// place (a raster model) or painting each as it is (none).
std::vector<std::uint32_t> Painted(const Page& page, const PaintModel& model) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1680, 1188);
    cairo_t* cr = cairo_create(surface);
    CairoPageSetup setup;
    setup.unitsPerMmX = setup.unitsPerMmY = 4;
    setup.deviceHeight = 1188;
    setup.paintBackground = true;
    setup.paint = model;
    EXPECT_EQ(DrawPage(cr, page, setup), page.items.size());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels(1680 * 1188);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 1188; ++y)
        std::memcpy(pixels.data() + y * 1680, cairo_image_surface_get_data(surface) + y * stride, 1680 * 4);
    cairo_surface_destroy(surface);
    return pixels;
}

struct Placing {
    const char* name;
    PageImage image;
};

void PrintTo(const Placing& placing, std::ostream* out) {
    *out << placing.name;
}

class ScaledPictureTest : public ::testing::TestWithParam<Placing> {};

// The largest difference of a channel between two paintings.
int MostApart(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (const int shift : {0, 8, 16, 24})
            most = std::max(most, std::abs(static_cast<int>(a[i] >> shift & 0xFF) -
                                           static_cast<int>(b[i] >> shift & 0xFF)));
    return most;
}

// A picture over a grey area, once and then three times at its place: once, it shows pixel for
// pixel what painting it shows; its copies, shown through the picture scaled for the place, within
// two levels of a channel of that (the scaling's rounding).
TEST_P(ScaledPictureTest, ShowsWhatPaintingThePictureThereShows) {
    Page page = A3();
    page.items.push_back(PageFill{{{{50, 50}, {370, 50}, {370, 250}, {50, 250}}}, 0x808080});
    page.items.push_back(GetParam().image);
    const std::vector<std::uint32_t> once = Painted(page, kRaster);
    EXPECT_EQ(once, Painted(page, PaintModel{}));
    page.items.push_back(GetParam().image);
    page.items.push_back(GetParam().image);
    const std::vector<std::uint32_t> copies = Painted(page, kRaster);
    EXPECT_LE(MostApart(copies, Painted(page, PaintModel{})), 2);
    EXPECT_GT(MostApart(copies, Painted(A3(), PaintModel{})), 16);
}

PageImage Clipped(PageImage image) {
    image.clips.push_back(PageClipRegion{{{205, 145}, {215, 142}, {212, 156}}, false});
    image.clips.push_back(PageClipRegion{{{207, 147}, {209, 147}, {209, 149}, {207, 149}}, true});
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Placings, ScaledPictureTest,
    ::testing::Values(Placing{"AtAFractionOfAPixel", At(Noise(512), {200.13, 140.37}, {20, 0}, {0, 20})},
                      Placing{"Turned", At(Noise(512), {200, 140}, {17.3, 10}, {-10, 17.3})},
                      Placing{"Mirrored", At(Noise(300), {200, 160}, {25, 0}, {0, -18})},
                      Placing{"WithAlpha", At(Noise(400, false), {100.7, 60.2}, {30, 2}, {-1, 28})},
                      Placing{"PartlyOffThePage", At(Noise(512), {410.5, -5.25}, {20, 0}, {0, 20})},
                      Placing{"ClippedInAndOutside", Clipped(At(Noise(512), {200, 140}, {20, 0}, {0, 20}))}),
    [](const ::testing::TestParamInfo<Placing>& info) { return std::string(info.param.name); });

// Copies of one picture at two places of the page, turns taken, the same size at both and then
// another size at the second: each place shows its own scaling, as painting the picture there
// shows it (a scaling kept for the first place and shown at the second would be off there by a
// whole picture).
TEST(ScaledPictures, CopiesAtTwoPlacesShowEachPlacesOwnScaling) {
    const auto picture = Noise(512);
    const PageImage first = At(picture, {100.13, 80.37}, {20, 0}, {0, 20});
    for (const PageImage& second :
         {At(picture, {300.61, 180.29}, {20, 0}, {0, 20}), At(picture, {300.61, 180.29}, {26, 0}, {0, 26})}) {
        Page page = A3();
        for (int copy = 0; copy < 3; ++copy) {
            page.items.push_back(first);
            page.items.push_back(second);
        }
        const std::vector<std::uint32_t> copies = Painted(page, kRaster);
        EXPECT_LE(MostApart(copies, Painted(page, PaintModel{})), 2) << second.u.x;
        Page alone = A3();
        alone.items.push_back(first);
        EXPECT_GT(MostApart(copies, Painted(alone, PaintModel{})), 16);
    }
}

// 20,000 copies in one place of a 512 x 512 picture 20 mm wide (each scaled on its own, five
// seconds of painting for every thousand): a bound of the painting of about 5,000 copies ends the
// PNG there, told; Esc at the first look ends it with no file.
TEST(ScaledPictures, APngOfCopiesOfAPictureEndsAtItsPaintingBoundOrAtEsc) {
    Page page = A3();
    const auto picture = Noise(512);
    for (int i = 0; i < 20'000; ++i)
        page.items.push_back(At(picture, {200, 140}, {20, 0}, {0, 20}));
    RenderOptions options;
    options.raster = {1680, 1188};
    PaintCounter counter(kRaster);
    std::uint64_t bound = 0;
    for (int i = 0; i < 5'000; ++i)
        bound += counter.next(page.items.front(), page).cost;
    options.maxPaint = bound;
    plot_test::ScratchDir dir;
    const RenderResult bounded = WritePng(page, dir.file("copies.png"), options);
    ASSERT_TRUE(bounded.ok) << bounded.message;
    EXPECT_EQ(bounded.message,
              "页面上的图形要画的像素已达上限（" + std::to_string(bound) + " 个），其余内容未输出");
    const plot_test::Pixels pixels = plot_test::ReadPng(dir.file("copies.png"));
    EXPECT_NE(pixels.at(840, 1188 - 600), 0xFFFFFFu);
    EXPECT_EQ(pixels.at(100, 100), 0xFFFFFFu);

    options.maxPaint = kMaxPagePaint;
    options.stopRequested = [] { return true; };
    const RenderResult stopped = WritePng(page, dir.file("stopped.png"), options);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(std::filesystem::exists(dir.file("stopped.png")));
}

// A drawing of 3,000 x 3,000 copies in one place of a block holding a 512 x 512 picture 20 x 20
// units large (a PNG file beside it), plotted to a PNG of the window (0, 0)-(300, 200).
class PictureArrayPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        const auto noise = Noise(512);
        cairo_surface_t* png = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(noise->argb.data()), CAIRO_FORMAT_ARGB32, 512, 512, 512 * 4);
        ASSERT_EQ(cairo_surface_write_to_png(png, mOut.file("picture.png").c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(png);
        AcDbObjectId dictionary;
        ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(&mDb, dictionary), Acad::eOk);
        auto* definition = new AcDbRasterImageDef();
        definition->setSourceFileName(CString::FromUtf8(mOut.file("picture.png")).GetString());
        AcDbDictionary* images = nullptr;
        ASSERT_EQ(acdbOpenObject(images, dictionary, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId definitionId;
        ASSERT_EQ(images->setAt(L"PICTURE", definition, definitionId), Acad::eOk);
        definition->close();
        images->close();
        auto* picture = new AcDbRasterImage();
        picture->setImageDefId(definitionId);
        ASSERT_TRUE(picture->setOrientation({0, 0, 0}, {20, 0, 0}, {0, 20, 0}));
        const AcDbObjectId block = dxf_test::AddBlock(mDb, L"PICTURE");
        dxf_test::Append(block, picture);
        plot_test::AppendToModel(mDb, new AcDbMInsertBlock(AcGePoint3d(140, 90, 0), block, 3000, 3000, 0, 0));
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
};

TEST_F(PictureArrayPlotTest, ThePlotEndsAtItsWorkBoundOrAtEsc) {
    {
        const quorlin::test::SmallWorkBound bound(3'000'000);
        const std::string png = mOut.file("bounded.png");
        const PlotLayoutResult result = plot_test::PlotModelWindow(mDb, L"Z_PNG.pc3", 0, 0, 300, 200, png);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_NE(std::find(result.leftOut.begin(), result.leftOut.end(), WorkBoundNote(3'000'000)),
                  result.leftOut.end());
        const plot_test::Pixels pixels = plot_test::ReadPng(png);
        EXPECT_NE(pixels.at(plot_test::WindowPixelX(150), plot_test::WindowPixelY(100)), 0xFFFFFFu);
        EXPECT_EQ(pixels.at(plot_test::WindowPixelX(50), plot_test::WindowPixelY(50)), 0xFFFFFFu);
    }
    host::SetUserBreakPump([this] { mHost->keys().Press(VK_ESCAPE, 0x1B); });
    const std::string png = mOut.file("stopped.png");
    const PlotLayoutResult result = plot_test::PlotModelWindow(mDb, L"Z_PNG.pc3", 0, 0, 300, 200, png);
    host::SetUserBreakPump(nullptr);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(std::filesystem::exists(png));
}

} // namespace
