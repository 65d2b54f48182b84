/*
 * Builds a resource module in memory with a string table and a message table, loads it, and checks
 * how WinLoadString and WinLoadMessage copy text into caller buffers. The cases cover truncation,
 * missing ids, the separation of the two tables, and modules that are freed or unknown.
 */
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ResourceStrings : public ::testing::Test {
protected:
    // Each test gets a freshly encoded and loaded module holding two strings (one empty) and one
    // message; TearDown frees it.
    void SetUp() override
    {
        resmod::ModuleContents c;
        c.strings[1] = "Hallo";
        c.strings[2] = "";
        c.messages[3] = "W\x84rme";  // "Wärme"
        std::vector<BYTE> bytes;
        ASSERT_TRUE(resmod::encodeModule(c, bytes));
        ASSERT_EQ(resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "strings", &module), NO_ERROR);
    }
    void TearDown() override { DosFreeModule(module); }

    HMODULE module = 0;
};

} // namespace

// cchMax counts the terminator, so at most cchMax - 1 characters are copied and that count is
// returned: cchMax 5 gives "Hall" and 4. The buffer starts as '#' characters, so a call that
// writes nothing leaves them visible.
TEST_F(ResourceStrings, CopiesAtMostOneByteLessThanTheBuffer)
{
    struct Case {
        ULONG id;
        LONG cchMax;
        LONG length;
        const char* text;  // buffer afterwards
    } cases[] = {
        {1, 100, 5, "Hallo"},
        {1, 6, 5, "Hallo"},      // exactly fits with its terminator
        {1, 5, 4, "Hall"},       // cut by one
        {1, 2, 1, "H"},
        {1, 1, 0, ""},           // room for the terminator only
        {2, 10, 0, ""},          // an empty string exists but copies nothing
        {9, 10, 0, ""},          // missing: an empty text
        {1, 0, 0, "#########"},  // no room at all: untouched
        {1, -5, 0, "#########"},
        {0x10001, 10, 0, ""},    // ids are 16 bits; no wrap onto id 1
    };
    for (const Case& c : cases) {
        char buffer[10] = "#########";
        EXPECT_EQ(WinLoadString(0, module, c.id, c.cchMax, buffer), c.length) << c.id << "/" << c.cchMax;
        EXPECT_STREQ(buffer, c.text) << c.id << "/" << c.cchMax;
    }
    // A null buffer yields 0.
    EXPECT_EQ(WinLoadString(0, module, 1, 10, nullptr), 0);
}

TEST_F(ResourceStrings, MessagesComeFromTheMessageTable)
{
    char buffer[16];
    EXPECT_EQ(WinLoadMessage(0, module, 3, sizeof buffer, buffer), 5);
    EXPECT_STREQ(buffer, "W\x84rme");
    // Messages truncate like strings: a buffer of 3 holds two characters and the terminator.
    EXPECT_EQ(WinLoadMessage(0, module, 3, 3, buffer), 2);
    EXPECT_STREQ(buffer, "W\x84");
    // Strings and messages are separate tables.
    EXPECT_EQ(WinLoadMessage(0, module, 1, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(WinLoadString(0, module, 3, sizeof buffer, buffer), 0);
}

TEST_F(ResourceStrings, FreedOrUnknownModuleGivesEmptyText)
{
    char buffer[16] = "old";
    // The handle is kept past DosFreeModule so the call is made with a handle that was valid
    // before; module is cleared so TearDown is given 0 instead.
    HMODULE gone = module;
    DosFreeModule(module);
    module = 0;
    EXPECT_EQ(WinLoadString(0, gone, 1, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "old");
    EXPECT_EQ(WinLoadMessage(0, 0xDEAD, 3, sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
}
