/*
 * Checks the axis-aligned box through its whole life: it starts empty, grows by points and by
 * other boxes, can be set outright, and can be moved by a matrix or a vector. The empty box holds
 * its minimum at 1e20 and its maximum at -1e20, so the first point or box added replaces both
 * corners. Several tests rely on that start value being neutral in a union and staying as it is
 * under a transform.
 */
#include "host/ge/extents.h"

#include "tests/host/ge/ge_expect.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void expectBox(const AcDbExtents& box, const AcGePoint3d& minimum, const AcGePoint3d& maximum) {
    expectNear(box.minPoint(), minimum);
    expectNear(box.maxPoint(), maximum);
}

TEST(AcDbExtentsTest, DefaultBoxIsTheEmptyUnionStart) {
    const AcDbExtents empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.minPoint().x, 1e20);
    EXPECT_EQ(empty.minPoint().z, 1e20);
    EXPECT_EQ(empty.maxPoint().y, -1e20);

    AcDbExtents box;
    box.addPoint({1.0, -2.0, 3.0});
    expectBox(box, {1.0, -2.0, 3.0}, {1.0, -2.0, 3.0});
    box.addPoint({-1.0, 5.0, 3.0});
    expectBox(box, {-1.0, -2.0, 3.0}, {1.0, 5.0, 3.0});
}

TEST(AcDbExtentsTest, UnionWithTheEmptyBox) {
    const AcDbExtents box({0.0, 0.0, 0.0}, {2.0, 3.0, 0.0});

    // The empty box has to be neutral on either side of the union, so both orders are tried.
    AcDbExtents withEmpty = box;
    withEmpty.addExt(AcDbExtents());
    EXPECT_TRUE(withEmpty == box);

    AcDbExtents fromEmpty;
    fromEmpty.addExt(box);
    EXPECT_TRUE(fromEmpty == box);

    AcDbExtents both = box;
    both.addExt(AcDbExtents({-1.0, 1.0, -4.0}, {1.0, 9.0, 0.0}));
    expectBox(both, {-1.0, 0.0, -4.0}, {2.0, 9.0, 0.0});

    AcDbExtents emptyTwice;
    emptyTwice.addExt(AcDbExtents());
    EXPECT_TRUE(emptyTwice == AcDbExtents());
}

TEST(AcDbExtentsTest, SetRefusesAMinimumAboveTheMaximum) {
    AcDbExtents box({0.0, 0.0, 0.0}, {1.0, 1.0, 1.0});
    // The y minimum 2 is above the maximum 1, and the refused call leaves the old corners in
    // place.
    EXPECT_EQ(box.set({0.0, 2.0, 0.0}, {1.0, 1.0, 1.0}), Acad::eInvalidExtents);
    expectBox(box, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0});
    // Equal corners are accepted: this box has no extent in x or z.
    EXPECT_EQ(box.set({-5.0, -5.0, 0.0}, {-5.0, 5.0, 0.0}), Acad::eOk);
    expectBox(box, {-5.0, -5.0, 0.0}, {-5.0, 5.0, 0.0});
}

TEST(AcDbExtentsTest, TransformByBoundsAllEightCorners) {
    const double h = std::sqrt(0.5);

    AcDbExtents flat({0.0, 0.0, 0.0}, {2.0, 1.0, 3.0});
    // x' = h(x - y) is lowest at (0, 1) with -h and highest at (2, 0) with 2h, so two opposite
    // corners alone would not bound the box.
    flat.transformBy(AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kZAxis));
    expectBox(flat, {-h, 0.0, 0.0}, {2.0 * h, 3.0 * h, 3.0});

    // About the X axis the y and z extremes come from different corners: (y, z) = (0, 3) gives the
    // lowest y, (1, 3) the highest z.
    AcDbExtents tilted({0.0, 0.0, 0.0}, {2.0, 1.0, 3.0});
    tilted.transformBy(AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kXAxis));
    expectBox(tilted, {0.0, -3.0 * h, 0.0}, {2.0, h, 4.0 * h});

    AcDbExtents moved({0.0, 0.0, 0.0}, {1.0, 1.0, 0.0});
    // The scaling acts first: (1, 1, 0) becomes (2, 2, 0), then (12, 2, 0).
    moved.transformBy(AcGeMatrix3d::translation({10.0, 0.0, 0.0}) * AcGeMatrix3d::scaling(2.0));
    expectBox(moved, {10.0, 0.0, 0.0}, {12.0, 2.0, 0.0});

    // A box flat in x (a vertical line's) and in z: its repeated corners change nothing.
    AcDbExtents line({1.0, 0.0, 0.0}, {1.0, 2.0, 0.0});
    line.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis));
    expectBox(line, {-2.0, 1.0, 0.0}, {0.0, 1.0, 0.0});

    AcDbExtents empty;
    // Turned as points, the 1e20 corners would give other values, so the empty box must come back
    // unchanged.
    empty.transformBy(AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kZAxis));
    EXPECT_TRUE(empty == AcDbExtents());
}

TEST(AcDbExtentsTest, ExpandByAlsoEnclosesTheMovedBox) {
    AcDbExtents box({0.0, 0.0, 0.0}, {1.0, 1.0, 1.0});
    // The moved box is (2, -1, 0) to (3, 0, 1); its union with the original gives x 0 to 3 and y
    // -1 to 1.
    box.expandBy({2.0, -1.0, 0.0});
    expectBox(box, {0.0, -1.0, 0.0}, {3.0, 1.0, 1.0});
}

} // namespace
