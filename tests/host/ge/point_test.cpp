/*
 * Checks points in space and in the plane: differences and sums with vectors, distances, turns and
 * scalings about a centre, and equality within a tolerance. Turns and scalings change the point
 * itself and return it, so the tests compare the result of the call directly. The point array's
 * search follows the same tolerance as point equality.
 */
#include "host/ge/matrix3d.h"
#include "host/ge/point2d.h"
#include "host/ge/point3d.h"
#include "host/ge/point_arrays.h"

#include "tests/host/ge/ge_expect.h"

#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(AcGePoint3dTest, ArithmeticWithVectors) {
    const AcGePoint3d p(1.0, 2.0, 3.0);
    const AcGePoint3d q(4.0, 6.0, 3.0);
    expectNear(q - p, {3.0, 4.0, 0.0});
    expectNear(p + AcGeVector3d(3.0, 4.0, 0.0), q);
    expectNear(q - AcGeVector3d(3.0, 4.0, 0.0), p);
    EXPECT_DOUBLE_EQ(p.distanceTo(q), 5.0);
    AcGePoint3d r = p;
    r += AcGeVector3d(1.0, 1.0, 1.0);
    // The sum is (2, 3, 4); writing through index 2 replaces z, and the reads below show that
    // indices and named coordinates share storage.
    r[2] = 9.0;
    EXPECT_EQ(r[0], 2.0);
    EXPECT_EQ(r[1], 3.0);
    EXPECT_EQ(r.z, 9.0);
}

TEST(AcGePoint3dTest, EqualityUsesThePointTolerance) {
    const AcGePoint3d p(-123.123, 456.456, 0.0);
    // The default point tolerance lies between 5e-11, which still counts as equal, and 1e-9, which
    // does not.
    EXPECT_TRUE(p.isEqualTo({-123.123 + 5e-11, 456.456, 0.0}));
    EXPECT_TRUE(p == AcGePoint3d(-123.123, 456.456, 5e-11));
    EXPECT_FALSE(p.isEqualTo({-123.123 + 1e-9, 456.456, 0.0}));
    EXPECT_TRUE(p != AcGePoint3d(-123.123, 456.456, 1e-9));
    AcGeTol tol;
    tol.setEqualPoint(1e-5);
    EXPECT_TRUE(p.isEqualTo({-123.123 + 9e-6, 456.456, 0.0}, tol));
    EXPECT_FALSE(p.isEqualTo({-123.123 + 2e-5, 456.456, 0.0}, tol));
}

TEST(AcGePoint3dTest, RotateByTurnsAboutAPoint) {
    struct Case {
        double angle;
        AcGePoint3d expected;
    };
    const AcGePoint3d centre(10.0, 20.0, 5.0);
    const Case cases[] = {
        {kPi / 2, {10.0, 23.0, 7.0}},
        {-kPi / 2, {10.0, 17.0, 7.0}},
        {kPi, {7.0, 20.0, 7.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Made afresh for each case, because rotateBy changes it. Its offset from the centre is
        // (3, 0, 2): a quarter turn gives (0, 3, 2), hence (10, 23, 7), with z unchanged.
        AcGePoint3d p(13.0, 20.0, 7.0);
        expectNear(p.rotateBy(c.angle, AcGeVector3d::kZAxis, centre), c.expected);
        expectNear(AcGeMatrix3d::rotation(c.angle, AcGeVector3d::kZAxis, centre) *
                       AcGePoint3d(13.0, 20.0, 7.0),
                   c.expected);
    }
    AcGePoint3d aboutOrigin(1.0, 0.0, 0.0);
    // A positive quarter turn about Y takes X to -Z by the right-hand rule.
    expectNear(aboutOrigin.rotateBy(kPi / 2, AcGeVector3d::kYAxis), {0.0, 0.0, -1.0});
}

TEST(AcGePoint3dTest, ScaleAndTransform) {
    AcGePoint3d p(3.0, 3.0, 3.0);
    // Each coordinate is centre + 2 * offset: x is 1 + 2 * 2 = 5, y is 2 + 2 * 1 = 4, and z stays
    // at 3.
    expectNear(p.scaleBy(2.0, {1.0, 2.0, 3.0}), {5.0, 4.0, 3.0});
    const AcGeMatrix3d m = AcGeMatrix3d::translation({1.0, 0.0, 0.0}) * AcGeMatrix3d::scaling(10.0);
    AcGePoint3d q(1.0, 2.0, 3.0);
    expectNear(q.transformBy(m), {11.0, 20.0, 30.0});
}

TEST(AcGePoint2dTest, ArithmeticTurnsAndTolerance) {
    const AcGePoint2d p(-123.123, 456.456);
    EXPECT_TRUE(p == AcGePoint2d(-123.123, 456.456));
    EXPECT_FALSE(p.isEqualTo({-123.123, 456.456 + 1e-6}));
    AcGeTol tol;
    tol.setEqualPoint(1e-5);
    EXPECT_TRUE(p.isEqualTo({-123.123, 456.456 + 1e-6}, tol));

    const AcGeVector2d d = AcGePoint2d(4.0, 6.0) - AcGePoint2d(1.0, 2.0);
    EXPECT_EQ(d.x, 3.0);
    EXPECT_EQ(d.y, 4.0);
    EXPECT_DOUBLE_EQ(AcGePoint2d(1.0, 2.0).distanceTo({4.0, 6.0}), 5.0);

    AcGePoint2d q(3.0, 1.0);
    // The offset (2, 0) from (1, 1) turns to (0, 2), giving (1, 3). The scaling below starts from
    // there: y is 1 + 3 * 2 = 7.
    q.rotateBy(kPi / 2, {1.0, 1.0});
    EXPECT_NEAR(q.x, 1.0, kNear);
    EXPECT_NEAR(q.y, 3.0, kNear);
    q.scaleBy(3.0, {1.0, 1.0});
    EXPECT_NEAR(q.y, 7.0, kNear);
}

TEST(AcGePointArraysTest, FindMatchesWithinThePointTolerance) {
    AcGePoint3dArray points;
    points.append({0.0, 0.0, 0.0});
    points.append({-123.123, 456.456, 0.0});
    // find gives the zero-based index of the match, or -1 when no point lies within the tolerance.
    EXPECT_EQ(points.find({-123.123, 456.456 + 5e-11, 0.0}), 1);
    EXPECT_EQ(points.find({-123.123, 456.456 + 1e-9, 0.0}), -1);
}

} // namespace
