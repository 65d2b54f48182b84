/*
 * Checks that message parameters pack two 16-bit values with the first one in the low word and
 * carry pointers, handles and 32-bit values unchanged; 0xFEDC read as SHORT is 65244 − 65536 =
 * −292.
 */
#include "platform/api/base.h"

#include <gtest/gtest.h>

TEST(MessageParams, PackAndUnpackRoundTrip)
{
    MPARAM mp = MPFROM2SHORT(0x1234, 0xFEDC);
    EXPECT_EQ(SHORT1FROMMP(mp), 0x1234);
    EXPECT_EQ(SHORT2FROMMP(mp), 0xFEDC);
    EXPECT_EQ(LONGFROMMP(mp), 0xFEDC1234u);
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(mp)), -292);

    int local = 0;
    EXPECT_EQ(PVOIDFROMMP(MPFROMP(&local)), &local);
    EXPECT_EQ(HWNDFROMMP(MPFROMHWND(0x80000001u)), 0x80000001u);
    EXPECT_EQ(LONGFROMMR(MRFROMLONG(0xFFFFFFFFu)), 0xFFFFFFFFu);
    // MPARAM must be pointer-wide so that a pointer survives the round trip.
    static_assert(sizeof(MPARAM) == sizeof(void*));
    static_assert(sizeof(HWND) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4);
}
