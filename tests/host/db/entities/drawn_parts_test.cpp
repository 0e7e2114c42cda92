// What an entity's own draw does with the blocks and pieces it is made of, outside the walk of what
// entities draw (a custom entity drawing one through AcGiWorldDraw::draw, a measuring by what an
// entity draws): every copy, piece and block entered counts in the work budget open on the thread,
// also when it draws nothing, so that Esc and the bound end a draw of any size inside the entity;
// and an array whose copies draw nothing costs what finding that out costs, not its copies.
#include "host/db/block_table.h"
#include "host/db/database.h"
#include "host/db/entities/block_reference.h"
#include "host/db/entities/dimension.h"
#include "host/db/entities/line.h"
#include "host/db/entities/table.h"
#include "host/db/open.h"
#include "host/db/work_budget.h"

#include "tests/host/db/dxf/round_trip_support.h"
#include "world_draw_stub.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using dxf_test::AddBlock;
using dxf_test::Append;

constexpr Adesk::UInt16 kMost = 32767;

// Counts the lines it is handed.
class LineCount : public WorldDrawStub {
public:
    Adesk::Boolean polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::LongPtr) override {
        ++lines;
        return true;
    }
    std::uint64_t lines = 0;
};

// A block of 32,767 x 32,767 copies in one place of a block of as many copies in one place of
// `inner`.
AcDbObjectId CopiesOfCopies(AcDbDatabase& db, AcDbObjectId inner) {
    const AcDbObjectId copies = AddBlock(db, L"COPIES");
    Append(copies, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), inner, kMost, kMost, 0, 0));
    return copies;
}

// The innermost block: empty, or holding one short line.
AcDbObjectId Innermost(AcDbDatabase& db, bool empty) {
    const AcDbObjectId block = AddBlock(db, L"INNER");
    if (!empty)
        Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    return block;
}

// The entity whose own draw is looked at, made in `db`.
struct Drawer {
    const char* name;
    std::function<std::unique_ptr<AcDbEntity>(AcDbDatabase&, bool empty)> make;
};

void PrintTo(const Drawer& drawer, std::ostream* out) {
    *out << drawer.name;
}

// A dimension whose block holds its line and, beside it, 32,767 x 32,767 copies in one place of a
// block of as many copies of the innermost block.
std::unique_ptr<AcDbEntity> DimensionOverCopies(AcDbDatabase& db, bool empty) {
    const AcDbObjectId block = AddBlock(db, L"*D1");
    Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
    Append(block, new AcDbMInsertBlock(AcGePoint3d(50, 0, 0), CopiesOfCopies(db, Innermost(db, empty)), kMost,
                                       kMost, 0, 0));
    auto dimension = std::make_unique<AcDbDimension>();
    EXPECT_EQ(dimension->setDimBlockId(block), Acad::eOk);
    EXPECT_EQ(dimension->setDimBlockPosition(AcGePoint3d(10, 10, 0)), Acad::eOk);
    return dimension;
}

// The same copies as an array of their own, and as a reference to the block holding them.
std::unique_ptr<AcDbEntity> ArrayOfCopies(AcDbDatabase& db, bool empty) {
    return std::make_unique<AcDbMInsertBlock>(AcGePoint3d(0, 0, 0), CopiesOfCopies(db, Innermost(db, empty)),
                                              kMost, kMost, 0, 0);
}

std::unique_ptr<AcDbEntity> ReferenceToCopies(AcDbDatabase& db, bool empty) {
    const AcDbObjectId holder = AddBlock(db, L"HOLDER");
    Append(holder, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0)));
    Append(holder, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), CopiesOfCopies(db, Innermost(db, empty)), kMost,
                                        kMost, 0, 0));
    return std::make_unique<AcDbBlockReference>(AcGePoint3d(5, 5, 0), holder);
}

const Drawer kDrawers[] = {
    {"Dimension", DimensionOverCopies}, {"Array", ArrayOfCopies}, {"Reference", ReferenceToCopies}};

class DrawnPiecesTest : public ::testing::TestWithParam<Drawer> {};

// Copies of copies of an empty block: the draw ends at once, having handed over what else the
// entity draws, and spends less than a look's worth of work (the stop is never asked).
TEST_P(DrawnPiecesTest, CopiesThatDrawNothingCostWhatFindingThatOutCosts) {
    AcDbDatabase db(true, true);
    const std::unique_ptr<AcDbEntity> entity = GetParam().make(db, true);
    int looks = 0;
    host::WorkBudget budget(host::kWorkBound, [&looks] {
        ++looks;
        return true;
    });
    LineCount drawn;
    EXPECT_TRUE(entity->worldDraw(&drawn));
    EXPECT_FALSE(budget.Ended());
    EXPECT_EQ(looks, 0);
    EXPECT_LT(budget.Spent(), host::kWorkBetweenLooks);
    EXPECT_GT(budget.Spent(), 0u);
    EXPECT_EQ(drawn.lines, AcDbMInsertBlock::cast(entity.get()) != nullptr ? 0u : 1u);
}

// Copies of copies of a line: Esc (the budget's stop look answering yes) ends the draw inside the
// entity at the first look, and a bound without a stop ends it at the bound.
TEST_P(DrawnPiecesTest, EscAndTheBoundEndADrawOfCopiesInsideTheEntity) {
    AcDbDatabase db(true, true);
    const std::unique_ptr<AcDbEntity> entity = GetParam().make(db, false);
    {
        host::WorkBudget stopped(host::kWorkBound, [] { return true; });
        LineCount drawn;
        EXPECT_FALSE(entity->worldDraw(&drawn));
        EXPECT_TRUE(stopped.Stopped());
        EXPECT_LT(stopped.Spent(), 2 * host::kWorkBetweenLooks);
        EXPECT_GT(drawn.lines, 0u);
    }
    constexpr std::uint64_t kBound = 200'000;
    host::WorkBudget bounded(kBound, [] { return false; });
    LineCount drawn;
    EXPECT_FALSE(entity->worldDraw(&drawn));
    EXPECT_TRUE(bounded.Exhausted());
    EXPECT_FALSE(bounded.Stopped());
    EXPECT_EQ(bounded.Spent(), kBound);
    EXPECT_LT(drawn.lines, kBound / host::kVisitWork);
}

INSTANTIATE_TEST_SUITE_P(Entities, DrawnPiecesTest, ::testing::ValuesIn(kDrawers),
                         [](const ::testing::TestParamInfo<Drawer>& info) {
                             return std::string(info.param.name);
                         });

// A table of a million cells: making its pieces counts each cell, so a draw of it ends at the
// bound with nothing of it drawn, and its explode outside any budget makes every piece.
TEST(DrawnPieces, ATablesCellsCountAsTheyAreMade) {
    AcDbTable table;
    ASSERT_EQ(table.setSize(1000, 1000), Acad::eOk);
    for (Adesk::UInt32 i = 0; i < 1000; ++i)
        ASSERT_EQ(table.setTextString(i, i, L"格"), Acad::eOk);
    {
        host::WorkBudget bounded(1'000'000, [] { return false; });
        LineCount drawn;
        EXPECT_FALSE(table.worldDraw(&drawn));
        EXPECT_TRUE(bounded.Exhausted());
        EXPECT_EQ(drawn.lines, 0u);
        AcDbVoidPtrArray pieces;
        EXPECT_EQ(table.explode(pieces), Acad::eUserBreak);
        EXPECT_EQ(pieces.length(), 0);
    }
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(table.explode(pieces), Acad::eOk);
    EXPECT_EQ(pieces.length(), 1001 + 1001 + 1000);
    for (int i = 0; i < pieces.length(); ++i)
        delete static_cast<AcDbEntity*>(pieces[i]);
}

} // namespace
