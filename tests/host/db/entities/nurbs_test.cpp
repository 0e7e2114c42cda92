// Spline evaluation: the knot span of a parameter found by bisection is the span a walk from the
// first span finds, over knot vectors clamped and not, with repeated knots and zero-length spans, at
// every knot, between knots, at the ends and beyond them; the point there is the one the
// Cox-de Boor definition of the basis gives. A spline's tracing spends its evaluations from the
// work budget open; once that ends it draws nothing more, while what is measured of it and kept is
// measured whole.
#include "host/db/entities/nurbs.h"
#include "host/db/entities/polyline.h"
#include "host/db/entities/spline.h"
#include "host/db/work_budget.h"
#include "tests/support/costly_curves.h"
#include "world_draw_stub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using host::ent::Nurbs;

// The span a walk from the degree's span finds: the first whose end knot lies beyond u, or the last.
int WalkedSpan(const Nurbs& curve, double u) {
    const int p = curve.degree;
    const int n = static_cast<int>(curve.controlPoints.size()) - 1;
    u = std::clamp(u, curve.startParam(), curve.endParam());
    if (!(u < curve.knots[n + 1]))
        return n;
    int span = p;
    while (span < n && !(u < curve.knots[span + 1]))
        ++span;
    return span;
}

// The basis function N(i, p) at u by its recursive definition, the spans half open but for the end
// parameter, which the last span that is not empty holds.
double Basis(const std::vector<double>& knots, int i, int p, double u, double end, int lastSpan) {
    if (p == 0) {
        if (u == end)
            return i == lastSpan ? 1.0 : 0.0;
        return knots[i] <= u && u < knots[i + 1] ? 1.0 : 0.0;
    }
    double value = 0;
    if (knots[i + p] > knots[i])
        value += (u - knots[i]) / (knots[i + p] - knots[i]) * Basis(knots, i, p - 1, u, end, lastSpan);
    if (knots[i + p + 1] > knots[i + 1])
        value += (knots[i + p + 1] - u) / (knots[i + p + 1] - knots[i + 1]) *
                 Basis(knots, i + 1, p - 1, u, end, lastSpan);
    return value;
}

AcGePoint3d ByDefinition(const Nurbs& curve, double u) {
    u = std::clamp(u, curve.startParam(), curve.endParam());
    const double end = curve.endParam();
    int lastSpan = 0;
    for (int i = 0; i + 1 < static_cast<int>(curve.knots.size()); ++i)
        if (curve.knots[i] < curve.knots[i + 1] && curve.knots[i + 1] <= end)
            lastSpan = i;
    double x = 0, y = 0, z = 0, w = 0;
    for (std::size_t i = 0; i < curve.controlPoints.size(); ++i) {
        const double weight = curve.weights.empty() ? 1.0 : curve.weights[i];
        const double b = Basis(curve.knots, static_cast<int>(i), curve.degree, u, end, lastSpan) * weight;
        x += b * curve.controlPoints[i].x;
        y += b * curve.controlPoints[i].y;
        z += b * curve.controlPoints[i].z;
        w += b;
    }
    return {x / w, y / w, z / w};
}

std::vector<AcGePoint3d> Points(std::size_t count) {
    std::vector<AcGePoint3d> points;
    for (std::size_t i = 0; i < count; ++i)
        points.emplace_back(std::cos(1.3 * i) * (3 + i), std::sin(0.7 * i) * 5, 0.25 * i * i);
    return points;
}

struct KnotCase {
    std::string name;
    Nurbs curve;
};

std::vector<KnotCase> KnotCases() {
    const double h = std::sqrt(0.5);
    std::vector<KnotCase> cases = {
        {"clamped cubic", {3, Points(7), host::ent::ClampedKnots(7, 3), {}}},
        {"clamped line of degree one", {1, Points(5), host::ent::ClampedKnots(5, 1), {}}},
        {"inner knots tripled", {3, Points(7), {0, 0, 0, 0, 0.4, 0.4, 0.4, 1, 1, 1, 1}, {}}},
        {"inner knots doubled", {2, Points(5), {0, 0, 0, 0.5, 0.5, 1, 1, 1}, {}}},
        {"unclamped uniform", {3, Points(6), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}}},
        {"last span empty", {1, Points(3), {0, 0, 1, 1, 1}, {}}},
        {"uneven with a run of equal knots",
         {2, Points(9), {-2, -2, -2, -1.5, 0, 0, 0, 3.25, 3.5, 7, 7, 7}, {}}},
        {"rational quarter circle", {2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 0, 1, 1, 1}, {1, h, 1}}},
    };
    for (const KnotCase& c : cases)
        EXPECT_TRUE(c.curve.isValid()) << c.name;
    return cases;
}

// Every knot, the middles and quarters between knots, the ends and beyond them.
std::vector<double> Parameters(const Nurbs& curve) {
    std::vector<double> params = {curve.startParam() - 1, curve.endParam() + 1};
    for (std::size_t i = 0; i < curve.knots.size(); ++i) {
        params.push_back(curve.knots[i]);
        if (i + 1 < curve.knots.size())
            for (const double f : {0.25, 0.5, 0.999999})
                params.push_back(curve.knots[i] + (curve.knots[i + 1] - curve.knots[i]) * f);
    }
    return params;
}

TEST(NurbsSpan, BisectionFindsTheSpanAndThePointTheDefinitionGives) {
    for (const KnotCase& c : KnotCases()) {
        for (const double u : Parameters(c.curve)) {
            EXPECT_EQ(c.curve.spanAt(u), WalkedSpan(c.curve, u)) << c.name << " at " << u;
            const AcGePoint3d expected = ByDefinition(c.curve, u);
            EXPECT_LE(c.curve.evaluate(u).distanceTo(expected), 1e-9)
                << c.name << " at " << u << ": " << c.curve.evaluate(u).x << "," << c.curve.evaluate(u).y
                << " expected " << expected.x << "," << expected.y;
        }
    }
}

TEST(NurbsSpan, TheEndsAreTheEndControlPointsAndTheCircleStaysOnIt) {
    for (const KnotCase& c : KnotCases()) {
        if (c.curve.knots.front() != c.curve.knots[c.curve.degree])
            continue; // unclamped: the curve does not start at its first control point
        EXPECT_TRUE(c.curve.evaluate(c.curve.startParam()).isEqualTo(c.curve.controlPoints.front()))
            << c.name;
    }
    const KnotCase circle = KnotCases().back();
    for (int i = 0; i <= 16; ++i) {
        const AcGePoint3d p = circle.curve.evaluate(i / 16.0);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12) << i;
    }
}

// The spline of degree one through 12,000 control points zigzagging: each control point is an
// extreme of both coordinates, so its tracing refines 24,000 extremes.
std::unique_ptr<AcDbSpline> Zigzag() {
    return std::unique_ptr<AcDbSpline>(quorlin::test::ZigzagSpline());
}

class CountingDraw : public WorldDrawStub {
public:
    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* vertices, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        drawn.insert(drawn.end(), vertices, vertices + count);
        return true;
    }
    std::vector<AcGePoint3d> drawn;
};

TEST(SplineWork, TracingASplineSpendsItsEvaluationsAndEndsWithTheBudget) {
    const std::unique_ptr<AcDbSpline> zigzag = Zigzag();
    AcDbSpline& spline = *zigzag;
    // Whole: every evaluation spent, the control points among the points drawn.
    CountingDraw whole;
    std::uint64_t spent = 0;
    {
        host::WorkBudget budget(host::kWorkBound, [] { return false; });
        ASSERT_TRUE(spline.worldDraw(&whole));
        spent = budget.Spent();
    }
    // The whole zigzag, each extreme found where its control point is, the last one too (not cut
    // at the 20,000th of its samples and extremes).
    ASSERT_EQ(whole.drawn.size(), 12000u);
    for (int k = 0; k < 12000; ++k) {
        AcGePoint3d control;
        ASSERT_EQ(spline.getControlPointAt(k, control), Acad::eOk);
        ASSERT_LE(whole.drawn[k].distanceTo(control), 1e-6) << k;
    }
    // 12,000 samples, and 24,000 extremes each refined by 60 steps of one or two evaluations, each
    // a unit at least and no more than a cubic's.
    EXPECT_GE(spent, 12000 + 24000 * 60);
    EXPECT_LE(spent, (12000 + 24000 * 121 + 64) * host::kSplinePointWork + 12002 * host::kKnotWork);

    // A budget that ends early: nothing drawn, no more spent than a batch past it.
    CountingDraw cut;
    {
        host::WorkBudget budget(100'000, [] { return false; });
        ASSERT_TRUE(spline.worldDraw(&cut));
        EXPECT_TRUE(budget.Exhausted());
    }
    EXPECT_TRUE(cut.drawn.empty());

    // Esc: the tracing looks at it through the budget and stops.
    CountingDraw stopped;
    int looks = 0;
    {
        host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks >= 3; });
        ASSERT_TRUE(spline.worldDraw(&stopped));
        EXPECT_TRUE(budget.Stopped());
    }
    EXPECT_EQ(looks, 3);
    EXPECT_TRUE(stopped.drawn.empty());
}

// What is measured of a spline and kept (its extents, its polyline) is measured whole also once
// the budget has ended, its work counted; only its drawing stops there. Its extents are those of
// what it draws.
TEST(SplineWork, AnEndedBudgetStillMeasuresTheWholeSplineAndDrawsNothing) {
    const std::unique_ptr<AcDbSpline> zigzag = Zigzag();
    AcDbSpline& spline = *zigzag;
    CountingDraw drawn;
    ASSERT_TRUE(spline.worldDraw(&drawn));
    AcDbExtents traced;
    ASSERT_EQ(spline.getGeomExtents(traced), Acad::eOk);
    AcDbExtents ofDrawn;
    for (const AcGePoint3d& p : drawn.drawn)
        ofDrawn.addPoint(p);
    EXPECT_TRUE(traced.minPoint().isEqualTo(ofDrawn.minPoint()));
    EXPECT_TRUE(traced.maxPoint().isEqualTo(ofDrawn.maxPoint()));

    host::WorkBudget budget(10, [] { return false; });
    EXPECT_FALSE(budget.Spend(11));
    AcDbExtents box;
    ASSERT_EQ(spline.getGeomExtents(box), Acad::eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(AcGePoint3d(10, 20, 0)));
    EXPECT_TRUE(box.maxPoint().isEqualTo(AcGePoint3d(411, 277, 0)));
    AcDbCurve* polyline = nullptr;
    ASSERT_EQ(spline.toPolyline(polyline, 20, 20000), Acad::eOk);
    const std::unique_ptr<AcDbCurve> owned(polyline);
    ASSERT_NE(AcDbPolyline::cast(polyline), nullptr);
    EXPECT_EQ(AcDbPolyline::cast(polyline)->numVerts(), 12000u);
    CountingDraw cut;
    ASSERT_TRUE(spline.worldDraw(&cut));
    EXPECT_TRUE(cut.drawn.empty());
}

} // namespace
