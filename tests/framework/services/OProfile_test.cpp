// OProfile: one section of a profile, names without regard to case, the
// typed reads and the refusals that keep records apart.
#include "framework/services/OProfile.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class OProfileTest : public ::testing::Test {
protected:
    std::string file() const { return dir / "editor.ini"; }
    ScratchDir dir;
};

TEST_F(OProfileTest, SectionsAndKeysIgnoreCase)
{
    OProfile writer("Editor", file().c_str());
    ASSERT_NE(writer.queryHandle(), 0u);
    EXPECT_STREQ(writer.querySection(), "EDITOR");
    char value[] = "red";
    EXPECT_TRUE(writer.writeProfileString("color", value));

    OProfile reader("EDITOR", file().c_str());
    char buffer[16] = "";
    ULONG size = sizeof buffer;
    EXPECT_TRUE(reader.queryProfileString("COLOR", buffer, &size));
    EXPECT_STREQ(buffer, "red");
    EXPECT_EQ(size, 4u);  // with its terminator

    // A null string deletes the key.
    EXPECT_TRUE(writer.writeProfileString("Color", nullptr));
    size = sizeof buffer;
    EXPECT_FALSE(reader.queryProfileString("color", buffer, &size));
}

TEST_F(OProfileTest, DataStringsAndArrays)
{
    OProfile p("editor", file().c_str());
    unsigned char record[360] = {};
    record[0] = 0xFF;
    record[17] = 1;
    ASSERT_TRUE(p.writeProfileData("editor_/x/a.tex", record, sizeof record));
    unsigned char back[400] = {};
    ULONG size = sizeof back;
    EXPECT_TRUE(p.queryProfileData("EDITOR_/X/A.TEX", back, &size));
    EXPECT_EQ(size, sizeof record);
    EXPECT_EQ(std::memcmp(back, record, sizeof record), 0);

    // A buffer smaller than the value gets nothing.
    unsigned char small[100];
    std::memset(small, 0xAA, sizeof small);
    size = sizeof small;
    EXPECT_FALSE(p.queryProfileData("editor_/x/a.tex", small, &size));
    EXPECT_EQ(small[0], 0xAA);

    // Arrays of 4-byte elements: room for 3, two stored.
    LONG two[2] = {-1, 70000};
    ASSERT_TRUE(p.writeProfileLongArray("pair", two, 2));
    LONG three[3] = {0, 0, 0};
    ULONG count = 3;
    EXPECT_TRUE(p.queryProfileLongArray("PAIR", three, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(three[0], -1);
    EXPECT_EQ(three[1], 70000);
    // Counts whose bytes pass 32 bits are refused.
    count = 0x40000000;
    EXPECT_FALSE(p.queryProfileLongArray("pair", three, &count));
    EXPECT_FALSE(p.writeProfileLongArray("pair", two, 0x40000001));

    // A value without a terminating zero is no string.
    ASSERT_TRUE(p.writeProfileData("raw", const_cast<char*>("abc"), 3));
    char text[8] = "zzzzzzz";
    size = sizeof text;
    EXPECT_FALSE(p.queryProfileString("raw", text, &size));
    EXPECT_STREQ(text, "");
    EXPECT_EQ(size, 0u);
}

TEST_F(OProfileTest, RefusedNamesAndClosedProfiles)
{
    OProfile p("editor", file().c_str());
    const std::string base = "editor_" + std::string(248, 'd');  // 255 characters
    char a[] = "a", b[] = "b";
    EXPECT_TRUE(p.writeProfileString(base.c_str(), a));
    // Two keys alike in their first 255 characters stay apart: both are
    // refused rather than cut to the same record.
    EXPECT_FALSE(p.writeProfileString((base + "1").c_str(), b));
    EXPECT_FALSE(p.writeProfileString((base + "2").c_str(), b));
    char buffer[4];
    ULONG size = sizeof buffer;
    EXPECT_TRUE(p.queryProfileString(base.c_str(), buffer, &size));
    EXPECT_STREQ(buffer, "a");
    size = sizeof buffer;
    EXPECT_FALSE(p.queryProfileString((base + "1").c_str(), buffer, &size));
    EXPECT_FALSE(p.writeProfileString(nullptr, a));
    size = sizeof buffer;
    EXPECT_FALSE(p.queryProfileData(nullptr, buffer, &size));

    // No section, a section too long, a file that cannot be opened: every
    // call answers 0.
    OProfile noSection(nullptr, file().c_str());
    OProfile longSection(std::string(256, 's').c_str(), file().c_str());
    OProfile noFile("editor", (dir / "missing/x.ini").c_str());
    for (OProfile* closed : {&noSection, &longSection, &noFile}) {
        EXPECT_EQ(closed->queryHandle(), 0u);
        EXPECT_FALSE(closed->writeProfileString("k", a));
        size = sizeof buffer;
        EXPECT_FALSE(closed->queryProfileData(base.c_str(), buffer, &size));
    }
}

} // namespace
