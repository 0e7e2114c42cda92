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
#include "host/plot/plot_layout.h"
#include "host/plot/plot_settings_validator.h"
#include "plot_test_support.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using plot_test::Fixture;
using plot_test::ScratchDir;

struct Window {
    double minX, minY, maxX, maxY;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb; // 0xRRGGBB, row by row from the top; transparent reads white

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
    bool dark(int x, int y) const {
        const std::uint32_t c = at(x, y);
        return ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128;
    }
};

Pixels ReadPng(const std::string& path) {
    Pixels p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.width = cairo_image_surface_get_width(s);
        p.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
                p.rgb.push_back((argb >> 24) == 0 ? 0xFFFFFF : argb & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(s);
    return p;
}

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

} // namespace
