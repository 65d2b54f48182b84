// OFindFile and OProcess: one entry at a time, the attribute and name
// checks, and searches that are not open.
#include "framework/services/OFindFile.h"
#include "framework/services/OProcess.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>

namespace {

TEST(OFindFileTest, WalksTheMatchingEntries)
{
    ScratchDir dir;
    dir.file("a.tex");
    dir.file("b.tex");
    dir.file("c.log");
    std::filesystem::create_directory(dir / "sub.tex");

    OFindFile find;
    std::set<std::string> names;
    char name[256];
    for (ULONG found = find.findFirst((dir / "*.tex").c_str(), OFindFile::standard); found; found = find.findNext()) {
        ASSERT_TRUE(find.getName(name, sizeof name));
        names.insert(name);
        EXPECT_FALSE(find.verifyAttribute(OFindFile::directory));
    }
    EXPECT_EQ(names, (std::set<std::string>{"a.tex", "b.tex"}));
    EXPECT_TRUE(find.findClose());
    EXPECT_FALSE(find.findClose());

    // With the directory attribute, directories come too.
    ASSERT_TRUE(find.findFirst((dir / "sub.*").c_str(), OFindFile::directory));
    EXPECT_TRUE(find.verifyName("sub.tex"));
    EXPECT_FALSE(find.verifyName("SUB.TEX"));
    EXPECT_TRUE(find.verifyAttribute(OFindFile::directory));
    // A buffer must be longer than the name.
    EXPECT_FALSE(find.getName(name, 7));
    EXPECT_TRUE(find.getName(name, 8));
}

TEST(OFindFileTest, NoMatchAndNoSearch)
{
    ScratchDir dir;
    OFindFile find;
    EXPECT_FALSE(find.findNext());  // never started
    EXPECT_FALSE(find.findFirst((dir / "*.none").c_str(), OFindFile::standard));
    EXPECT_EQ(find.queryHandle(), 0u);
    EXPECT_FALSE(find.findNext());
    EXPECT_FALSE(find.findFirst(nullptr, OFindFile::standard));
}

TEST(OProcessTest, TheProcessId)
{
    EXPECT_EQ(OProcess::getCurrentProcessId(), static_cast<PID>(getpid()));
}

} // namespace
