// The C time functions of include/internal/cef_time.h. A cef_basetime_t holds
// microseconds since the Windows epoch (1601-01-01 UTC), as Chromium's
// base::Time does, and 0 is the null time; conversions go through the
// system's FILETIME and SYSTEMTIME, as Chromium's do on Windows.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "include/internal/cef_time.h"

namespace {

// Microseconds between the Windows epoch and the Unix epoch.
constexpr int64_t kUnixEpochOffset = INT64_C(11644473600) * 1000000;

bool FitsFileTime(int64_t us) { return us >= 0 && us <= std::numeric_limits<int64_t>::max() / 10; }

bool ToWord(int value, WORD* word) {
    if (value < 0 || value > 0xFFFF) return false;
    *word = static_cast<WORD>(value);
    return true;
}

// The fields' time, or false (and the null time) where they name none.
bool FromFields(const cef_time_t& t, int64_t* us) {
    *us = 0;
    SYSTEMTIME st;
    if (!ToWord(t.year, &st.wYear) || !ToWord(t.month, &st.wMonth) ||
        !ToWord(t.day_of_week, &st.wDayOfWeek) || !ToWord(t.day_of_month, &st.wDay) ||
        !ToWord(t.hour, &st.wHour) || !ToWord(t.minute, &st.wMinute) ||
        !ToWord(t.second, &st.wSecond) || !ToWord(t.millisecond, &st.wMilliseconds))
        return false;
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return false;
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    *us = static_cast<int64_t>(ticks.QuadPart / 10);
    return true;
}

bool HasValidFields(const cef_time_t& t) {
    return t.month >= 1 && t.month <= 12 && t.day_of_week >= 0 && t.day_of_week <= 6 &&
           t.day_of_month >= 1 && t.day_of_month <= 31 && t.hour >= 0 && t.hour <= 23 &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 60 &&
           t.millisecond >= 0 && t.millisecond <= 999;
}

// Fills |t| from |us|: left as it is where the time has no calendar date,
// all zero where the system cannot break it down.
void ToFields(int64_t us, cef_time_t* t) {
    if (!FitsFileTime(us)) return;
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>(us) * 10;
    FILETIME ft{ticks.LowPart, ticks.HighPart};
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st)) {
        *t = cef_time_t{};
        return;
    }
    t->year = st.wYear;
    t->month = st.wMonth;
    t->day_of_week = st.wDayOfWeek;
    t->day_of_month = st.wDay;
    t->hour = st.wHour;
    t->minute = st.wMinute;
    t->second = st.wSecond;
    t->millisecond = st.wMilliseconds;
}

int64_t Now() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    return static_cast<int64_t>(ticks.QuadPart / 10);
}

}  // namespace

extern "C" {

CEF_EXPORT int cef_time_to_timet(const cef_time_t* cef_time, time_t* time) {
    if (!cef_time || !time) return 0;
    int64_t us;
    FromFields(*cef_time, &us);
    *time = us == 0 ? 0 : static_cast<time_t>((us - kUnixEpochOffset) / 1000000);
    return 1;
}

CEF_EXPORT int cef_time_from_timet(time_t time, cef_time_t* cef_time) {
    if (!cef_time) return 0;
    ToFields(time == 0 ? 0 : kUnixEpochOffset + static_cast<int64_t>(time) * 1000000, cef_time);
    return 1;
}

CEF_EXPORT int cef_time_to_doublet(const cef_time_t* cef_time, double* time) {
    if (!cef_time || !time) return 0;
    int64_t us;
    FromFields(*cef_time, &us);
    *time = us == 0 ? 0 : static_cast<double>(us - kUnixEpochOffset) / 1000000;
    return 1;
}

CEF_EXPORT int cef_time_from_doublet(double time, cef_time_t* cef_time) {
    if (!cef_time) return 0;
    const bool null_time = time == 0 || std::isnan(time);
    ToFields(null_time ? 0 : kUnixEpochOffset + static_cast<int64_t>(time * 1000000), cef_time);
    return 1;
}

CEF_EXPORT int cef_time_now(cef_time_t* cef_time) {
    if (!cef_time) return 0;
    ToFields(Now(), cef_time);
    return 1;
}

CEF_EXPORT cef_basetime_t cef_basetime_now() { return cef_basetime_t{Now()}; }

CEF_EXPORT int cef_time_delta(const cef_time_t* cef_time1, const cef_time_t* cef_time2,
                              long long* delta) {
    if (!cef_time1 || !cef_time2 || !delta) return 0;
    int64_t us1, us2;
    FromFields(*cef_time1, &us1);
    FromFields(*cef_time2, &us2);
    *delta = (us2 - us1) / 1000;
    return 1;
}

CEF_EXPORT int cef_time_to_basetime(const cef_time_t* from, cef_basetime_t* to) {
    if (!from || !to) return 0;
    int64_t us;
    const bool valid = FromFields(*from, &us);
    to->val = us;
    return valid ? 1 : 0;
}

CEF_EXPORT int cef_time_from_basetime(const cef_basetime_t from, cef_time_t* to) {
    if (!to) return 0;
    if (!FitsFileTime(from.val)) *to = cef_time_t{};
    ToFields(from.val, to);
    return HasValidFields(*to) ? 1 : 0;
}

}  // extern "C"
