// The one policy that bounds every walk's work: a budget ends at its size where it says, a budget
// opened inside another spends from both and ends with either, the stop is looked at when the work
// starts and then every so many units (Esc ends every budget it lies inside, the owner's stop its
// own budget alone), budgets on a thread of their own lie inside none of another's, the process's
// limit caps every budget, and what an entity draws through CountedDraw is spent vertex by vertex,
// curve by curve and letter by letter until the budget ends, when nothing more is handed over.
#include "host/db/geometry_recorder.h"
#include "host/db/work_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace {

TEST(WorkBudgetTest, ABudgetEndsAtItsSizeAndSaysSo) {
    host::WorkBudget budget(100, {});
    EXPECT_EQ(host::WorkBudget::Current(), &budget);
    EXPECT_TRUE(budget.Spend(40));
    EXPECT_TRUE(budget.Spend(60));
    EXPECT_FALSE(budget.Ended());
    EXPECT_EQ(budget.Left(), 0u);
    EXPECT_FALSE(budget.Spend(1));
    EXPECT_TRUE(budget.Exhausted());
    EXPECT_FALSE(budget.Stopped());
    EXPECT_TRUE(budget.EndedHere());
    EXPECT_EQ(budget.ExhaustedAt(), &budget);
    EXPECT_EQ(budget.Spent(), 100u);
    EXPECT_FALSE(budget.Spend(0));
}

// Spending inside: the inner budget's size ends the inner one only; the outer one's size ends both,
// and the inner one tells where.
TEST(WorkBudgetTest, ABudgetInsideAnotherSpendsFromBothAndEndsWithEither) {
    host::WorkBudget outer(1000, {});
    {
        host::WorkBudget inner(100, {});
        EXPECT_EQ(inner.Outer(), &outer);
        EXPECT_FALSE(inner.Spend(150));
        EXPECT_TRUE(inner.Exhausted());
        EXPECT_FALSE(outer.Ended());
        EXPECT_EQ(outer.Spent(), 150u);
    }
    EXPECT_EQ(host::WorkBudget::Current(), &outer);
    {
        host::WorkBudget inner(10'000, {});
        EXPECT_EQ(inner.Left(), 850u);
        EXPECT_FALSE(inner.Spend(900));
        EXPECT_TRUE(inner.Ended());
        EXPECT_FALSE(inner.EndedHere());
        EXPECT_EQ(inner.ExhaustedAt(), &outer);
        EXPECT_TRUE(outer.Exhausted());
    }
    host::WorkBudget after(10, {});
    EXPECT_TRUE(after.Ended());
}

// A budget opened apart has a size of its own: it neither spends from the spent budget it lies
// inside nor ends with it, and a budget inside it spends from both and ends with either; Esc is
// shared all the way out and in.
TEST(WorkBudgetTest, ABudgetOpenedApartHasItsOwnSizeButSharesTheStops) {
    bool escape = false;
    host::SetWorkStopLook([&escape] { return escape; });
    host::WorkBudget outer(100, {});
    EXPECT_FALSE(outer.Spend(101));
    {
        host::WorkBudget apart(1000, {}, host::WorkBudget::Apart{});
        EXPECT_FALSE(apart.Ended());
        EXPECT_EQ(apart.Left(), 1000u);
        host::WorkBudget inner(host::kWorkBound, {});
        EXPECT_EQ(inner.Left(), 1000u);
        EXPECT_TRUE(inner.Spend(600));
        EXPECT_EQ(apart.Spent(), 600u);
        EXPECT_EQ(outer.Spent(), 100u);
        EXPECT_FALSE(inner.Spend(600));
        EXPECT_EQ(inner.ExhaustedAt(), &apart);
        EXPECT_TRUE(apart.EndedHere());
    }
    {
        host::WorkBudget apart(host::kWorkBound, {}, host::WorkBudget::Apart{});
        escape = true;
        EXPECT_FALSE(apart.Spend(host::kWorkBetweenLooks));
        EXPECT_TRUE(apart.Stopped());
        EXPECT_TRUE(outer.Stopped());
    }
    host::WorkBudget quiet(host::kWorkBound, {});
    host::WorkBudget apart(host::kWorkBound, {}, host::WorkBudget::Apart{});
    EXPECT_TRUE(apart.Stopped());
    EXPECT_FALSE(apart.Spend(1));
    EXPECT_FALSE(apart.Exhausted());
    host::SetWorkStopLook({});
}

TEST(WorkBudgetTest, TheStopIsLookedAtEverySoManyUnits) {
    int looks = 0;
    host::WorkBudget outer(host::kWorkBound, {});
    host::WorkBudget budget(host::kWorkBound, [&looks] { return ++looks == 2; });
    EXPECT_TRUE(budget.Spend(1));
    EXPECT_TRUE(budget.Spend(host::kWorkBetweenLooks - 2));
    EXPECT_EQ(looks, 0);
    EXPECT_TRUE(budget.Spend(1));
    EXPECT_EQ(looks, 1);
    EXPECT_FALSE(budget.Spend(host::kWorkBetweenLooks));
    EXPECT_EQ(looks, 2);
    EXPECT_TRUE(budget.Stopped());
    EXPECT_FALSE(budget.Exhausted());
    EXPECT_FALSE(budget.Spend(1));
    EXPECT_EQ(looks, 2);
    // The owner's stop ends its budget alone: the work it lies inside goes on.
    EXPECT_FALSE(outer.Ended());
    EXPECT_TRUE(outer.Spend(1));
}

// A budget opened on a thread of its own (the windowed view's drawing) lies inside none of another
// thread's (a command's search waiting at a prompt): it spends nothing of it, and its ends, by its
// owner's stop or by the look standing for the process's on that thread, leave it going. That
// thread never asks the process's look, which takes the command's Esc and handles the window's
// events.
TEST(WorkBudgetTest, ABudgetOnAThreadOfItsOwnLiesInsideNoneOfAnothersAndItsEndsAreItsOwn) {
    int processLooks = 0;
    host::SetWorkStopLook([&processLooks] { return ++processLooks > 0; });
    host::WorkBudget command(host::kWorkBound, {});
    std::uint64_t spentThere = 0;
    bool inside = true, ended = false;
    std::thread([&] {
        bool newerView = false;
        const host::ThreadStopLook look([&newerView] { return newerView; });
        host::WorkBudget view(host::kWorkBound, [&newerView] { return newerView; });
        inside = view.Outer() != nullptr;
        // A measuring inside the view's drawing names no stop of its own.
        host::WorkBudget measuring(host::kWorkBound, {});
        const std::uint64_t before = host::WorkSpent();
        EXPECT_TRUE(measuring.Spend(host::kWorkBetweenLooks));
        spentThere = host::WorkSpent() - before;
        newerView = true;
        ended = !measuring.Spend(host::kWorkBetweenLooks) && view.Stopped();
    }).join();
    EXPECT_FALSE(inside);
    EXPECT_TRUE(ended);
    EXPECT_EQ(spentThere, host::kWorkBetweenLooks);
    EXPECT_EQ(processLooks, 0);
    EXPECT_EQ(command.Spent(), 0u);
    EXPECT_FALSE(command.Ended());
    EXPECT_EQ(host::WorkBudget::Current(), &command);
    // Esc, the process's look, still ends the command's.
    EXPECT_FALSE(command.Spend(host::kWorkBetweenLooks));
    EXPECT_EQ(processLooks, 1);
    EXPECT_TRUE(command.Stopped());
    host::SetWorkStopLook({});
}

TEST(WorkBudgetTest, TheProcessLookAndLimitHoldForEveryBudgetOpenedAfter) {
    int looks = 0;
    host::SetWorkStopLook([&looks] { return ++looks > 0; });
    host::SetWorkLimit(50);
    {
        host::WorkBudget budget(1000);
        EXPECT_EQ(budget.Size(), 50u);
        EXPECT_FALSE(budget.Spend(51));
        EXPECT_TRUE(budget.Exhausted());
        host::WorkBudget quiet(1000, {});
        EXPECT_EQ(quiet.Size(), 50u);
    }
    host::SetWorkLimit(0);
    {
        host::WorkBudget budget(host::kWorkBound);
        EXPECT_FALSE(budget.Spend(host::kWorkBetweenLooks));
        EXPECT_TRUE(budget.Stopped());
    }
    host::SetWorkStopLook({});
    EXPECT_EQ(looks, 1);
    host::WorkBudget budget(1000);
    EXPECT_EQ(budget.Size(), 1000u);
    EXPECT_TRUE(budget.Spend(1000));
}

// A budget that names no stop of its own is no less deaf to Esc than one that does not name any;
// work done where no budget is handed down spends from the innermost one open, and nothing bounds
// it with none open.
TEST(WorkBudgetTest, ABudgetWithoutAStopOfItsOwnSeesEscAndWorkInsideADrawSpendsFromTheInnermost) {
    EXPECT_TRUE(host::SpendCurrentWork(host::kWorkBound));
    bool escape = false;
    host::SetWorkStopLook([&escape] { return escape; });
    {
        host::WorkBudget outer(host::kWorkBound, {});
        host::WorkBudget inner(host::kWorkBound, {});
        EXPECT_TRUE(host::SpendCurrentWork(host::kWorkBetweenLooks));
        EXPECT_EQ(inner.Spent(), host::kWorkBetweenLooks);
        EXPECT_EQ(outer.Spent(), host::kWorkBetweenLooks);
        escape = true;
        EXPECT_FALSE(host::SpendCurrentWork(host::kWorkBetweenLooks));
        EXPECT_TRUE(inner.Stopped());
        EXPECT_TRUE(outer.Stopped());
    }
    host::SetWorkStopLook({});
}

// Counts the points, curves and letters it is handed.
class Counter : public host::GeometryRecorder {
public:
    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d*, const AcGeVector3d*,
                            Adesk::LongPtr) override {
        points += count;
        return true;
    }
    Adesk::Boolean polygon(Adesk::UInt32 count, const AcGePoint3d*) override {
        points += count;
        return true;
    }
    Adesk::Boolean circle(const AcGePoint3d&, double, const AcGeVector3d&) override {
        ++curves;
        return true;
    }
    Adesk::Boolean circularArc(const AcGePoint3d&, double, const AcGeVector3d&, const AcGeVector3d&, double,
                               AcGiArcType) override {
        ++curves;
        return true;
    }
    Adesk::Boolean text(const AcGePoint3d&, const AcGeVector3d&, const AcGeVector3d&, double, double, double,
                        const ACHAR*) override {
        ++texts;
        return true;
    }
    std::uint64_t points = 0, curves = 0, texts = 0;
};

TEST(WorkBudgetTest, WhatIsDrawnIsSpentAsItIsHandedOverUntilTheBudgetEnds) {
    const std::vector<AcGePoint3d> line(10, AcGePoint3d(1, 2, 0));
    // Counter names no deviation: a circle is drawn in 64 chords.
    const std::uint64_t size = 10 * host::kPointWork + 64 * host::kPointWork + host::LetterWork(3) + 5;
    host::WorkBudget budget(size, {});
    Counter counter;
    host::CountedDraw counted(counter, budget);
    const std::uint64_t before = host::WorkSpent();
    EXPECT_TRUE(counted.geometry().polyline(10, line.data(), nullptr, -1));
    EXPECT_TRUE(counted.geometry().circle(AcGePoint3d(), 1, AcGeVector3d::kZAxis));
    EXPECT_TRUE(
        counted.geometry().text(AcGePoint3d(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 1, 0, L"abc"));
    EXPECT_EQ(budget.Spent(), size - 5);
    EXPECT_EQ(host::WorkSpent() - before, size - 5);
    EXPECT_FALSE(counted.regenAbort());
    // Ten more points go past the end: nothing more is handed over.
    EXPECT_FALSE(counted.geometry().polyline(10, line.data(), nullptr, -1));
    EXPECT_FALSE(counted.geometry().circle(AcGePoint3d(), 1, AcGeVector3d::kZAxis));
    EXPECT_TRUE(counted.regenAbort());
    EXPECT_EQ(counter.points, 10u);
    EXPECT_EQ(counter.curves, 1u);
    EXPECT_EQ(counter.texts, 1u);
    EXPECT_TRUE(budget.Exhausted());
}

// A curve costs a vertex for each chord its client draws it in within its deviation: more for a
// larger one, at least 8 and at most 1,024; 64 when the client names no deviation.
TEST(WorkBudgetTest, ACurveCostsTheChordsItIsDrawnIn) {
    struct Case {
        double radius, sweep, deviation;
        std::uint64_t chords;
    };
    const double turn = 2 * std::numbers::pi;
    for (const Case& c :
         {Case{1, turn, 0, 64}, Case{1e-6, turn, 0.01, 8}, Case{1, turn, 0.01, 23},
          Case{1, turn / 2, 0.01, 12}, Case{100, turn, 0.01, 223}, Case{1e9, turn, 0.01, 1024}})
        EXPECT_EQ(host::CurveWork(c.radius, c.sweep, c.deviation), c.chords * host::kPointWork)
            << c.radius << " " << c.sweep;
}

} // namespace
