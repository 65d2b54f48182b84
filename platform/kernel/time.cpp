// Sleeping, the date and time, and system information.
#include "platform/api/dos.h"

#include <sched.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

APIRET DosSleep(ULONG msec)
{
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    // An absolute deadline: a signal (a suspension, say) does not stretch
    // the sleep.
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    // Splits msec into whole seconds and a nanosecond remainder: 2500 ms adds 2 s and 500000000
    // ns, and the carry below brings an overflowing tv_nsec back under one second.
    until.tv_sec += msec / 1000;
    until.tv_nsec += static_cast<long>(msec % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    // clock_nanosleep returns its error number instead of setting errno. An interrupted sleep
    // resumes toward the same absolute deadline, and any other result ends the sleep.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    return NO_ERROR;
}

APIRET DosGetDateTime(PDATETIME pdt)
{
    if (!pdt)
        return ERROR_INVALID_PARAMETER;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    if (!localtime_r(&now.tv_sec, &local))
        return ERROR_INVALID_PARAMETER;
    pdt->hours = static_cast<UCHAR>(local.tm_hour);
    pdt->minutes = static_cast<UCHAR>(local.tm_min);
    pdt->seconds = static_cast<UCHAR>(std::min(local.tm_sec, 59));  // a leap second reads as :59
    // Dividing tv_nsec by 10000000 gives hundredths from 0 to 99, so 123456789 ns reads as 12.
    pdt->hundredths = static_cast<UCHAR>(now.tv_nsec / 10000000);
    pdt->day = static_cast<UCHAR>(local.tm_mday);
    pdt->month = static_cast<UCHAR>(local.tm_mon + 1);
    pdt->year = static_cast<USHORT>(local.tm_year + 1900);
    // tm_gmtoff counts seconds east of UTC, so this field counts minutes west: one hour east
    // (3600) gives -60.
    pdt->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
    pdt->weekday = static_cast<UCHAR>(local.tm_wday);
    return NO_ERROR;
}

namespace {

// Maps one QSV index to its value; an index with no case here reads as 0.
ULONG sysValue(ULONG index)
{
    switch (index) {
    case QSV_MAX_PATH_LENGTH:
        return PATH_MAX;
    case QSV_MS_COUNT: {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        uint64_t ms = static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
        return static_cast<ULONG>(ms);  // wraps after 49.7 days, as the counter always did
    }
    case QSV_TIME_LOW:
        // The low and high halves of the seconds since the epoch come from two separate time()
        // calls.
        return static_cast<ULONG>(static_cast<uint64_t>(time(nullptr)));
    case QSV_TIME_HIGH:
        return static_cast<ULONG>(static_cast<uint64_t>(time(nullptr)) >> 32);
    case QSV_TOTPHYSMEM: {
        struct sysinfo si;
        if (sysinfo(&si) != 0)
            return 0;
        // Total RAM in bytes, capped at 0xFFFFFFFF when it does not fit a ULONG.
        uint64_t bytes = static_cast<uint64_t>(si.totalram) * si.mem_unit;
        return static_cast<ULONG>(std::min<uint64_t>(bytes, 0xFFFFFFFF));
    }
    case QSV_NUMPROCESSORS: {
        long n = sysconf(_SC_NPROCESSORS_ONLN);
        return n > 0 ? static_cast<ULONG>(n) : 1;
    }
    default:
        return 0;
    }
}

} // namespace

APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf)
{
    // Indexes start at 1 and the range includes both ends.
    if (!pBuf || iStart == 0 || iStart > iLast || iLast > QSV_MAX)
        return ERROR_INVALID_PARAMETER;
    // Comparing counts of ULONGs, rather than multiplying, cannot overflow: indexes 2 through 5
    // need room for four ULONGs.
    if (cbBuf / sizeof(ULONG) < iLast - iStart + 1)
        return ERROR_BUFFER_OVERFLOW;
    auto* out = static_cast<ULONG*>(pBuf);
    for (ULONG i = iStart; i <= iLast; ++i)
        *out++ = sysValue(i);
    return NO_ERROR;
}
