// Hatches whose boundaries are written with edges as the platform writes them (a full-circle arc, a
// round island written clockwise, clockwise arcs and elliptic arcs, splines by their control points,
// knots and weights or by fit points alone: tests/fixtures/save_property/hatch_edges.dxf, made by
// make_save_property_fixtures.py) plot as the same shapes written as polyline paths
// (hatch_edges_polylines.dxf): pixel for pixel within a pixel, each hatch inking its place.
#include "host/db/database.h"
#include "host/db/dxf/dxf_file.h"
#include "host/ed/editor_host.h"
#include "plot_test_support.h"
#include "png_pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using plot_test::WindowPixelX;
using plot_test::WindowPixelY;

class HatchEdgesPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
        plot_test::UseFixturePlotFolders();
    }

    // The page of the drawing's window (0, 0)-(300, 200) on Z_PNG.pc3, and the notes of its read.
    plot_test::Pixels Plot(const char* drawing, std::string& notes) {
        AcDbDatabase db(false, true);
        const std::string path = std::string(QUORLIN_FIXTURES) + "/save_property/" + drawing;
        EXPECT_EQ(host::dxf::ReadDxf(db, path), Acad::eOk) << host::dxf::LastDxfError();
        notes = host::dxf::LastDxfWarnings();
        const std::string png = mOut.file(std::string(drawing) + ".png");
        const host::plot::PlotLayoutResult result =
            plot_test::PlotModelWindow(db, L"Z_PNG.pc3", 0, 0, 300, 200, png);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_TRUE(result.leftOut.empty()) << result.leftOut.front();
        return plot_test::ReadPng(png);
    }

    plot_test::ScratchDir mHome;
    plot_test::ScratchDir mOut;
    std::unique_ptr<host::EditorHost> mHost;
};

// The dark pixels of a box of the drawing (x0, y0)-(x1, y1).
int InkIn(const plot_test::Pixels& page, double x0, double y0, double x1, double y1) {
    int ink = 0;
    for (int y = WindowPixelY(y1); y <= WindowPixelY(y0); ++y)
        for (int x = WindowPixelX(x0); x <= WindowPixelX(x1); ++x)
            ink += page.dark(x, y) ? 1 : 0;
    return ink;
}

// The dark pixels of `page` with no dark pixel of `other` within a pixel.
int InkNotIn(const plot_test::Pixels& page, const plot_test::Pixels& other) {
    int apart = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            apart += page.dark(x, y) && !other.inkNear(x, y, 1) ? 1 : 0;
    return apart;
}

TEST_F(HatchEdgesPlotTest, EveryEdgeKindPlotsAsTheSameShapeWrittenAsPolylinePaths) {
    std::string edgeNotes, polylineNotes;
    const plot_test::Pixels edges = Plot("hatch_edges.dxf", edgeNotes);
    const plot_test::Pixels polylines = Plot("hatch_edges_polylines.dxf", polylineNotes);
    EXPECT_EQ(edgeNotes, "");
    EXPECT_EQ(polylineNotes, "");
    ASSERT_EQ(edges.width, 594);
    ASSERT_EQ(polylines.width, 594);
    EXPECT_EQ(InkNotIn(edges, polylines), 0);
    EXPECT_EQ(InkNotIn(polylines, edges), 0);
    // Each hatch's place: the part of it that is solid inked, or the pattern's lines there.
    struct Place {
        const char* hatch;
        double x0, y0, x1, y1;
        int least; // dark pixels
    };
    const Place places[] = {
        {"the disc of one full-circle arc", 20, 140, 40, 160, 1400},
        {"the ANSI31 ring's pattern", 63, 145, 71, 155, 30},
        {"the lower half disc of a clockwise arc", 122, 136, 138, 148, 600},
        {"the full ellipse", 168, 146, 192, 154, 650},
        {"the half ellipse turned, clockwise", 226, 140, 234, 146, 150},
        {"the quarter disc of a rational spline", 32, 82, 42, 92, 350},
        {"the cubic spline's arch", 65, 62, 95, 80, 1800},
        {"the half disc of a fit-point spline", 122, 82, 138, 94, 600},
        {"the square round its island", 162, 62, 198, 68, 750},
    };
    for (const Place& place : places) {
        EXPECT_GE(InkIn(edges, place.x0, place.y0, place.x1, place.y1), place.least) << place.hatch;
        EXPECT_GE(InkIn(polylines, place.x0, place.y0, place.x1, place.y1), place.least) << place.hatch;
    }
    // The round islands stay open, and the clockwise halves lie on their side.
    EXPECT_EQ(InkIn(edges, 77, 147, 83, 153), 0) << "the ANSI31 ring's island";
    EXPECT_EQ(InkIn(edges, 176, 76, 184, 84), 0) << "the square's island";
    EXPECT_EQ(InkIn(edges, 115, 152, 145, 168), 0) << "above the lower half disc";
}

} // namespace
