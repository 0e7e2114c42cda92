/*
 * Supplies wall time, tick counts and random numbers, each from a replaceable source or, when none
 * is set, from the standard library. The sources share one object and one mutex. Readers copy a
 * source under the lock and call it after releasing it, so a source may itself use these functions
 * without deadlock. GetLocalTime, GetSystemTime and CTime::GetCurrentTime go through Now and so
 * follow SetClock together, while GetTickCount64 has a source of its own.
 */
#include "host/os/clock.h"

#include "host/os/text_buffer.h"

#include <mutex>
#include <random>
#include <string>

namespace {

struct Sources {
    std::mutex mutex;
    host::os::Clock clock;
    host::os::TickSource ticks;
    host::os::RandomSource random;
    std::mt19937 engine{std::random_device{}()};
};

Sources& TheSources() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static Sources sources;
    return sources;
}

void Fill(LPSYSTEMTIME time, bool local) {
    if (time == nullptr)
        return;
    const auto now = host::os::Now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // What is left after the whole seconds: 12.345 s leaves 345. Should the conversion to time_t
    // round up, the remainder is negative and is stored as 0.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
        now - std::chrono::system_clock::from_time_t(seconds));
    std::tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    *time = SYSTEMTIME{static_cast<WORD>(parts.tm_year + 1900),
                       static_cast<WORD>(parts.tm_mon + 1),
                       static_cast<WORD>(parts.tm_wday),
                       static_cast<WORD>(parts.tm_mday),
                       static_cast<WORD>(parts.tm_hour),
                       static_cast<WORD>(parts.tm_min),
                       static_cast<WORD>(parts.tm_sec),
                       static_cast<WORD>(millis.count() < 0 ? 0 : millis.count() % 1000)};
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    Fill(time, true);
}

void GetSystemTime(LPSYSTEMTIME time) {
    Fill(time, false);
}

// Reads the parts as local time. mktime also normalises them, so 31 April becomes 1 May; a
// negative dst lets it work out daylight saving itself.
CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = dst < 0 ? -1 : dst > 0;
    m_time = std::mktime(&parts);
}

CTime CTime::GetCurrentTime() {
    return CTime(std::chrono::system_clock::to_time_t(host::os::Now()));
}

std::tm CTime::Local() const {
    std::tm parts{};
    localtime_r(&m_time, &parts);
    return parts;
}

CString CTime::Format(LPCTSTR format) const {
    const std::string pattern = host::os::detail::NativeOf(format);
    if (pattern.empty())
        return CString();
    const std::tm parts = Local();
    std::string text(256, '\0');
    // strftime answers 0 when the result does not fit the buffer, which makes the text empty.
    const std::size_t length = std::strftime(text.data(), text.size(), pattern.c_str(), &parts);
    text.resize(length);
    return CString::FromUtf8(text);
}

ULONGLONG GetTickCount64() {
    host::os::TickSource ticks;
    {
        std::lock_guard lock(TheSources().mutex);
        ticks = TheSources().ticks;
    }
    if (ticks)
        return ticks();
    // The steady clock does not jump when the system time is changed.
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
}

namespace host::os {

void SetTickSource(TickSource source) {
    std::lock_guard lock(TheSources().mutex);
    TheSources().ticks = std::move(source);
}

std::chrono::system_clock::time_point Now() {
    Clock clock;
    {
        std::lock_guard lock(TheSources().mutex);
        clock = TheSources().clock;
    }
    return clock ? clock() : std::chrono::system_clock::now();
}

void SetClock(Clock clock) {
    std::lock_guard lock(TheSources().mutex);
    TheSources().clock = std::move(clock);
}

// Captures whole seconds, so the times filled from it have 0 milliseconds.
Clock FixedClock(const CTime& time) {
    return [moment = std::chrono::system_clock::from_time_t(time.GetTime())] { return moment; };
}

// The result is never negative: the engine's output is masked to 31 bits, and a negative number
// from a source becomes 0.
int Random() {
    RandomSource source;
    {
        std::lock_guard lock(TheSources().mutex);
        source = TheSources().random;
        // The engine changes with each draw, so it is used while the lock is still held.
        if (!source)
            return static_cast<int>(TheSources().engine() & 0x7fffffffu);
    }
    const int value = source();
    return value < 0 ? 0 : value;
}

void SetRandomSource(RandomSource source) {
    std::lock_guard lock(TheSources().mutex);
    TheSources().random = std::move(source);
}

} // namespace host::os
