/*
 * Drives the configuration reader CFG over small texts and checks both its result, 1 for an
 * accepted text and 0 otherwise, and the exact sequence of hook calls it made. A Recorder subclass
 * overrides each hook to append one line of text, so check can compare a whole parse with a list
 * of strings. A fresh Recorder per case keeps state from carrying between texts. The tests cover
 * blanks and comments, colour names, limits on state numbers and advances, character-set syntax,
 * string tables with their size limit, and the reset at the start of each scan.
 */
#include "framework/editor/CFG.h"
#include "framework/editor/EditorPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the bytes whose entry in the 256-entry membership array is nonzero, in ascending order, so
// a set compares as a plain string; byte 0 becomes a '\0' character.
std::string setText(const char* set)
{
    std::string members;
    for (int c = 0; c < 256; ++c)
        if (set[c])
            members += static_cast<char>(c);
    return members;
}

// Records every hook call as a line of text.
class Recorder : public CFG {
public:
    std::vector<std::string> calls;

    // The text is copied into source first so the pointer given to cfgInitStream lives as long as
    // the recorder, even when the caller passes a temporary.
    ULONG scan(const std::string& text)
    {
        source = text;
        cfgInitStream(source.c_str());
        return cfgScannCfgStream();
    }

    void cfgMsgState(ULONG state, const OColor& text, const OColor& background) override
    {
        // Colours are printed as signed LONG so values such as white's -2 show as negative
        // numbers.
        calls.push_back("state " + std::to_string(state) + " " + std::to_string(LONG(text())) + " " +
                        std::to_string(LONG(background())));
    }
    void cfgMsgTransition(LONG from, char* set, LONG to, LONG advance) override
    {
        calls.push_back("trans " + std::to_string(from) + " [" + setText(set) + "] " + std::to_string(to) + " " +
                        std::to_string(advance));
    }
    void cfgMsgMark(const OColor& text, const OColor& background) override
    {
        calls.push_back("mark " + std::to_string(LONG(text())) + " " + std::to_string(LONG(background())));
    }
    void cfgMsgBack(const OColor& background) override { calls.push_back("back " + std::to_string(LONG(background()))); }
    // data holds count zero-terminated strings back to back; the loop steps past each one and its
    // terminator.
    void cfgMsgHotStringTable(char* data, LONG count, char* startChars, char* stopChars) override
    {
        std::string line = "strings [" + setText(startChars) + "] [" + setText(stopChars) + "]";
        const char* p = data;
        for (LONG i = 0; i < count; ++i, p += std::string(p).size() + 1)
            line += " " + std::string(p);
        calls.push_back(line);
        // The hook receives ownership of the block and must free it.
        editorFreeBlock(data);
    }

private:
    std::string source;
};

struct Case {
    const char* text;
    ULONG result;
    std::vector<std::string> calls;
};

// A new Recorder per case, so no state or table from one text reaches the next; the text is
// printed with any failure.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_EQ(r.scan(c.text), c.result) << c.text;
        EXPECT_EQ(r.calls, c.calls) << c.text;
    }
}

// Lines end in CR LF and the first is a ';' comment, forms the lexical tests also exercise.
const std::string kExample = "; LaTeX\r\n"
                             "state (0, black, white)\r\n"
                             "state (1, blue, white)\r\n"
                             "state (2, red, white)\r\n"
                             "trans (0, {\\}, 1, 1)\r\n"
                             "trans (1, {a..z, A..Z}, 1, 1)\r\n"
                             "trans (0, {%}, 2, 1)\r\n"
                             "trans (2, {_1.._9, _11.._255}, 2, 1)\r\n"
                             "mark (white, darkblue)\r\n"
                             "back (white)\r\n"
                             "stringtable\r\n"
                             "  breakat \"\\\"\r\n"
                             "  breakwithout \" {}\"\r\n"
                             "  string \"\\begin\"\r\n"
                             "  string \"\\section\"\r\n"
                             "end\r\n";

} // namespace

TEST(CFG, ExampleConfiguration)
{
    std::string comment(1, '\0');
    std::string upper;
    // Bytes 1 to 255 without 10 are the members of {_1.._9, _11.._255}, which excludes the zero
    // byte and the line feed.
    for (int c = 1; c < 256; ++c)
        if (c != 10)
            upper += static_cast<char>(c);
    // As the reader maps names here, black records -1, white -2, blue 1, red 2 and darkblue 9; the
    // string table arrives last with its break sets.
    check({{kExample.c_str(), 1,
            {"state 0 -1 -2", "state 1 1 -2", "state 2 2 -2", "trans 0 [\\] 1 1",
             "trans 1 [ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz] 1 1", "trans 0 [%] 2 1",
             "trans 2 [" + upper + "] 2 1", "mark -2 9", "back -2", "strings [\\] [ {}] \\begin \\section"}}});
}

// Control bytes up to 0x1F count as blanks, and a comment ends at CR or LF. A failing text returns
// 0, but hooks for statements read before the failure have already fired.
TEST(CFG, LexicalRules)
{
    check({
        {"", 1, {}},
        {" \t\r\n\x01\x1f ", 1, {}},
        {"; one\r; two\r\n;three", 1, {}},
        {"; comments end at a line feed too\nback(red)", 1, {"back 2"}},
        {"back(red)", 1, {"back 2"}},                       // ends exactly at the end
        {"back ( red ) back(blue", 0, {"back 2"}},          // the first statement stays
        {"back(red)x", 0, {"back 2"}},                      // unknown keyword
        {"Back(red)", 0, {}},                               // symbols are lower case
        {"state(0,red,white)\xff", 0, {"state 0 2 -2"}},    // a high byte is no blank
        {"abcdefghijklmnopqrstuvwxyzabcde(red)", 0, {}},    // 31 letters: read, unknown
        {"abcdefghijklmnopqrstuvwxyzabcdef(red)", 0, {}},   // 32 letters: too long
        {"state(0, red, white) ; trailing", 1, {"state 0 2 -2"}},
    });
}

// gray, pale, ink and background map to 8, 15, 3 and 0; an unknown name such as purple fails
// before its hook is called.
TEST(CFG, Colours)
{
    check({
        {"state (3, gray, pale)", 1, {"state 3 8 15"}},
        {"state (3, ink, background)", 1, {"state 3 3 0"}},
        {"state (3, purple, white)", 0, {}},
        {"mark (default, palegray)", 1, {"mark -3 15"}},
        {"back (x)", 0, {}},
    });
}

// State numbers run from 0 to 255 and too large a number is refused rather than wrapped; advances
// run from -128 to 127, and a transition may only name states already declared.
TEST(CFG, StateNumbersAndTransitionLimits)
{
    check({
        {"state (255, red, white)", 1, {"state 255 2 -2"}},
        {"state (256, red, white)", 0, {}},
        {"state (-1, red, white)", 0, {}},
        {"state (4294967297, red, white)", 0, {}}, // would wrap to 1 in 32 bits
        {"state (99999999999999999999999, red, white)", 0, {}},
        {"trans (1, {a}, 1, 1) back(red)", 0, {}}, // state 1 not declared
        {"state (1, red, white) trans (1, {a}, 0, -128) trans (0, {b}, 1, 127)", 1,
         {"state 1 2 -2", "trans 1 [a] 0 -128", "trans 0 [b] 1 127"}},
        {"state (1, red, white) trans (1, {a}, 0, 128)", 0, {"state 1 2 -2"}},
        {"state (1, red, white) trans (1, {a}, 0, -129)", 0, {"state 1 2 -2"}},
        // The tables are made at the first transition: a later state cannot
        // widen them, so a transition naming it is refused.
        {"state (1, red, white) trans (1, {a}, 0, 1) state (5, red, white) trans (0, {b}, 5, 1)", 0,
         {"state 1 2 -2", "trans 1 [a] 0 1", "state 5 2 -2"}},
    });
}

TEST(CFG, Sets)
{
    const char* head = "state(1,red,white) trans(1,";
    // Ranges may run backwards, _N gives a byte by decimal code from 0 to 255, and _ before a
    // punctuation mark takes that mark literally, as in _, or _{.
    struct SetCase {
        const char* set;
        const char* members; // null: the set is malformed
    } cases[] = {
        {"{z..a}", "abcdefghijklmnopqrstuvwxyz"},
        {"{ a .. c , x }", "abcx"},
        {"{_32}", " "},
        {"{_,}", ","},
        {"{__, _{, _}}", "_{}"},
        {"{_65.._67}", "ABC"},
        {"{_-}", "-"},
        {"{\", ', ., ;}", "\"'.;"},
        {"{}", nullptr},
        {"{a..}", nullptr},
        {"{a b}", nullptr},
        {"{_256}", nullptr},
        {"{_-1}", nullptr},
        {"{_ }", nullptr},
        {"{a", nullptr},
    };
    for (const SetCase& c : cases) {
        Recorder r;
        // Each set is wrapped in a transition from state 1 to itself with advance 1; a null
        // members entry means the scan must return 0.
        std::string text = std::string(head) + c.set + ",1,1)";
        ULONG ok = r.scan(text);
        EXPECT_EQ(ok, c.members ? 1u : 0u) << c.set;
        if (c.members) {
            // Only the last call is checked, since the first is the state declaration.
            EXPECT_EQ(r.calls.back(), std::string("trans 1 [") + c.members + "] 1 1") << c.set;
        }
    }
    // Byte 0 is checked apart because a C string in the table would end at it; the expected text
    // is built by appending '\0'.
    Recorder zero;
    EXPECT_EQ(zero.scan("state(1,red,white) trans(1,{_0},1,1)"), 1u);
    EXPECT_EQ(zero.calls.back(), std::string("trans 1 [") + '\0' + "] 1 1");
}

// Quoted strings may hold CR LF and may be empty, so the empty entry shows as a doubled space
// before x. A comment is accepted after string but refused right after stringtable, and a quoted
// text in place of an entry keyword fails.
TEST(CFG, StringTables)
{
    check({
        {"stringtable string \"a b\r\nc\" string \"\" ; note\r string \"x\" end", 1, {"strings [] [] a b\r\nc  x"}},
        {"stringtable breakat \"\\\" ; comment\r\n \"ignored\" end", 0, {}}, // a quoted text is no keyword
        {"stringtable string ; why\r\n \"s\" end back(red)", 1, {"strings [] [] s", "back 2"}},
        {"stringtable ; too early\r\n string \"s\" end", 0, {}},
        {"stringtable string \"s\"", 0, {}},           // no end
        {"stringtable string \"s", 0, {}},             // no closing quote
        {"stringtable string s end", 0, {}},           // no quote
        {"stringtable strings \"s\" end", 0, {}},      // unknown entry
        {"stringtable end", 1, {"strings [] []"}},
    });
    // The strings of one table must fit the 8192-byte block, zeros included.
    for (size_t length : {8191u, 8192u}) {
        Recorder r;
        ULONG ok = r.scan("stringtable string \"" + std::string(length, 'w') + "\" end");
        // 8191 bytes plus the terminating zero fill the 8192-byte block exactly; 8192 plus its
        // zero does not fit, and the table's hook is then never called.
        EXPECT_EQ(ok, length < 8192 ? 1u : 0u) << length;
        EXPECT_EQ(r.calls.size(), length < 8192 ? 1u : 0u);
    }
}

TEST(CFG, SecondTextStartsAfresh)
{
    Recorder r;
    // After a successful scan the counts reflect its declarations; the next scan starts from zero,
    // so state 1 is undeclared, the transition fails and both counts read 0.
    ASSERT_EQ(r.scan("state (7, red, white) trans (7, {a}, 0, 1)"), 1u);
    EXPECT_EQ(r.cfgQueryStateCount(), 7u);
    EXPECT_EQ(r.cfgQueryTransitionCount(), 1u);
    EXPECT_EQ(r.scan("trans (1, {a}, 0, 1)"), 0u);
    EXPECT_EQ(r.cfgQueryStateCount(), 0u);
    EXPECT_EQ(r.cfgQueryTransitionCount(), 0u);
}

TEST(CFG, ReaderKeepsNoStringBlock)
{
    // The reader's own hook frees the block it hands over (checked by the
    // leak detector of the sanitizer build).
    CFG plain;
    // A CFG without overrides uses its own hooks, which free the string block they receive.
    plain.cfgInitStream("stringtable string \"x\" end");
    EXPECT_EQ(plain.cfgScannCfgStream(), 1u);
}
