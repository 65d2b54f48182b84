/*
 * Tests the editor's search, replace-all and hot-string completion through RecordingEditor,
 * reading results back from the marked block and the cursor. Several tests chain calls so that
 * each search starts where the previous one left the cursor. In the search calls a second argument
 * of 1 starts at the top of the text, or at its end for upward searches, while 0 continues from
 * the cursor; the third argument chooses case-sensitive matching. Replace-all cases also check the
 * recorded messages and run checkDocument on the result. The hot-string fixture installs a
 * three-entry table, then types one character command at a time so the editor builds its prefix as
 * a user would.
 */
#include "editor_support.h"

#include "framework/editor/EditorPlatform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using Lines = std::vector<std::string>;

// The marked block: start is where the marking began.
struct Match {
    // The line is taken from the start of the mark alone, as every match here lies on one line.
    LONG startX, endX, line;
};


// Adds nothing but a view of the inherited markStart and markEnd as a Match.
class SearchingEditor : public RecordingEditor {
public:
    // For an upward search the mark runs backwards, so startX is then the right end of the match.
    Match match() const { return {markStart.x, markEnd.x, markStart.y}; }
};

TEST(EditorSearch, ForwardsAndBackwards)
{
    SearchingEditor doc;
    doc.setLines({"zero", "abc xabc", "end"});
    EXPECT_EQ(doc.edSearchStringDown("abc", 1, 1), 1u);
    EXPECT_EQ(doc.match().startX, 0);
    EXPECT_EQ(doc.match().endX, 3);
    EXPECT_EQ(doc.match().line, 1);
    // Continuing from column 3 finds the "abc" inside "xabc" at 5, leaving the cursor at its end,
    // 5 + 3 = 8.
    EXPECT_EQ(doc.edSearchStringDown("abc", 0, 1), 1u);
    EXPECT_EQ(doc.match().startX, 5);
    EXPECT_EQ(doc.cursorPos().x, 8);
    EXPECT_EQ(doc.edSearchStringDown("abc", 0, 1), 0u);
    EXPECT_EQ(doc.cursorPos().x, 8) << "nothing found: the cursor stays";

    // Backwards from the end of the line: the other order, marked backwards.
    EXPECT_EQ(doc.edSearchStringUp("abc", 0, 1), 1u);
    EXPECT_EQ(doc.match().startX, 8);
    EXPECT_EQ(doc.match().endX, 5);
    // The cursor stops at the start of the match, so the next upward search looks left of column
    // 5.
    EXPECT_EQ(doc.cursorPos().x, 5);
    EXPECT_EQ(doc.edSearchStringUp("abc", 0, 1), 1u);
    EXPECT_EQ(doc.match().endX, 0);
    EXPECT_EQ(doc.edSearchStringUp("abc", 0, 1), 0u);
    EXPECT_EQ(doc.edSearchStringUp("end", 1, 1), 1u) << "from the end of the text";
    EXPECT_EQ(doc.match().line, 2);

    // An empty or null pattern finds nothing rather than matching everywhere.
    EXPECT_EQ(doc.edSearchStringDown("", 1, 1), 0u);
    EXPECT_EQ(doc.edSearchStringDown(nullptr, 1, 1), 0u);
}

TEST(EditorSearch, CaseInsensitiveAndLongLines)
{
    SearchingEditor doc;
    // The match sits 9000 columns into a line of 10005 bytes, and a byte above 0x7F follows the
    // space.
    std::string longLine = std::string(9000, 'x') + "AbC \x8e" + std::string(1000, 'y');
    doc.setLines({"abc", longLine});
    EXPECT_EQ(doc.edSearchStringDown("AbC", 1, 1), 1u) << "the long line holds AbC";
    EXPECT_EQ(doc.match().line, 1);
    EXPECT_EQ(doc.match().startX, 9000);
    EXPECT_EQ(doc.edSearchStringDown("AbC", 1, 0), 1u);
    EXPECT_EQ(doc.match().line, 0) << "case-insensitive finds abc first";
    // The pattern runs past the space into the high byte, so case folding must also pair those two
    // high bytes.
    EXPECT_EQ(doc.edSearchStringDown("abc \x84", 1, 0), 1u) << "A-umlaut matches a-umlaut";
    EXPECT_EQ(doc.match().startX, 9000);
    // Searching up from the end of the text reaches the long line first; its match 9000 to 9003 is
    // marked from 9003.
    EXPECT_EQ(doc.edSearchStringUp("ABC", 1, 0), 1u);
    EXPECT_EQ(doc.match().line, 1);
    EXPECT_EQ(doc.match().startX, 9003) << "marked from the end of the match";
    EXPECT_EQ(doc.edSearchStringUp("yy", 1, 1), 1u);
    // The last "yy" ends at the end of the line, 9000 + 5 + 1000 = 10005 columns.
    EXPECT_EQ(doc.match().startX, static_cast<LONG>(longLine.size()));

    // A 256-character pattern must yield 0 in both directions.
    std::string tooLong(256, 'a');
    EXPECT_EQ(doc.edSearchStringDown(tooLong.c_str(), 1, 0), 0u);
    EXPECT_EQ(doc.edSearchStringUp(tooLong.c_str(), 1, 0), 0u);
}

TEST(EditorSearch, LinesMayHoldNulBytes)
{
    std::string path = makeTempDir("nul") + "/nul.txt";
    // Seven bytes with a NUL at column 1, which must not end the line when it is loaded.
    writeFile(path, std::string("a\0b abc", 7));
    SearchingEditor doc;
    doc.edLoad(path.c_str());
    EXPECT_EQ(doc.edSearchStringDown("abc", 1, 1), 1u);
    // The text after the NUL is searched, so "abc" is found at column 4.
    EXPECT_EQ(doc.match().startX, 4);
    EXPECT_EQ(doc.edSearchStringUp("b", 1, 0), 1u);
    // The last "b" is the one in "abc" at 5, and an upward mark ends at the match start.
    EXPECT_EQ(doc.match().endX, 5);
}

TEST(EditorSearch, ReplaceAll)
{
    // Every case starts from "a b a" and "a" and matches from the top, case-sensitive. A
    // replacement that holds the text ("xa", "aa") must not be matched again, so each original "a"
    // is replaced once. "\r\n" in the replacement splits the line, and an empty one deletes,
    // leaving " b " and an empty line.
    struct Case {
        const char* name;
        bool up;
        const char* text;
        const char* replacement;
        Lines after;
    } cases[] = {
        {"down, the replacement holds the text", false, "a", "xa", {"xa b xa", "xa"}},
        {"up, the replacement holds the text", true, "a", "aa", {"aa b aa", "aa"}},
        {"up, the replacement is the text", true, "a", "a", {"a b a", "a"}},
        {"down, lines in the replacement", false, " b ", "\r\n", {"a", "a", "a"}},
        {"up, empty replacement", true, "a", "", {" b ", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SearchingEditor doc;
        doc.setLines({"a b a", "a"});
        ULONG found = c.up ? doc.edChangeAllUp(c.text, c.replacement, 1, 1)
                           : doc.edChangeAllDown(c.text, c.replacement, 1, 1);
        // The result tells whether anything was found, not how many replacements were made.
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(doc.lines(), c.after);
        // However many replacements are made, one redraw is recorded, and the cursor message comes
        // last.
        EXPECT_EQ(doc.withCode(OEditor::EDMSG_REDRAW).size(), 1u);
        EXPECT_EQ(doc.codes().back(), OEditor::EDMSG_CURSOR);
        EXPECT_EQ(checkDocument(doc), "");
    }
    SearchingEditor doc;
    doc.setLines({"abc"});
    // Without a match nothing changes and no message at all is recorded.
    EXPECT_EQ(doc.edChangeAllDown("x", "y", 1, 1), 0u);
    EXPECT_TRUE(doc.messages.empty());
}

// Hot strings: \begin and \beta, the backslash starts a prefix, the space ends it.
class HotStrings : public testing::Test {
protected:
    void SetUp() override
    {
        // sizeof includes the final NUL, so all three NUL-terminated strings are copied.
        const char strings[] = "\\section\0\\begin\0\\beta";
        char* data = static_cast<char*>(editorAllocBlock(sizeof strings));
        std::memcpy(data, strings, sizeof strings);
        // Both tables have an entry for each of the 256 byte values; a nonzero entry marks a start
        // or stop character.
        char start[256] = {};
        char stop[256] = {};
        start['\\'] = 1;
        stop[' '] = 1;
        doc.ed2SetHotStringTable(data, 3, start, stop);
    }
    void type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            doc.edCommand(OEditor::EDCMD_CHAR, *p);
    }
    std::string complete()
    {
        doc.edCommand(OEditor::EDCMD_HOTSTRING, 'x');
        return doc.lines()[0];
    }
    RecordingEditor doc;
};

TEST_F(HotStrings, UniquePrefixesAreCompleted)
{
    type("\\b");
    // "\b" fits both "\begin" and "\beta", so nothing is inserted.
    EXPECT_EQ(complete(), "\\b") << "ambiguous";
    type("eg");
    EXPECT_EQ(complete(), "\\begin");
    // The cursor ends after the completed word, whose length is 6.
    EXPECT_EQ(doc.cursorPos().x, 6);
    EXPECT_EQ(complete(), "\\begin") << "the prefix was cleared";
    // The space stops the prefix and the backslash starts a new one, and "\s" fits only
    // "\section".
    type(" \\s");
    EXPECT_EQ(complete(), "\\begin \\section");
}

TEST_F(HotStrings, ThePrefixEnds)
{
    struct Case {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"a stop character", [&] { type(" "); }},
        {"another command", [&] { doc.edCommand(OEditor::EDCMD_LEFT, 0); doc.edCommand(OEditor::EDCMD_RIGHT, 0); }},
        {"a line end", [&] { type("\r"); }},
        {"hot strings switched off", [&] { doc.ed2EnableHotString(0); }},
        {"a marked block", [&] { doc.mark(0, 0, 1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's editor is reused across cases, so the text is reset and hot strings are
        // enabled again after the case that switched them off.
        doc.setLines({""});
        doc.ed2EnableHotString(1);
        type("\\beg");
        c.between();
        std::string before = doc.lines()[0];
        doc.edCommand(OEditor::EDCMD_HOTSTRING, 'x');
        // "\beg" would complete to "\begin" if the prefix had survived; the line must stay as
        // before.
        EXPECT_EQ(doc.lines()[0], before);
    }
}

TEST_F(HotStrings, LookupEdges)
{
    EXPECT_EQ(doc.ed2SearchString(), nullptr) << "empty prefix";
    type("\\beta");
    ASSERT_NE(doc.ed2SearchString(), nullptr);
    // A fully typed hot string gives an empty remainder, which differs from the null of no prefix.
    EXPECT_STREQ(doc.ed2SearchString(), "") << "the whole hot string is typed";
    type("\\");
    type(std::string(31, 'b').c_str());
    type("\\beg");
    // The backslash and 31 b's overflow the prefix, but the next backslash starts afresh, and
    // "\beg" leaves "in".
    EXPECT_STREQ(doc.ed2SearchString(), "in") << "a new start character restarts the prefix";
    doc.edSetCursorPos(0, 0);
    type("\\");
    type(std::string(30, 'x').c_str());
    type("b");
    // The backslash and 30 x's make 31 characters, so the b is the 32nd.
    EXPECT_EQ(doc.ed2SearchString(), nullptr) << "the 32nd character cleared the full prefix";
}

} // namespace
