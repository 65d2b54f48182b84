// The editor control's records without windows: the settings and position
// records in the profile, their keys, and the DVI viewer's name and
// arguments.
#include "framework/editor/EditorFonts.h"
#include "framework/editor/EditorRecords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace editorrecords;

// The settings record is 360 little-endian bytes with everything not listed
// zero; a record of any other size is refused.
TEST(EditorRecords, SettingsRecord)
{
    // Only the frame, the two wrap flags, the wrap column and the font fields are set, so every
    // other byte must encode as zero.
    Settings s;
    s.frame = ORect(10, -20, 810, 580);
    s.wrapAtColumn = 1;
    s.wrapAtEdge = 0;
    s.wrapColumn = 72;
    s.fontName = 1;
    s.fontSize = 4;
    unsigned char bytes[SETTINGS_SIZE];
    encodeSettings(s, bytes);
    const unsigned char head[] = {10, 0, 0, 0, 0xEC, 0xFF, 0xFF, 0xFF, 0x2A, 3, 0, 0, 0x44, 2, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, head, sizeof head), 0);
    // The wrap column, font name and font size sit at offsets 64, 68 and 70, and every byte from
    // 72 to the end is zero.
    EXPECT_EQ(bytes[64], 72);
    EXPECT_EQ(bytes[68], 1);
    EXPECT_EQ(bytes[70], 4);
    for (size_t i = 72; i < SETTINGS_SIZE; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    Settings back;
    ASSERT_TRUE(decodeSettings(bytes, SETTINGS_SIZE, &back));
    EXPECT_EQ(back.frame.xLeft, 10);
    EXPECT_EQ(back.frame.yBottom, -20);
    EXPECT_EQ(back.frame.yTop, 580);
    EXPECT_EQ(back.wrapAtColumn, 1u);
    EXPECT_EQ(back.wrapColumn, 72);
    EXPECT_EQ(back.fontName, 1);
    EXPECT_EQ(back.fontSize, 4);
    // Any size other than SETTINGS_SIZE is refused, even sizes one byte off.
    for (ULONG size : {0u, 359u, 361u, 48u})
        EXPECT_FALSE(decodeSettings(bytes, size, &back)) << size;
}

TEST(EditorRecords, PositionRecord)
{
    // The restore rectangle, the minimize position and the minimize flag must survive a round
    // trip. The second rectangle starts at offset 16, and −9 is stored in two's complement, so its
    // low byte at 32 is 0xF7.
    ORestorePosition pos(ORect(1, 2, 3, 4), ORect(5, 6, 7, 8), OPoint(-9, 10), SWP_MINIMIZE, 0);
    unsigned char bytes[POSITION_SIZE];
    encodePosition(pos, bytes);
    EXPECT_EQ(bytes[16], 5);
    EXPECT_EQ(bytes[32], 0xF7);
    ORestorePosition back;
    ASSERT_TRUE(decodePosition(bytes, POSITION_SIZE, &back));
    EXPECT_EQ(back.queryRestoreRect().yTop, 8);
    EXPECT_EQ(back.queryMinimizePos().x, -9);
    EXPECT_EQ(back.queryMinimize(), SWP_MINIMIZE);
    // 47 bytes and the settings size 360 are both refused.
    EXPECT_FALSE(decodePosition(bytes, 47, &back));
    EXPECT_FALSE(decodePosition(bytes, 360, &back));
}

// Keys of up to 255 characters; longer ones (and empty names) give none,
// never a cut or hashed key.
TEST(EditorRecords, ProfileKeys)
{
    std::string key;
    // A key is "editor_" plus the path, with "_position" added for the position record. A
    // 248-character path makes a settings key of exactly 255, one more character is refused, and
    // the same 248 is too long for a position key.
    ASSERT_TRUE(settingsKey("/x/a.tex", &key));
    EXPECT_EQ(key, "editor_/x/a.tex");
    ASSERT_TRUE(positionKey("/x/a.tex", &key));
    EXPECT_EQ(key, "editor_/x/a.tex_position");
    std::string longest(255 - 7, 'n'), tooLong(255 - 6, 'n');
    EXPECT_TRUE(settingsKey(longest.c_str(), &key));
    EXPECT_EQ(key.size(), 255u);
    // A refused key leaves the output string as it was.
    key = "kept";
    EXPECT_FALSE(settingsKey(tooLong.c_str(), &key));
    EXPECT_FALSE(positionKey(longest.c_str(), &key));
    EXPECT_FALSE(settingsKey("", &key));
    EXPECT_FALSE(settingsKey(nullptr, &key));
    EXPECT_EQ(key, "kept");
}

TEST(EditorRecords, ViewerNameAndArguments)
{
    struct Case {
        const char* file;
        bool viewed;
        const char* arguments;
    } cases[] = {
        {"/x/a.tex", true, "/x/a.dvi"},
        {"/x/A.TEX", true, "/x/A.dvi"},
        {"/x/Paper.Tex", true, "/x/Paper.dvi"},
        {"/my docs/a b.tex", true, "\"/my docs/a b.dvi\""},
        {"/x/a.txt", false, ""},
        {"/x/atex", false, ""},
        {".tex", true, ".dvi"},
        {"tex", false, ""},
        {"/x/say \"hi\".tex", false, ""},
    };
    // dviName swaps a ".tex" suffix in any letter case for ".dvi" and needs the dot.
    // viewerArguments puts quotes around a name with a space and refuses a name holding a double
    // quote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string dvi, args;
        bool viewed = dviName(c.file, &dvi) && viewerArguments(dvi, &args);
        EXPECT_EQ(viewed, c.viewed);
        if (c.viewed) {
            EXPECT_EQ(args, c.arguments);
        }
    }
}

// Font stepping: sizes 8, 10 and 12 round in both directions for Courier,
// 10 and 12 for the proportional font, which a switch from size 8 moves to 10.
TEST(EditorFonts, Stepping)
{
    using namespace editorfonts;
    struct Case {
        const char* what;
        Choice from;
        bool nameSpin;
        bool up;
        Choice to;
    } cases[] = {
        {"Courier 8 up", {COURIER, 0}, false, true, {COURIER, 2}},
        {"Courier 12 up wraps", {COURIER, 4}, false, true, {COURIER, 0}},
        {"Courier 8 down wraps", {COURIER, 0}, false, false, {COURIER, 4}},
        {"Courier 12 down", {COURIER, 4}, false, false, {COURIER, 2}},
        {"proportional 10 up", {PROPORTIONAL, 2}, false, true, {PROPORTIONAL, 4}},
        {"proportional 12 down", {PROPORTIONAL, 4}, false, false, {PROPORTIONAL, 2}},
        {"proportional 12 up toggles", {PROPORTIONAL, 4}, false, true, {PROPORTIONAL, 2}},
        {"name from Courier 8: size 10", {COURIER, 0}, true, true, {PROPORTIONAL, 2}},
        {"name from Courier 12 keeps 12", {COURIER, 4}, true, false, {PROPORTIONAL, 4}},
        {"name back to Courier keeps the size", {PROPORTIONAL, 4}, true, true, {COURIER, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // nameSpin steps the font name, otherwise the size index; the sizes are indices 0, 2 and
        // 4, and index 2 names as 10.
        Choice got = c.nameSpin ? stepName(c.from, c.up) : stepSize(c.from, c.up);
        EXPECT_EQ(got, c.to);
    }
    EXPECT_EQ(fontName({COURIER, 2}), "10.Courier");
    EXPECT_EQ(fontName({PROPORTIONAL, 4}), "12.System Proportional");
    // Odd size indices, indices above 4 and font name 2 are all invalid.
    EXPECT_TRUE(valid(1, 4));
    EXPECT_FALSE(valid(2, 0));
    EXPECT_FALSE(valid(0, 1));
    EXPECT_FALSE(valid(0, 6));
}
