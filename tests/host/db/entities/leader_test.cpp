// Leaders: what they draw (their path, straight or splined, a hook under their text, and the
// arrowhead their dimension style gives, overridden by their extended data), their extents and
// their transform.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/dim_style_table.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/leader.h"
#include "host/db/entities/line.h"
#include "host/db/entities/point.h"
#include "host/db/entities/spline.h"
#include "host/db/open.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A drawing whose "Standard" dimension style has arrows 2.5 long at scale 2 (5 in the drawing),
// and an arrowhead block "_DOT".
class LeaderTest : public ::testing::Test {
protected:
    // Style and block are both reached by id later, so each record opened here is closed again
    // before a test runs. The ASSERT macros return from SetUp at the first failure, before a
    // pointer that was not filled can be used.
    void SetUp() override {
        AcDbDimStyleTable* styles = nullptr;
        ASSERT_EQ(mDb.getDimStyleTable(styles, AcDb::kForRead), Acad::eOk);
        ASSERT_EQ(styles->getAt(L"Standard", mStyle), Acad::eOk);
        styles->close();
        AcDbDimStyleTableRecord* style = nullptr;
        ASSERT_EQ(acdbOpenObject(style, mStyle, AcDb::kForWrite), Acad::eOk);
        // Variables are set by DXF group code with the value as text: 41 is the arrow size and 40
        // the overall scale. The arrow's length is their product, 2.5 * 2 = 5, which the
        // expectations below rest on.
        style->setVariable(41, "2.5");
        style->setVariable(40, "2");
        style->close();
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(mDb.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* dot = new AcDbBlockTableRecord();
        dot->setName(L"_DOT");
        // Adding the record gives it its id and leaves it open, so the line can still be appended
        // to it below.
        ASSERT_EQ(table->add(mDot, dot), Acad::eOk);
        table->close();
        // The line ends at the block's origin and its body lies along negative x, so the block has
        // no height across its own axis.
        auto* line = new AcDbLine({-1, 0, 0}, {0, 0, 0});
        ASSERT_EQ(dot->appendAcDbEntity(line), Acad::eOk);
        line->close();
        dot->close();
    }

    // A leader in model space from (0, 0) to (10, 0) and on through `more`; open for write.
    AcDbLeader* leader(std::vector<AcGePoint3d> more = {}) {
        // Once appended to model space the leader belongs to the database, so a test closes it and
        // never deletes it.
        auto* made = new AcDbLeader();
        made->appendVertex({0, 0, 0});
        made->appendVertex({10, 0, 0});
        for (const AcGePoint3d& p : more)
            made->appendVertex(p);
        made->setDimensionStyle(mStyle);
        AcDbBlockTableRecord* model = nullptr;
        // EXPECT is used here because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow.
        EXPECT_EQ(acdbOpenObject(model, mDb.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(model->appendAcDbEntity(made), Acad::eOk);
        model->close();
        return made;
    }

    // The names of the exploded pieces, in order.
    static std::vector<std::string> Pieces(const AcDbLeader& leader, AcDbVoidPtrArray& pieces) {
        // The exploded pieces belong to the caller, who passes them to Free before the array is
        // used again.
        EXPECT_EQ(leader.explode(pieces), Acad::eOk);
        std::vector<std::string> names;
        for (int i = 0; i < pieces.length(); ++i)
            names.push_back(CString(static_cast<AcDbEntity*>(pieces[i])->isA()->name()).ToUtf8());
        return names;
    }

    // The pieces were never added to a database, so they are deleted, not closed. Emptying the
    // array lets a test explode into it again and find the new pieces from index 0.
    static void Free(AcDbVoidPtrArray& pieces) {
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcDbEntity*>(pieces[i]);
        pieces.removeAll();
    }

    AcDbDatabase mDb{true, true};
    AcDbObjectId mStyle;
    AcDbObjectId mDot;
};

TEST_F(LeaderTest, TheClosedFilledArrowPointsAtTheFirstVertexAsLongAsTheStyleSays) {
    AcDbLeader* made = leader();
    AcDbVoidPtrArray pieces;
    // The path comes first and the arrowhead after it; the cast of the second piece below relies
    // on that order.
    ASSERT_EQ(Pieces(*made, pieces), (std::vector<std::string>{"AcDbLine", "AcDbSolid"}));
    const auto* arrow = static_cast<AcDbSolid*>(pieces[1]);
    AcGePoint3d tip, left, right;
    arrow->getPointAt(0, tip);
    arrow->getPointAt(1, left);
    arrow->getPointAt(2, right);
    EXPECT_TRUE(tip.isEqualTo({0, 0, 0}));
    // 2.5 times 2 long, a third of that wide.
    EXPECT_NEAR(left.x, 5, 1e-9);
    EXPECT_NEAR(right.x, 5, 1e-9);
    EXPECT_NEAR(std::abs(left.y - right.y), 5.0 / 3, 1e-9);
    Free(pieces);
    AcDbExtents box;
    ASSERT_EQ(made->getGeomExtents(box), Acad::eOk);
    // The extents take in the arrowhead: the path itself lies on y = 0, so the box's height is the
    // arrow's width, 5/3, half on each side.
    EXPECT_NEAR(box.minPoint().y, -5.0 / 6, 1e-9);
    EXPECT_NEAR(box.maxPoint().y, 5.0 / 6, 1e-9);
    made->close();
}

TEST_F(LeaderTest, ExtendedDataOverridesTheStyleArrowheadAndSize) {
    struct Case {
        const char* what;
        host::DxfTagList xdata;
        std::vector<std::string> pieces;
        double halfWidth; // of the extents across the leader
    };
    char hex[32];
    // Extended data refers to an object by its handle written as hexadecimal text, so the block's
    // handle is formatted for the 1005 group below.
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(mDot.handle().value()));
    const std::string dot = hex;
    // In the DSTYLE list each 1070 group names a style variable by its code and the next group
    // holds its value. An overridden size is still multiplied by the style's scale: 1.0 * 2 = 2
    // long, 2/3 wide, so 2/6 to each side. The block's line lies along the leader and adds no
    // width.
    const Case cases[] = {
        {"the style's", {}, {"AcDbLine", "AcDbSolid"}, 5.0 / 6},
        {"DIMASZ 1 overridden",
         {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "41"}, {1040, "1.0"}, {1002, "}"}},
         {"AcDbLine", "AcDbSolid"},
         2.0 / 6},
        {"DIMLDRBLK the block",
         {{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "341"}, {1005, dot}, {1002, "}"}},
         {"AcDbLine", "AcDbBlockReference"},
         0.0},
        {"another application's list is not an override",
         {{1001, "OTHER"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "41"}, {1040, "1.0"}, {1002, "}"}},
         {"AcDbLine", "AcDbSolid"},
         5.0 / 6},
    };
    for (const Case& c : cases) {
        AcDbLeader* made = leader();
        made->setXDataGroups(c.xdata);
        AcDbVoidPtrArray pieces;
        EXPECT_EQ(Pieces(*made, pieces), c.pieces) << c.what;
        // The cast gives null for a solid, so these checks run just for the case whose arrowhead
        // is the block.
        if (const auto* reference = AcDbBlockReference::cast(static_cast<AcDbEntity*>(pieces[1]))) {
            // The block's x axis points at the tip, scaled by the arrow's size.
            EXPECT_EQ(reference->blockTableRecord(), mDot) << c.what;
            EXPECT_TRUE(reference->position().isEqualTo({0, 0, 0})) << c.what;
            // The leader leaves its tip along positive x while the block's body lies along
            // negative x, so a half turn lays the body over the leader.
            EXPECT_NEAR(std::abs(reference->rotation() - kPi), 0, 1e-9) << c.what;
            EXPECT_NEAR(reference->scaleFactors().sx, 5, 1e-9) << c.what;
        }
        Free(pieces);
        AcDbExtents box;
        ASSERT_EQ(made->getGeomExtents(box), Acad::eOk) << c.what;
        EXPECT_NEAR(box.maxPoint().y, c.halfWidth, 1e-9) << c.what;
        made->close();
    }
}

TEST_F(LeaderTest, PathIsStraightSplinedOrHookedAndTheArrowCanBeOff) {
    // Three vertices give two straight segments, and with the arrowhead off no other piece follows
    // them.
    AcDbLeader* made = leader({{20, 10, 0}});
    made->disableArrowHead();
    AcDbVoidPtrArray pieces;
    EXPECT_EQ(Pieces(*made, pieces), (std::vector<std::string>{"AcDbLine", "AcDbLine"}));
    Free(pieces);
    made->setToSplineLeader();
    // The same three vertices now give a single curve, which still has to end at the last vertex.
    ASSERT_EQ(Pieces(*made, pieces), (std::vector<std::string>{"AcDbSpline"}));
    AcGePoint3d end;
    static_cast<AcDbSpline*>(pieces[0])->getEndPoint(end);
    EXPECT_TRUE(end.isEqualTo({20, 10, 0}));
    Free(pieces);
    // Text above the line: the hook runs under the text, DIMGAP times DIMSCALE beyond it.
    made->setToStraightLeader();
    made->setAnnoType(AcDbLeader::kMText);
    made->setHasHookLine(true);
    ASSERT_EQ(made->setAnnoWidth(30), Acad::eOk);
    ASSERT_EQ(Pieces(*made, pieces), (std::vector<std::string>{"AcDbLine", "AcDbLine", "AcDbLine"}));
    const auto* hook = static_cast<AcDbLine*>(pieces[2]);
    EXPECT_TRUE(hook->startPoint().isEqualTo({20, 10, 0}));
    // The hook starts at the last vertex, x = 20, and passes the text's width of 30 by the scaled
    // gap: 0.625 * 2 = 1.25, so it ends at 51.25. SetUp leaves the gap as the style has it.
    EXPECT_NEAR(hook->endPoint().x, 20 + 30 + 0.625 * 2, 1e-9);
    Free(pieces);
    made->close();
}

TEST_F(LeaderTest, ATransformMovesTheVerticesAndDropsTheGroupsAsRead) {
    AcDbLeader* made = leader();
    // These groups stand in for what was read from a file. After the transform they would no
    // longer match the vertices, so they have to be gone.
    made->setSourceGroups({{100, "AcDbLeader"}, {10, "0"}});
    ASSERT_EQ(made->transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis)), Acad::eOk);
    // A quarter turn about the origin takes (10, 0) to (0, 10), and the leader's horizontal
    // direction turns with it from x to y.
    EXPECT_TRUE(made->vertexAt(1).isEqualTo({0, 10, 0}));
    EXPECT_TRUE(made->horizontalDirection().isEqualTo(AcGeVector3d::kYAxis));
    EXPECT_TRUE(made->sourceGroups().empty());
    AcDbExtents box;
    ASSERT_EQ(made->getGeomExtents(box), Acad::eOk);
    // The leader now runs along y, so the arrowhead's half width of 5/6 shows in x.
    EXPECT_NEAR(box.minPoint().x, -5.0 / 6, 1e-9);
    made->close();
}

} // namespace
