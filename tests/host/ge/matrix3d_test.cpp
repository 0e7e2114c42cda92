/*
 * Checks the 4 x 4 matrix as a transform of points and vectors: how it is built, inverted,
 * multiplied, transposed and compared, and what its determinant and scale report. Matrices act on
 * column vectors, so the right factor of a product is applied first and the last column holds the
 * translation. A few builders supply sample matrices, among them a sheared one and a turned frame,
 * which several tests share. Expected points are worked out by hand, while inverses and frame
 * changes are checked by going there and back.
 */
#include "host/ge/matrix3d.h"
#include "host/ge/scale3d.h"

#include "tests/host/ge/ge_expect.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// The name goes into the failure trace, so a failing matrix in the loop can be told from the
// others.
struct NamedMatrix {
    std::string name;
    AcGeMatrix3d m;
};

// Columns that are neither perpendicular nor equal in length, plus a translation. The entries left
// alone are those of the identity, which gives the determinant 1 - 0.75 * (2 * 0.5) = 0.25.
AcGeMatrix3d shear() {
    AcGeMatrix3d m;
    m(0, 1) = 0.75;
    m(1, 2) = -2.0;
    m(2, 0) = 0.5;
    m.setTranslation({3.0, -4.0, 5.0});
    return m;
}

// A frame turned 30 degrees about Z and placed at the origin given. Its z axis is x cross y, which
// keeps the frame right-handed and the matrix free of mirroring.
AcGeMatrix3d ucs30(const AcGePoint3d& origin) {
    const AcGeVector3d x(std::cos(kPi / 6), std::sin(kPi / 6), 0.0);
    const AcGeVector3d y(-std::sin(kPi / 6), std::cos(kPi / 6), 0.0);
    AcGeMatrix3d m;
    return m.setCoordSystem(origin, x, y, x.crossProduct(y));
}

// Each entry has a determinant other than zero, as the inverse test needs. The scaling by 0.04 has
// only 0.04^3 = 6.4e-5 and must still count as invertible; the non-uniform one has -3, so it
// mirrors as well.
std::vector<NamedMatrix> invertibleMatrices() {
    return {
        {"identity", AcGeMatrix3d::kIdentity},
        {"translation", AcGeMatrix3d::translation({1e5, -2e5, 7.0})},
        {"rotation about a point", AcGeMatrix3d::rotation(0.3, {1.0, 2.0, 3.0}, {10.0, 20.0, 30.0})},
        {"scaling about a point", AcGeMatrix3d::scaling(0.04, {-5.0, 8.0, 1.0})},
        {"non-uniform scaling", AcGeMatrix3d(AcGeScale3d(2.0, -3.0, 0.5))},
        {"ucs", ucs30({100.0, 50.0, 0.0})},
        {"shear", shear()},
        {"product", AcGeMatrix3d::translation({1.0, 2.0, 3.0}) *
                        AcGeMatrix3d::rotation(kPi / 2, {0.0, 0.0, 1.0}) * AcGeMatrix3d::scaling(7.0)},
    };
}

TEST(AcGeMatrix3dTest, InverseUndoesTheMatrixFromBothSides) {
    for (const auto& [name, m] : invertibleMatrices()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m.isSingular());
        expectNear(m * m.inverse(), AcGeMatrix3d::kIdentity);
        expectNear(m.inverse() * m, AcGeMatrix3d::kIdentity);
        // The in-place form and the form with an output argument must agree with inverse().
        AcGeMatrix3d inverted = m;
        inverted.invert();
        expectNear(inverted, m.inverse());
        AcGeMatrix3d result;
        EXPECT_TRUE(m.inverse(result, 1e-12));
        expectNear(result, m.inverse());
    }
}

TEST(AcGeMatrix3dTest, SingularMatricesAreRefused) {
    AcGeMatrix3d flat = AcGeMatrix3d(AcGeScale3d(1.0, 1.0, 0.0));
    AcGeMatrix3d twoEqualColumns;
    // The second column is twice the first, so the columns span a plane and the determinant is
    // zero although no column is.
    twoEqualColumns.setCoordSystem({1.0, 2.0, 3.0}, {1.0, 1.0, 0.0}, {2.0, 2.0, 0.0}, {0.0, 0.0, 1.0});
    for (const AcGeMatrix3d& m : {AcGeMatrix3d::scaling(0.0), flat, twoEqualColumns}) {
        EXPECT_TRUE(m.isSingular());
        // Filled with a recognisable translation first, to show that a refused inversion leaves
        // the output argument untouched.
        AcGeMatrix3d result = AcGeMatrix3d::translation({9.0, 9.0, 9.0});
        EXPECT_FALSE(m.inverse(result, 1e-12));
        expectNear(result, AcGeMatrix3d::translation({9.0, 9.0, 9.0}));
        // Without an output argument there is no failure to return: a singular matrix gives itself
        // back.
        expectNear(m.inverse(), m);
    }
}

TEST(AcGeMatrix3dTest, ProductAppliesTheRightFactorFirst) {
    const AcGeMatrix3d move = AcGeMatrix3d::translation({10.0, 0.0, 0.0});
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    const AcGePoint3d p(1.0, 0.0, 0.0);

    // Turned first, (1, 0, 0) becomes (0, 1, 0) and then moves to (10, 1, 0). Moved first, it
    // becomes (11, 0, 0) and then turns to (0, 11, 0).
    expectNear((move * turn) * p, {10.0, 1.0, 0.0});
    expectNear((turn * move) * p, {0.0, 11.0, 0.0});

    AcGeMatrix3d pre = turn;
    // preMultBy puts its argument on the left, so it acts after the matrix already there;
    // postMultBy puts it on the right, so it acts before.
    pre.preMultBy(move);
    expectNear(pre, move * turn);
    AcGeMatrix3d post = turn;
    post.postMultBy(move);
    expectNear(post, turn * move);
}

TEST(AcGeMatrix3dTest, RotationTurnsAboutItsCentre) {
    const AcGePoint3d centre(10.0, 5.0, 2.0);
    // The translation part is the centre less the turned centre: (10, 5) - (-5, 10) = (15, -5).
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, centre);

    expectNear(m * centre, centre);
    expectNear(m * AcGePoint3d(11.0, 5.0, 7.0), {10.0, 6.0, 7.0});
    expectNear(AcGeMatrix3d::rotation(-kPi / 2, AcGeVector3d::kZAxis, centre) * AcGePoint3d(11.0, 5.0, 2.0),
               {10.0, 4.0, 2.0});
    // The translation part moves the centre back after turning about the origin.
    expectNear(m.translation(), {15.0, -5.0, 0.0});
    // Vectors turn but do not move.
    expectNear(m * AcGeVector3d(1.0, 0.0, 0.0), {0.0, 1.0, 0.0});
}

TEST(AcGeMatrix3dTest, ScalingKeepsItsCentre) {
    const AcGePoint3d centre(2.0, 3.0, 4.0);
    const AcGeMatrix3d m = AcGeMatrix3d::scaling(3.0, centre);
    expectNear(m * centre, centre);
    // The offset from the centre, (1, 0, 1), becomes (3, 0, 3), which added to (2, 3, 4) gives (5,
    // 3, 7).
    expectNear(m * AcGePoint3d(3.0, 3.0, 5.0), {5.0, 3.0, 7.0});
}

TEST(AcGeMatrix3dTest, UcsPairRoundTripsPoints) {
    const AcGePoint3d origin(100.0, 50.0, 0.0);
    const AcGeMatrix3d ucsToWorld = ucs30(origin);
    const AcGeMatrix3d worldToUcs = ucsToWorld.inverse();
    AcGePoint3d gotOrigin;
    AcGeVector3d x;
    AcGeVector3d y;
    AcGeVector3d z;
    ucsToWorld.getCoordSystem(gotOrigin, x, y, z);

    // A point 10 along the UCS x axis is (10, 0, 0) in the UCS.
    expectNear(worldToUcs * (origin + x * 10.0), {10.0, 0.0, 0.0});
    for (const AcGePoint3d& p : {AcGePoint3d(0.0, 0.0, 0.0), AcGePoint3d(-3.5, 1e4, 12.0)}) {
        // The margin is wider here to leave room for rounding, which grows with coordinates as
        // large as 1e4.
        expectNear(ucsToWorld * (worldToUcs * p), p, 1e-8);
    }
    // Aligning the world frame onto the UCS frame gives the same pair.
    const AcGeMatrix3d aligned =
        AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                    AcGeVector3d::kZAxis, gotOrigin, x, y, z);
    expectNear(aligned, ucsToWorld);
    const AcGeMatrix3d back =
        AcGeMatrix3d::alignCoordSys(gotOrigin, x, y, z, AcGePoint3d::kOrigin, AcGeVector3d::kXAxis,
                                    AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
    expectNear(back, worldToUcs);
}

TEST(AcGeMatrix3dTest, TiltedFrameAlignsOntoAnotherFrame) {
    const AcGePoint3d fromOrigin(1.0, 2.0, 3.0);
    const AcGeVector3d fromX = AcGeVector3d(1.0, 1.0, 1.0).normal();
    const AcGeVector3d fromY = AcGeVector3d(1.0, -1.0, 0.0).normal();
    // fromX and fromY are perpendicular unit vectors, so their cross product completes a
    // right-handed unit frame.
    const AcGeVector3d fromZ = fromX.crossProduct(fromY);
    const AcGePoint3d toOrigin(-4.0, 0.0, 9.0);
    const AcGeMatrix3d m =
        AcGeMatrix3d::alignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, -AcGeVector3d::kYAxis,
                                    AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);

    // The coordinates (2, 3, 5) in the first frame are kept in the second: (-4, 0, 9) + 2 * (0,
    // -1, 0) + 3 * (1, 0, 0) + 5 * (0, 0, 1) = (-1, -2, 14).
    expectNear(m * (fromOrigin + fromX * 2.0 + fromY * 3.0 + fromZ * 5.0), {-1.0, -2.0, 14.0});
    EXPECT_TRUE(m.isUniScaledOrtho());
}

TEST(AcGeMatrix3dTest, ArbitraryAxisFrameOfANormal) {
    // Normal (0, 0, -1): the frame's x axis is world -X and its y axis world +Y.
    const AcGeMatrix3d down = AcGeMatrix3d::planeToWorld({0.0, 0.0, -1.0});
    expectNear(down * AcGeVector3d::kXAxis, {-1.0, 0.0, 0.0});
    expectNear(down * AcGeVector3d::kYAxis, {0.0, 1.0, 0.0});
    // With x and z reversed and y kept, (2, 3, 4) reads as (-2, 3, -4).
    expectNear(AcGeMatrix3d::worldToPlane({0.0, 0.0, -1.0}) * AcGePoint3d(2.0, 3.0, 4.0), {-2.0, 3.0, -4.0});

    // Not of unit length, so the frame has to normalise it for its z axis.
    const AcGeVector3d normal(0.3, -2.0, 0.8);
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    expectNear(toWorld * AcGeVector3d::kZAxis, normal.normal());
    expectNear(toWorld * AcGeVector3d::kXAxis, normal.perpVector());
    EXPECT_TRUE(toWorld.isUniScaledOrtho());
    // A determinant of 1 rather than -1 shows the frame is right-handed.
    EXPECT_NEAR(toWorld.det(), 1.0, kNear);
    expectNear(AcGeMatrix3d::worldToPlane(normal) * toWorld, AcGeMatrix3d::kIdentity);
}

TEST(AcGeMatrix3dTest, DeterminantScaleAndOrthogonality) {
    struct Case {
        std::string name;
        AcGeMatrix3d m;
        double det;
        double scale;
        bool scaledOrtho;
        bool uniScaledOrtho;
    };
    // scale() is the length of the longest column: 3 for factors 1, 2, 3, and sqrt(5) for the
    // shear's third column (0, -2, 1). The mirror has determinant -1 and still counts as uniformly
    // scaled and orthogonal, so those two tests do not look at handedness.
    const Case cases[] = {
        {"identity", AcGeMatrix3d::kIdentity, 1.0, 1.0, true, true},
        {"uniform scaling", AcGeMatrix3d::scaling(2.5, {1.0, 1.0, 1.0}), 15.625, 2.5, true, true},
        {"turned and scaled", AcGeMatrix3d::rotation(0.7, {1.0, 0.0, 1.0}) * AcGeMatrix3d::scaling(3.0), 27.0,
         3.0, true, true},
        {"mirror", AcGeMatrix3d(AcGeScale3d(-1.0, 1.0, 1.0)), -1.0, 1.0, true, true},
        {"non-uniform", AcGeMatrix3d(AcGeScale3d(1.0, 2.0, 3.0)), 6.0, 3.0, true, false},
        {"shear", shear(), 0.25, std::hypot(2.0, 1.0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.m.det(), c.det, kNear);
        EXPECT_NEAR(c.m.scale(), c.scale, kNear);
        EXPECT_EQ(c.m.isScaledOrtho(), c.scaledOrtho);
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho);
    }
}

TEST(AcGeMatrix3dTest, TransposeSwapsRowsAndColumns) {
    const AcGeMatrix3d m = shear();
    const AcGeMatrix3d t = m.transpose();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Compared exactly, since transposing moves values without arithmetic. The translation
            // ends up in the bottom row.
            EXPECT_EQ(t(r, c), m.entry[c][r]);
        }
    }
    AcGeMatrix3d twice = m;
    EXPECT_TRUE(twice.transposeIt().transposeIt().isEqualTo(m));
}

TEST(AcGeMatrix3dTest, EqualityUsesTheTolerances) {
    AcGeMatrix3d m = AcGeMatrix3d::translation({1.0, 2.0, 3.0});
    // An error of 1e-11 in the translation column passes the default tolerance, while 1e-9 in an
    // axis column does not. Raising the vector tolerance alone to 1e-6 lets the same matrix pass.
    m(0, 3) += 1e-11;
    EXPECT_TRUE(m == AcGeMatrix3d::translation({1.0, 2.0, 3.0}));
    m(0, 0) += 1e-9;
    EXPECT_FALSE(m == AcGeMatrix3d::translation({1.0, 2.0, 3.0}));
    AcGeTol loose;
    loose.setEqualVector(1e-6);
    EXPECT_TRUE(m.isEqualTo(AcGeMatrix3d::translation({1.0, 2.0, 3.0}), loose));
}

TEST(AcGeScale3dTest, MatrixAndExtractedScaleAgree) {
    const AcGeScale3d s(2.0, 3.0, 4.0);
    // The scaling acts first. A rotation on the left keeps the column lengths 2, 3 and 4, so the
    // scale can be read back from the product.
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(1.1, {0.0, 1.0, 1.0}) * AcGeMatrix3d(s);
    expectNear(m * AcGePoint3d(1.0, 1.0, 1.0),
               AcGeMatrix3d::rotation(1.1, {0.0, 1.0, 1.0}) * AcGePoint3d(2.0, 3.0, 4.0));
    AcGeScale3d extracted;
    EXPECT_TRUE(extracted.extractScale(m).isEqualTo(s, AcGeTol{}));
}

} // namespace
