// Picks and selections on sheets made to cost every walk much work (tests/fixtures/
// make_work_bound_sheets.py), under a bound small enough for a test: one budget holds for the whole
// selection, whatever the number of entities it tests; each test cut short by it is told (the
// first entity by name, the others by their number) and answered cautiously: found for a pick, a
// crossing or a fence, not taken by a window, which takes only what it saw wholly inside. The work
// a selection did is counted and is its budget's. A window selection that reaches its bound takes
// nothing of the array.
#include "drawing_fixture.h"

#include "host/db/entities/block_reference.h"
#include "host/db/work_budget.h"
#include "tests/support/costly_curves.h"
#include "tests/support/small_work_bound.h"

#include <filesystem>
#include <string>

namespace {

constexpr std::uint64_t kBound = 2'000'000;

class WorkBoundPicksTest : public DrawingTest {
protected:
    // Opens the sheet (a path below tests/fixtures) as the current drawing, the view on the A3 frame.
    void OpenSheet(const std::string& file) {
        const std::filesystem::path source = std::filesystem::path(QUORLIN_FIXTURES) / file;
        const std::filesystem::path copy = m_dir / source.filename();
        std::filesystem::copy_file(source, copy);
        Acad::ErrorStatus status = Acad::eOk;
        ASSERT_NE(m_host->documents().Open(CString::FromUtf8(copy.string()), status), nullptr);
        db = m_host->documents().curDocument()->database();
        Run("ZOOM\nW\n-10,-10\n430,350\n");
    }
    // The names of the blocks the picked entities are references to ("-" for another entity).
    std::vector<std::string> BlocksOf(const std::vector<AcDbObjectId>& ids) {
        std::vector<std::string> blocks;
        for (const AcDbObjectId& id : ids) {
            AcDbBlockReference* reference = nullptr;
            if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) {
                blocks.push_back("-");
                continue;
            }
            AcDbBlockTableRecord* block = nullptr;
            CString name("?");
            if (acdbOpenObject(block, reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
                block->getName(name);
                block->close();
            }
            reference->close();
            blocks.push_back(name.ToUtf8());
        }
        return blocks;
    }
    std::string Said() { return m_host->commandLine().Text().ToUtf8(); }
};

struct Pick {
    const char* file;
    const char* block;
    // Whether the test of the array is cut short at the bound (else it is found within it).
    bool cut;
};

void PrintTo(const Pick& pick, std::ostream* out) {
    *out << pick.file;
}

class WorkBoundPickTest : public WorkBoundPicksTest, public ::testing::WithParamInterface<Pick> {};

// A pick inside the sheet, where each copy's box lies and none draws (the first copies' texts lie
// below it): it ends at its bound, takes the array and says so.
TEST_P(WorkBoundPickTest, APickEndsAtItsBoundAndSaysSo) {
    OpenSheet(std::string("work_bounds/") + GetParam().file);
    const quorlin::test::SmallWorkBound bound(kBound);
    const std::uint64_t before = host::WorkSpent();
    const std::vector<AcDbObjectId> picked = PickedBy("100,160");
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_EQ(BlocksOf(picked), std::vector<std::string>{GetParam().block});
    const std::string told = std::string("块阵列“") + GetParam().block + "”（";
    EXPECT_EQ(Said().find(told) != std::string::npos, GetParam().cut) << Said();
    if (GetParam().cut) {
        EXPECT_NE(Said().find("个副本）过大，未能逐个副本检查，已按选中处理。"), std::string::npos) << Said();
    }
    EXPECT_LE(spent, 2 * kBound);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, WorkBoundPickTest,
    ::testing::Values(Pick{"zigzag_ring.dxf", "ZIGZAG", true}, Pick{"hatched_ring.dxf", "RING", true},
                      Pick{"nested_squares.dxf", "FIELD", true}, Pick{"spline_ring.dxf", "LOOP", true},
                      Pick{"blank_text.dxf", "LABEL", true}, Pick{"hidden_half.dxf", "HALF_HIDDEN", true}),
    [](const ::testing::TestParamInfo<Pick>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Two hundred arrays under a crossing of the sheet: one budget for the whole crossing, not one for
// each array; the first cut short is named, the others counted, each taken.
TEST_F(WorkBoundPicksTest, ACrossingOfManyArraysEndsAtOneBoundForAll) {
    OpenSheet("work_bounds/many_arrays.dxf");
    const quorlin::test::SmallWorkBound bound(kBound);
    const std::uint64_t before = host::WorkSpent();
    const std::vector<AcDbObjectId> crossed = PickedBy("C\n50,50\n150,150");
    const std::uint64_t spent = host::WorkSpent() - before;
    EXPECT_EQ(crossed.size(), 200u);
    EXPECT_NE(
        Said().find("块阵列“HALF_HIDDEN”（32767 × 32767 个副本）过大，未能逐个副本检查，已按选中处理。"),
        std::string::npos)
        << Said();
    EXPECT_NE(Said().find("另有 199 个图元绘制的内容过多，未能逐一检查，已按选中处理。"), std::string::npos)
        << Said();
    EXPECT_LE(spent, 2 * kBound);
}

// A window over the first nine thousand rows of 32,767 x 32,767 copies of a short line
// (tests/fixtures/long_sheet.dxf: rows 0.01 apart, columns 0.0085), all of whose copies lie inside
// it: at its bound it has seen no copy leave it, takes nothing of the array and says so. A window
// round the whole array takes it at once.
TEST_F(WorkBoundPicksTest, AWindowAtItsBoundTakesNothingOfTheArrayAndSaysSo) {
    OpenSheet("long_sheet.dxf");
    const quorlin::test::SmallWorkBound bound(kBound);
    EXPECT_EQ(BlocksOf(PickedBy("W\n5,5\n400,100")), std::vector<std::string>{});
    EXPECT_NE(Said().find("块阵列“DOT”（32767 × 32767 个副本）过大，未能逐个副本检查，未选中。"),
              std::string::npos)
        << Said();
    EXPECT_EQ(BlocksOf(PickedBy("W\n5,5\n300,345")), std::vector<std::string>{"DOT"});
    EXPECT_EQ(Said().find("未选中"), std::string::npos) << Said();
}

// Picks on 32,767 x 32,767 copies, a thousandth apart over the sheet, of a spline of degree one
// through 12,000 control points zigzagging and of a line 2,000,000 long in dashes of 0.006: tracing
// one copy of the spline costs more than the bound, so the pick ends inside that entity's drawing,
// says so and takes the array; the line's copies cost what their two points do, and the first
// the pick looks at is the one it finds.
TEST_F(WorkBoundPicksTest, APickOfACurveArrayEndsWithinItsBound) {
    struct Case {
        AcDbObjectId (*block)(AcDbDatabase&);
        const char* name;
        const char* at;
        bool cut;
    };
    for (const Case& c : {Case{quorlin::test::ZigzagBlock, "ZIGZAG", "100,160", true},
                          Case{quorlin::test::DashesBlock, "DASHES", "100,5", false}}) {
        m_host->documents().New();
        db = m_host->documents().curDocument()->database();
        {
            AcAxDocLock lock(db);
            Add(c.name, new AcDbMInsertBlock(AcGePoint3d(0, 0, 0), c.block(*db), 32767, 32767, 0.001, 0.001));
        }
        Run("ZOOM\nW\n-10,-10\n430,350\n");
        m_host->commandLine().Clear();
        const quorlin::test::SmallWorkBound bound(kBound);
        const std::uint64_t before = host::WorkSpent();
        EXPECT_EQ(BlocksOf(PickedBy(c.at)), std::vector<std::string>{c.name});
        const std::uint64_t spent = host::WorkSpent() - before;
        const std::string told = std::string("块阵列“") + c.name + "”（32767 × 32767 个副本）过大";
        EXPECT_EQ(Said().find(told) != std::string::npos, c.cut) << Said();
        EXPECT_LE(spent, 2 * kBound);
    }
}

} // namespace
