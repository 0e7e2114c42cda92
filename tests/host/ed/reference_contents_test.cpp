// What a block reference draws, asked through the walk of what entities draw: the entities it draws
// over a window, copy by copy for an array, bounded and stopped by Esc.

#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/db/entities/text.h"
#include "host/ed/reference_contents.h"
#include "host/ed/user_break.h"
#include "tests/host/db/dxf/round_trip_support.h"

#include <string>
#include <vector>

namespace {

class ReferenceContentsTest : public DrawingTest {
protected:
    // A new block of a name of its own holding the entities.
    AcDbObjectId Block(std::vector<AcDbEntity*> entities) {
        AcAxDocLock lock(db);
        const AcDbObjectId block =
            dxf_test::AddBlock(*db, CString(("B" + std::to_string(m_blocks++)).c_str()));
        for (AcDbEntity* entity : entities)
            dxf_test::Append(block, entity);
        return block;
    }

    int m_blocks = 0;
};

// A title block under 300 x 300 copies of a block of 100 lines and a text: the texts over a window
// are handed over where each copy places them, the lines never, and copy by copy only the copies
// the window meets are walked.
TEST_F(ReferenceContentsTest, TheWantedEntitiesOverAWindowAreHandedOverWhereTheyLand) {
    const AcGePoint3d at(0, 0, 0);
    std::vector<AcDbEntity*> cell;
    for (int k = 0; k < 100; ++k)
        cell.push_back(new AcDbLine(AcGePoint3d(0, k * 0.009, 0), AcGePoint3d(0.9, k * 0.009, 0)));
    cell.push_back(new AcDbText(AcGePoint3d(0.1, 0.1, 0), L"cell", AcDbObjectId::kNull, 0.2));
    const AcDbObjectId cells = Block(cell);
    const AcDbObjectId id =
        Add("array", new AcDbMInsertBlock(AcGePoint3d(100, 200, 0), cells, 300, 300, 1, 1));
    AcDbBlockReference* array = nullptr;
    ASSERT_EQ(acdbOpenObject(array, id, AcDb::kForRead), Acad::eOk);

    host::ContentsQuery texts;
    texts.worldWindow = AcDbExtents(AcGePoint3d(150.05, 250.05, 0), AcGePoint3d(152.2, 251.2, 0));
    texts.wanted = [](const AcDbEntity& entity) { return AcDbText::cast(&entity) != nullptr; };
    std::vector<AcGePoint3d> places;
    const auto keep = [&](const host::PlacedEntity& placed) {
        places.push_back(placed.blockToWorld * AcDbText::cast(&placed.entity)->position());
    };
    EXPECT_EQ(host::VisitReferenceContents(*array, texts, keep), host::ContentsEnd::kWalked);
    // The copies at columns 50 to 52 and rows 50 and 51 have their texts there.
    std::vector<AcGePoint3d> expected;
    for (int row = 50; row <= 51; ++row)
        for (int column = 50; column <= 52; ++column)
            expected.emplace_back(100 + column + 0.1, 200 + row + 0.1, 0);
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t k = 0; k < places.size(); ++k)
        EXPECT_TRUE(places[k].isEqualTo(expected[k])) << k;

    // A bound stops the walk over the whole array with what it had.
    host::ContentsQuery bounded = texts;
    bounded.worldWindow = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(1000, 1000, 0));
    bounded.workBound = 10'000;
    places.clear();
    EXPECT_EQ(host::VisitReferenceContents(*array, bounded, keep), host::ContentsEnd::kWorkBound);
    EXPECT_FALSE(places.empty());
    EXPECT_LT(places.size(), 10'000u);

    // Esc pressed while the walk goes ends it.
    host::SetUserBreakPump([this] { m_host->keys().Press(VK_ESCAPE, 0x1B); });
    bounded.workBound = 100'000'000;
    EXPECT_EQ(host::VisitReferenceContents(*array, bounded, keep), host::ContentsEnd::kUserBreak);
    host::SetUserBreakPump(nullptr);
    EXPECT_EQ(acedUsrBrk(), 0);

    // Lines are not wanted: every copy's block holds nothing to hand over, and no copy is walked.
    host::ContentsQuery circles = bounded;
    circles.wanted = [](const AcDbEntity& entity) { return AcDbCircle::cast(&entity) != nullptr; };
    circles.workBound = 1'000 * host::kVisitWork;
    EXPECT_EQ(host::VisitReferenceContents(*array, circles, keep), host::ContentsEnd::kWalked);
    array->close();
}

// The levels asked: the texts of the reference's own block, and those of nested blocks only when
// more levels are asked; the reference's attributes in the world.
TEST_F(ReferenceContentsTest, LevelsAndAttributesAsAsked) {
    const AcGePoint3d at(0, 0, 0);
    const AcDbObjectId inner = Block({new AcDbText(AcGePoint3d(1, 1, 0), L"inner")});
    const AcDbObjectId outer = Block(
        {new AcDbText(AcGePoint3d(2, 2, 0), L"outer"), new AcDbBlockReference(AcGePoint3d(10, 0, 0), inner)});
    const AcDbObjectId id = Add("frame", new AcDbBlockReference(AcGePoint3d(100, 0, 0), outer));
    {
        AcAxDocLock lock(db);
        AcDbBlockReference* open = nullptr;
        ASSERT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
        auto* attribute = new AcDbAttribute(AcGePoint3d(103, 3, 0), L"attribute", L"TAG");
        ASSERT_EQ(open->appendAttribute(attribute), Acad::eOk);
        attribute->close();
        open->close();
    }
    AcDbBlockReference* frame = nullptr;
    ASSERT_EQ(acdbOpenObject(frame, id, AcDb::kForRead), Acad::eOk);
    struct Case {
        int levels;
        bool attributes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, false, {"outer@102,2"}},
        {2, false, {"outer@102,2", "inner@111,1"}},
        {1, true, {"outer@102,2", "attribute@103,3"}},
    };
    for (const Case& c : cases) {
        host::ContentsQuery query;
        query.worldWindow = AcDbExtents(AcGePoint3d(0, 0, 0), AcGePoint3d(200, 100, 0));
        query.levels = c.levels;
        query.wanted = [&c](const AcDbEntity& entity) {
            return AcDbText::cast(&entity) != nullptr &&
                   (c.attributes || AcDbAttribute::cast(&entity) == nullptr);
        };
        std::vector<std::string> found;
        EXPECT_EQ(host::VisitReferenceContents(*frame, query,
                                               [&](const host::PlacedEntity& placed) {
                                                   const auto& text = *AcDbText::cast(&placed.entity);
                                                   const AcGePoint3d p =
                                                       placed.blockToWorld * text.position();
                                                   found.push_back(CString(text.textStringConst()).ToUtf8() +
                                                                   "@" + std::to_string(std::lround(p.x)) +
                                                                   "," + std::to_string(std::lround(p.y)));
                                               }),
                  host::ContentsEnd::kWalked);
        EXPECT_EQ(found, c.expected) << c.levels << " " << c.attributes;
    }
    frame->close();
}

} // namespace
