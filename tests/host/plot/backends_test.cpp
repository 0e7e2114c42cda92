/*
 * Renders one fixed A3 page through the PDF, PNG, JPEG, EPS and HPGL writers and checks what lands
 * on disk. A page built in memory goes to a writer with a scratch folder path, and the result is
 * then read back as text by outside PDF tools, as raw bytes, or as decoded pixels. PNG and JPEG
 * readers turn images into one common pixel form, so the same frame check serves a rasterised PDF
 * and a directly written PNG. The last tests cover failure: a refused or broken write must report
 * failure and leave the folder as it was.
 */
#include "host/plot/backends/backend.h"

#include "host/db/text/font_map.h"
#include "host/os/safe_file.h"

#include "plot_test_support.h"

#include <cairo.h>
#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace host::plot;
namespace fs = std::filesystem;

namespace {

constexpr double kInset = 10.0; // the frame's distance from the page edge, mm

// An A3 sheet: a black frame 10 mm inside the page, a red line and a Chinese title.
Page A3Sheet() {
    Page page;
    page.widthMm = 420;
    page.heightMm = 297;
    // The order of the items matters: the PDF test fetches the title as items[2]. This closed
    // polyline lists four corners, and the writer has to draw the side back to the first one.
    page.items.push_back(PagePolyline{
        {{kInset, kInset}, {420 - kInset, kInset}, {420 - kInset, 297 - kInset}, {kInset, 297 - kInset}},
        true,
        1.0,
        0x000000});
    page.items.push_back(PagePolyline{{{50, 150}, {370, 150}}, false, 1.0, 0xFF0000});
    PageText title;
    // Page y grows upward from the bottom edge, so y = 30 puts the title near the foot of the
    // sheet, well away from the points that ExpectFrame samples.
    title.position = {250, 30};
    title.emSizeMm = 10;
    title.text = u"中文标题 A3";
    // When no matching font is found, the title keeps its default font. The PDF test that inspects
    // fonts asserts on the path for this reason.
    const auto font = host::text::MatchFontFile("Noto Sans CJK SC", false, false, true);
    if (font)
        title.font = *font;
    page.items.push_back(title);
    return page;
}

// A decoded image without padding between rows. A default one has zero size and no pixels, which
// is also what the readers return when they cannot open their file.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row from the top

    // There is no bounds check, so x and y must lie inside the image. With width 420, pixel (2, 2)
    // is element 2 * 420 + 2 = 842.
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    // Dark somewhere within `radius` pixels of (x, y).
    bool darkNear(int x, int y, int radius) const {
        // The search covers a square of 2 * radius + 1 pixels a side, 5 by 5 for radius 2. It
        // isn't clipped, so (x, y) must be at least radius pixels away from every image edge.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const std::uint32_t c = at(x + dx, y + dy);
                // All three channels must be below 128, so the pure red line (0xFF0000) does not
                // count as dark and can't be mistaken for the frame.
                if (((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128)
                    return true;
            }
        return false;
    }
};

Pixels ReadPng(const std::string& path) {
    Pixels p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        // The stride is in bytes and may include padding, so each row is located by y * stride and
        // not by the width.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Cairo stores a pixel as one native-endian 32-bit value with alpha in the top
                // byte, so reading whole words gives the same channel order on any machine.
                const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                // Transparent pixels read as white paper.
                p.rgb.push_back((argb >> 24) == 0 ? 0xFFFFFF : argb & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(s);
    return p;
}

Pixels ReadJpeg(const std::string& path) {
    Pixels p;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return p;
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // This has to come after the header is read, which sets a default colour space, and before
    // decompression starts, which fixes the output format. The row buffer of three bytes per pixel
    // relies on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    p.width = static_cast<int>(info.output_width);
    p.height = static_cast<int>(info.output_height);
    std::vector<unsigned char> row(static_cast<std::size_t>(p.width) * 3);
    // Each call to jpeg_read_scanlines advances output_scanline, which is what ends the loop. Rows
    // arrive from the top, the order Pixels expects.
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        for (int x = 0; x < p.width; ++x)
            p.rgb.push_back((row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return p;
}

// The frame's four sides are dark and the page centre and corners are the background.
void ExpectFrame(const Pixels& p, double pxPerMmX, double pxPerMmY, std::uint32_t background) {
    // Positions are millimetres times scale, cut to whole pixels. At 100 dpi the scale is about
    // 3.937, so the left side is at pixel 39 and the right side at 1614.
    const int left = static_cast<int>(kInset * pxPerMmX), right = static_cast<int>((420 - kInset) * pxPerMmX);
    const int top = static_cast<int>(kInset * pxPerMmY), bottom = static_cast<int>((297 - kInset) * pxPerMmY);
    // The sides are probed a third of the way along, clear of the corners and the red line. The
    // radius of 2 absorbs rounding and antialiasing.
    EXPECT_TRUE(p.darkNear(left, p.height / 3, 2));
    EXPECT_TRUE(p.darkNear(right, p.height / 3, 2));
    EXPECT_TRUE(p.darkNear(p.width / 3, top, 2));
    EXPECT_TRUE(p.darkNear(p.width / 3, bottom, 2));
    // A quarter of the way down is about 74 mm from the top, between the frame and the red line,
    // so only background shows there.
    EXPECT_EQ(p.at(p.width / 2, p.height / 4), background);
    EXPECT_EQ(p.at(2, 2), background);
    // The red line across the middle stays red.
    const std::uint32_t red = p.at(p.width / 2, static_cast<int>(147 * pxPerMmY));
    // The line is at y = 150 from the bottom, while pixel rows count from the top, hence the
    // sampled row at 297 - 150 = 147 mm.
    EXPECT_GT((red >> 16) & 0xFF, 200u);
    EXPECT_LT((red >> 8) & 0xFF, 80u);
}

} // namespace

TEST(PdfBackend, A3SheetIsOnePageOfA3WithTheChineseFontEmbedded) {
    plot_test::ScratchDir dir;
    // The name has a space and Chinese characters, so it tests path handling too, and the tool
    // commands below must quote it.
    const std::string path = dir.file("图纸 A3.pdf");
    const Page page = A3Sheet();
    ASSERT_FALSE(std::get<PageText>(page.items[2]).font.path.empty()) << "Noto Sans CJK SC is not installed";
    const RenderResult result = WritePdf(page, path, {});
    ASSERT_TRUE(result.ok) << result.message;

    const auto info = plot_test::RunTool("pdfinfo '" + path + "'");
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    // A point is 1/72 inch: 420 / 25.4 * 72 = 1190.55 and 297 / 25.4 * 72 = 841.89.
    EXPECT_NE(info.output.find("Page size:       1190.55 x 841.89 pts"), std::string::npos) << info.output;
    EXPECT_EQ(plot_test::RunTool("qpdf --check '" + path + "'").status, 0);
    const auto fonts = plot_test::RunTool("pdffonts '" + path + "'");
    EXPECT_NE(fonts.output.find("NotoSansCJK"), std::string::npos) << fonts.output;
    EXPECT_NE(fonts.output.find(" yes yes "), std::string::npos) << fonts.output; // embedded, subset
    const auto text = plot_test::RunTool("pdftotext '" + path + "' -");
    EXPECT_NE(text.output.find("中文标题"), std::string::npos) << text.output;

    // With -singlefile, pdftoppm adds only the extension to the given prefix and no page number,
    // so the image is page.png.
    ASSERT_EQ(plot_test::RunTool("pdftoppm -r 100 -png -singlefile '" + path + "' '" + dir.file("page") + "'")
                  .status,
              0);
    const Pixels pixels = ReadPng(dir.file("page.png"));
    // 420 mm at 100 dpi is 1653.5 pixels, rounded up to 1654. It is an ASSERT because ExpectFrame
    // would index outside an empty or smaller image.
    ASSERT_EQ(pixels.width, 1654);
    ExpectFrame(pixels, 100 / 25.4, 100 / 25.4, 0xFFFFFF);
}

TEST(PdfBackend, TextAsGeometryLeavesNoFontInTheFile) {
    plot_test::ScratchDir dir;
    RenderOptions options;
    options.textAsGeometry = true;
    ASSERT_TRUE(WritePdf(A3Sheet(), dir.file("a.pdf"), options).ok);
    const auto fonts = plot_test::RunTool("pdffonts '" + dir.file("a.pdf") + "'");
    EXPECT_EQ(fonts.output.find("NotoSansCJK"), std::string::npos) << fonts.output;
}

TEST(RasterBackends, ImagesHaveTheAskedPixelSizeBackgroundAndFrame) {
    struct Case {
        OutputKind kind;
        RasterSize size;
        std::uint32_t background;
    };
    // 420 x 297 mm at 200 dpi, and the same sheet as a raster medium of 840 x 594 pixels.
    const Case cases[] = {
        {OutputKind::Png, {PixelsAtDpi(420, 200), PixelsAtDpi(297, 200)}, 0xFFFFFF},
        {OutputKind::Jpg, {PixelsAtDpi(420, 200), PixelsAtDpi(297, 200)}, 0xFFFFFF},
        {OutputKind::Png, {840, 594}, 0xFFFFFF},
        {OutputKind::Jpg, {840, 594}, 0xFFFFFF},
    };
    // 420 / 25.4 * 200 = 3307.09 and 297 / 25.4 * 200 = 2338.58, so the conversion must round to
    // the nearest pixel; cutting off would give 2338.
    ASSERT_EQ(cases[0].size.width, 3307);
    ASSERT_EQ(cases[0].size.height, 2339);
    for (const Case& c : cases) {
        plot_test::ScratchDir dir;
        const std::string path = dir.file("sheet" + std::string(OutputKindExtension(c.kind)));
        Page page = A3Sheet();
        page.background = c.background;
        RenderOptions options;
        options.raster = c.size;
        const RenderResult result = RenderPage(page, c.kind, path, options);
        ASSERT_TRUE(result.ok) << result.message;
        const Pixels p = c.kind == OutputKind::Png ? ReadPng(path) : ReadJpeg(path);
        EXPECT_EQ(p.width, c.size.width);
        EXPECT_EQ(p.height, c.size.height);
        // The full check compares background pixels exactly, which suits lossless PNG. JPEG may
        // shift colours slightly, so only the left side is probed there.
        if (c.kind == OutputKind::Png)
            ExpectFrame(p, c.size.width / 420.0, c.size.height / 297.0, c.background);
        else
            EXPECT_TRUE(p.darkNear(static_cast<int>(kInset * c.size.width / 420.0), p.height / 3, 2));
    }
}

TEST(RasterBackends, BackgroundColourAndTransparencyReachThePixels) {
    plot_test::ScratchDir dir;
    Page page = A3Sheet();
    page.background = 0x204080;
    RenderOptions options;
    // One pixel per millimetre, so pixel (2, 2) lies in the margin outside the frame.
    options.raster = {420, 297};
    ASSERT_TRUE(WriteJpeg(page, dir.file("a.jpg"), options).ok);
    const std::uint32_t corner = ReadJpeg(dir.file("a.jpg")).at(2, 2);
    // The tolerance of 6 allows for JPEG loss. Red and blue differ widely (32 and 128), so swapped
    // channels would fail.
    EXPECT_NEAR(static_cast<int>((corner >> 16) & 0xFF), 0x20, 6);
    EXPECT_NEAR(static_cast<int>(corner & 0xFF), 0x80, 6);

    page.transparentBackground = true;
    ASSERT_TRUE(WritePng(page, dir.file("a.png"), options).ok);
    // Read through cairo directly, because ReadPng turns transparent pixels into white and drops
    // the alpha tested here.
    cairo_surface_t* s = cairo_image_surface_create_from_png(dir.file("a.png").c_str());
    const auto* first = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    EXPECT_EQ(first[0] >> 24, 0u);
    cairo_surface_destroy(s);
}

TEST(EpsBackend, BoundingBoxIsThePageInPoints) {
    plot_test::ScratchDir dir;
    ASSERT_TRUE(WriteEps(A3Sheet(), dir.file("a.eps"), {}).ok);
    const std::string eps = plot_test::ReadBytes(dir.file("a.eps"));
    EXPECT_TRUE(eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0")) << eps.substr(0, 40);
    // The box holds whole points, so 1190.55 by 841.89 becomes 1191 by 842.
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 1191 842"), std::string::npos);
}

TEST(PltBackend, HpglHasPenMovesAlongTheFrameInPlotterUnits) {
    plot_test::ScratchDir dir;
    const RenderResult result = WritePlt(A3Sheet(), dir.file("a.plt"), {});
    ASSERT_TRUE(result.ok) << result.message;
    // HPGL has 40 units per millimetre and y upward like the page, so coordinates are scaled
    // without flipping. The closed frame appears as one pen-down run that ends on its starting
    // point, 400,400.
    const std::string plt = plot_test::ReadBytes(dir.file("a.plt"));
    EXPECT_TRUE(plt.starts_with("IN;"));
    // 10 mm = 400 units; 410 mm = 16400; 287 mm = 11480.
    EXPECT_NE(plt.find("PU400,400;PD16400,400,16400,11480,400,11480,400,400;"), std::string::npos)
        << plt.substr(0, 300);
    EXPECT_NE(plt.find("PC2,255,0,0;"), std::string::npos);
    // The title's glyphs are filled polygons.
    EXPECT_NE(plt.find("PM2;FP1;"), std::string::npos);
    // SP0 puts the pen away and PG ends the page, so a file cut short would fail here.
    EXPECT_TRUE(plt.ends_with("SP0;PG;\n"));
}

TEST(Backends, UnwritableTargetsFailWithAMessageAndLeaveNoFile) {
    plot_test::ScratchDir dir;
    const std::string missingFolder = dir.file("missing/out");
    for (OutputKind kind :
         {OutputKind::Pdf, OutputKind::Eps, OutputKind::Png, OutputKind::Jpg, OutputKind::Plt}) {
        // Two kinds of failure: a parent folder that doesn't exist, and /proc, where the system
        // refuses to create files.
        for (const std::string& stem : {missingFolder, std::string("/proc/quorlin-plot")}) {
            const std::string path = stem + std::string(OutputKindExtension(kind));
            RenderOptions options;
            options.raster = {100, 70};
            const RenderResult result = RenderPage(A3Sheet(), kind, path, options);
            EXPECT_FALSE(result.ok) << path;
            EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
            EXPECT_FALSE(fs::exists(path)) << path;
        }
    }
    // Also shows that no writer created the missing folder or left a temporary file behind.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Backends, DwfAndUnusablePagesAreRefusedWithoutAFile) {
    plot_test::ScratchDir dir;
    const RenderResult dwf = RenderPage(A3Sheet(), OutputKind::Dwf, dir.file("a.dwf"), {});
    EXPECT_FALSE(dwf.ok);
    EXPECT_NE(dwf.message.find("DWF"), std::string::npos);
    Page empty;
    RenderOptions huge;
    // One side over the limit is enough for refusal, even though the other is only 10 pixels.
    huge.raster = {kMaxRasterSide + 1, 10};
    EXPECT_FALSE(WritePdf(empty, dir.file("b.pdf"), {}).ok);
    EXPECT_FALSE(WritePng(A3Sheet(), dir.file("c.png"), huge).ok);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Backends, AnExistingFileIsReplacedWhole) {
    plot_test::ScratchDir dir;
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the plot is written. Any leftover of it would show up as an 'x'.
    std::ofstream(dir.file("a.plt")) << std::string(100000, 'x');
    ASSERT_TRUE(WritePlt(A3Sheet(), dir.file("a.plt"), {}).ok);
    const std::string plt = plot_test::ReadBytes(dir.file("a.plt"));
    EXPECT_TRUE(plt.starts_with("IN;"));
    EXPECT_EQ(plt.find('x'), std::string::npos);
    // One entry means that only the plot remains, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A disk that fills up while a plot is written: every writer, the layered PDF (written by qpdf
// into the safe write's stream) among them, fails with the reason and leaves the file of an
// earlier plot as it was.
TEST(Backends, AFullDiskFailsEveryWriterAndKeepsTheOldFile) {
    struct Case {
        OutputKind kind;
        bool layers;
    };
    const Case cases[] = {{OutputKind::Pdf, false}, {OutputKind::Pdf, true},  {OutputKind::Eps, false},
                          {OutputKind::Png, false}, {OutputKind::Jpg, false}, {OutputKind::Plt, false}};
    plot_test::ScratchDir dir;
    Page sheet = A3Sheet();
    sheet.layerRuns = {{0, "图框"}, {1, "文字"}};
    for (const Case& c : cases) {
        // The "-layers" part keeps the two PDF cases in separate files, which the final count of
        // six depends on.
        const std::string path = dir.file(std::string("sheet") + (c.layers ? "-layers" : "") +
                                          std::string(OutputKindExtension(c.kind)));
        SCOPED_TRACE(path);
        std::ofstream(path) << "the plot of yesterday";
        RenderOptions options;
        options.raster = {400, 280};
        options.layersAsOptionalContent = c.layers;
        // The limit is held only around the render and lifted before the checks, so it can't
        // affect the next case's setup or later tests.
        host::os::LimitSafeWriteSpace(64);
        const RenderResult result = RenderPage(sheet, c.kind, path, options);
        host::os::LimitSafeWriteSpace(std::nullopt);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("磁盘已满"), std::string::npos) << result.message;
        EXPECT_EQ(plot_test::ReadBytes(path), "the plot of yesterday");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 6);
}
