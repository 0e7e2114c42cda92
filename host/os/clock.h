#pragma once
// The clock and the random source used for names and dates: CTime, GetLocalTime and a random
// integer. Both can be replaced (tests fix them); everything that names by time or chance reads
// them here.

#include "host/base/cstring.h"
#include "host/os/os_types.h"

#include <chrono>
#include <ctime>
#include <functional>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

// Milliseconds on a steady clock that never goes back (the time since the system started), from
// the tick source (tests replace it). Not the replaceable wall clock: it measures durations.
ULONGLONG GetTickCount64();

// The clock's time in the local time zone, and in UTC.
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTime(LPSYSTEMTIME time);

// A moment in whole seconds, read in the local time zone.
class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t time) : m_time(time) {}
    // A local date and time; out-of-range parts carry over as mktime does (month 13 is January
    // of the next year). `dst` < 0 lets the system decide daylight saving.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    // The clock's time now.
    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const { return Local().tm_wday + 1; }
    // strftime conversions in the local time zone ("%Y-%m-%d %H:%M:%S").
    CString Format(LPCTSTR format) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }
    friend bool operator<(const CTime& a, const CTime& b) { return a.m_time < b.m_time; }

private:
    std::tm Local() const;

    std::time_t m_time = 0;
};

namespace host::os {

using Clock = std::function<std::chrono::system_clock::time_point()>;
// The clock's time now.
std::chrono::system_clock::time_point Now();
// Replaces the clock; an empty function puts the system clock back.
void SetClock(Clock clock);
// A clock that always answers the given moment.
Clock FixedClock(const CTime& time);

using TickSource = std::function<ULONGLONG()>;
// Replaces the tick source of GetTickCount64; an empty function puts the steady clock back.
void SetTickSource(TickSource source);

using RandomSource = std::function<int()>;
// A non-negative pseudo-random integer from the random source.
int Random();
// Replaces the random source; an empty function puts the default generator back.
void SetRandomSource(RandomSource source);

} // namespace host::os
