/*
 * Plots a small drawing end to end through the plot code and judges the result from the files that
 * come out, not from the calls made. Each test starts from the same model space and plot settings,
 * changes entities, layers or settings, then plots or queries the settings validator. PDF output
 * is checked with pdfinfo, qpdf and pdftoppm, and single pixels are compared as colours; PNG
 * output is read back through cairo. Objects opened for writing are closed before a plot starts,
 * because plotting has to read the same layout and tables.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/polyline.h"
#include "host/db/layer_table.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/db/sortents_table.h"
#include "host/ed/editor_host.h"
#include "host/ed/profile.h"
#include "host/plot/plot_layout.h"
#include "host/plot/plot_settings_validator.h"
#include "plot_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using plot_test::Fixture;
using plot_test::RunTool;
using plot_test::ScratchDir;

// Canonical name of A3 with the long side horizontal. It both selects the medium and serves as the
// expected value after refused calls. Local names such as ZK_A4 are a separate naming that the
// validator returns by index.
constexpr const ACHAR* kA3 = L"P_(420.00_x_297.00_MM)";

// A host whose plot folders are the fixture folders, and a drawing whose model space holds an
// A3 frame (a closed 420 x 297 polyline) set up to plot fit-to-A3 on the PDF device.
class PlotLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home folder is redirected before the host is created, so whatever the host looks up
        // there while starting finds the scratch folder. The database is a member and therefore
        // exists before this runs.
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();

        auto* frame = new AcDbPolyline();
        const double corners[4][2] = {{0, 0}, {420, 0}, {420, 297}, {0, 297}};
        for (unsigned i = 0; i < 4; ++i)
            frame->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
        frame->setClosed(true);
        append(frame);
        // Kept as an id rather than an open pointer, so each user opens the layout for just as
        // long as needed and a plot can open it in between.
        mModel = acdbLayoutManager()->findLayoutNamed(L"Model", &mDb);
        ASSERT_FALSE(mModel.isNull());
        setUp(L"Z_PDF.pc3", kA3, L"");
    }

    void append(AcDbEntity* entity) { plot_test::AppendToModel(mDb, entity); }

    // Differs from the gtest hook SetUp only by case. Tests call it again to switch device, medium
    // or style table, and it sets window, scale and rotation again each time. The device comes
    // before the medium because the validator refuses a medium that the current device lacks.
    void setUp(const ACHAR* device, const ACHAR* medium, const ACHAR* style) {
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mModel, AcDb::kForWrite), Acad::eOk);
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        EXPECT_EQ(v->setPlotCfgName(layout, device), Acad::eOk);
        EXPECT_EQ(v->setCanonicalMediaName(layout, medium), Acad::eOk);
        EXPECT_EQ(v->setCurrentStyleSheet(layout, style), Acad::eOk);
        // The window reaches 0.1 past the frame on each side, so the frame's line falls just
        // inside the page rather than on its very edge. Fitting 420.2 units onto 420 mm scales by
        // about 0.9995, so drawing coordinates can be read as page millimetres in the tests.
        v->setPlotWindowArea(layout, -0.1, -0.1, 420.1, 297.1);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, true);
        v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
        v->setPlotRotation(layout, AcDbPlotSettings::k0degrees);
        // Lets the style table named above act on the plot; the mono.ctb check needs this to see
        // its lines turn black.
        layout->setPlotPlotStyles(true);
        layout->close();
    }

    // The colour of the rendered page at a point in millimetres from the lower-left corner.
    static std::string PixelAt(const std::string& ppm, double xMm, double yMm, int dpi) {
        // Binary PPM: "P6\n<w> <h>\n255\n" then RGB rows from the top.
        int w = 0, h = 0, max = 0, offset = 0;
        // %n gives the number of characters read up to the end of the maximum value. One more
        // whitespace byte follows before the pixels, hence the offset + 1 below. If the header
        // does not parse, width and height stay 0 and the result is "outside".
        std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &offset);
        const int x = static_cast<int>(xMm / 25.4 * dpi);
        // Rows are stored from the top while yMm counts from the bottom, so the row is flipped. At
        // 300 dpi, 0.12 mm gives 1.42, cut to 1, which is row h - 2, the second from the bottom.
        const int y = h - 1 - static_cast<int>(yMm / 25.4 * dpi);
        const std::size_t at =
            static_cast<std::size_t>(offset + 1) + 3u * (static_cast<std::size_t>(y) * w + x);
        // Checked before anything is read: the index above is unsigned and wraps around for a
        // negative row or column. at + 2 is the blue byte, the last of the three needed.
        if (x < 0 || y < 0 || x >= w || y >= h || at + 2 >= ppm.size())
            return "outside";
        char text[16];
        std::snprintf(text, sizeof text, "%02x%02x%02x", static_cast<unsigned char>(ppm[at]),
                      static_cast<unsigned char>(ppm[at + 1]), static_cast<unsigned char>(ppm[at + 2]));
        return text;
    }

    // With -singlefile pdftoppm adds no page number, so the result is always render.ppm. A second
    // call overwrites that file, but earlier results stay valid because the bytes are returned as
    // a string.
    std::string Render(const std::string& pdf, int dpi) {
        const std::string base = mOut.file("render");
        RunTool("pdftoppm -r " + std::to_string(dpi) + " -singlefile " + pdf + " " + base);
        return plot_test::ReadBytes(base + ".ppm");
    }

    // Members are destroyed in reverse order: the database goes while the host still exists, and
    // the scratch folders go last. Keep this order when adding members.
    ScratchDir mHome;
    ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
    AcDbObjectId mModel;
};

// Checks the page twice: its size as the PDF states it, and its scale and position as seen in the
// rendered ink.
TEST_F(PlotLayoutTest, FrameFitToA3PdfHasThePageSizeAndTheFrameAtTheEdges) {
    const std::string pdf = mOut.file("frame.pdf");
    const host::plot::PlotLayoutResult result = host::plot::PlotLayout(mDb, mModel, pdf);
    ASSERT_TRUE(result.ok) << result.message;

    const plot_test::ToolRun info = RunTool("pdfinfo " + pdf);
    double w = 0, h = 0;
    // pdfinfo prints many lines, so the scan starts at the label. The assertion below keeps the
    // pointer arithmetic from running with npos.
    const std::size_t at = info.output.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info.output;
    std::sscanf(info.output.c_str() + at, "Page size: %lf x %lf", &w, &h);
    // PDF sizes are in points, 72 to the inch: 420 mm is about 1190.55 points, and 1190.55 * 25.4
    // / 72 gives 420 again.
    EXPECT_NEAR(w * 25.4 / 72, 420, 0.5);
    EXPECT_NEAR(h * 25.4 / 72, 297, 0.5);
    EXPECT_EQ(RunTool("qpdf --check " + pdf).status, 0);

    // At 300 dpi a pixel is about 0.085 mm wide. A probe at 0.12 mm reads the second pixel from
    // the edge, covering 0.085 to 0.169 mm, which is where the 0.1 window margin puts the frame's
    // line.
    const std::string ppm = Render(pdf, 300);
    EXPECT_NE(PixelAt(ppm, 210, 0.12, 300), "ffffff");   // bottom edge: ink
    EXPECT_NE(PixelAt(ppm, 210, 296.88, 300), "ffffff"); // top edge: ink
    EXPECT_NE(PixelAt(ppm, 0.12, 148, 300), "ffffff");   // left edge: ink
    EXPECT_NE(PixelAt(ppm, 419.88, 148, 300), "ffffff"); // right edge: ink
    EXPECT_EQ(PixelAt(ppm, 210, 148, 300), "ffffff");    // inside the frame
}

TEST_F(PlotLayoutTest, ColoursFollowLayersStyleTablesAndFrozenLayers) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(mDb.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* green = new AcDbLayerTableRecord();
    green->setName(L"GREEN");
    AcCmColor greenColor;
    greenColor.setColorIndex(3);
    green->setColor(greenColor);
    auto* frozen = new AcDbLayerTableRecord();
    frozen->setName(L"FROZEN");
    frozen->setIsFrozen(true);
    AcDbObjectId greenId, frozenId;
    // The ids are filled in here; the lines below need them for setLayer, so the layers must be
    // added first.
    layers->add(greenId, green);
    layers->add(frozenId, frozen);
    green->close();
    frozen->close();
    layers->close();

    auto* red = new AcDbLine({100, 100, 0}, {300, 100, 0});
    red->setColorIndex(1);
    // 2.00 mm is about 12 pixels at 150 dpi, so a probe on the line's axis reads its full colour
    // and not a blended edge pixel.
    red->setLineWeight(AcDb::kLnWt200);
    append(red);
    // Gets no colour of its own, so it takes index 3, green, from its layer.
    auto* byLayer = new AcDbLine({100, 150, 0}, {300, 150, 0});
    byLayer->setLayer(greenId);
    byLayer->setLineWeight(AcDb::kLnWt200);
    append(byLayer);
    // Has its own red and the same width as the others, so a white pixel at y = 200 can only come
    // from its frozen layer.
    auto* hidden = new AcDbLine({100, 200, 0}, {300, 200, 0});
    hidden->setLayer(frozenId);
    hidden->setColorIndex(1);
    hidden->setLineWeight(AcDb::kLnWt200);
    append(hidden);

    const std::string colour = mOut.file("colour.pdf");
    ASSERT_TRUE(host::plot::PlotLayout(mDb, mModel, colour).ok);
    const std::string ppm = Render(colour, 150);
    EXPECT_EQ(PixelAt(ppm, 200, 100, 150), "ff0000");
    EXPECT_EQ(PixelAt(ppm, 200, 150, 150), "00ff00");
    EXPECT_EQ(PixelAt(ppm, 200, 200, 150), "ffffff");

    // Only the style table differs from the first plot. Red and green must both come out black,
    // whether the colour was the line's own or its layer's.
    setUp(L"Z_PDF.pc3", kA3, L"mono.ctb");
    const std::string mono = mOut.file("mono.pdf");
    ASSERT_TRUE(host::plot::PlotLayout(mDb, mModel, mono).ok);
    const std::string monoPpm = Render(mono, 150);
    EXPECT_EQ(PixelAt(monoPpm, 200, 100, 150), "000000");
    EXPECT_EQ(PixelAt(monoPpm, 200, 150, 150), "000000");
}

TEST_F(PlotLayoutTest, DrawOrderDecidesWhichFillCoversTheOther) {
    // A solid takes its corners in zigzag order, the second pair running the same way as the
    // first; listing them around the outline would give a bow tie. Both solids cover the same
    // area, so the probed pixel shows whichever is drawn last.
    auto* red = new AcDbSolid({150, 100, 0}, {250, 100, 0}, {150, 200, 0}, {250, 200, 0});
    red->setColorIndex(1);
    append(red);
    auto* blue = new AcDbSolid({150, 100, 0}, {250, 100, 0}, {150, 200, 0}, {250, 200, 0});
    blue->setColorIndex(5);
    append(blue);

    const std::string appended = mOut.file("appended.pdf");
    ASSERT_TRUE(host::plot::PlotLayout(mDb, mModel, appended).ok);
    // With no order set, the entity appended later covers the earlier one.
    EXPECT_EQ(PixelAt(Render(appended, 150), 200, 120, 150), "0000ff");

    AcDbSortentsTable* table = nullptr;
    ASSERT_EQ(host::OpenSortentsTable(mDb.modelSpaceId(), table, AcDb::kForWrite, true), Acad::eOk);
    AcDbObjectIdArray under;
    // The id exists because append has already put the solid into the database.
    under.append(blue->objectId());
    EXPECT_EQ(table->moveToBottom(under), Acad::eOk);
    // Closed before plotting so that the new order is in place and the table free to be read.
    table->close();

    const std::string reordered = mOut.file("reordered.pdf");
    ASSERT_TRUE(host::plot::PlotLayout(mDb, mModel, reordered).ok);
    EXPECT_EQ(PixelAt(Render(reordered, 150), 200, 120, 150), "ff0000");
}

TEST_F(PlotLayoutTest, TransparencyPlotsOnlyWhenTheLayoutAsksForIt) {
    // Black solids half transparent (alpha 127) by their own value, their layer's or their block
    // reference's, over white.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(mDb.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* glass = new AcDbLayerTableRecord();
    glass->setName(L"Glass");
    // Alpha runs from 0, clear, to 255, opaque, so 127 lets about half of the paper through.
    ASSERT_EQ(glass->setTransparency(AcCmTransparency(127)), Acad::eOk);
    AcDbObjectId glassId;
    ASSERT_EQ(layers->add(glassId, glass), Acad::eOk);
    glass->close();
    layers->close();
    AcCmColor black;
    black.setRGB(0, 0, 0);
    auto* own = new AcDbSolid({50, 100, 0}, {150, 100, 0}, {50, 200, 0}, {150, 200, 0});
    own->setColor(black);
    own->setTransparency(AcCmTransparency(127));
    append(own);
    auto* byLayer = new AcDbSolid({250, 100, 0}, {350, 100, 0}, {250, 200, 0}, {350, 200, 0});
    // Only the colour is set here; the transparency is left to come from the layer.
    byLayer->setColor(black);
    ASSERT_EQ(byLayer->setLayer(glassId), Acad::eOk);
    append(byLayer);
    // And one transparent ByBlock inside a block inserted with that alpha.
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(mDb.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* pane = new AcDbBlockTableRecord();
    pane->setName(L"PANE");
    AcDbObjectId paneId;
    ASSERT_EQ(blocks->add(paneId, pane), Acad::eOk);
    blocks->close();
    // Drawn around the block's origin, so inserting it at (200, 250) covers 170 to 230 by 220 to
    // 280 and puts its centre on the third probe.
    auto* byBlock = new AcDbSolid({-30, -30, 0}, {30, -30, 0}, {-30, 30, 0}, {30, 30, 0});
    byBlock->setColor(black);
    AcCmTransparency fromBlock;
    fromBlock.setMethod(AcCmTransparency::kByBlock);
    byBlock->setTransparency(fromBlock);
    ASSERT_EQ(pane->appendAcDbEntity(byBlock), Acad::eOk);
    byBlock->close();
    pane->close();
    auto* reference = new AcDbBlockReference({200, 250, 0}, paneId);
    reference->setTransparency(AcCmTransparency(127));
    append(reference);
    // The page has nearly the proportions of the window, 594 / 420 = 1.414, so fitting leaves
    // practically no margin and positions can be taken as fractions of the image size.
    setUp(L"Z_PNG.pc3", L"UserDefinedMetric (594.00 x 420.00毫米)", L"");

    struct Case {
        bool plotTransparency;
        unsigned expected; // each channel of every solid: white under half black, or black
    };
    // The drawing is the same in both rounds and only the layout's flag changes. With the flag
    // off, all three solids must be opaque black despite their alpha.
    for (const Case c : {Case{true, 128}, Case{false, 0}}) {
        SCOPED_TRACE(c.plotTransparency);
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mModel, AcDb::kForWrite), Acad::eOk);
        layout->setPlotTransparency(c.plotTransparency);
        layout->close();
        const std::string png = mOut.file("transparency.png");
        ASSERT_TRUE(host::plot::PlotLayout(mDb, mModel, png).ok);
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        // cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(image);
        const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
        // The window (420 x 297) fills the page; the solids' centres.
        for (const auto& [x, y] : {std::pair{100.0, 150.0}, {300.0, 150.0}, {200.0, 250.0}}) {
            // Image rows count from the top: y = 250 gives 1 - 250 / 297 = 0.158 of the height.
            const int column = static_cast<int>(x / 420 * w), row = static_cast<int>((1 - y / 297) * h);
            std::uint32_t pixel = 0;
            // Rows are a stride apart, which may be more than 4 * width. Copying the four bytes
            // avoids reading them through a pointer of another type.
            std::memcpy(&pixel,
                        cairo_image_surface_get_data(image) + row * cairo_image_surface_get_stride(image) +
                            4 * column,
                        4);
            // The device leaves the background transparent: seen over white paper, a premultiplied
            // channel gains what the alpha leaves uncovered.
            const int uncovered = 255 - static_cast<int>(pixel >> 24);
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF) + uncovered,
                            static_cast<int>(c.expected), 1)
                    << "at " << x << ", " << y;
        }
        cairo_surface_destroy(image);
    }
}

// Each refusal must report failure, give a message and leave nothing at the target path, including
// no partly written file.
TEST_F(PlotLayoutTest, RefusalsLeaveNoFile) {
    struct Case {
        const char* what;
        const ACHAR* device;
        std::string path;
    };
    // The third path lies in a subfolder that is never created, so the device is valid and only
    // the output file cannot be opened.
    const Case cases[] = {{"no device", L"None", mOut.file("none.pdf")},
                          {"DWF", L"Z_DWF.pc3", mOut.file("sheet.dwf")},
                          {"unwritable folder", L"Z_PDF.pc3", mOut.file("missing/sheet.pdf")}};
    for (const Case& c : cases) {
        AcDbLayout* layout = nullptr;
        ASSERT_EQ(acdbOpenObject(layout, mModel, AcDb::kForWrite), Acad::eOk);
        host::plot::PlotSettingsValidator()->setPlotCfgName(layout, c.device);
        layout->close();
        const host::plot::PlotLayoutResult result = host::plot::PlotLayout(mDb, mModel, c.path);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.message.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
    }
}

TEST_F(PlotLayoutTest, ValidatorRefusesWhatTheDevicesDoNotOfferAndKeepsTheSettings) {
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, mModel, AcDb::kForWrite), Acad::eOk);
    AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
    struct Case {
        const char* what;
        Acad::ErrorStatus status;
    };
    // The validator calls run here, in the order listed, while the array is being filled; the loop
    // afterwards only compares the stored statuses. So all five refusals have happened before the
    // settings are read back.
    const Case cases[] = {
        {"unknown device", v->setPlotCfgName(layout, L"Nope.pc3")},
        {"medium the device lacks", v->setCanonicalMediaName(layout, L"A1")},
        {"unknown style table", v->setCurrentStyleSheet(layout, L"nope.ctb")},
        {"zero custom scale", v->setCustomPrintScale(layout, 0, 1)},
        {"rotation out of range", v->setPlotRotation(layout, static_cast<AcDbPlotSettings::PlotRotation>(7))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, Acad::eInvalidInput) << c.what;
    const ACHAR* name = nullptr;
    layout->getPlotCfgName(name);
    EXPECT_STREQ(name, L"Z_PDF.pc3");
    layout->getCanonicalMediaName(name);
    EXPECT_STREQ(name, kA3);

    // Device names match regardless of case. Choosing a device keeps the current medium if that
    // device offers it.
    EXPECT_EQ(v->setPlotCfgName(layout, L"z_pdf.PC3"), Acad::eOk);
    layout->getCanonicalMediaName(name);
    EXPECT_STREQ(name, kA3) << "a medium the new device offers is kept";
    AcArray<const ACHAR*> media;
    ASSERT_EQ(v->canonicalMediaNameList(layout, media), Acad::eOk);
    ASSERT_GT(media.length(), 0);
    const ACHAR* local = nullptr;
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_A4");
    // "None" is accepted as a setting although it is no device file; it is PlotLayout that refuses
    // to plot with it, as the refusals test shows.
    EXPECT_EQ(v->setPlotCfgName(layout, L"None"), Acad::eOk);
    layout->close();
}

TEST_F(PlotLayoutTest, LocalMediaNamesByIndexComeFromTheListGivenUntilTheDeviceOrItsFilesChange) {
    // Holds copies of the media files, so the test can rewrite them and leave the shared fixtures
    // alone.
    ScratchDir desc;
    for (const char* name : {"Z_PDF.pmp", "Z_JPG.pmp"})
        std::filesystem::copy_file(Fixture(std::string("pmp/") + name), desc.file(name));
    // Points only the media description folder at the copies; it must happen before the device is
    // selected and its media listed.
    acedSetEnv(L"PrinterDescDir", CString::FromUtf8(desc.path()).GetString());
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, mModel, AcDb::kForWrite), Acad::eOk);
    AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
    ASSERT_EQ(v->setPlotCfgName(layout, L"Z_PDF.pc3"), Acad::eOk);
    AcArray<const ACHAR*> media;
    // This listing fixes what index 0 means for the lookups that follow, until the media are
    // listed again, refreshed or the device changes.
    ASSERT_EQ(v->canonicalMediaNameList(layout, media), Acad::eOk);
    const ACHAR* local = nullptr;
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_A4");

    // The index names an entry of the list given, also when the media file changed since.
    plot_test::Rewrite(desc.file("Z_PDF.pmp"), "ZK_A4", "ZK_B4");
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_A4");
    // Listed again, or refreshed: the file as it is now.
    ASSERT_EQ(v->canonicalMediaNameList(layout, media), Acad::eOk);
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_B4");
    plot_test::Rewrite(desc.file("Z_PDF.pmp"), "ZK_B4", "ZK_C4");
    // Refreshing is enough by itself: the next lookup reads ZK_C4 with no new
    // canonicalMediaNameList call.
    v->refreshLists(layout);
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_C4");

    // Another device on the settings: its own media, without listing them first.
    ASSERT_EQ(v->setPlotCfgName(layout, L"Z_JPG.pc3"), Acad::eOk);
    ASSERT_EQ(v->getLocaleMediaName(layout, 0, local), Acad::eOk);
    EXPECT_STREQ(local, L"ZK_A3");
    // An index past the end has its own status, eInvalidIndex, unlike the eInvalidInput given for
    // refused names and values.
    EXPECT_EQ(v->getLocaleMediaName(layout, 99, local), Acad::eInvalidIndex);
    EXPECT_EQ(v->setPlotCfgName(layout, L"Z_PDF.pc3"), Acad::eOk);
    layout->close();
}

} // namespace
