/*
 * Exercises block references and block arrays: measuring extents, exploding, attaching attributes,
 * transforming and drawing. A fixture builds two nested blocks in a fresh database before each
 * test, and the tests place references to them. Some references live on the stack and never enter
 * the drawing, while others are appended to model space and stay open for write until the test
 * closes them. The last test swaps the database for a drawing sink that counts what an array
 * emits.
 */
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/circle.h"
#include "host/db/entities/line.h"
#include "host/db/entities/text.h"
#include "host/db/gi.h"
#include "host/db/layer_table.h"
#include "host/db/open.h"
#include "tests/host/db/dxf/round_trip_support.h"
#include "tests/host/db/entities/world_draw_stub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

constexpr double kPi = 3.14159265358979323846;

// A drawing with block "INNER" (a unit square of lines) and block "OUTER" (a circle of radius 1 at
// (5, 0), a reference to INNER at the origin and an attribute definition).
class BlockReferenceTest : public ::testing::Test {
protected:
    // INNER has to exist first, since OUTER's nested reference is constructed from its id.
    void SetUp() override {
        mInner =
            makeBlock(L"INNER", {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbLine({1, 0, 0}, {1, 1, 0}),
                                 new AcDbLine({1, 1, 0}, {0, 1, 0}), new AcDbLine({0, 1, 0}, {0, 0, 0})});
        mOuter = makeBlock(L"OUTER", {new AcDbCircle({5, 0, 0}, AcGeVector3d::kZAxis, 1.0),
                                      new AcDbBlockReference({0, 0, 0}, mInner),
                                      new AcDbAttributeDefinition({0, -3, 0}, L"", L"NO", L"Number?")});
    }

    // Entities go in by list order, and the explode test relies on that order when it reads its
    // pieces by index.
    AcDbObjectId makeBlock(const ACHAR* name, const std::vector<AcDbEntity*>& entities) {
        const AcDbObjectId id = AddBlock(mDb, name);
        for (AcDbEntity* entity : entities)
            Append(id, entity);
        return id;
    }

    // Appends the reference to model space; it stays open for write.
    void append(AcDbBlockReference* ref) {
        AcDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(acdbOpenObject(model, mDb.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(model->appendAcDbEntity(ref), Acad::eOk);
        model->close();
    }

    // GoogleTest constructs a new fixture for each test, so layers and references added by one
    // test do not reach the next.
    AcDbDatabase mDb{true, true};
    AcDbObjectId mInner, mOuter;
};

// The reference is never appended to a database; its block id alone leads to the contents. The
// left edge x = 0 comes from the nested INNER square and the right edge x = 6 from the circle (5 +
// 1). The attribute definition's position (0, -3) would map to x = 16, so a maximum of 12 shows
// that it does not count.
TEST_F(BlockReferenceTest, ExtentsAreTheTransformedContentsAndAttributes) {
    AcDbBlockReference ref({10, 10, 0}, mOuter);
    ref.setScaleFactors(AcGeScale3d(2.0));
    ref.setRotation(kPi / 2);
    AcDbExtents ext;
    ASSERT_EQ(ref.getGeomExtents(ext), Acad::eOk);
    // Contents x 0..6, y -1..1 (the circle reaches one radius below and above its centre), scaled by 2
    // and turned a quarter: (x, y) -> (10 - 2y, 10 + 2x).
    EXPECT_NEAR(ext.minPoint().x, 8.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().x, 12.0, 1e-9);
    EXPECT_NEAR(ext.minPoint().y, 10.0, 1e-9);
    EXPECT_NEAR(ext.maxPoint().y, 22.0, 1e-9);
}

// Explode goes down one level: INNER comes back as a reference to the same block, moved by the
// outer position, not as four lines. The circle's centre moves from x = 5 to 5 + 100 = 105.
TEST_F(BlockReferenceTest, ExplodeKeepsNestedReferencesAndAttributeDefinitions) {
    AcDbBlockReference ref({100, 0, 0}, mOuter);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(ref.explode(pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 3);
    auto* circle = AcDbCircle::cast(static_cast<AcRxObject*>(pieces[0]));
    auto* nested = AcDbBlockReference::cast(static_cast<AcRxObject*>(pieces[1]));
    auto* definition = AcDbAttributeDefinition::cast(static_cast<AcRxObject*>(pieces[2]));
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(definition, nullptr);
    EXPECT_NEAR(circle->center().x, 105.0, 1e-9);
    EXPECT_EQ(nested->blockTableRecord(), mInner);
    EXPECT_NEAR(nested->position().x, 100.0, 1e-9);
    EXPECT_STREQ(definition->tagConst(), L"NO");
    // The pieces are new entities outside any database, hence the null id, and the caller has to
    // delete them.
    EXPECT_TRUE(circle->objectId().isNull());
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
}

TEST_F(BlockReferenceTest, AttributesKeepTheirOrderAndOpenByIdInTheDatabase) {
    auto* ref = new AcDbBlockReference({0, 0, 0}, mOuter);
    auto* first = new AcDbAttribute({0, 0, 0}, L"A-1", L"no");
    ASSERT_EQ(ref->appendAttribute(first), Acad::eOk); // before the reference is in the drawing
    append(ref);
    // This one joins a reference that is already in the drawing, so it receives an id at once and
    // is left open, to be closed here.
    auto* second = new AcDbAttribute({0, 0, 0}, L"Title", L"title");
    AcDbObjectId secondId;
    ASSERT_EQ(ref->appendAttribute(secondId, second), Acad::eOk);
    second->close();

    std::vector<CString> tags;
    AcDbObjectIterator* it = ref->attributeIterator();
    for (; !it->done(); it->step()) {
        AcDbAttribute* attribute = nullptr;
        ASSERT_EQ(acdbOpenObject(attribute, it->objectId(), AcDb::kForWrite), Acad::eOk);
        tags.emplace_back(attribute->tagConst());
        // For the first attribute this shows that appending the reference brought the attribute in
        // too, with the reference as its owner.
        EXPECT_EQ(attribute->ownerId(), ref->objectId());
        attribute->close();
    }
    delete it;
    // Tags are stored in upper case, so "no" and "title" read back as NO and TITLE, in the order
    // appended.
    EXPECT_EQ(tags, (std::vector<CString>{CString("NO"), CString("TITLE")}));
    ref->close();
}

TEST_F(BlockReferenceTest, AttributesFindTheLayersTheyNameWhenTheyEnterTheDrawing) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(mDb.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* walls = new AcDbLayerTableRecord();
    walls->setName(L"WALLS");
    AcDbObjectId wallsId;
    ASSERT_EQ(layers->add(wallsId, walls), Acad::eOk);
    walls->close();
    // The layer is in its table, and both are closed, before any attribute that names it enters
    // the drawing.
    layers->close();
    auto* ref = new AcDbBlockReference({0, 0, 0}, mOuter);
    // Named before they are in a drawing, as a file names them: one appended before the reference
    // is in the drawing, one after.
    auto* before = new AcDbAttribute({0, 0, 0}, L"1", L"A");
    before->setLayer(L"WALLS");
    ASSERT_EQ(ref->appendAttribute(before), Acad::eOk);
    append(ref);
    auto* after = new AcDbAttribute({0, 0, 0}, L"2", L"B");
    after->setLayer(L"WALLS");
    ASSERT_EQ(ref->appendAttribute(after), Acad::eOk);
    after->close();
    std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
    int count = 0;
    for (; !it->done(); it->step(), ++count) {
        AcDbObjectPointer<AcDbAttribute> attribute(it->objectId(), AcDb::kForRead);
        EXPECT_EQ(attribute->layerId(), wallsId) << CString(attribute->tagConst()).ToUtf8();
    }
    // Without the count, an iterator that yielded nothing would skip the layer checks and still
    // pass.
    EXPECT_EQ(count, 2);
    ref->close();
}

// Scaling applies first, then the quarter turn: (1, 0) goes to (2, 0) and then to (0, 2). The
// reference and its attribute start at the same point, so both must end at y = 2.
TEST_F(BlockReferenceTest, TransformReportsTheNewRotationAndScale) {
    AcDbBlockReference ref({1, 0, 0}, mInner);
    ref.appendAttribute(new AcDbAttribute({1, 0, 0}, L"v", L"T"));
    AcDbEntity* copy = nullptr;
    const AcGeMatrix3d xform =
        AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0);
    ASSERT_EQ(ref.getTransformedCopy(xform, copy), Acad::eOk);
    auto* moved = AcDbBlockReference::cast(copy);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->rotation(), kPi / 2, 1e-12);
    EXPECT_NEAR(moved->scaleFactors().sx, 2.0, 1e-12);
    EXPECT_NEAR(moved->position().y, 2.0, 1e-12);
    AcDbObjectIterator* it = moved->attributeIterator();
    ASSERT_FALSE(it->done());
    // The copy is not in a database, so its attribute is reached through the iterator's entity
    // pointer and not opened by id.
    EXPECT_NEAR(AcDbText::cast(it->entity())->position().y, 2.0, 1e-12);
    delete it;
    delete copy;
    AcGeMatrix3d stretch;
    // Starting from the identity, this stretches y alone by 3. The reference carries an attribute,
    // and the uneven transform is refused with an error code.
    stretch(1, 1) = 3.0;
    EXPECT_EQ(ref.transformBy(stretch), Acad::eCannotScaleNonUniformly);
}

// Counts the polylines drawn and keeps the box of their points.
class CountingDraw : public WorldDrawStub {
public:
    Adesk::Boolean polyline(Adesk::UInt32 n, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        // Counts calls, not segments; each line of INNER arrives as one polyline.
        ++polylines;
        for (Adesk::UInt32 i = 0; i < n; ++i)
            box.addPoint(points[i]);
        return true;
    }

    long long polylines = 0;
    AcDbExtents box;
};

// An array of more copies than an explode makes entities for is drawn whole, copy by copy.
TEST_F(BlockReferenceTest, AnArrayOfAnySizeDrawsEveryCopy) {
    AcDbMInsertBlock array({0, 0, 0}, mInner, 400, 400, 2.0, 3.0);
    AcDbVoidPtrArray pieces;
    // Exploding would need 400 * 400 copies of four lines, 640,000 entities, and is refused;
    // drawing the same array must still succeed.
    EXPECT_EQ(array.explode(pieces), Acad::eExcessiveItemCount);
    CountingDraw drawn;
    EXPECT_TRUE(array.worldDraw(&drawn));
    EXPECT_EQ(drawn.polylines, 400LL * 400 * 4);
    EXPECT_TRUE(drawn.box.minPoint().isEqualTo({0, 0, 0}));
    // The last copy is offset by 399 spacings, not 400, and the unit square adds 1: x = 798 + 1 =
    // 799 and y = 1197 + 1 = 1198.
    EXPECT_TRUE(drawn.box.maxPoint().isEqualTo({399 * 2.0 + 1, 399 * 3.0 + 1, 0}));
}

} // namespace
