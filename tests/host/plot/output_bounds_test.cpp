// The output stage's bounds and stop, for every writer: a page whose file would pass the bound of
// its bytes ends there with its file (PLT) or is refused with the reason (PDF, layered PDF, EPS,
// PNG, JPG); a stop request ends every writer with no file and no temporary file; a raster page
// stops painting at the bound of its pixels and says so. And what the writers draw that a page
// asks: a picture clipped to its regions, and a mask showing the paper or the background.
#include "host/plot/backends/backend.h"

#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace host::plot;
namespace fs = std::filesystem;

namespace {

// 20,000 short lines of as many colours spread over an A3 page: every output writes more than a
// hundred kilobytes of them.
Page PageOfManyLines() {
    Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int i = 0; i < 20'000; ++i) {
        const double x = next() % 4000 / 10.0 + 10, y = next() % 2700 / 10.0 + 10;
        page.items.push_back(PagePolyline{{{x, y}, {x + 3, y + 2}}, false, 0.3, next() & 0xFFFFFF});
    }
    page.layerRuns = {{0, "线"}};
    return page;
}

struct Output {
    OutputKind kind;
    bool layers;
};

std::string NameOf(const Output& output) {
    return std::string(OutputKindName(output.kind)) + (output.layers ? " with layers" : "");
}

RenderOptions OptionsOf(const Output& output) {
    RenderOptions options;
    options.raster = {840, 594};
    options.layersAsOptionalContent = output.layers;
    return options;
}

const Output kOutputs[] = {{OutputKind::Pdf, false}, {OutputKind::Pdf, true},  {OutputKind::Eps, false},
                           {OutputKind::Png, false}, {OutputKind::Jpg, false}, {OutputKind::Plt, false}};

// Nothing but the files named is left in the folder (no temporary file of the safe write).
void ExpectOnly(const plot_test::ScratchDir& dir, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
        found.push_back(entry.path().filename().string());
    EXPECT_EQ(found, names);
}

} // namespace

// Each output of a page that passes a bound of 20,000 bytes: the PLT ends at the bound, whole, and
// says what it left out; the others write no file and say why.
TEST(OutputBounds, EveryOutputEndsAtTheBoundOfItsBytesWithItsFileOrSaysWhy) {
    const Page page = PageOfManyLines();
    constexpr std::uint64_t kBound = 20'000;
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(NameOf(output));
        plot_test::ScratchDir dir;
        const std::string path = dir.file("page" + std::string(OutputKindExtension(output.kind)));
        RenderOptions options = OptionsOf(output);
        const RenderResult unbounded = RenderPage(page, output.kind, path, options);
        ASSERT_TRUE(unbounded.ok) << unbounded.message;
        ASSERT_GT(fs::file_size(path), 5 * kBound);
        fs::remove(path);

        options.maxOutputBytes = kBound;
        const RenderResult bounded = RenderPage(page, output.kind, path, options);
        EXPECT_FALSE(bounded.stopped);
        EXPECT_NE(bounded.message.find("输出文件已达上限（20000 字节）"), std::string::npos)
            << bounded.message;
        if (output.kind == OutputKind::Plt) {
            EXPECT_TRUE(bounded.ok);
            EXPECT_NE(bounded.message.find("其余内容未输出"), std::string::npos) << bounded.message;
            const std::string plt = plot_test::ReadBytes(path);
            EXPECT_LE(plt.size(), kBound + 16);
            EXPECT_TRUE(plt.starts_with("IN;"));
            EXPECT_TRUE(plt.ends_with(";\nPU;SP0;PG;\n")) << plt.substr(plt.size() - 100);
            ExpectOnly(dir, {"page.plt"});
        } else {
            EXPECT_FALSE(bounded.ok);
            EXPECT_NE(bounded.message.find(path), std::string::npos) << bounded.message;
            ExpectOnly(dir, {});
        }
    }
}

// Esc while any output writes: the stop request answering yes at its first look, or only at its
// last one, once every byte is written and before the file takes the target's place. The writing
// ends, no file and no temporary file are left, and an old file is kept.
TEST(OutputBounds, AStopRequestEndsEveryWriterWithoutAFile) {
    const Page page = PageOfManyLines();
    for (const Output& output : kOutputs) {
        plot_test::ScratchDir dir;
        const std::string name = "page" + std::string(OutputKindExtension(output.kind));
        const std::string path = dir.file(name);
        RenderOptions options = OptionsOf(output);
        int looks = 0;
        options.stopRequested = [&looks] {
            ++looks;
            return false;
        };
        ASSERT_TRUE(RenderPage(page, output.kind, path, options).ok);
        const int lastLook = looks;
        ASSERT_GE(lastLook, 1);
        for (const int answeredAt : {1, lastLook}) {
            SCOPED_TRACE(NameOf(output) + ", yes at look " + std::to_string(answeredAt) + " of " +
                         std::to_string(lastLook));
            std::ofstream(path) << "the plot of yesterday";
            looks = 0;
            options.stopRequested = [&looks, answeredAt] { return ++looks >= answeredAt; };
            const RenderResult result = RenderPage(page, output.kind, path, options);
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.stopped);
            EXPECT_EQ(result.message, "已按 Esc 键中断出图。");
            EXPECT_EQ(plot_test::ReadBytes(path), "the plot of yesterday");
            ExpectOnly(dir, {name});
        }
    }
}

// 100 filled squares of 20 x 20 mm in a row at 4 pixels a millimetre: a bound of the pixels of
// about ten of them paints the first ones, leaves the rest and says so.
TEST(OutputBounds, ARasterPageStopsPaintingAtTheBoundOfItsPixels) {
    Page page;
    page.widthMm = 210;
    page.heightMm = 210;
    for (int i = 0; i < 100; ++i) {
        const double x = i % 10 * 21, y = i / 10 * 21;
        page.items.push_back(PageFill{{{{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}}}, 0x000000});
    }
    plot_test::ScratchDir dir;
    RenderOptions options;
    options.raster = {840, 840};
    const std::uint64_t square = PaintCost(page.items.front(), page, {4.0});
    options.maxPaint = square * 10 + square / 2;
    const RenderResult result = WritePng(page, dir.file("squares.png"), options);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "页面上的图形要画的像素已达上限（" + std::to_string(options.maxPaint) +
                                  " 个），其余内容未输出");
    const plot_test::Pixels pixels = plot_test::ReadPng(dir.file("squares.png"));
    // The first row of squares, at the page's bottom, is painted; the second row is not.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(pixels.dark(i * 84 + 40, 840 - 40)) << i;
    EXPECT_FALSE(pixels.dark(40, 840 - 124));
    EXPECT_FALSE(pixels.dark(400, 420));
}

// 100 copies of a 64 x 64 picture to an EPS, against a bound of the pixels of ten and a half copies:
// cairo's PostScript writer goes through the picture at each copy it shows, so the file shows the
// first ten, is whole, and says it left the rest out.
TEST(OutputBounds, AnEpsStopsAtTheBoundOfThePicturePixelsItGoesThrough) {
    auto noise = std::make_shared<PagePixels>();
    noise->width = noise->height = 64;
    std::uint32_t state = 7;
    for (int i = 0; i < 64 * 64; ++i) {
        state = state * 1103515245u + 12345u;
        noise->argb.push_back(0xFF000000u | state >> 8);
    }
    Page page;
    page.widthMm = page.heightMm = 100;
    for (int i = 0; i < 100; ++i)
        page.items.push_back(PageImage{noise, {10, 10}, {50, 0}, {0, 50}, {}});
    const std::uint64_t copy = PaintCost(page.items.front(), page, {0, true});
    ASSERT_GE(copy, 64u * 64u);
    RenderOptions options;
    options.maxPaint = copy * 10 + copy / 2;
    plot_test::ScratchDir dir;
    const RenderResult result = WriteEps(page, dir.file("copies.eps"), options);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "页面上的图形要画的像素已达上限（" + std::to_string(options.maxPaint) +
                                  " 个），其余内容未输出");
    const std::string eps = plot_test::ReadBytes(dir.file("copies.eps"));
    std::size_t shown = 0;
    for (std::size_t at = eps.find("execform"); at != std::string::npos; at = eps.find("execform", at + 1))
        ++shown;
    EXPECT_EQ(shown, 10u);
    EXPECT_NE(eps.find("%%EOF"), std::string::npos);
}

// A red picture of 100 x 100 pixels covering the page, clipped to the left half and then to the outside of a
// square hole: it shows in the left half but in the hole, and nowhere else; PNG, and JPG alike.
TEST(OutputBounds, APictureShowsOnlyInsideItsClipRegions) {
    auto red = std::make_shared<PagePixels>();
    red->width = red->height = 100;
    red->argb.assign(100 * 100, 0xFFFF0000u);
    Page page;
    page.widthMm = page.heightMm = 100;
    PageImage image;
    image.pixels = red;
    image.u = {100, 0};
    image.v = {0, 100};
    image.clips = {{{{0, 0}, {50, 0}, {50, 100}, {0, 100}}, false},
                   {{{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true}};
    page.items.push_back(image);
    plot_test::ScratchDir dir;
    RenderOptions options;
    options.raster = {200, 200};
    ASSERT_TRUE(WritePng(page, dir.file("clipped.png"), options).ok);
    const plot_test::Pixels pixels = plot_test::ReadPng(dir.file("clipped.png"));
    EXPECT_EQ(pixels.at(20, 20), 0xFF0000u);   // (10, 90) mm: left half, beside the hole
    EXPECT_EQ(pixels.at(80, 100), 0xFF0000u);  // (40, 50) mm
    EXPECT_EQ(pixels.at(40, 160), 0xFFFFFFu);  // (20, 20) mm: in the hole
    EXPECT_EQ(pixels.at(150, 100), 0xFFFFFFu); // (75, 50) mm: right half
}

// A green area, a mask over its middle and a red line over the mask: the mask shows the raster's
// background (blue here), or nothing where the background is transparent, and the HPGL/2 file
// fills it with the white pen; the line drawn after it shows.
TEST(OutputBounds, AMaskShowsThePaperOrTheBackgroundOverWhatLiesUnderIt) {
    Page page;
    page.widthMm = page.heightMm = 100;
    page.background = 0x0000FF;
    page.items.push_back(PageFill{{{{10, 10}, {90, 10}, {90, 90}, {10, 90}}}, 0x00FF00});
    PageFill mask{{{{30, 30}, {70, 30}, {70, 70}, {30, 70}}}, 0x00FF00};
    mask.mask = true;
    page.items.push_back(mask);
    page.items.push_back(PagePolyline{{{20, 50}, {80, 50}}, false, 2, 0xFF0000});
    plot_test::ScratchDir dir;
    RenderOptions options;
    options.raster = {100, 100};
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        page.transparentBackground = transparent;
        ASSERT_TRUE(WritePng(page, dir.file("masked.png"), options).ok);
        const plot_test::Pixels pixels = plot_test::ReadPng(dir.file("masked.png"));
        EXPECT_EQ(pixels.at(20, 20), 0x00FF00u);
        // Transparent pixels read white.
        EXPECT_EQ(pixels.at(40, 40), transparent ? 0xFFFFFFu : 0x0000FFu);
        EXPECT_EQ(pixels.at(50, 50), 0xFF0000u);
    }
    ASSERT_TRUE(WritePlt(page, dir.file("masked.plt"), {}).ok);
    const std::string plt = plot_test::ReadBytes(dir.file("masked.plt"));
    EXPECT_NE(plt.find("PC2,255,255,255;"), std::string::npos) << plt.substr(0, 200);
}
