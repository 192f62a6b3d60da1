// Unix time helpers: rounding, day-of-year comparison without the year.
#include <gtest/gtest.h>

#include <ctime>

#include "boot/TimeEx.h"

namespace {

TEST(TimeExTest, RoundsHalfSecondsToEven) {
    struct Case {
        double in;
        int32_t want;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {2.5001, 3}, {1700000000.5, 1700000000}, {1700000001.5, 1700000002}};
    for (auto& c : cases) EXPECT_EQ(TimeEx::RoundSeconds(c.in), c.want) << c.in;
    EXPECT_EQ(TimeEx::RoundMilliseconds(10.5), 10);
    EXPECT_EQ(TimeEx::RoundSeconds(1e20), 0);  // out of range gives a defined result
}

double g_fakeNow = 0;
double FakeNow() { return g_fakeNow; }

TEST(TimeExTest, IsTodayComparesDayOfYearOnly) {
    g_fakeNow = static_cast<double>(std::time(nullptr));
    TimeEx::SetClockForTests(&FakeNow);
    int todayLocal = TimeEx::DayOfYear(static_cast<int64_t>(g_fakeNow), true);
    // Find a stamp in an earlier year whose UTC day of the year matches today's local one.
    int64_t stamp = static_cast<int64_t>(g_fakeNow) - 3 * 365 * 86400;
    while (TimeEx::DayOfYear(stamp, false) != todayLocal) stamp += 86400;
    EXPECT_TRUE(TimeEx::IsToday(static_cast<int32_t>(stamp)));
    EXPECT_FALSE(TimeEx::IsToday(static_cast<int32_t>(stamp + 86400 * 3)));
    TimeEx::SetClockForTests(nullptr);
}

TEST(TimeExTest, UnixTimeRoundTrip) {
    DateTime d = TimeEx::FromUnixTime(951782400123);  // 2000-02-29 00:00:00.123 UTC
    EXPECT_EQ(d.Year(), 2000);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(TimeEx::ToUnixTime(d), 951782400123);
}

}  // namespace
