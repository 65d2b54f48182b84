/*
 * Checks DosGetDateTime against the host's local time, and checks DosQuerySysInfo's values and the
 * errors it gives for bad ranges and buffers.
 */
#include "platform/api/dos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>

TEST(KernelTime, DateTimeIsLocalTime)
{
    // Read the host clock on both sides, so a change of second or day
    // between the two calls cannot fail the test.
    for (int attempt = 0; attempt < 3; ++attempt) {
        time_t before = time(nullptr);
        DATETIME dt{};
        ASSERT_EQ(DosGetDateTime(&dt), NO_ERROR);
        if (time(nullptr) != before)
            continue;
        tm local;
        localtime_r(&before, &local);
        EXPECT_EQ(dt.year, local.tm_year + 1900);
        EXPECT_EQ(dt.month, local.tm_mon + 1);
        EXPECT_EQ(dt.day, local.tm_mday);
        EXPECT_EQ(dt.weekday, local.tm_wday);
        EXPECT_EQ(dt.hours, local.tm_hour);
        EXPECT_EQ(dt.minutes, local.tm_min);
        EXPECT_EQ(dt.seconds, local.tm_sec);
        EXPECT_LT(dt.hundredths, 100);
        // timezone counts minutes west of UTC. At UTC+1, tm_gmtoff is 3600, which gives -60.
        EXPECT_EQ(dt.timezone, -local.tm_gmtoff / 60);
        return;
    }
    FAIL() << "the clock kept changing second";
}

TEST(KernelTime, SysInfoValuesAndLimits)
{
    ULONG values[2] = {};
    ASSERT_EQ(DosQuerySysInfo(QSV_NUMPROCESSORS, QSV_NUMPROCESSORS, values, sizeof(ULONG)), NO_ERROR);
    EXPECT_EQ(values[0], static_cast<ULONG>(sysconf(_SC_NPROCESSORS_ONLN)));

    ULONG first = 0, second = 0;
    ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &first, sizeof first), NO_ERROR);
    ASSERT_EQ(DosSleep(15), NO_ERROR);
    ASSERT_EQ(DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &second, sizeof second), NO_ERROR);
    // The difference is taken in ULONG, so a millisecond counter that wraps between the two reads
    // still gives the right span.
    EXPECT_GE(static_cast<ULONG>(second - first), 15u) << "the sleep lasted at least as long as asked";

    ASSERT_EQ(DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_HIGH, values, sizeof values), NO_ERROR);
    // The low and high words form the seconds as a 64-bit value, which must lie between 0 and 2
    // seconds behind time().
    uint64_t seconds = values[0] | (static_cast<uint64_t>(values[1]) << 32);
    EXPECT_LE(static_cast<int64_t>(seconds) - time(nullptr), 0);
    EXPECT_GE(static_cast<int64_t>(seconds) - time(nullptr), -2);

    // A range with more values than the buffer holds overflows it. Index 0, a first index above
    // the last, and indices past QSV_MAX are invalid parameters.
    struct Case {
        ULONG first, last, bytes;
        APIRET rc;
    } cases[] = {
        {QSV_MS_COUNT, QSV_NUMPROCESSORS, sizeof values, ERROR_BUFFER_OVERFLOW},
        {0, 1, sizeof values, ERROR_INVALID_PARAMETER},
        {2, 1, sizeof values, ERROR_INVALID_PARAMETER},
        {QSV_MAX, QSV_MAX + 1, sizeof values, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosQuerySysInfo(c.first, c.last, values, c.bytes), c.rc) << c.first << ".." << c.last;
}
