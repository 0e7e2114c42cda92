// Circles and arcs whose radius on paper is so large that no chord angle keeps within the chord
// tolerance: they are drawn with the most segments, close to the curve where it crosses the page,
// and nothing appears when the curve passes far from it.
#include "host/db/database.h"
#include "host/db/entities/circle.h"
#include "host/ed/editor_host.h"
#include "host/plot/frontend/frontend.h"
#include "plot_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

class HugeArcTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_test::UseScratchHome(mHome.path(), false);
        mHost = std::make_unique<host::EditorHost>();
    }

    // The points of the polylines drawn on a 100 x 100 mm page (one millimetre per unit), clipped
    // to it as a plot clips to its window, from a drawing that holds the entity alone.
    static std::vector<host::plot::PagePoint> drawnPoints(AcDbEntity* entity) {
        AcDbDatabase db(true, true);
        plot_test::AppendToModel(db, entity);
        host::plot::PlacementRequest request;
        request.window = {0, 0, 100, 100};
        request.printable = {0, 0, 100, 100};
        host::plot::FrontendOptions options;
        options.mapping = host::plot::PageMapping::Place(request);
        options.windowClip.push_back({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}});
        host::plot::Page page;
        page.widthMm = page.heightMm = 100;
        host::plot::DrawSpace(db, db.modelSpaceId(), false, options, page);
        std::vector<host::plot::PagePoint> points;
        for (const auto& item : page.items)
            if (const auto* line = std::get_if<host::plot::PagePolyline>(&item))
                points.insert(points.end(), line->points.begin(), line->points.end());
        return points;
    }

    plot_test::ScratchDir mHome;
    std::unique_ptr<host::EditorHost> mHost;
};

// The curve's top at (50, 64): across the page it is the line y = 64 within a fraction of a
// millimetre (the curve itself bends by less than 0.02 mm there), from edge to edge.
TEST_F(HugeArcTest, ACurveCrossingThePageIsDrawnAlongItFromEdgeToEdge) {
    struct Case {
        double radius;
        bool arc; // an arc over 200 mm around the top, else the whole circle
    };
    const Case cases[] = {{1e5, false}, {1e15, false}, {1e16, false}, {1e17, false},
                          {1e5, true},  {1e15, true},  {1e16, true},  {1e17, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << (c.arc ? " arc" : " circle"));
        const AcGePoint3d center(50, 64 - c.radius, 0);
        const double half = 100 / c.radius;
        AcDbEntity* entity =
            c.arc ? static_cast<AcDbEntity*>(new AcDbArc(center, c.radius, kHalfPi - half, kHalfPi + half))
                  : new AcDbCircle(center, AcGeVector3d::kZAxis, c.radius);
        const std::vector<host::plot::PagePoint> points = drawnPoints(entity);
        ASSERT_FALSE(points.empty());
        double left = 100, right = 0;
        for (const host::plot::PagePoint& p : points) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_NEAR(p.y, 64, 0.25) << "at x " << p.x;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        EXPECT_LT(left, 0.5);
        EXPECT_GT(right, 99.5);
    }
}

TEST_F(HugeArcTest, ACurveFarFromThePageDrawsNothing) {
    for (const double radius : {1e15, 1e100, 1e300}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        EXPECT_TRUE(
            drawnPoints(new AcDbCircle(AcGePoint3d(50, 50, 0), AcGeVector3d::kZAxis, radius)).empty());
    }
}

} // namespace
