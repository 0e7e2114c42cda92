// Texts drawn backwards (mirrored in X) and upside down (mirrored in Y): the box a mirrored text
// covers is its upright twin's box mirrored about the point the text is aligned at, in every
// alignment and turned; a mirroring transform leaves the text drawn as the mirror image of what it
// was; copies and attributes made from definitions keep the flags.
#include "host/db/entities/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Corners = std::array<AcGePoint3d, 4>;

Corners CornersOf(const AcDbText& text) {
    Corners corners;
    text.getBoundingPoints(corners.data());
    return corners;
}

// The point mirrored about `anchor` along the baseline direction `angle` (backwards) and across it
// (upside down).
AcGePoint3d Mirrored(const AcGePoint3d& p, const AcGePoint3d& anchor, double angle, bool backwards,
                     bool upsideDown) {
    const AcGeVector3d u(std::cos(angle), std::sin(angle), 0), v(-std::sin(angle), std::cos(angle), 0);
    const AcGeVector3d d = p - anchor;
    const double along = d.dotProduct(u) * (backwards ? -1 : 1);
    const double up = d.dotProduct(v) * (upsideDown ? -1 : 1);
    return anchor + u * along + v * up;
}

// The mirror across the line through `origin` along `along`, in the XY plane.
AcGeMatrix3d MirrorAcross(const AcGePoint3d& origin, const AcGeVector3d& along) {
    const AcGeVector3d x = along.normal();
    const AcGeVector3d y = AcGeVector3d::kZAxis.crossProduct(x);
    return AcGeMatrix3d::alignCoordSys(origin, x, y, AcGeVector3d::kZAxis, origin, x, -y,
                                       AcGeVector3d::kZAxis);
}

void ExpectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Alignment {
    const char* name;
    AcDb::TextHorzMode horz;
    AcDb::TextVertMode vert;
};

const Alignment kAlignments[] = {
    {"left", AcDb::kTextLeft, AcDb::kTextBase},
    {"centre", AcDb::kTextCenter, AcDb::kTextBase},
    {"right", AcDb::kTextRight, AcDb::kTextBase},
    {"aligned", AcDb::kTextAlign, AcDb::kTextBase},
    {"middle", AcDb::kTextMid, AcDb::kTextBase},
    {"fit", AcDb::kTextFit, AcDb::kTextBase},
    {"top left", AcDb::kTextLeft, AcDb::kTextTop},
    {"middle centre", AcDb::kTextCenter, AcDb::kTextVertMid},
    {"bottom right", AcDb::kTextRight, AcDb::kTextBottom},
};

bool BetweenTwoPoints(const Alignment& a) {
    return a.horz == AcDb::kTextAlign || a.horz == AcDb::kTextFit;
}

// "FLIP" 10 high aligned at (100, 50) and turned by `angle`; an aligned or fit one runs 30 units
// through that point.
std::unique_ptr<AcDbText> MakeText(const Alignment& a, double angle, int flags) {
    const AcGePoint3d at(100, 50, 0);
    const AcGeVector3d half = AcGeVector3d(std::cos(angle), std::sin(angle), 0) * 15;
    auto text = std::make_unique<AcDbText>(BetweenTwoPoints(a) ? at - half : at, L"FLIP", AcDbObjectId::kNull,
                                           10.0, angle);
    text->setOblique(0.2);
    text->setHorizontalMode(a.horz);
    text->setVerticalMode(a.vert);
    text->setAlignmentPoint(BetweenTwoPoints(a) ? at + half : at);
    text->mirrorInX((flags & 2) != 0);
    text->mirrorInY((flags & 4) != 0);
    return text;
}

TEST(MirroredText, ItsBoxIsTheUprightBoxMirroredAboutWhereTheTextIsAligned) {
    for (const Alignment& a : kAlignments) {
        for (const double angle : {0.0, kPi / 6, 2 * kPi / 3}) {
            const std::unique_ptr<AcDbText> upright = MakeText(a, angle, 0);
            const Corners plain = CornersOf(*upright);
            for (const int flags : {2, 4, 6}) {
                SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(angle) + ", flags " +
                             std::to_string(flags));
                const std::unique_ptr<AcDbText> text = MakeText(a, angle, flags);
                EXPECT_EQ(text->isMirroredInX(), (flags & 2) != 0);
                EXPECT_EQ(text->isMirroredInY(), (flags & 4) != 0);
                const AcGePoint3d anchor = a.horz == AcDb::kTextLeft && a.vert == AcDb::kTextBase
                                               ? upright->position()
                                           : BetweenTwoPoints(a) ? AcGePoint3d(100, 50, 0)
                                                                 : upright->alignmentPoint();
                const Corners corners = CornersOf(*text);
                for (std::size_t i = 0; i < corners.size(); ++i)
                    ExpectNear(corners[i], Mirrored(plain[i], anchor, angle, flags & 2, flags & 4), 1e-9);
                // The points a file stores: the alignment point stays, the baseline starts where drawn
                // (both points of an aligned or fit text are given).
                ExpectNear(text->alignmentPoint(), upright->alignmentPoint(), 1e-12);
                ExpectNear(text->position(),
                           BetweenTwoPoints(a)
                               ? upright->position()
                               : Mirrored(upright->position(), anchor, angle, flags & 2, flags & 4),
                           1e-9);
                AcDbExtents box, bound;
                ASSERT_EQ(text->getGeomExtents(box), Acad::eOk);
                if (text->getExtentsBound(bound)) {
                    EXPECT_LE(bound.minPoint().x, box.minPoint().x + 1e-9);
                    EXPECT_LE(bound.minPoint().y, box.minPoint().y + 1e-9);
                    EXPECT_GE(bound.maxPoint().x, box.maxPoint().x - 1e-9);
                    EXPECT_GE(bound.maxPoint().y, box.maxPoint().y - 1e-9);
                }
            }
        }
    }
}

TEST(MirroredText, AMirroringTransformLeavesTheMirrorImageOfTheText) {
    struct Mirror {
        const char* name;
        AcGeMatrix3d xform;
        int leftTextFlags; // what a plain left text at rotation 0 comes out with
    };
    const AcGePoint3d origin(10, -20, 0);
    const Mirror mirrors[] = {
        {"across a vertical line", MirrorAcross(origin, AcGeVector3d::kYAxis), 2},
        {"across a horizontal line", MirrorAcross(origin, AcGeVector3d::kXAxis), 4},
        {"across a steep line, scaled",
         AcGeMatrix3d::scaling(2.0, origin) * MirrorAcross(origin, AcGeVector3d(1, 3, 0)), 2},
    };
    for (const Mirror& m : mirrors) {
        for (const Alignment& a : kAlignments) {
            for (const int flags : {0, 2, 4, 6}) {
                SCOPED_TRACE(std::string(m.name) + ", " + a.name + ", flags " + std::to_string(flags));
                const std::unique_ptr<AcDbText> text = MakeText(a, kPi / 6, flags);
                const Corners before = CornersOf(*text);
                ASSERT_EQ(text->transformBy(m.xform), Acad::eOk);
                const Corners after = CornersOf(*text);
                for (std::size_t i = 0; i < after.size(); ++i)
                    ExpectNear(after[i], m.xform * before[i], 1e-6);
            }
        }
        AcDbText plain({0, 0, 0}, L"FLIP", AcDbObjectId::kNull, 10.0);
        ASSERT_EQ(plain.transformBy(m.xform), Acad::eOk);
        EXPECT_EQ((plain.isMirroredInX() ? 2 : 0) | (plain.isMirroredInY() ? 4 : 0), m.leftTextFlags)
            << m.name;
    }
    // Mirrored across its baseline's normal, a plain text reads backwards at its old rotation.
    AcDbText plain({0, 0, 0}, L"FLIP", AcDbObjectId::kNull, 10.0);
    ASSERT_EQ(plain.transformBy(mirrors[0].xform), Acad::eOk);
    EXPECT_NEAR(plain.rotation(), 0.0, 1e-12);
}

TEST(MirroredText, CopiesAndAttributesOfDefinitionsKeepTheFlags) {
    for (const int flags : {2, 4, 6}) {
        SCOPED_TRACE(flags);
        AcDbAttributeDefinition definition({5, 5, 0}, L"FLIP", L"NO", L"number");
        definition.setHeight(10.0);
        definition.mirrorInX((flags & 2) != 0);
        definition.mirrorInY((flags & 4) != 0);
        const std::unique_ptr<AcDbText> copy(static_cast<AcDbText*>(definition.clone()));
        EXPECT_EQ(copy->isMirroredInX(), definition.isMirroredInX());
        EXPECT_EQ(copy->isMirroredInY(), definition.isMirroredInY());

        // Placed by a reference moved and turned: the attribute draws as the definition does, there.
        const AcGeMatrix3d moved =
            AcGeMatrix3d::translation({200, 100, 0}) * AcGeMatrix3d::rotation(kPi / 4, AcGeVector3d::kZAxis);
        AcDbAttribute attribute;
        ASSERT_EQ(attribute.setAttributeFromBlock(&definition, moved), Acad::eOk);
        EXPECT_EQ(attribute.isMirroredInX(), definition.isMirroredInX());
        EXPECT_EQ(attribute.isMirroredInY(), definition.isMirroredInY());
        const Corners placed = CornersOf(attribute), original = CornersOf(definition);
        for (std::size_t i = 0; i < placed.size(); ++i)
            ExpectNear(placed[i], moved * original[i], 1e-9);

        // Placed by a reference with an X scale of -1: the mirror image of the definition.
        const AcGeMatrix3d mirrored = moved * MirrorAcross(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
        AcDbAttribute flipped;
        ASSERT_EQ(flipped.setAttributeFromBlock(&definition, mirrored), Acad::eOk);
        const Corners image = CornersOf(flipped);
        for (std::size_t i = 0; i < image.size(); ++i)
            ExpectNear(image[i], mirrored * original[i], 1e-9);
    }
}

} // namespace
