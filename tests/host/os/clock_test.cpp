/*
 * Replaces the clock and the random source behind CTime, GetLocalTime and Random, and checks that
 * callers see the replacement. Both hooks outlive a test, so the fixture resets them with null,
 * which brings back the real sources.
 */
#include "host/os/clock.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override {
        host::os::SetClock(nullptr);
        host::os::SetRandomSource(nullptr);
    }
};

TEST_F(ClockTest, AFixedClockFixesEveryAnswer) {
    const CTime fixed(2024, 3, 13, 9, 5, 7);
    host::os::SetClock(host::os::FixedClock(fixed));

    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(now, fixed);
    EXPECT_EQ(now.GetYear(), 2024);
    EXPECT_EQ(now.GetMonth(), 3);
    EXPECT_EQ(now.GetDay(), 13);
    EXPECT_EQ(now.GetHour(), 9);
    EXPECT_EQ(now.GetMinute(), 5);
    EXPECT_EQ(now.GetSecond(), 7);
    // CTime counts Sunday as 1, whereas SYSTEMTIME below counts it as 0, so the same Wednesday is
    // 4 here and 3 there.
    EXPECT_EQ(now.GetDayOfWeek(), 4); // a Wednesday
    EXPECT_EQ(now.Format(L"%Y%m%d-%H%M%S").ToUtf8(), "20240313-090507");
    EXPECT_EQ(now.Format(nullptr).ToUtf8(), "");

    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_EQ(local.wYear, 2024);
    EXPECT_EQ(local.wMonth, 3);
    EXPECT_EQ(local.wDay, 13);
    EXPECT_EQ(local.wDayOfWeek, 3);
    EXPECT_EQ(local.wHour, 9);
    EXPECT_EQ(local.wMinute, 5);
    EXPECT_EQ(local.wSecond, 7);
    EXPECT_EQ(local.wMilliseconds, 0);
    // A null pointer must simply be tolerated; there is no result to compare.
    GetLocalTime(nullptr);

    host::os::SetClock(nullptr);
    EXPECT_GT(CTime::GetCurrentTime().GetYear(), 2023);
}

TEST_F(ClockTest, OutOfRangePartsCarryOver) {
    // Month 13 of 2023 is January 2024, and its day 32 is 1 February.
    const CTime carried(2023, 13, 32, 0, 0, 0);
    EXPECT_EQ(carried.GetYear(), 2024);
    EXPECT_EQ(carried.GetMonth(), 2);
    EXPECT_EQ(carried.GetDay(), 1);
}

TEST_F(ClockTest, TheRandomSourceCanBeFixedAndIsNeverNegative) {
    host::os::SetRandomSource([] { return 4242; });
    EXPECT_EQ(host::os::Random(), 4242);
    host::os::SetRandomSource([] { return -5; });
    // A negative number becomes 0, not its absolute value 5.
    EXPECT_EQ(host::os::Random(), 0);
    host::os::SetRandomSource(nullptr);
    for (int i = 0; i < 100; ++i)
        EXPECT_GE(host::os::Random(), 0);
}

} // namespace
