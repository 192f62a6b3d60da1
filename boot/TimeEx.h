#pragma once
// Unix time helpers. A DateTime is a moment in milliseconds since 1970-01-01 00:00:00 UTC.
#include <cstdint>

struct DateTime {
    int64_t unixMs = 0;
    int Year() const;
    int Month() const;      // 1..12
    int Day() const;        // 1..31
    int DayOfYear() const;  // 1..366
    int Hour() const;
    int Minute() const;
    int Second() const;
    bool operator==(const DateTime& o) const { return unixMs == o.unixMs; }
};

class TimeEx {
public:
    // Whole seconds since the epoch, rounded to the nearest (ties to even).
    static int32_t Now();
    // Milliseconds since the epoch, rounded likewise.
    static int64_t NowMs();
    static DateTime FromUnixTime(int64_t unixTimeMs);
    static int64_t ToUnixTime(const DateTime& date);
    // True when the date `timeStamp` seconds after the epoch (no time-zone conversion) has the
    // same day of the year as today's local date. The year is not compared.
    static bool IsToday(int32_t timeStamp);

    // The rounding rule of Now and NowMs, exposed for tests.
    static int32_t RoundSeconds(double seconds);
    static int64_t RoundMilliseconds(double ms);
    // Day of the year of a moment; `local` converts to the local time zone first.
    static int DayOfYear(int64_t unixSeconds, bool local);
    // Overridable "now" for tests (seconds since the epoch as a double; nullptr = system clock).
    static void SetClockForTests(double (*now)());
};
