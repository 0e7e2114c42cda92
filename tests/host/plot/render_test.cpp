// What the renderer puts on the page: geometry on the plot window's edge, pictures of every
// format, slanted texts and viewports clipped to their boundary, checked on the recorded
// primitives and on the pixels of the output files.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/polyline.h"
#include "host/db/layout.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/ed/profile.h"
#include "host/plot/frontend/frontend.h"
#include "host/plot/plot_layout.h"
#include "host/plot/plot_settings_validator.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using plot_test::Fixture;
using plot_test::Pixels;
using plot_test::ReadPng;
using plot_test::ScratchDir;

struct Window {
    double minX, minY, maxX, maxY;
};

// A host whose plot folders are the fixture folders and an empty drawing plotted from model space.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
        mModel = acdbLayoutManager()->findLayoutNamed(L"Model", &mDb);
        ASSERT_FALSE(mModel.isNull());
    }

    void append(AcDbEntity* entity) { plot_test::AppendToModel(mDb, entity); }

    // Plots the window of model space fitted and centred on the device's default medium.
    host::plot::PlotLayoutResult plot(const ACHAR* device, Window w, const std::string& path) {
        return plot(mDb, mModel, device, w, path);
    }

    // The same for a layout of another drawing.
    static host::plot::PlotLayoutResult plot(AcDbDatabase& db, AcDbObjectId layoutId, const ACHAR* device,
                                             Window w, const std::string& path) {
        AcDbLayout* layout = nullptr;
        if (acdbOpenObject(layout, layoutId, AcDb::kForWrite) != Acad::eOk)
            return {};
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        v->setPlotCfgName(layout, device);
        v->setPlotWindowArea(layout, w.minX, w.minY, w.maxX, w.maxY);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, true);
        v->setStdScaleType(layout, AcDbPlotSettings::kScaleToFit);
        v->setPlotRotation(layout, AcDbPlotSettings::k0degrees);
        layout->setPrintLineweights(true);
        layout->close();
        return host::plot::PlotLayout(db, layoutId, path);
    }

    ScratchDir mHome;
    ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
    AcDbObjectId mModel;
};

AcDbPolyline* Rectangle(double x0, double y0, double x1, double y1) {
    auto* frame = new AcDbPolyline();
    const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (unsigned i = 0; i < 4; ++i)
        frame->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
    frame->setClosed(true);
    return frame;
}

TEST_F(RenderTest, FrameOnTheWindowEdgeKeepsAllFourSidesAndAFrameOutsideLeavesNoInk) {
    auto* frame = Rectangle(0, 0, 420, 297);
    frame->setLineWeight(AcDb::kLnWt100);
    append(frame);
    // The PNG device's medium is 594 x 420 pixels, fully printable: the window fills the image.
    // 0.267 drawing units are 0.1 mm of paper at this fit.
    struct Case {
        const char* what;
        Window window;
        bool inked;
    };
    const Case cases[] = {
        {"window on the frame", {0, 0, 420, 297}, true},
        {"window grown by 0.1 mm of paper", {-0.267, -0.267, 420.267, 297.267}, true},
        {"window shrunk by 0.1 mm of paper", {0.267, 0.267, 419.733, 296.733}, false},
    };
    for (const Case& c : cases) {
        const std::string png = mOut.file("edge.png");
        const host::plot::PlotLayoutResult result = plot(L"Z_PNG.pc3", c.window, png);
        ASSERT_TRUE(result.ok) << c.what << ": " << result.message;
        const Pixels p = ReadPng(png);
        ASSERT_EQ(p.width, 594) << c.what;
        ASSERT_EQ(p.height, 420) << c.what;
        const int midX = p.width / 2, midY = p.height / 2;
        const struct {
            const char* side;
            int x, y;
        } edges[] = {{"left", 0, midY},
                     {"right", p.width - 1, midY},
                     {"top", midX, 0},
                     {"bottom", midX, p.height - 1}};
        for (const auto& e : edges)
            EXPECT_EQ(p.dark(e.x, e.y), c.inked) << c.what << ", " << e.side << " side";
        EXPECT_FALSE(p.dark(midX, midY)) << c.what;
    }
}

// The renderer's fixture drawing (tests/fixtures/make_render_fixtures.py), read from its folder so
// that its pictures are found beside it.
class RenderFixtureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const std::string path = std::string(QUORLIN_FIXTURES) + "/render.dxf";
        ASSERT_EQ(mFixture.readDwgFile(CString::FromUtf8(path).GetString()), Acad::eOk);
    }

    AcDbObjectId layout(const ACHAR* name) { return acdbLayoutManager()->findLayoutNamed(name, &mFixture); }

    AcDbDatabase mFixture{false, true};
};

// Pixel of a point of the plot window on a fitted, centred PNG page of 594 x 420 pixels.
struct FitOnPng {
    Window window;
    double pixelsPerUnit;
    int x(double wx) const {
        return static_cast<int>(297 + (wx - (window.minX + window.maxX) / 2) * pixelsPerUnit);
    }
    int y(double wy) const {
        return static_cast<int>(210 - (wy - (window.minY + window.maxY) / 2) * pixelsPerUnit);
    }
};

TEST_F(RenderFixtureTest, JpegAndBmpPicturesAreDrawnFoundByTheirContentBesideTheDrawing) {
    // A red JPEG named without an extension at 0..100 and a blue BMP at 150..250.
    const FitOnPng fit{{0, 0, 250, 100}, 594.0 / 250};
    const std::string png = mOut.file("pictures.png");
    const host::plot::PlotLayoutResult result =
        plot(mFixture, layout(L"Model"), L"Z_PNG.pc3", fit.window, png);
    ASSERT_TRUE(result.ok) << result.message;
    for (const std::string& note : result.notes)
        ADD_FAILURE() << note;
    const Pixels p = ReadPng(png);
    ASSERT_EQ(p.width, 594);
    const std::uint32_t jpeg = p.at(fit.x(50), fit.y(50));
    EXPECT_GT((jpeg >> 16) & 0xFF, 230u) << std::hex << jpeg;
    EXPECT_LT(jpeg & 0xFFFF, 0x2020u) << std::hex << jpeg;
    EXPECT_EQ(p.at(fit.x(200), fit.y(50)), 0x0000FFu);
    EXPECT_EQ(p.at(fit.x(125), fit.y(50)), 0xFFFFFFu) << "between the pictures";
}

// The mean x of the dark pixels of a row, in drawing units of the fit; NaN for a row without ink.
double InkCentre(const Pixels& p, const FitOnPng& fit, double wy) {
    const int y = fit.y(wy);
    double sum = 0;
    int count = 0;
    for (int x = 0; x < p.width; ++x)
        if (p.dark(x, y)) {
            sum += x;
            ++count;
        }
    const double centreX = (fit.window.minX + fit.window.maxX) / 2;
    return count == 0 ? std::nan("") : centreX + (sum / count - 297) / fit.pixelsPerUnit;
}

TEST_F(RenderFixtureTest, ObliqueTextLeansForwardByItsAngle) {
    // An "I" 60 units high at (300, 20) slanted by 30 degrees: 45 units higher up its stroke sits
    // 45 tan 30 = 26 units further right.
    const FitOnPng fit{{290, 0, 390, 100}, 4.2};
    const std::string png = mOut.file("slant.png");
    ASSERT_TRUE(plot(mFixture, layout(L"Model"), L"Z_PNG.pc3", fit.window, png).ok);
    const Pixels p = ReadPng(png);
    const double low = InkCentre(p, fit, 25), high = InkCentre(p, fit, 70);
    ASSERT_FALSE(std::isnan(low));
    ASSERT_FALSE(std::isnan(high));
    EXPECT_NEAR(high - low, 26.0, 3.0);
}

TEST_F(RenderFixtureTest, ViewportClippedByACircleShowsItsContentOnlyInsideTheCircle) {
    // The viewport is the square 110..310 x 48.5..248.5 of the paper, filled by a green solid; its
    // clip boundary is the circle of radius 100 about the square's centre.
    const FitOnPng fit{{0, 0, 420, 297}, 594.0 / 420};
    const std::string png = mOut.file("circle.png");
    const host::plot::PlotLayoutResult result =
        plot(mFixture, layout(L"CIRCLE"), L"Z_PNG.pc3", fit.window, png);
    ASSERT_TRUE(result.ok) << result.message;
    const Pixels p = ReadPng(png);
    ASSERT_EQ(p.width, 594);
    const struct {
        const char* where;
        double x, y;
        bool green;
    } points[] = {
        {"centre", 210, 148.5, true},
        {"inside the circle near its top", 210, 235, true},
        {"lower-left corner of the square", 118, 56, false},
        {"upper-right corner of the square", 302, 241, false},
    };
    for (const auto& point : points)
        EXPECT_EQ(p.at(fit.x(point.x), fit.y(point.y)) == 0x00FF00u, point.green) << point.where;
}

// window_culling.dxf (tests/fixtures/make_culling_fixture.py): a window crossed from outside by
// texts, hatches, pictures, a wipeout, multiline text, a ray and block references (nested, an
// array, attributes), with a draw-order table; plotted at 2 pixels per unit in the middle of the
// page so that what reaches beyond the window shows.
class WindowCullingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const std::string path = std::string(QUORLIN_FIXTURES) + "/window_culling.dxf";
        ASSERT_EQ(mFixture.readDwgFile(CString::FromUtf8(path).GetString()), Acad::eOk);
    }
    void TearDown() override { host::plot::SetWindowCulling(true); }

    Pixels plotted(const ACHAR* layoutName, Window w, AcDbPlotSettings::PlotRotation rotation, bool culling) {
        const AcDbObjectId layoutId = acdbLayoutManager()->findLayoutNamed(layoutName, &mFixture);
        AcDbLayout* layout = nullptr;
        EXPECT_EQ(acdbOpenObject(layout, layoutId, AcDb::kForWrite), Acad::eOk);
        if (layout == nullptr)
            return {};
        AcDbPlotSettingsValidator* v = host::plot::PlotSettingsValidator();
        v->setPlotCfgName(layout, L"Z_PNG.pc3");
        v->setPlotWindowArea(layout, w.minX, w.minY, w.maxX, w.maxY);
        v->setPlotType(layout, AcDbPlotSettings::kWindow);
        v->setPlotCentered(layout, true);
        v->setUseStandardScale(layout, false);
        v->setCustomPrintScale(layout, 2 * 25.4, 96); // 2 pixels per unit at 96 pixels per inch
        v->setPlotRotation(layout, rotation);
        layout->close();
        host::plot::SetWindowCulling(culling);
        const std::string png = mOut.file(culling ? "culled.png" : "all.png");
        const host::plot::PlotLayoutResult result = host::plot::PlotLayout(mFixture, layoutId, png);
        EXPECT_TRUE(result.ok) << result.message;
        return ReadPng(png);
    }

    AcDbDatabase mFixture{false, true};
};

// Pixels of a colour on the model window's page (window (0, 0)-(200, 140), unturned, 2 pixels per
// unit, centred) in a box of drawing units: dark ones, or pure red.
int CountIn(const Pixels& p, double x0, double y0, double x1, double y1, bool red) {
    int count = 0;
    for (int y = static_cast<int>(210 - (y1 - 70) * 2); y <= static_cast<int>(210 - (y0 - 70) * 2); ++y)
        for (int x = static_cast<int>(297 + (x0 - 100) * 2); x <= static_cast<int>(297 + (x1 - 100) * 2); ++x)
            if (x >= 0 && y >= 0 && x < p.width && y < p.height)
                count += (red ? p.at(x, y) == 0xFF0000u : p.dark(x, y)) ? 1 : 0;
    return count;
}

TEST_F(WindowCullingTest, ThePageIsTheSamePixelForPixelAsWithoutCulling) {
    const struct {
        const ACHAR* layout;
        Window window;
        AcDbPlotSettings::PlotRotation rotation;
    } cases[] = {
        {L"Model", {0, 0, 200, 140}, AcDbPlotSettings::k0degrees},
        {L"Model", {0, 0, 200, 140}, AcDbPlotSettings::k90degrees},
        {L"SHEET", {60, 40, 240, 170}, AcDbPlotSettings::k0degrees},
    };
    for (const auto& c : cases) {
        const Pixels all = plotted(c.layout, c.window, c.rotation, false);
        const Pixels culled = plotted(c.layout, c.window, c.rotation, true);
        ASSERT_EQ(all.width, 594);
        ASSERT_EQ(all.height, 420);
        ASSERT_EQ(culled.rgb.size(), all.rgb.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < all.rgb.size(); ++i)
            differing += all.rgb[i] != culled.rgb[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << CString(c.layout).ToUtf8() << ", rotation "
                                 << static_cast<int>(c.rotation);
    }
    // What each tricky case puts on the model page, so that the comparison covers it, and what a
    // text crossing the window's edge leaves beyond it: nothing.
    const Pixels page = plotted(L"Model", {0, 0, 200, 140}, AcDbPlotSettings::k0degrees, true);
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        bool red;
        bool shows;
    } inked[] = {
        {"the ink, inside the window, of a text starting left of it", 7.5, 50.5, 10, 54.5, false, true},
        {"the ink of a text whose baseline is inside, above the window", 100, 141, 110, 146, false, false},
        {"the end of a text starting inside, beyond the right edge", 201, 70, 215, 76, false, false},
        {"the underline of a text above the window", 50, 139, 60, 140, false, true},
        {"the attribute inside the window of a block drawn outside it", 5, 100, 20, 105, false, true},
        {"the circle of a block inserted left of the window", 0, 55, 8, 85, false, true},
        {"the long line of a multiline text attached beyond the right edge", 160, 89, 195, 96, false, true},
        {"the picture whose middle is inside", 171, 101, 175, 105, true, true},
    };
    for (const auto& i : inked)
        EXPECT_EQ(CountIn(page, i.x0, i.y0, i.x1, i.y1, i.red) > 0, i.shows) << i.what;
}

} // namespace
