/*
 * Checks vectors in space and in the plane: the perpendicular chosen for a direction, comparisons
 * of direction, turns, angles, lengths and normals. Tolerances decide the direction tests, so many
 * cases come in pairs just inside and just outside a limit. The plan-view test combines the
 * perpendicular, a turn and a direction test as a caller would. Zero turns are held to a stricter
 * standard than the rest: they must match the general rotation formula bit for bit.
 */
#include "host/ge/matrix3d.h"
#include "host/ge/rotation.h"
#include "host/ge/vector2d.h"
#include "host/ge/vector3d.h"

#include "tests/host/ge/ge_expect.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Sets the vector tolerance alone; the other tolerances keep their defaults.
AcGeTol vectorTolerance(double equalVector) {
    AcGeTol tol;
    tol.setEqualVector(equalVector);
    return tol;
}

TEST(AcGeVector3dTest, PerpVectorFollowsTheArbitraryAxisRule) {
    const double s = std::sqrt(0.5);
    struct Case {
        AcGeVector3d v;
        AcGeVector3d expected;
    };
    // The result is the base axis crossed with v, brought to unit length: Z x (1, 1, 0) = (-1, 1,
    // 0), divided by sqrt(2), gives (-s, s, 0). The length of v does not matter, as the case with
    // -5 shows. The limit 1/64 is 0.015625, between the last two cases.
    const Case cases[] = {
        {{0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}},
        {{0.0, 0.0, -1.0}, {-1.0, 0.0, 0.0}},
        {{0.0, 0.0, -5.0}, {-1.0, 0.0, 0.0}},
        {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}},
        {{0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}},
        {{1.0, 1.0, 0.0}, {-s, s, 0.0}},
        // Within 1/64 of the Z axis the Y axis is the base: Y x (0.01, 0, 1) = (1, 0, -0.01).
        {{0.01, 0.0, 1.0}, AcGeVector3d(1.0, 0.0, -0.01).normal()},
        // Beyond 1/64 the Z axis is the base: Z x (0.02, 0, 1) = (0, 0.02, 0).
        {{0.02, 0.0, 1.0}, {0.0, 1.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.v.x << ", " << c.v.y << ", " << c.v.z << ")");
        const AcGeVector3d perp = c.v.perpVector();
        expectNear(perp, c.expected);
        EXPECT_TRUE(perp.isUnitLength());
        EXPECT_NEAR(perp.dotProduct(c.v), 0.0, kNear);
    }
}

// The plan-view test of the world system: x = X, y = Y, z = -(x cross y); v = -perp(z) turned by the view
// twist about z; w = v cross z. The view is the plan view when x and y are codirectional with v and w.
bool isPlanView(const AcGeVector3d& x, const AcGeVector3d& y, double twist) {
    const AcGeVector3d z = -x.crossProduct(y).normal();
    // For x = X and y = Y, z is (0, 0, -1) and its perpendicular (-1, 0, 0). Without twist the
    // negation gives v = X, and w = X x (0, 0, -1) = Y, so both comparisons hold.
    AcGeVector3d v = z.perpVector();
    // rotateBy changes v and returns it, so negate acts on the turned vector.
    v.rotateBy(twist, z).negate();
    const AcGeVector3d w = v.crossProduct(z);
    const AcGeTol tol = vectorTolerance(1e-5);
    return x.isCodirectionalTo(v, tol) && y.isCodirectionalTo(w, tol);
}

TEST(AcGeVector3dTest, WorldPlanViewTestHoldsOnlyWithoutTwist) {
    EXPECT_TRUE(isPlanView(AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 0.0));
    // A twist of 1e-7 is below the tolerance of 1e-5 and passes; the twist of 0.01 below is far
    // above it.
    EXPECT_TRUE(isPlanView(AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 1e-7));
    EXPECT_FALSE(isPlanView(AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 0.01));
    // These axes are turned a quarter about Z. Their cross product is still Z, so v is again X,
    // which is not the direction of the x axis passed in.
    EXPECT_FALSE(isPlanView(AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, 0.0));
}

TEST(AcGeVector3dTest, CodirectionalAndParallelTolerances) {
    struct Case {
        AcGeVector3d a;
        AcGeVector3d b;
        double tolerance;
        bool codirectional;
        bool parallel;
    };
    // Lengths do not count: 250 times the same direction still matches. The opposite direction is
    // parallel but not codirectional, and its 1e-5 over a length of 3 stays within 1e-4. A zero
    // vector has no direction and is neither.
    const Case cases[] = {
        {{1.0, 0.0, 0.0}, {1.0, 1e-6, 0.0}, 1e-5, true, true},
        {{1.0, 0.0, 0.0}, {1.0, 1e-4, 0.0}, 1e-5, false, false},
        {{1.0, 0.0, 0.0}, {250.0, 0.0, 0.0}, 1e-5, true, true},
        {{1.0, 0.0, 0.0}, {-3.0, 1e-5, 0.0}, 1e-4, false, true},
        {{1.0, 0.0, 0.0}, {1.0, 1e-3, 0.0}, 1e-4, false, false},
        {{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 1e-5, false, false},
        {{0.0, 0.0, 2.0}, {1e-13, 0.0, 1.0}, 1e-12, true, true},
        {{0.0, 0.0, 2.0}, {1e-11, 0.0, 1.0}, 1e-12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.b.x << ", " << c.b.y << ", " << c.b.z << ") tol " << c.tolerance);
        const AcGeTol tol = vectorTolerance(c.tolerance);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b, tol), c.codirectional);
        // Swapping the two vectors must not change the answer, even when their lengths differ.
        EXPECT_EQ(c.b.isCodirectionalTo(c.a, tol), c.codirectional);
        EXPECT_EQ(c.a.isParallelTo(c.b, tol), c.parallel);
    }
    // The default tolerance is the global one.
    EXPECT_TRUE(AcGeVector3d(0.0, 0.0, 2.0).isCodirectionalTo({1e-13, 0.0, 1.0}));
    // The default limit lies between 1e-13 and 1e-11, the same pair as in the last two cases
    // above.
    EXPECT_FALSE(AcGeVector3d(0.0, 0.0, 2.0).isCodirectionalTo({1e-11, 0.0, 1.0}));
}

TEST(AcGeVector3dTest, PerpendicularAndZeroLength) {
    // The products cancel: 1 * -2 + 1 * 2 + 0 * 5 = 0.
    EXPECT_TRUE(AcGeVector3d(1.0, 1.0, 0.0).isPerpendicularTo({-2.0, 2.0, 5.0}));
    EXPECT_FALSE(AcGeVector3d(1.0, 1.0, 0.0).isPerpendicularTo({1.0, 0.0, 0.0}));
    // The dot product with a zero vector is 0, yet it does not count as perpendicular, since it
    // has no direction.
    EXPECT_FALSE(AcGeVector3d::kIdentity.isPerpendicularTo(AcGeVector3d::kXAxis));
    EXPECT_TRUE(AcGeVector3d(1e-13, 0.0, 0.0).isZeroLength());
    EXPECT_FALSE(AcGeVector3d(1e-11, 0.0, 0.0).isZeroLength());
}

TEST(AcGeVector3dTest, RotateByTurnsCounterclockwiseAboutTheAxis) {
    struct Case {
        double angle;
        AcGeVector3d axis;
        AcGeVector3d expected;
    };
    // The axis may have any length other than zero. Turning about (0, 0, -3) reverses the sense
    // seen from +Z, so X goes to -Y. A third of a turn about (1, 1, 1) takes X to Y, and a vector
    // along the axis stays where it is.
    const Case cases[] = {
        {kPi / 2, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0}},   {kPi / 2, {0.0, 0.0, -3.0}, {0.0, -1.0, 0.0}},
        {-kPi / 2, {0.0, 0.0, 1.0}, {0.0, -1.0, 0.0}}, {2 * kPi / 3, {1.0, 1.0, 1.0}, {0.0, 1.0, 0.0}},
        {kPi, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}},      {0.4, {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        AcGeVector3d v = AcGeVector3d::kXAxis;
        expectNear(v.rotateBy(c.angle, c.axis), c.expected);
    }
}

// A turn by a zero angle (either sign) skips the library's cosine and sine: the vectors and
// matrices it gives are the library's to the last bit, the sign of every zero included.
TEST(AcGeVector3dTest, AZeroTurnIsTheLibrarysToTheBit) {
    // Compares bit patterns because == treats 0.0 and -0.0 as equal and would miss a changed sign.
    const auto same = [](const AcGeVector3d& a, const AcGeVector3d& b) {
        return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
               std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y) &&
               std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z);
    };
    const AcGeVector3d vectors[] = {{-0.0, 2.5, -0.0}, {-3.0, 0.0, 1.0}, {0.0, -0.0, -7.0}};
    const AcGeVector3d axes[] = {{0.0, 0.0, 1.0}, {0.0, -0.0, -2.0}, {1.0, 1.0, 1.0}};
    // Both zeros are needed: the sine of -0.0 is -0.0, which can change the sign of a zero in the
    // result.
    for (const double angle : {0.0, -0.0}) {
        for (const AcGeVector3d& axis : axes) {
            for (const AcGeVector3d& start : vectors) {
                AcGeVector3d turned = start;
                turned.rotateBy(angle, axis);
                EXPECT_TRUE(
                    same(turned, host::Rotated(start, axis.normal(), std::cos(angle), std::sin(angle))));
                // The upper three entries of column c are the image of unit axis c, so each column
                // can be compared with that axis turned by the formula.
                const AcGeMatrix3d rotation = AcGeMatrix3d::rotation(angle, axis);
                for (int c = 0; c < 3; ++c) {
                    const AcGeVector3d column(rotation(0, c), rotation(1, c), rotation(2, c));
                    const AcGeVector3d unit(c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0);
                    EXPECT_TRUE(
                        same(column, host::Rotated(unit, axis.normal(), std::cos(angle), std::sin(angle))));
                }
            }
        }
    }
}

TEST(AcGeVector3dTest, AnglesWithAndWithoutReference) {
    const AcGeVector3d x = AcGeVector3d::kXAxis;
    EXPECT_NEAR(x.angleTo(AcGeVector3d::kYAxis), kPi / 2, kNear);
    EXPECT_NEAR(x.angleTo(-x), kPi, kNear);
    EXPECT_NEAR(x.angleTo(x * 3.0), 0.0, kNear);
    EXPECT_NEAR(x.angleTo(AcGeVector3d::kYAxis, AcGeVector3d::kZAxis), kPi / 2, kNear);
    // Without a reference the angle lies between 0 and pi. With one it is counted counterclockwise
    // about the reference, up to a full turn, so reversing the reference turns pi/2 into 3 pi/2.
    EXPECT_NEAR(x.angleTo(AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis), 3 * kPi / 2, kNear);
    EXPECT_NEAR(x.angleTo({1.0, -1.0, 0.0}, AcGeVector3d::kZAxis), 7 * kPi / 4, kNear);
}

TEST(AcGeVector3dTest, LengthsAndNormals) {
    AcGeVector3d v(3.0, 4.0, 12.0);
    EXPECT_DOUBLE_EQ(v.length(), 13.0);
    // 9 + 16 + 144 = 169, the square of 13.
    EXPECT_DOUBLE_EQ(v.lengthSqrd(), 169.0);
    expectNear(v.normal(), {3.0 / 13, 4.0 / 13, 12.0 / 13});
    EXPECT_TRUE(v.normalize().isUnitLength());
    AcGeVector3d zero;
    // A zero vector stays zero instead of being divided by its length.
    EXPECT_TRUE(zero.normalize().isEqualTo(AcGeVector3d::kIdentity));
    expectNear(AcGeVector3d::kXAxis.crossProduct(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis);
}

TEST(AcGeVector3dTest, TransformByIgnoresTranslation) {
    const AcGeMatrix3d m =
        AcGeMatrix3d::translation({5.0, 5.0, 5.0}) * AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    AcGeVector3d v(2.0, 0.0, 1.0);
    // The turn takes (2, 0, 1) to (0, 2, 1). Had the translation counted, the result would be (5,
    // 7, 6).
    expectNear(v.transformBy(m), {0.0, 2.0, 1.0});
}

TEST(AcGeVector2dTest, AnglesTurnsAndDirections) {
    // angle() counts from the x axis up to a full turn, so straight down is 3 pi/2 and not -pi/2.
    EXPECT_NEAR(AcGeVector2d(0.0, -2.0).angle(), 3 * kPi / 2, kNear);
    EXPECT_NEAR(AcGeVector2d(1.0, 0.0).angleTo({-1.0, 1.0}), 3 * kPi / 4, kNear);
    // The plane's perpendicular is (-y, x), a counterclockwise quarter turn that keeps the length,
    // unlike the unit vector the spatial one returns.
    const AcGeVector2d perp = AcGeVector2d(3.0, 1.0).perpVector();
    EXPECT_EQ(perp.x, -1.0);
    EXPECT_EQ(perp.y, 3.0);
    AcGeVector2d v(1.0, 0.0);
    v.rotateBy(kPi / 2);
    EXPECT_NEAR(v.x, 0.0, kNear);
    EXPECT_NEAR(v.y, 1.0, kNear);
    const AcGeTol tol = vectorTolerance(1e-5);
    EXPECT_TRUE(AcGeVector2d(2.0, 0.0).isCodirectionalTo({1.0, 1e-6}, tol));
    EXPECT_FALSE(AcGeVector2d(2.0, 0.0).isCodirectionalTo({-1.0, 0.0}, tol));
    EXPECT_TRUE(AcGeVector2d(2.0, 0.0).isParallelTo({-1.0, 0.0}, tol));
    // 2 * -1 + 2 * 1 = 0, so no tolerance needs to be passed.
    EXPECT_TRUE(AcGeVector2d(2.0, 2.0).isPerpendicularTo({-1.0, 1.0}));
    EXPECT_NEAR(AcGeVector2d(3.0, 4.0).normal().x, 0.6, kNear);
}

} // namespace
