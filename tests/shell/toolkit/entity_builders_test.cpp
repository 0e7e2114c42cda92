// Builders of texts, multiline texts, rectangles and rings.

#include "host/db/entities/mtext.h"
#include "host/db/entities/polyline.h"
#include "shell/entity_builders.h"
#include "tests/shell/toolkit/toolkit_test_host.h"

namespace {

using BuildersTest = ToolkitTest;

// Codes 0, 4 and 8 differ in both directions at once, so a mix-up of the horizontal and vertical
// parts would show. Code 11 gives the same modes as 8.
TEST_F(BuildersTest, TextJustificationCodesGiveTheirModes) {
    const struct {
        int code;
        AcDb::TextHorzMode horizontal;
        AcDb::TextVertMode vertical;
    } cases[] = {{0, AcDb::kTextLeft, AcDb::kTextBottom},
                 {4, AcDb::kTextCenter, AcDb::kTextTop},
                 {8, AcDb::kTextRight, AcDb::kTextVertMid},
                 {11, AcDb::kTextRight, AcDb::kTextVertMid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The two numbers after the point are offsets added to it, so (100, 200) with 1 and 2
        // aligns at (101, 202). The angle is given in degrees and stored in radians. A width
        // factor of 0.0 stands for the normal 1.0.
        const auto text = Toolkit_Builders::Make_Text(AcGePoint2d(100, 200), 1, 2, CString("字"), 3.5, 0.0,
                                                      c.code, 90.0, AcDbObjectId::kNull);
        EXPECT_EQ(text->horizontalMode(), c.horizontal);
        EXPECT_EQ(text->verticalMode(), c.vertical);
        EXPECT_TRUE(text->alignmentPoint().isEqualTo(AcGePoint3d(101, 202, 0)));
        EXPECT_DOUBLE_EQ(text->rotation(), 3.141592653589793 / 2);
        EXPECT_DOUBLE_EQ(text->height(), 3.5);
        EXPECT_DOUBLE_EQ(text->widthFactor(), 1.0);
    }
    const auto narrow = Toolkit_Builders::Make_Text(AcGePoint2d(0, 0), 0, 0, CString("A"), 1.0, 0.7, 0, 0.0,
                                                    AcDbObjectId::kNull);
    EXPECT_DOUBLE_EQ(narrow->widthFactor(), 0.7);
}

TEST_F(BuildersTest, RectanglesAndRingsAreClosedPolylines) {
    // The Add_ builders answer ids of entities in a drawing, so one is made first; Make_Text hands
    // back the object itself.
    New_Drawing();
    const AcDbObjectId rectangle = Toolkit_Builders::Add_Rectangle_At(
        AcGePoint2d(100, 0), 0, 0, 10, 5, 1, AcDbObjectId::kNull, AcDbObjectId::kNull, 0.5);
    AcDbObjectPointer<AcDbPolyline> outline(rectangle, AcDb::kForRead);
    ASSERT_EQ(outline.openStatus(), Acad::eOk);
    EXPECT_TRUE(outline->isClosed());
    // The corners start at the given point and run clockwise: up by the height 5, right by the
    // width 10, then down again. The polyline is closed by its flag, so the first corner is not
    // repeated as a fifth.
    const AcGePoint2d expected[] = {{100, 0}, {100, 5}, {110, 5}, {110, 0}};
    ASSERT_EQ(outline->numVerts(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        AcGePoint2d point;
        outline->getPointAt(i, point);
        EXPECT_TRUE(point.isEqualTo(expected[i])) << i;
    }
    double width = 0;
    EXPECT_EQ(outline->getConstantWidth(width), Acad::eOk);
    EXPECT_DOUBLE_EQ(width, 0.5);
    outline.close();

    const AcDbObjectId donut =
        Toolkit_Builders::Add_Donut(AcGePoint2d(0, 0), 5, 256, AcDbObjectId::kNull, AcDbObjectId::kNull, 10);
    AcDbObjectPointer<AcDbPolyline> ring(donut, AcDb::kForRead);
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle and two
    // vertices close a full ring.
    EXPECT_EQ(ring->numVerts(), 2u);
    EXPECT_TRUE(ring->isClosed());
    EXPECT_DOUBLE_EQ(ring->bulgeAt(0), 1.0);
    EXPECT_DOUBLE_EQ(ring->bulgeAt(1), 1.0);
    AcDbExtents box;
    ring->getGeomExtents(box);
    // The extents reach 10 from the centre on each side.
    Expect_Box(box, -10, -10, 10, 10);
}

// Codes 0, 4 and 8 place the text as they do for a single-line text, but 9 and -1 give bottom
// centre here, where Make_Text gives right middle for its code 11.
TEST_F(BuildersTest, MultilineTextsAttachByCodeAndKeepTheirFormatCodes) {
    New_Drawing();
    const struct {
        int code;
        AcDbMText::AttachmentPoint attachment;
    } cases[] = {{0, AcDbMText::kBottomLeft},
                 {4, AcDbMText::kTopCenter},
                 {8, AcDbMText::kMiddleRight},
                 {9, AcDbMText::kBottomCenter},
                 {-1, AcDbMText::kBottomCenter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const AcDbObjectId id =
            Toolkit_Builders::Add_MText_At(AcGePoint2d(10, 10), 1, 1, CString("A\\PB"), 2.5, c.code, 3,
                                           AcDbObjectId::kNull, AcDbObjectId::kNull);
        AcDbObjectPointer<AcDbMText> mtext(id, AcDb::kForRead);
        ASSERT_EQ(mtext.openStatus(), Acad::eOk);
        EXPECT_EQ(mtext->attachment(), c.attachment);
        // \P is the paragraph break of multiline texts. It has to reach the entity as these two
        // characters; escaping the backslash would show it as text.
        EXPECT_EQ(CString(mtext->contentsConst()).ToUtf8(), "A\\PB");
        EXPECT_DOUBLE_EQ(mtext->lineSpacingFactor(), 0.75);
        // A width of 0 turns off word wrapping, so lines break only at the format codes.
        EXPECT_DOUBLE_EQ(mtext->width(), 0.0);
        EXPECT_TRUE(mtext->location().isEqualTo(AcGePoint3d(11, 11, 0)));
        EXPECT_EQ(mtext->colorIndex(), 3);
    }
}

} // namespace
