/*
 * Checks the small value types of the core library and the null-tolerant string helpers: colour
 * packing and its named constants, bitwise combining and containment of style, attribute and flag
 * values, message defaults, in-place substitution with its size guard, and time-of-day arithmetic.
 * Each test builds values directly and compares them with literal expectations.
 */
#include "framework/core/OAttr.h"
#include "framework/core/OBitFlag.h"
#include "framework/core/OColor.h"
#include "framework/core/OMsg.h"
#include "framework/core/OStyle.h"
#include "framework/core/OString.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ValueTypes, Colors)
{
    // Red, green and blue pack into one value as 0xRRGGBB, so 0x12, 0x34, 0x56 reads 0x123456.
    EXPECT_EQ(OColor(255, 0, 0)(), 0xFF0000u);
    EXPECT_EQ(OColor(0, 0, 255)(), 0xFFu);
    EXPECT_EQ(OColor(0x12, 0x34, 0x56)(), 0x123456u);
    // A colour built without arguments equals WHITE, which reads as -2 once cast to a signed LONG,
    // while DEFAULT reads as -3.
    EXPECT_EQ(OColor()(), OColor::WHITE());
    EXPECT_EQ(static_cast<LONG>(OColor()()), -2);
    EXPECT_EQ(static_cast<LONG>(OColor::DEFAULT()), -3);
    EXPECT_EQ(OColor::PALEGRAY(), 15u);
}

TEST(ValueTypes, StyleAndAttrBitOperations)
{
    // OStyle holds two words; | combines the first words, 0x10 | 0x4000 giving 0x4010, and leaves
    // the second at 0.
    OStyle s = OStyle(0x10) | OStyle(0x4000);
    EXPECT_EQ(s.first(), 0x4010u);
    EXPECT_EQ(s.second(), 0u);
    // contains asks for every bit of its argument: an empty style is always contained, and 0x4001
    // fails because bit 0 is not set.
    EXPECT_TRUE(s.contains(OStyle(0)));
    EXPECT_TRUE(s.contains(OStyle(0x4000)));
    EXPECT_FALSE(s.contains(OStyle(0x4001)));
    EXPECT_EQ((OStyle(0x3, 0x30) & OStyle(0x2, 0x10)).second(), 0x10u);

    OAttr a(0x80000001);
    EXPECT_TRUE(a.contains(OAttr(0)));
    // 0x3 needs bit 1, which 0x80000001 lacks, so containment fails even though bit 0 matches.
    EXPECT_FALSE(a.contains(OAttr(0x3)));
    a &= ~OAttr(0x80000000);
    EXPECT_EQ(a(), 1u);
    EXPECT_EQ((OBitFlag(0x1000) | OBitFlag(0x1))(), 0x1001u);
    EXPECT_FALSE((OBitFlag(0x2) & OBitFlag(0x1)).isSet());
}

TEST(ValueTypes, MessageDefaults)
{
    OMsg m(0x20);
    EXPECT_EQ(m.hwnd(), 0u);
    EXPECT_EQ(m.mp1(), nullptr);
    EXPECT_EQ(m.mp2(), nullptr);
    EXPECT_EQ(OMsgResult()(), nullptr);
}

TEST(OStringTest, SubstituteCases)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"a.b.c", ".", "..", "a..b..c"},
        {"abc", ".", "..", "abc"},
        {"aaaa", "aa", "b", "bb"},
        {"xyx", "x", "", "y"},
        {"abc", "", "z", "abc"},  // empty pattern: unchanged
    };
    // Matches are replaced left to right without overlap, so "aaaa" with "aa" becomes "bb", and an
    // empty replacement deletes each match.
    for (const auto& c : cases) {
        // substitute works in place, so each case gets a writable copy with room for a longer
        // result.
        char buffer[256];
        std::strcpy(buffer, c.text);
        EXPECT_STREQ(OString::substitute(buffer, c.pattern, c.replacement), c.expected) << c.text;
    }
}

TEST(OStringTest, SubstituteRefusesResultsBeyondTheWorkBuffer)
{
    char buffer[512];
    std::memset(buffer, 'a', 200);
    buffer[200] = 0;
    OString::substitute(buffer, "a", "bb");  // 400 characters would not fit
    // The text keeps its length and first byte: a result that does not fit leaves the buffer
    // untouched rather than partly replaced.
    EXPECT_EQ(std::strlen(buffer), 200u);
    EXPECT_EQ(buffer[0], 'a');
}

TEST(OStringTest, NullSafeHelpers)
{
    char dest[8] = "keep";
    // A null argument on either side compares as equal, and copying from null returns dest without
    // writing to it.
    EXPECT_EQ(OString::strcmp(nullptr, "x"), 0);
    EXPECT_EQ(OString::strcmp("x", nullptr), 0);
    EXPECT_LT(OString::strcmp("a", "b"), 0);
    EXPECT_EQ(OString::strcpy(dest, nullptr), dest);
    EXPECT_STREQ(dest, "keep");

    const char* text = "one two one";
    // The third argument is the offset to search from: from 1 the match is the second "one" at
    // offset 8, and an offset past the end gives null.
    EXPECT_EQ(OString::inStr(text, "one", 0), text);
    EXPECT_EQ(OString::inStr(text, "one", 1), text + 8);
    EXPECT_EQ(OString::inStr(text, "one", 9), nullptr);
    EXPECT_EQ(OString::inStr(text, "one", 40), nullptr);

    char data[] = {'a', 'b', 0, 'c'};
    // chr searches the given length rather than stopping at a zero byte: with 4 it passes the zero
    // at index 2 and finds 'c' at 3.
    EXPECT_EQ(OString::chr(data, 4, 'c'), data + 3);
    EXPECT_EQ(OString::chr(data, 3, 'c'), nullptr);
}

#include "framework/core/ODate.h"
#include "framework/core/OSystemInfo.h"

TEST(ValueTypes, TimeOfDayAndProcessors)
{
    // timeOfDay yields milliseconds: 1 h, 2 min and 3 s make 3600000 + 120000 + 3000 = 3723000,
    // and getTime stays below one day's worth.
    EXPECT_EQ(ODate::timeOfDay(1, 2, 3), 3723000u);
    EXPECT_LT(ODate::getTime(), 24u * 3600000u);
    EXPECT_GE(OSystemInfo::numProcessors(), 1u);
}
