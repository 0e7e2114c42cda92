// The pictures of a plotted page: where an image shows against the regions that clip it; a picture
// whose middle lies outside the window is drawn, cut at the window's edge; a picture is read only
// when one of its images shows; the pictures a page keeps stay within its memory bound, whether
// they are distinct pictures or definitions of one; a wipeout masks what lies under it and is no
// image.
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/line.h"
#include "host/db/entities/raster_image.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/plot/backends/backend.h"
#include "host/plot/frontend/frontend.h"
#include "host/plot/frontend/page_pictures.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using host::plot::PageClipRegion;
using host::plot::PagePoint;

namespace {

// A PNG of `side` x `side` pixels of one colour (0xRRGGBB).
void WritePicture(const std::string& path, int side, std::uint32_t rgb) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

const std::vector<PagePoint> kWindow = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

class PagePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        newDrawing();
    }

    // A new drawing with an image dictionary.
    void newDrawing() {
        mDb = std::make_unique<AcDbDatabase>(true, true);
        AcDbObjectId dictionary;
        ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(mDb.get(), dictionary), Acad::eOk);
    }

    // A new image definition of the picture file.
    AcDbObjectId define(const std::string& file) {
        AcDbObjectId id;
        auto* definition = new AcDbRasterImageDef();
        definition->setSourceFileName(CString::FromUtf8(file).GetString());
        AcDbDictionary* images = nullptr;
        EXPECT_EQ(acdbOpenObject(images, AcDbRasterImageDef::imageDictionary(mDb.get()), AcDb::kForWrite),
                  Acad::eOk);
        EXPECT_EQ(images->setAt(CString::FromUtf8("P" + std::to_string(++mDefinitions)).GetString(),
                                definition, id),
                  Acad::eOk);
        definition->close();
        images->close();
        return id;
    }

    // An image of the definition, `width` x `height` from (x, y), in model space.
    void place(AcDbObjectId definition, double x, double y, double width, double height) {
        auto* image = new AcDbRasterImage();
        image->setImageDefId(definition);
        ASSERT_TRUE(image->setOrientation({x, y, 0}, {width, 0, 0}, {0, height, 0}));
        plot_test::AppendToModel(*mDb, image);
    }

    // Model space's window (0, 0)-(100, 100) at a millimetre a unit from the page's lower-left
    // corner, on a page `pageWidth` mm wide and 100 high, clipped to the window as a plot is.
    host::plot::DrawNotes draw(host::plot::Page& page, host::plot::FrontendOptions options = {},
                               double pageWidth = 100) {
        host::plot::PlacementRequest request;
        request.window = {0, 0, 100, 100};
        request.printable = {0, 0, 100, 100};
        options.mapping = host::plot::PageMapping::Place(request);
        options.windowClip = {{kWindow, false}};
        page.widthMm = pageWidth;
        page.heightMm = 100;
        return host::plot::DrawSpace(*mDb, mDb->modelSpaceId(), false, options, page);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mFiles;
    std::unique_ptr<host::EditorHost> mHost;
    std::unique_ptr<AcDbDatabase> mDb;
    int mDefinitions = 0;
};

std::vector<const host::plot::PageImage*> Images(const host::plot::Page& page) {
    std::vector<const host::plot::PageImage*> images;
    for (const host::plot::PagePrimitive& item : page.items)
        if (const auto* image = std::get_if<host::plot::PageImage>(&item))
            images.push_back(image);
    return images;
}

} // namespace

// Pictures against the window (0, 0)-(100, 100) and a square hole (40, 40)-(60, 60) cut out of it.
TEST(PictureClips, APictureIsClippedOnlyByTheRegionsThatCutIt) {
    const PageClipRegion hole{{{40, 40}, {60, 40}, {60, 60}, {40, 60}}, true};
    const auto square = [](double x0, double y0, double x1, double y1) {
        return std::vector<PagePoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    struct Case {
        const char* name;
        std::vector<PagePoint> corners;
        std::vector<PageClipRegion> regions;
        std::optional<std::size_t> clips; // none: shown nowhere
    };
    const std::vector<Case> cases = {
        {"wholly inside", square(10, 10, 30, 30), {{kWindow, false}}, 0},
        {"on the window's edges", square(0, 0, 100, 100), {{kWindow, false}}, 0},
        {"its middle outside", square(80, 20, 180, 80), {{kWindow, false}}, 1},
        {"round the window", square(-10, -10, 110, 110), {{kWindow, false}}, 1},
        {"beside it", square(120, 20, 180, 80), {{kWindow, false}}, std::nullopt},
        {"touching it outside", square(100.5, 20, 180, 80), {{kWindow, false}}, std::nullopt},
        {"round the hole", square(10, 10, 90, 90), {{kWindow, false}, hole}, 1},
        {"in the hole", square(45, 45, 55, 55), {{kWindow, false}, hole}, std::nullopt},
        {"beside the hole", square(10, 10, 30, 30), {{kWindow, false}, hole}, 0},
        {"across the hole's side", square(50, 10, 90, 90), {{kWindow, false}, hole}, 1},
        {"turned beside the window's corner, its box over it",
         {{95, 115}, {115, 95}, {135, 115}, {115, 135}},
         {{kWindow, false}},
         std::nullopt},
        {"turned round the window's corner",
         {{100, 80}, {120, 100}, {100, 120}, {80, 100}},
         {{kWindow, false}},
         1},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<PageClipRegion>> clips =
            host::plot::PictureClips(c.corners, c.regions);
        ASSERT_EQ(clips.has_value(), c.clips.has_value()) << c.name;
        if (clips) {
            EXPECT_EQ(clips->size(), *c.clips) << c.name;
        }
    }
}

// A 100 x 60 picture from x = 80 in the window 0-100, its middle at x = 130, on a page 150 mm
// wide: it is drawn, cut at the window's edge, and nothing of it shows beyond.
TEST_F(PagePicturesTest, APictureWhoseMiddleLiesOutsideTheWindowIsDrawnCutAtItsEdge) {
    const std::string file = mFiles.file("red.png");
    WritePicture(file, 20, 0xFF0000);
    place(define(file), 80, 20, 100, 60);
    host::plot::Page page;
    EXPECT_TRUE(draw(page, {}, 150).empty());
    const std::vector<const host::plot::PageImage*> images = Images(page);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images.front()->clips.size(), 1u);
    EXPECT_EQ(images.front()->clips.front().polygon.size(), 4u);

    host::plot::RenderOptions options;
    options.raster = {300, 200};
    ASSERT_TRUE(host::plot::WritePng(page, mFiles.file("page.png"), options).ok);
    const plot_test::Pixels pixels = plot_test::ReadPng(mFiles.file("page.png"));
    EXPECT_EQ(pixels.at(170, 100), 0xFF0000u); // (85, 50) mm
    EXPECT_EQ(pixels.at(196, 100), 0xFF0000u); // (98, 50) mm
    EXPECT_EQ(pixels.at(210, 100), 0xFFFFFFu); // (105, 50) mm
    EXPECT_EQ(pixels.at(280, 100), 0xFFFFFFu); // (140, 50) mm
}

// A picture that cannot be read, placed where it shows, is told; placed beside the window (every
// entity walked, none culled) it is not read and nothing is told.
TEST_F(PagePicturesTest, APictureIsReadOnlyWhenOneOfItsImagesShows) {
    const std::string file = mFiles.file("damaged.png");
    std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    host::plot::FrontendOptions everything;
    everything.cullToWindow = false;
    place(define(file), 200, 20, 50, 50);
    host::plot::Page beside;
    EXPECT_TRUE(draw(beside, everything).empty());

    place(define(file), 20, 20, 50, 50);
    host::plot::Page shown;
    EXPECT_EQ(draw(shown, everything).leftOut,
              std::vector<std::string>{"图像文件缺失或无法读取，未画出：" + file});
}

// Pictures whose pixels alone pass the page's memory bound: 20 distinct pictures of 128 x 128
// pixels in the window against a bound of 1 MB, and 12 definitions of one 320 x 320 picture, each
// image's middle outside the window, against 4 MB. Each page keeps some of them, as many as the
// bound holds with what the PDF keeps of their pixels, and says it left the others out.
TEST_F(PagePicturesTest, ThePicturesAPageKeepsStayWithinItsMemoryBound) {
    struct Case {
        const char* name;
        bool distinct;
        int count;
        int side;
        std::size_t bound;
    };
    for (const Case& c : {Case{"distinct pictures", true, 20, 128, std::size_t{1} << 20},
                          Case{"definitions of one picture", false, 12, 320, std::size_t{4} << 20}}) {
        SCOPED_TRACE(c.name);
        newDrawing();
        for (int k = 0; k < c.count; ++k) {
            const std::string file = mFiles.file(c.distinct ? "p" + std::to_string(k) + ".png" : "one.png");
            if (c.distinct || k == 0)
                WritePicture(file, c.side, 0x010101u * static_cast<std::uint32_t>(k + 1));
            // Distinct pictures side by side inside the window; copies of one in strips from x =
            // 80, their middles at x = 130.
            if (c.distinct)
                place(define(file), k % 5 * 20, k / 5 * 20, 15, 15);
            else
                place(define(file), 80, k * 8, 100, 6);
        }
        ASSERT_GT(static_cast<std::size_t>(c.count) * c.side * c.side * 4, c.bound);
        host::plot::FrontendOptions options;
        options.maxPageBytes = c.bound;
        host::plot::Page page;
        const host::plot::DrawNotes notes = draw(page, options);
        EXPECT_EQ(notes.leftOut,
                  std::vector<std::string>{"页面上的图形所占内存已达上限（" + std::to_string(c.bound >> 20) +
                                           " MB），有图像未画出"});
        std::set<const host::plot::PagePixels*> kept;
        for (const host::plot::PageImage* image : Images(page)) {
            kept.insert(image->pixels.get());
            EXPECT_EQ(image->clips.size(), c.distinct ? 0u : 1u);
        }
        EXPECT_GE(kept.size(), 2u);
        EXPECT_LT(kept.size(), static_cast<std::size_t>(c.count));
        // Their pixels, and the PDF's copy of them (8 bytes a pixel), within the bound.
        const host::plot::PageMemory memory(host::plot::PageOutput::Cairo, false);
        std::size_t bytes = 0;
        for (const host::plot::PagePixels* pixels : kept)
            bytes += memory.pictureBytes(pixels->width, pixels->height);
        EXPECT_LE(bytes, c.bound);
    }
}

// A line, a wipeout over its middle and a line across the wipeout drawn after it: nothing is told,
// the wipeout is a mask on the page, and the plot shows the paper where it hides the first line
// and the second line across it.
TEST_F(PagePicturesTest, AWipeoutMasksWhatLiesUnderItAndIsNoImage) {
    plot_test::AppendToModel(*mDb, new AcDbLine(AcGePoint3d(10, 50, 0), AcGePoint3d(90, 50, 0)));
    auto* wipeout = new AcDbWipeout();
    AcGePoint2dArray corners;
    for (const auto& [x, y] : {std::pair{30.0, 30.0}, {70.0, 30.0}, {70.0, 70.0}, {30.0, 70.0}})
        corners.append(AcGePoint2d(x, y));
    ASSERT_EQ(wipeout->setFrom(corners, AcGeVector3d::kZAxis), Acad::eOk);
    plot_test::AppendToModel(*mDb, wipeout);
    plot_test::AppendToModel(*mDb, new AcDbLine(AcGePoint3d(50, 10, 0), AcGePoint3d(50, 90, 0)));
    host::plot::Page page;
    EXPECT_TRUE(draw(page).empty());
    ASSERT_EQ(page.items.size(), 3u);
    const auto* mask = std::get_if<host::plot::PageFill>(&page.items[1]);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->mask);

    host::plot::RenderOptions options;
    options.raster = {200, 200};
    ASSERT_TRUE(host::plot::WritePng(page, mFiles.file("masked.png"), options).ok);
    const plot_test::Pixels pixels = plot_test::ReadPng(mFiles.file("masked.png"));
    EXPECT_TRUE(pixels.inkNear(30, 100, 1));  // (15, 50) mm: the first line beside the wipeout
    EXPECT_FALSE(pixels.inkNear(80, 100, 3)); // (40, 50) mm: under the wipeout
    EXPECT_TRUE(pixels.inkNear(100, 80, 1));  // (50, 60) mm: the second line over it
}
