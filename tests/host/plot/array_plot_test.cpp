// Block arrays (MINSERT) of any size on the plotted page: the 400 x 400 array of filled squares of
// tests/fixtures/make_array_fixture.py drawn whole, each copy where it belongs; an array walked
// only where its copies meet the window gives the page that walking every copy gives; an array
// whose block draws nothing on the page is passed over whatever its size; Esc ends the drawing of a
// page; a page holds no more memory than its bound and says so, yet a page of lines as many as an
// A3 sheet of three million at the full bound is drawn whole; the copies of a picture share its
// pixels and a PDF holds them once; drawings made to defeat the walk's narrowing (copies of a square of
// lines, of a closed polyline, of an old-style polyline, of a reference to a block of lines or of a circle
// overlapping the page inside them among them) are drawn in a few steps and as walking everything draws them;
// a walk that reaches its work bound says so.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dictionary.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/old_polyline.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/proxy_entity.h"
#include "host/db/entities/raster_image.h"
#include "host/db/entities/text.h"
#include "host/db/entities/viewport.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/user_break.h"
#include "host/plot/backends/backend.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"
#include "png_pixels.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where a drawing point lands on the 594 x 420 pixel page a window is fitted and centred on.
struct Fit {
    double x0, y0, x1, y1;
    double scale() const { return std::min(594 / (x1 - x0), 420 / (y1 - y0)); }
    int x(double wx) const { return static_cast<int>(std::floor(297 + (wx - (x0 + x1) / 2) * scale())); }
    int y(double wy) const { return static_cast<int>(std::floor(210 - (wy - (y0 + y1) / 2) * scale())); }
};

// The frontend's page of model space's window (0, 0)-(100, 100) on a 100 x 100 mm page, clipped to
// the window as a plot is (so only what can reach it is walked).
host::plot::DrawNotes DrawWindow(AcDbDatabase& db, host::plot::FrontendOptions options,
                                 host::plot::Page& page) {
    host::plot::PlacementRequest request;
    request.window = {0, 0, 100, 100};
    request.printable = {0, 0, 100, 100};
    options.mapping = host::plot::PageMapping::Place(request);
    host::plot::ClipRegion clip;
    clip.polygon = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    options.windowClip.push_back(std::move(clip));
    page.widthMm = page.heightMm = 100;
    return host::plot::DrawSpace(db, db.modelSpaceId(), false, options, page);
}

// A new block holding the entities.
AcDbObjectId AddBlock(AcDbDatabase& db, const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
    const AcDbObjectId id = dxf_test::AddBlock(db, name);
    for (AcDbEntity* entity : entities)
        dxf_test::Append(id, entity);
    return id;
}

AcDbLine* LineOn(const wchar_t* layer) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.001, 0.001, 0));
    EXPECT_EQ(line->setLayer(layer), Acad::eOk);
    return line;
}

void AddLayer(AcDbDatabase& db, const wchar_t* name, bool off, bool frozen, bool plotted) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
    layer->setIsPlottable(plotted);
    ASSERT_EQ(table->add(layer), Acad::eOk);
    layer->close();
    table->close();
}

// An array of 32,767 x 32,767 copies of the block, two thousandths apart, inside the window.
void AddHugeArray(AcDbDatabase& db, AcDbObjectId block) {
    plot_test::AppendToModel(db,
                             new AcDbMInsertBlock(AcGePoint3d(10, 10, 0), block, 32767, 32767, 0.002, 0.002));
}

class ArrayPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
    }

    void readFixture() {
        const std::string path = std::string(QUORLIN_FIXTURES) + "/block_array.dxf";
        mDb = std::make_unique<AcDbDatabase>(false, true);
        ASSERT_EQ(mDb->readDwgFile(CString::FromUtf8(path).GetString()), Acad::eOk);
    }

    plot_test::Pixels plotted(const Fit& window) {
        const std::string png = mOut.file("array.png");
        const host::plot::PlotLayoutResult result =
            plot_test::PlotModelWindow(*mDb, L"Z_PNG.pc3", window.x0, window.y0, window.x1, window.y1, png);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_TRUE(result.leftOut.empty()) << result.leftOut.front();
        return plot_test::ReadPng(png);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    std::unique_ptr<AcDbDatabase> mDb;
};

// The sheet to a PDF file on A3, read back at 5 pixels a millimetre.
TEST_F(ArrayPlotTest, EveryCopyOfA400By400ArrayIsOnTheSheet) {
    readFixture();
    const std::string pdf = mOut.file("array.pdf");
    const host::plot::PlotLayoutResult result =
        plot_test::PlotModelWindow(*mDb, L"Z_PDF.pc3", 0, 0, 420, 297, pdf, L"P_(420.00_x_297.00_MM)");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.notes.empty()) << result.notes.front();
    const std::string base = mOut.file("array");
    ASSERT_EQ(plot_test::RunTool("pdftoppm -r 127 -gray -singlefile '" + pdf + "' '" + base + "'").status, 0);
    const std::string pgm = plot_test::ReadBytes(base + ".pgm");
    int width = 0, height = 0, max = 0, offset = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &max, &offset), 3);
    ASSERT_EQ(width, 2100);
    ASSERT_EQ(height, 1486);
    // The mean brightness (0 black .. 255 white) of the page in a box of the drawing (millimetres;
    // 297 mm are 1485.5 pixels).
    const auto mean = [&](double x0, double y0, double x1, double y1) {
        double sum = 0;
        int count = 0;
        for (int row = static_cast<int>((297 - y1) * 5); row < static_cast<int>((297 - y0) * 5); ++row)
            for (int column = static_cast<int>(x0 * 5); column < static_cast<int>(x1 * 5); ++column) {
                sum += static_cast<unsigned char>(
                    pgm[static_cast<std::size_t>(offset + 1 + row * width + column)]);
                ++count;
            }
        return sum / count;
    };
    // A square 0.35 on a side every 0.7 inks a quarter of the array: each tenth of it, across and
    // up, is grey; beside the array the sheet is white.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const double x = 70 + 28 * i, y = 8 + 28 * j;
            const double inside = mean(x + 1, y + 1, x + 27, y + 27);
            EXPECT_GT(inside, 255 * 0.65) << "part " << i << ", " << j;
            EXPECT_LT(inside, 255 * 0.85) << "part " << i << ", " << j;
        }
    EXPECT_GT(mean(10, 20, 60, 280), 250);
    EXPECT_GT(mean(355, 20, 410, 280), 250);
}

TEST_F(ArrayPlotTest, TheCornerCopiesStandWhereTheArrayPutsThemAndNoneBeyond) {
    readFixture();
    struct Corner {
        const char* what;
        Fit window;
        int firstColumn, firstRow;
    };
    const Corner corners[] = {
        {"first copies", {69.5, 7.5, 76.5, 12.45}, 0, 0},
        {"last copies", {345, 283.5, 352, 289.5}, 392, 394},
    };
    for (const Corner& c : corners) {
        const plot_test::Pixels page = plotted(c.window);
        for (int column = c.firstColumn; column < c.firstColumn + 10; ++column)
            for (int row = c.firstRow; row < c.firstRow + 7; ++row) {
                const double x = 70 + 0.7 * column, y = 8 + 0.7 * row;
                if (x < c.window.x0 || y < c.window.y0 || x + 0.7 > c.window.x1 || y + 0.7 > c.window.y1)
                    continue;
                const bool copy = column < 400 && row < 400;
                EXPECT_EQ(page.dark(c.window.x(x + 0.175), c.window.y(y + 0.175)), copy)
                    << c.what << ": copy " << column << ", " << row;
                EXPECT_FALSE(page.dark(c.window.x(x + 0.525), c.window.y(y + 0.525)))
                    << c.what << ": between copies " << column << ", " << row;
            }
    }
}

// A square block in an array turned by 30 degrees and spaced unevenly, plotted through windows that
// cut it: walking only the copies that can reach the window changes no pixel.
TEST_F(ArrayPlotTest, WalkingOnlyTheCopiesThatMeetTheWindowChangesNoPixel) {
    mDb = std::make_unique<AcDbDatabase>(true, true);
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(mDb->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"CELL");
    AcDbObjectId blockId;
    ASSERT_EQ(table->add(blockId, block), Acad::eOk);
    table->close();
    auto* square = new AcDbPolyline();
    for (const AcGePoint2d& p :
         {AcGePoint2d(0, 0), AcGePoint2d(1.5, 0), AcGePoint2d(1.5, 1), AcGePoint2d(0, 1)})
        square->addVertexAt(square->numVerts(), p);
    square->setClosed(true);
    ASSERT_EQ(block->appendAcDbEntity(square), Acad::eOk);
    square->close();
    block->close();
    auto* array = new AcDbMInsertBlock(AcGePoint3d(20, -30, 0), blockId, 90, 70, 2.5, -1.75);
    ASSERT_EQ(array->setRotation(30 * 3.14159265358979323846 / 180), Acad::eOk);
    plot_test::AppendToModel(*mDb, array);
    const Fit windows[] = {{40, -60, 80, -30}, {90, 10, 130, 40}, {-100, -100, 300, 200}};
    for (const Fit& window : windows) {
        host::plot::SetWindowCulling(false);
        const plot_test::Pixels all = plotted(window);
        host::plot::SetWindowCulling(true);
        const plot_test::Pixels culled = plotted(window);
        ASSERT_EQ(all.rgb.size(), culled.rgb.size());
        EXPECT_TRUE(all.rgb == culled.rgb) << window.x0 << ", " << window.y0;
        int inked = 0;
        for (const std::uint32_t pixel : culled.rgb)
            inked += pixel != 0xFFFFFF ? 1 : 0;
        EXPECT_GT(inked, 1000) << window.x0 << ", " << window.y0;
    }
    host::plot::SetWindowCulling(true);
}

// Arrays of a billion copies whose block draws nothing on the page: its line on a layer that is off,
// frozen or not plotted, an empty block, a block holding only a reference to one whose line is
// frozen and an attribute definition. Each is passed over as a whole: the walk asks whether to stop
// (every 256 steps) only a few times and draws nothing. A block that draws would be walked copy by
// copy: the walk is stopped there.
TEST_F(ArrayPlotTest, AnArrayWhoseBlockDrawsNothingOnThePageIsPassedOverWhateverItsSize) {
    struct Case {
        const wchar_t* block;
        bool draws;
    };
    const Case cases[] = {{L"OFFLINE", false}, {L"FROZEN", false}, {L"UNPLOTTED", false},
                          {L"EMPTY", false},   {L"NESTED", false}, {L"SHOWN", true}};
    for (const Case& c : cases) {
        AcDbDatabase db(true, true);
        AddLayer(db, L"OFF", true, false, true);
        AddLayer(db, L"ICE", false, true, true);
        AddLayer(db, L"NOPLOT", false, false, false);
        AddBlock(db, L"OFFLINE", {LineOn(L"OFF")});
        const AcDbObjectId frozen = AddBlock(db, L"FROZEN", {LineOn(L"ICE")});
        AddBlock(db, L"UNPLOTTED", {LineOn(L"NOPLOT")});
        AddBlock(db, L"EMPTY", {});
        AddBlock(db, L"NESTED",
                 {new AcDbBlockReference(AcGePoint3d(0, 0, 0), frozen),
                  new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"", L"TAG", L"", AcDbObjectId::kNull)});
        AddBlock(db, L"SHOWN", {LineOn(L"0")});
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId block;
        ASSERT_EQ(table->getAt(c.block, block), Acad::eOk);
        table->close();
        AddHugeArray(db, block);
        int looks = 0;
        host::plot::FrontendOptions options;
        options.stopRequested = [&looks] { return ++looks >= 40; };
        host::plot::Page page;
        const host::plot::DrawNotes notes = DrawWindow(db, options, page);
        EXPECT_EQ(notes.stopped, c.draws) << CString(c.block).ToUtf8();
        EXPECT_EQ(!page.items.empty(), c.draws) << CString(c.block).ToUtf8();
        if (!c.draws) {
            EXPECT_LT(looks, 4) << CString(c.block).ToUtf8();
        }
    }
}

// A plot of one sheet holding a billion copies of a line: Esc, pressed while the page is drawn, ends
// it; no file is written and the result says it was stopped.
TEST_F(ArrayPlotTest, EscStopsTheDrawingOfALongSheet) {
    mDb = std::make_unique<AcDbDatabase>(true, true);
    AddHugeArray(*mDb, AddBlock(*mDb, L"SHOWN", {LineOn(L"0")}));
    host::SetUserBreakPump([this] { mHost->keys().Press(VK_ESCAPE, 0x1B); });
    const std::string png = mOut.file("stopped.png");
    const host::plot::PlotLayoutResult result =
        plot_test::PlotModelWindow(*mDb, L"Z_PNG.pc3", 0, 0, 100, 100, png);
    host::SetUserBreakPump(nullptr);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(std::filesystem::exists(png));
}

// 3,000 x 3,000 copies of a text of 60 letters, all in one place: the page stops at its memory
// bound (a small one here), says so, and the memory the drawing took stays near the bound.
TEST_F(ArrayPlotTest, APageHoldsNoMoreMemoryThanItsBoundAndSaysSo) {
    mDb = std::make_unique<AcDbDatabase>(true, true);
    auto* text =
        new AcDbText(AcGePoint3d(0, 0, 0), L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567",
                     AcDbObjectId::kNull, 1);
    plot_test::AppendToModel(*mDb, new AcDbMInsertBlock(AcGePoint3d(10, 50, 0),
                                                        AddBlock(*mDb, L"LABEL", {text}), 3000, 3000, 0, 0));
    constexpr std::size_t kBound = 16 << 20;
    host::plot::FrontendOptions options;
    options.maxPageBytes = kBound;
    host::plot::Page page;
    const std::size_t before = mallinfo2().uordblks;
    const host::plot::DrawNotes notes = DrawWindow(*mDb, options, page);
    const std::size_t taken = mallinfo2().uordblks - before;
    EXPECT_EQ(notes.leftOut,
              std::vector<std::string>{"页面上的图形所占内存已达上限（16 MB），其余内容未画出"});
    EXPECT_GT(page.items.size(), 1'000u);
    EXPECT_LT(page.items.size(), 3000u * 3000u);
    EXPECT_LT(taken, kBound * 3 / 2);
}

// The page's bound scaled down from 2 GB for an A3 sheet of three million short lines to one of
// 30,000: the sheet is drawn whole for every output; ten times as many lines are not, and the
// notes say so.
class PageOfLinesTest : public ArrayPlotTest, public ::testing::WithParamInterface<host::plot::PageOutput> {};

TEST_P(PageOfLinesTest, APageOfLinesAsManyAsTheBoundAllowsIsDrawnWhole) {
    constexpr std::size_t kFullSheet = 3'000'000;
    constexpr std::size_t kLines = 30'000;
    mDb = std::make_unique<AcDbDatabase>(true, true);
    std::vector<AcDbEntity*> lines;
    for (int k = 0; k < 1000; ++k) {
        const double x = k % 40 * 0.05, y = k / 40 * 0.07;
        lines.push_back(new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 0.02, y + 0.01, 0)));
    }
    const AcDbObjectId block = AddBlock(*mDb, L"SHORT", lines);
    plot_test::AppendToModel(*mDb, new AcDbMInsertBlock(AcGePoint3d(1, 1, 0), block, 5, 6, 2, 2));
    host::plot::FrontendOptions options;
    options.output = GetParam();
    options.maxPageBytes = host::plot::kMaxPageBytes / (kFullSheet / kLines);
    host::plot::Page page;
    EXPECT_TRUE(DrawWindow(*mDb, options, page).leftOut.empty());
    EXPECT_EQ(page.items.size(), kLines);

    plot_test::AppendToModel(*mDb, new AcDbMInsertBlock(AcGePoint3d(30, 1, 0), block, 30, 9, 2, 2));
    host::plot::Page more;
    const host::plot::DrawNotes notes = DrawWindow(*mDb, options, more);
    EXPECT_EQ(notes.leftOut,
              std::vector<std::string>{"页面上的图形所占内存已达上限（20 MB），其余内容未画出"});
    EXPECT_GT(more.items.size(), kLines);
    EXPECT_LT(more.items.size(), 10 * kLines);
}

std::string OutputName(const ::testing::TestParamInfo<host::plot::PageOutput>& info) {
    static const char* const names[] = {"Raster", "Cairo", "LayeredPdf", "Hpgl"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Outputs, PageOfLinesTest,
                         ::testing::Values(host::plot::PageOutput::Raster, host::plot::PageOutput::Cairo,
                                           host::plot::PageOutput::LayeredPdf, host::plot::PageOutput::Hpgl),
                         OutputName);

// A 24-bit BMP of 16 x 16 pixels of coloured noise (so that its copies do not compress away).
std::string NoiseBmp() {
    constexpr int kSide = 16;
    constexpr std::uint32_t kData = kSide * kSide * 3;
    std::string bytes = "BM";
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>(value >> shift & 0xFF);
    };
    put32(54 + kData);
    put32(0);
    put32(54);
    for (const std::uint32_t field : {40u, 16u, 16u, 1u | 24u << 16, 0u, kData, 2835u, 2835u, 0u, 0u})
        put32(field);
    std::uint32_t state = 12345;
    for (std::uint32_t i = 0; i < kData; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16 & 0xFF);
    }
    return bytes;
}

// 20 x 20 copies of a block holding a picture of 16 x 16 pixels of noise: the page's images all show the
// one decoded copy of its pixels, and a PDF, with layers or without, holds the picture once and
// shows it 400 times, and an EPS defines it once.
TEST_F(ArrayPlotTest, CopiesOfAPictureShareItsPixelsAndAPdfHoldsThemOnce) {
    mDb = std::make_unique<AcDbDatabase>(true, true);
    AcDbObjectId dictionary;
    ASSERT_EQ(AcDbRasterImageDef::createImageDictionary(mDb.get(), dictionary), Acad::eOk);
    auto* definition = new AcDbRasterImageDef();
    const std::string bmp = mOut.file("noise.bmp");
    std::ofstream(bmp, std::ios::binary) << NoiseBmp();
    definition->setSourceFileName(CString::FromUtf8(bmp).GetString());
    AcDbDictionary* images = nullptr;
    ASSERT_EQ(acdbOpenObject(images, dictionary, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId definitionId;
    ASSERT_EQ(images->setAt(L"PHOTO", definition, definitionId), Acad::eOk);
    definition->close();
    images->close();
    auto* picture = new AcDbRasterImage();
    picture->setImageDefId(definitionId);
    ASSERT_TRUE(picture->setOrientation({0, 0, 0}, {4, 0, 0}, {0, 4, 0}));
    plot_test::AppendToModel(*mDb, new AcDbMInsertBlock(AcGePoint3d(1, 1, 0),
                                                        AddBlock(*mDb, L"PICTURE", {picture}), 20, 20, 5, 5));
    host::plot::Page page;
    EXPECT_TRUE(DrawWindow(*mDb, {}, page).leftOut.empty());
    std::set<const host::plot::PagePixels*> pixels;
    for (const host::plot::PagePrimitive& item : page.items)
        if (const auto* image = std::get_if<host::plot::PageImage>(&item))
            pixels.insert(image->pixels.get());
    ASSERT_EQ(pixels.size(), 1u);
    const auto& first = std::get<host::plot::PageImage>(page.items.front()).pixels;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.use_count(), 400);
    EXPECT_EQ(first->width, 16);

    for (const bool layers : {false, true}) {
        host::plot::RenderOptions render;
        render.layersAsOptionalContent = layers;
        const std::string pdf = mOut.file(layers ? "layers.pdf" : "plain.pdf");
        ASSERT_TRUE(host::plot::WritePdf(page, pdf, render).ok);
        // pdfimages -list: two title lines, then one line for each time a picture is shown, its
        // object number in the 11th column.
        const plot_test::ToolRun list = plot_test::RunTool("pdfimages -list '" + pdf + "'");
        ASSERT_EQ(list.status, 0) << list.output;
        std::istringstream rows(list.output);
        std::string row;
        std::size_t shown = 0;
        std::set<std::string> objects;
        for (int skip = 0; skip < 2 && std::getline(rows, row); ++skip) {
        }
        while (std::getline(rows, row)) {
            std::istringstream fields(row);
            std::string field;
            for (int column = 0; column < 11 && fields >> field; ++column) {
            }
            ++shown;
            objects.insert(field);
        }
        EXPECT_EQ(shown, 400u) << layers;
        EXPECT_EQ(objects.size(), 1u) << layers << list.output.substr(0, 400);
    }
    // The EPS defines the picture once and shows it at each copy: far less than the 400 copies of its
    // 768 bytes of colour that writing it at each copy takes.
    const std::string eps = mOut.file("pictures.eps");
    ASSERT_TRUE(host::plot::WriteEps(page, eps, {}).ok);
    EXPECT_LT(std::filesystem::file_size(eps), 400u * 768 / 4);
}

} // namespace

namespace {

// A block of the entities, as an array of 32,767 x 32,767 copies `spacing` apart at `at`.
AcDbMInsertBlock* HugeArray(AcDbDatabase& db, const wchar_t* name, const std::vector<AcDbEntity*>& entities,
                            const AcGePoint3d& at, double spacing,
                            const AcGeVector3d& normal = AcGeVector3d::kZAxis) {
    auto* array = new AcDbMInsertBlock(at, AddBlock(db, name, entities), 32767, 32767, spacing, spacing);
    EXPECT_EQ(array->setNormal(normal), Acad::eOk);
    return array;
}

AcDbLine* Segment(double x0, double y0, double x1, double y1) {
    return new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

std::vector<AcDbEntity*> SquareSides(double side) {
    return {Segment(0, 0, side, 0), Segment(side, 0, side, side), Segment(side, side, 0, side),
            Segment(0, side, 0, 0)};
}

AcGePoint3dArray SquareCorners(double side) {
    AcGePoint3dArray corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}})
        corners.append(AcGePoint3d(x, y, 0));
    return corners;
}

// The same square as one closed polyline, as an old-style polyline, and the circle through its
// sides.
AcDbPolyline* PolylineSquare(double side) {
    auto* square = new AcDbPolyline();
    for (const AcGePoint3d& p : SquareCorners(side))
        square->addVertexAt(square->numVerts(), AcGePoint2d(p.x, p.y));
    square->setClosed(true);
    return square;
}
AcDb2dPolyline* OldPolylineSquare(double side) {
    return new AcDb2dPolyline(AcDb::k2dSimplePoly, SquareCorners(side), 0, true);
}
AcDbCircle* RoundSquare(double side) {
    return new AcDbCircle(AcGePoint3d(side / 2, side / 2, 0), AcGeVector3d::kZAxis, side / 2);
}

// A drawing made to defeat the walk's narrowing, a window of it (the page's 100 x 100 mm), how
// many times at most the walk may ask whether to stop (every 256 steps) and whether it draws.
struct Hostile {
    const char* name;
    std::function<void(AcDbDatabase&)> make;
    int maxLooks;
    bool draws;
};

// Short lines in the plane of extrusion (0, 0.6, 0.8), whose x is the world's -x and y
// (0, -0.8, 0.6), from (100, 80): the window holds the copies of 100 columns and 100 rows.
void TiltedLines(AcDbDatabase& db) {
    plot_test::AppendToModel(db, HugeArray(db, L"DASH", {Segment(0, 0, 0.5, 0)}, AcGePoint3d(100, 80, 0), 1,
                                           AcGeVector3d(0, 0.6, 0.8)));
}
// A line and an entity without extents (what an XLINE is read as), beside the window.
void LineAndXline(AcDbDatabase& db) {
    plot_test::AppendToModel(db, HugeArray(db, L"XLINED", {Segment(0, 0, 0.4, 0.4), new AcDbProxyEntity()},
                                           AcGePoint3d(200, 200, 0), 1));
}
// Squares 1000 on a side a thousandth apart from (-300, -300): every copy covers the window. The
// same square as one closed polyline, as an old-style polyline, as a reference to a block of its
// sides, and the circle through its sides.
void OverlappingSquares(AcDbDatabase& db) {
    plot_test::AppendToModel(db,
                             HugeArray(db, L"SQUARE", SquareSides(1000), AcGePoint3d(-300, -300, 0), 0.001));
}
void OverlappingPolylines(AcDbDatabase& db) {
    plot_test::AppendToModel(
        db, HugeArray(db, L"SQUARE", {PolylineSquare(1000)}, AcGePoint3d(-300, -300, 0), 0.001));
}
void OverlappingOldPolylines(AcDbDatabase& db) {
    plot_test::AppendToModel(
        db, HugeArray(db, L"SQUARE", {OldPolylineSquare(1000)}, AcGePoint3d(-300, -300, 0), 0.001));
}
void OverlappingNestedSides(AcDbDatabase& db) {
    const AcDbObjectId sides = AddBlock(db, L"SIDES", SquareSides(1000));
    plot_test::AppendToModel(db,
                             HugeArray(db, L"SQUARE", {new AcDbBlockReference(AcGePoint3d(0, 0, 0), sides)},
                                       AcGePoint3d(-300, -300, 0), 0.001));
}
void OverlappingCircles(AcDbDatabase& db) {
    plot_test::AppendToModel(db,
                             HugeArray(db, L"ROUND", {RoundSquare(1000)}, AcGePoint3d(-300, -300, 0), 0.001));
}
// A reference to ten references ten wide and eight deep over a line on a layer that is off.
void HiddenTree(AcDbDatabase& db) {
    AddLayer(db, L"OFF", true, false, true);
    AcDbObjectId inner = AddBlock(db, L"LEVEL0", {LineOn(L"OFF")});
    for (int level = 1; level <= 8; ++level) {
        std::vector<AcDbEntity*> references;
        for (int k = 0; k < 10; ++k)
            references.push_back(new AcDbBlockReference(AcGePoint3d(k * 2, 0, 0), inner));
        inner = AddBlock(db, (L"LEVEL" + std::to_wstring(level)).c_str(), references);
    }
    plot_test::AppendToModel(db, new AcDbBlockReference(AcGePoint3d(10, 10, 0), inner));
}

void PrintTo(const Hostile& drawing, std::ostream* out) {
    *out << drawing.name;
}

class HostileArrayPlotTest : public ArrayPlotTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileArrayPlotTest, IsDrawnInAFewStepsAndLeavesNothingOut) {
    AcDbDatabase db(true, true);
    GetParam().make(db);
    int looks = 0;
    host::plot::FrontendOptions options;
    options.stopRequested = [&looks] {
        ++looks;
        return false;
    };
    host::plot::Page page;
    const host::plot::DrawNotes notes = DrawWindow(db, options, page);
    EXPECT_TRUE(notes.empty()) << notes.all().front();
    EXPECT_LE(looks, GetParam().maxLooks);
    EXPECT_EQ(!page.items.empty(), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, HostileArrayPlotTest,
    ::testing::Values(Hostile{"TiltedLines", TiltedLines, 200, true},
                      Hostile{"LineAndXline", LineAndXline, 2, false},
                      Hostile{"OverlappingSquares", OverlappingSquares, 200, false},
                      Hostile{"OverlappingPolylines", OverlappingPolylines, 200, false},
                      Hostile{"OverlappingOldPolylines", OverlappingOldPolylines, 200, false},
                      Hostile{"OverlappingNestedSides", OverlappingNestedSides, 200, false},
                      Hostile{"OverlappingCircles", OverlappingCircles, 200, false},
                      Hostile{"HiddenTree", HiddenTree, 2, false}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// Small versions of those drawings, plotted through windows that cut them: the narrowing changes
// no pixel.
TEST_F(ArrayPlotTest, NarrowingTiltedAndOverlappingArraysChangesNoPixel) {
    struct Case {
        const char* name;
        std::function<void(AcDbDatabase&)> make;
        Fit window;
    };
    const Case cases[] = {
        {"tilted",
         [](AcDbDatabase& db) {
             auto* array = new AcDbMInsertBlock(
                 AcGePoint3d(100, 80, 0),
                 AddBlock(db, L"DASH", {Segment(0, 0, 1.5, 0.5), Segment(0, 1, 0.3, 1)}), 60, 50, 2, 2);
             EXPECT_EQ(array->setNormal(AcGeVector3d(0, 0.6, 0.8)), Acad::eOk);
             plot_test::AppendToModel(db, array);
         },
         {30, 20, 70, 60}},
        {"squares",
         [](AcDbDatabase& db) {
             auto* array = new AcDbMInsertBlock(AcGePoint3d(0, 0, 0),
                                                AddBlock(db, L"SQUARE", SquareSides(40)), 60, 60, 0.5, 0.5);
             EXPECT_EQ(array->setRotation(0.3), Acad::eOk);
             plot_test::AppendToModel(db, array);
         },
         {20, 30, 50, 60}},
        {"polylines",
         [](AcDbDatabase& db) {
             auto* array = new AcDbMInsertBlock(
                 AcGePoint3d(0, 0, 0), AddBlock(db, L"SQUARE", {PolylineSquare(40)}), 60, 60, 0.5, 0.5);
             EXPECT_EQ(array->setRotation(0.3), Acad::eOk);
             plot_test::AppendToModel(db, array);
         },
         {20, 30, 50, 60}},
        {"circles",
         [](AcDbDatabase& db) {
             plot_test::AppendToModel(db, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0),
                                                               AddBlock(db, L"ROUND", {RoundSquare(40)}), 60,
                                                               60, 0.5, 0.5));
         },
         {20, 30, 50, 60}},
        {"xlined",
         [](AcDbDatabase& db) {
             plot_test::AppendToModel(
                 db, new AcDbMInsertBlock(
                         AcGePoint3d(0, 0, 0),
                         AddBlock(db, L"XLINED", {Segment(0, 0, 0.4, 0.4), new AcDbProxyEntity()}), 80, 80, 1,
                         1));
         },
         {20.2, 30.1, 45.3, 53.2}},
    };
    for (const Case& c : cases) {
        mDb = std::make_unique<AcDbDatabase>(true, true);
        c.make(*mDb);
        host::plot::SetWindowCulling(false);
        const plot_test::Pixels all = plotted(c.window);
        host::plot::SetWindowCulling(true);
        const plot_test::Pixels culled = plotted(c.window);
        ASSERT_EQ(all.rgb.size(), culled.rgb.size());
        EXPECT_TRUE(all.rgb == culled.rgb) << c.name;
        int inked = 0;
        for (const std::uint32_t pixel : culled.rgb)
            inked += pixel != 0xFFFFFF ? 1 : 0;
        EXPECT_GT(inked, 1000) << c.name;
    }
    host::plot::SetWindowCulling(true);
}

// A billion copies of a line in the window: the walk ends at its work bound (a small one here) and
// the notes say what it left out.
TEST_F(ArrayPlotTest, AWalkThatReachesItsBoundSaysSo) {
    AcDbDatabase db(true, true);
    AddHugeArray(db, AddBlock(db, L"SHOWN", {LineOn(L"0")}));
    host::plot::FrontendOptions options;
    options.maxPageWork = 600'000;
    host::plot::Page page;
    const host::plot::DrawNotes notes = DrawWindow(db, options, page);
    EXPECT_EQ(notes.leftOut,
              std::vector<std::string>{"绘图的工作量已达上限（600000 个单位），其余内容未画出"});
    EXPECT_FALSE(notes.stopped);
    EXPECT_GT(page.items.size(), 5'000u);
    EXPECT_LT(page.items.size(), 20'000u);
}

// Two viewports side by side on paper, each showing an array of a block whose line is on layer
// "X" (the array's reference on layer "0"): the one that freezes X draws nothing of it, the other
// every copy it frames, in either order: what one viewport's walk found of the block is not taken
// for the other's.
TEST_F(ArrayPlotTest, AViewportThatFreezesTheBlocksLayerShowsNoneOfItsCopiesAndTheOtherShowsThem) {
    for (const bool freezingFirst : {true, false}) {
        AcDbDatabase db(true, true);
        AddLayer(db, L"X", false, false, true);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db.getLayerTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId x;
        ASSERT_EQ(table->getAt(L"X", x), Acad::eOk);
        table->close();
        plot_test::AppendToModel(
            db,
            new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), AddBlock(db, L"ONX", {LineOn(L"X")}), 40, 40, 1, 1));
        // The layout's first viewport shows the paper itself and is not drawn.
        dxf_test::Append(db.paperSpaceId(), new AcDbViewport());
        for (const bool freezing : {freezingFirst, !freezingFirst}) {
            auto* viewport = new AcDbViewport();
            ASSERT_EQ(viewport->setCenterPoint(AcGePoint3d(freezing ? 25 : 75, 50, 0)), Acad::eOk);
            ASSERT_EQ(viewport->setWidth(40), Acad::eOk);
            ASSERT_EQ(viewport->setHeight(40), Acad::eOk);
            ASSERT_EQ(viewport->setViewCenter(AcGePoint2d(20, 20)), Acad::eOk);
            ASSERT_EQ(viewport->setViewHeight(40), Acad::eOk);
            AcDbObjectIdArray frozen;
            frozen.append(x);
            if (freezing) {
                ASSERT_EQ(viewport->freezeLayersInViewport(frozen), Acad::eOk);
            }
            dxf_test::Append(db.paperSpaceId(), viewport);
        }
        const host::plot::Page page = plot_test::DrawSpaceOn100MmPage(db, db.paperSpaceId(), true);
        int left = 0, right = 0;
        for (const host::plot::PagePrimitive& item : page.items)
            if (const auto* line = std::get_if<host::plot::PagePolyline>(&item);
                line != nullptr && !line->points.empty())
                ++(line->points.front().x < 50 ? left : right);
        EXPECT_EQ(left, 0) << freezingFirst;
        EXPECT_EQ(right, 40 * 40) << freezingFirst;
    }
}

} // namespace
