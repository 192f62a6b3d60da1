/*
 * Turns one clock reading, a double in seconds since the epoch, into rounded integers and calendar
 * fields. Now() and NowMs() both read NowSeconds(), which a test clock can replace. DateTime
 * stores only milliseconds, and its accessors recompute their UTC field on each call.
 */
#include "boot/TimeEx.h"

#include <cfenv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace {
double (*g_now)() = nullptr;

double NowSeconds() {
    if (g_now) return g_now();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm Utc(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

// Rounds toward negative infinity, so moments before 1970 fall in the right second: for -1 ms, -1
// / 1000 truncates to 0 and the nonzero remainder with differing signs subtracts 1, giving second
// -1, which is 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int DateTime::Year() const { return Utc(FloorDiv(unixMs, 1000)).tm_year + 1900; }
int DateTime::Month() const { return Utc(FloorDiv(unixMs, 1000)).tm_mon + 1; }
int DateTime::Day() const { return Utc(FloorDiv(unixMs, 1000)).tm_mday; }
int DateTime::DayOfYear() const { return Utc(FloorDiv(unixMs, 1000)).tm_yday + 1; }
int DateTime::Hour() const { return Utc(FloorDiv(unixMs, 1000)).tm_hour; }
int DateTime::Minute() const { return Utc(FloorDiv(unixMs, 1000)).tm_min; }
int DateTime::Second() const { return Utc(FloorDiv(unixMs, 1000)).tm_sec; }

int32_t TimeEx::RoundSeconds(double seconds) {
    double r = std::nearbyint(seconds);  // the default rounding mode: ties to even
    // The range test is negated so that NaN, which fails both comparisons, also gives 0 instead of
    // reaching the cast.
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(r);
}

int64_t TimeEx::RoundMilliseconds(double ms) {
    double r = std::nearbyint(ms);
    // The bound sits just under the int64_t maximum of about 9.22e18; NaN fails it too.
    if (!(std::fabs(r) < 9.2e18)) return 0;
    return static_cast<int64_t>(r);
}

int32_t TimeEx::Now() { return RoundSeconds(NowSeconds()); }

int64_t TimeEx::NowMs() { return RoundMilliseconds(NowSeconds() * 1000.0); }

DateTime TimeEx::FromUnixTime(int64_t unixTimeMs) { return DateTime{unixTimeMs}; }

int64_t TimeEx::ToUnixTime(const DateTime& date) { return date.unixMs; }

int TimeEx::DayOfYear(int64_t unixSeconds, bool local) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm out{};
    if (local) localtime_r(&t, &out);
    else gmtime_r(&t, &out);
    return out.tm_yday + 1;
}

bool TimeEx::IsToday(int32_t timeStamp) {
    int stamped = DayOfYear(timeStamp, false);
    int today = DayOfYear(static_cast<int64_t>(std::floor(NowSeconds())), true);
    return stamped == today;
}

void TimeEx::SetClockForTests(double (*now)()) { g_now = now; }
