// The frontend's primitives for texts: slant, and the spans of formatted multiline text; the layers
// a plot and a view draw; how far a circle's drawing reaches beyond its box.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/drawn_reach.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/mtext.h"
#include "host/db/entities/text.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

class FrontendTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    void append(AcDbEntity* entity) { plot_test::AppendToModel(mDb, entity); }

    // Model space on a 100 x 100 mm page at one millimetre per drawing unit.
    std::vector<host::plot::PageText> texts() {
        const host::plot::Page page = plot_test::DrawModelOn100MmPage(mDb);
        std::vector<host::plot::PageText> out;
        for (const auto& item : page.items)
            if (const auto* text = std::get_if<host::plot::PageText>(&item))
                out.push_back(*text);
        return out;
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
    AcDbDatabase mDb{true, true};
};

TEST_F(FrontendTextTest, TextKeepsItsObliqueAngle) {
    auto* upright = new AcDbText({10, 10, 0}, L"I", AcDbObjectId(), 5, 0);
    append(upright);
    auto* slanted = new AcDbText({30, 10, 0}, L"I", AcDbObjectId(), 5, 0);
    ASSERT_EQ(slanted->setOblique(30 * kDegree), Acad::eOk);
    append(slanted);
    const std::vector<host::plot::PageText> runs = texts();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_DOUBLE_EQ(runs[0].oblique, 0.0);
    EXPECT_NEAR(runs[1].oblique, 30 * kDegree, 1e-12);
}

TEST_F(FrontendTextTest, MTextSpansCarryTheirHeightColourAndSlantOnOneBaseline) {
    auto* mtext = new AcDbMText();
    mtext->setLocation({10, 50, 0});
    mtext->setTextHeight(2);
    mtext->setAttachment(AcDbMText::kTopLeft);
    mtext->setContents(L"A{\\H2x;\\C1;B}\\Q15;C\\PD");
    append(mtext);
    const std::vector<host::plot::PageText> runs = texts();
    ASSERT_EQ(runs.size(), 4u);
    const host::plot::PageText &a = runs[0], &b = runs[1], &c = runs[2], &d = runs[3];
    EXPECT_EQ(a.text, u"A");
    EXPECT_EQ(b.text, u"B");
    EXPECT_EQ(c.text, u"C");
    EXPECT_EQ(d.text, u"D");
    EXPECT_NEAR(b.emSizeMm / a.emSizeMm, 2.0, 1e-9);
    EXPECT_NEAR(c.emSizeMm, a.emSizeMm, 1e-9);
    EXPECT_EQ(b.color, 0xFF0000u);
    EXPECT_NE(a.color, b.color);
    EXPECT_EQ(c.color, a.color);
    EXPECT_DOUBLE_EQ(a.oblique, 0.0);
    EXPECT_NEAR(c.oblique, 15 * kDegree, 1e-12);
    // One baseline, the tallest span's height below the top; each span starts where the last ends.
    EXPECT_NEAR(a.position.y, 46, 1e-9);
    EXPECT_NEAR(b.position.y, 46, 1e-9);
    EXPECT_NEAR(c.position.y, 46, 1e-9);
    EXPECT_NEAR(a.position.x, 10, 1e-9);
    EXPECT_GT(b.position.x, a.position.x + 0.5);
    EXPECT_GT(c.position.x, b.position.x + 1.0);
    // The next paragraph starts a new line at the left edge, below the first.
    EXPECT_NEAR(d.position.x, 10, 1e-9);
    EXPECT_LT(d.position.y, 46 - 2);
}

// Layers that are on and thawed but do not plot: a plot leaves them out, a view of the drawing
// (drawNonPlottingLayers) shows them; off and frozen layers stay out of both.
TEST_F(FrontendTextTest, AViewDrawsTheLayersThatDoNotPlotAPlotLeavesThemOut) {
    const struct {
        const wchar_t* name;
        bool off, frozen, plottable;
    } layers[] = {
        {L"PLOTS", false, false, true},
        {L"NOPLOT", false, false, false},
        {L"OFF", true, false, false},
        {L"FROZEN", false, true, false},
    };
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(mDb.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    double x = 10;
    for (const auto& layer : layers) {
        auto* record = new AcDbLayerTableRecord();
        record->setName(layer.name);
        record->setIsOff(layer.off);
        record->setIsFrozen(layer.frozen);
        record->setIsPlottable(layer.plottable);
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, record), Acad::eOk);
        record->close();
        auto* line = new AcDbLine({x, 10, 0}, {x, 90, 0});
        line->setLayer(id);
        append(line);
        x += 20;
    }
    table->close();
    const auto drawnLayers = [this](bool view) {
        host::plot::PlacementRequest request;
        request.window = {0, 0, 100, 100};
        request.printable = {0, 0, 100, 100};
        host::plot::FrontendOptions options;
        options.mapping = host::plot::PageMapping::Place(request);
        options.drawNonPlottingLayers = view;
        host::plot::Page page;
        page.widthMm = page.heightMm = 100;
        host::plot::DrawSpace(mDb, mDb.modelSpaceId(), false, options, page);
        std::vector<std::string> names;
        for (const host::plot::PageLayerRun& run : page.layerRuns)
            names.push_back(run.name);
        return names;
    };
    EXPECT_EQ(drawnLayers(false), std::vector<std::string>{"PLOTS"});
    EXPECT_EQ(drawnLayers(true), (std::vector<std::string>{"PLOTS", "NOPLOT"}));
}

// A circle in the drawing's plane draws its box, thick or not, whichever way its normal points; a
// tilted one is drawn round in x and y, so it reaches beyond its narrower box.
TEST(DrawnOverhangTest, ACircleReachesBeyondItsBoxOnlyWhenTilted) {
    const struct {
        AcGeVector3d normal;
        double thickness, overhang;
    } cases[] = {
        {{0, 0, 1}, 0, 0},
        {{0, 0, -1}, 0, 0},
        {{0, 0, 1}, 5, 0},
        {{0.6, 0, 0.8}, 0, 0.2 * 10},
    };
    for (const auto& c : cases) {
        AcDbCircle circle(AcGePoint3d(30, 40, 0), c.normal, 10);
        circle.setThickness(c.thickness);
        AcDbExtents box;
        ASSERT_EQ(circle.getGeomExtents(box), Acad::eOk);
        EXPECT_NEAR(host::DrawnOverhang(circle, box), c.overhang, 1e-9)
            << c.normal.x << " " << c.normal.z << " thickness " << c.thickness;
    }
}

// A drawing whose blocks reference each other (FRAME_A holds FRAME_B, FRAME_B holds FRAME_A, SELF
// holds SELF twice) plots each block once around its cycle: FRAME_A's rectangle with FRAME_B's
// circle, and SELF's rectangle, with the window culling on and off.
TEST(FrontendCycles, ABlockInsideItselfIsDrawnOnce) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(CString((std::string(QUORLIN_FIXTURES) + "/cyclic_blocks.dxf").c_str())),
              Acad::eOk);
    for (const bool culling : {true, false}) {
        host::plot::PlacementRequest request;
        request.window = {-10, -10, 410, 287};
        request.printable = {0, 0, 420, 297};
        host::plot::FrontendOptions options;
        options.mapping = host::plot::PageMapping::Place(request);
        options.cullToWindow = culling;
        host::plot::Page page;
        page.widthMm = 420;
        page.heightMm = 297;
        const std::vector<std::string> notes =
            host::plot::DrawSpace(db, db.modelSpaceId(), false, options, page).all();
        EXPECT_TRUE(notes.empty()) << notes.front();
        std::size_t polylines = 0;
        for (const auto& item : page.items)
            polylines += std::holds_alternative<host::plot::PagePolyline>(item) ? 1 : 0;
        EXPECT_EQ(polylines, 3u) << "culling " << culling;
    }
}

} // namespace
