/*
 * Tests the cp850 conversions. Every one of the 256 bytes must survive a trip to UTF-8 and back,
 * and known letters must map both ways. Strict UTF-8 decoding must fail without touching its
 * output, while the dropping variant skips what it cannot encode.
 */
#include "platform/kernel/codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, EveryByteRoundTripsThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = cp850::toUtf8(all);
    std::string back;
    ASSERT_TRUE(cp850::fromUtf8(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(Codepage, KnownBytes)
{
    struct Case {
        unsigned char byte;
        char32_t ch;
    } cases[] = {{0x84, U'ä'}, {0x94, U'ö'}, {0x81, U'ü'}, {0xE1, U'ß'}, {0x8E, U'Ä'}, {0x41, U'A'}, {0xFF, 0xA0}};
    for (auto c : cases) {
        EXPECT_EQ(cp850::toUnicode(c.byte), c.ch);
        EXPECT_EQ(cp850::fromUnicode(c.ch), c.byte);
    }
    // A character outside the code page has no byte, which fromUnicode reports as -1.
    EXPECT_EQ(cp850::fromUnicode(U'€'), -1);
}

TEST(Codepage, StrictConversionRefusesWhatDoesNotFit)
{
    std::string out = "untouched";
    EXPECT_FALSE(cp850::fromUtf8("price 5 \xE2\x82\xAC", out)); // euro sign
    EXPECT_FALSE(cp850::fromUtf8("\xC3", out));                  // truncated sequence
    EXPECT_FALSE(cp850::fromUtf8("\xC0\xAF", out));              // overlong '/'
    EXPECT_FALSE(cp850::fromUtf8("\xED\xA0\x80", out));          // surrogate
    EXPECT_EQ(out, "untouched");
    // The euro sign and the invalid lone 0xFF are dropped, and ä (C3 A4) becomes byte 0x84,
    // matching the table above.
    EXPECT_EQ(cp850::fromUtf8Dropping("a\xE2\x82\xAC" "b\xFF" "c\xC3\xA4"), std::string("abc\x84"));
}
