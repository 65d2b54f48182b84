/*
 * Tests the help compiler: source text goes through zhc::compileText into help::LibraryData, and
 * the tests check the title, labels, contents, panels with their blocks and runs, the error
 * messages with their file and line, and the program's exit codes and output file. The helpers
 * compileError and compiled wrap compileText with the expected outcome, so each test reads a
 * single result. The program test writes its sources to the test temporary directory, runs the
 * built tool on them, decodes what it wrote and compares that with an in-process compile of the
 * same source.
 */
#include "platform/shell/helpfile.h"
#include "support/runtool.h"
#include "tools/hc/compiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using help::Block;
using help::ContentsEntry;
using help::Run;

using Kind = Run::Kind;

// Expects the compile to fail and returns its message; the source goes into the failure output so
// that a broken case shows its input. Every expected message starts with "h.help", the name passed
// here.
std::string compileError(const std::string& source)
{
    zhc::CompileResult result;
    EXPECT_FALSE(zhc::compileText(source, "h.help", result)) << source;
    return result.error;
}

// Expects the compile to succeed, printing the compiler's message otherwise, and hands back the
// library so that a test can compare it field by field.
help::LibraryData compiled(const std::string& source)
{
    zhc::CompileResult result;
    EXPECT_TRUE(zhc::compileText(source, "h.help", result)) << result.error;
    return result.library;
}

// Starts with a UTF-8 byte order mark and a comment ending in CRLF, so the compiler must accept
// both. The second label has extra spaces and a tab around its key and text, which the expected
// "Inhalt" shows trimmed. The contents refer to panel 20 by id and to "Third" by name, although
// the panel is declared as "third", and the link target "THIRD" also resolves; names are thus
// matched regardless of case.
const char* kSample = "\xEF\xBB\xBF// A library with every construct.\r\n"
                      ".library Sample Help\n"
                      ".label back Zur\xC3\xBC" "ck\n"
                      ".label  contents \t Inhalt  \n"
                      "\n"
                      ".contents\n"
                      "intro\n"
                      "  20\n"
                      "    Third\n"
                      ".end\n"
                      "\n"
                      ".panel 10 intro\n"
                      ".title   Introduction  \n"
                      "First line with *Gr\xC3\xB6\xC3\x9F" "e* and\n"
                      "  a [link by id](20) plus [one by name](THIRD).\n"
                      "// a comment does not end the paragraph\n"
                      "Escapes: \\*, \\[x\\] and a\ttab.\n"
                      "\n"
                      ".heading Items\n"
                      "- first item\n"
                      "  continued\n"
                      "- second\n"
                      "\\- not an item\n"
                      "\n"
                      ".panel 20\n"
                      ".title Second\n"
                      "\n"
                      ".panel 30 third\n"
                      ".title Third\n"
                      "Back to [the start](intro).\n";

} // namespace

TEST(HelpCompiler, CompilesEveryConstruct)
{
    help::LibraryData lib = compiled(kSample);
    EXPECT_EQ(lib.title, "Sample Help");
    // The UTF-8 ü of the source is stored as its single code page 850 byte.
    std::vector<help::Label> labels = {{help::Label::Key::Back, "Zur\x81" "ck"},
                                       {help::Label::Key::Contents, "Inhalt"}};
    EXPECT_EQ(lib.labels, labels);
    // Each entry pairs a panel id with the level its two-space indent gives: intro at 0, 20 at 1,
    // Third at 2.
    std::vector<ContentsEntry> contents = {{10, 0}, {20, 1}, {30, 2}};
    EXPECT_EQ(lib.contents, contents);
    ASSERT_EQ(lib.panels.size(), 3u);

    const help::Panel& intro = lib.panels[0];
    EXPECT_EQ(intro.id, 10);
    EXPECT_EQ(intro.name, "intro");
    EXPECT_EQ(intro.title, "Introduction");
    // A paragraph's source lines join with one space and lose their indent ("and\n  a" becomes "
    // and a "); the comment line is skipped without ending the paragraph; escapes lose their
    // backslash and the tab comes out as a space. The continued item line joins its item, and the
    // escaped "\-" does not start a new item, so it is appended to "second".
    std::vector<Block> blocks = {
        {Block::Kind::Paragraph,
         {{Kind::Text, 0, "First line with "},
          {Kind::Emphasis, 0, "Gr\x94\xE1" "e"},  // code page 850: ö, ß
          {Kind::Text, 0, " and a "},
          {Kind::Link, 20, "link by id"},
          {Kind::Text, 0, " plus "},
          {Kind::Link, 30, "one by name"},
          {Kind::Text, 0, ". Escapes: *, [x] and a tab."}}},
        {Block::Kind::Heading, {{Kind::Text, 0, "Items"}}},
        {Block::Kind::ListItem, {{Kind::Text, 0, "first item continued"}}},
        {Block::Kind::ListItem, {{Kind::Text, 0, "second - not an item"}}},
    };
    EXPECT_EQ(intro.blocks, blocks);

    // Panel 20 was declared without a name and with no text after its title, so it has neither.
    EXPECT_EQ(lib.panels[1].name, "");
    EXPECT_TRUE(lib.panels[1].blocks.empty());
    // runs[0] is "Back to "; the link to the name "intro" resolves to panel 10.
    EXPECT_EQ(lib.panels[2].blocks[0].runs[1], (help::Run{Kind::Link, 10, "the start"}));

    // The compiled library must also be accepted by the file encoder, so the compiler produces
    // nothing the format cannot hold.
    std::vector<BYTE> bytes;
    EXPECT_TRUE(help::encodeLibrary(lib, bytes));
}

TEST(HelpCompiler, WithoutContentsListsPanelsInSourceOrder)
{
    help::LibraryData lib = compiled(".panel 7\n.title Seven\n.panel 3\n.title Three\n");
    // Without a .contents section every panel is listed once, at level 0, in the order the source
    // declares them.
    std::vector<ContentsEntry> contents = {{7, 0}, {3, 0}};
    EXPECT_EQ(lib.contents, contents);
    EXPECT_EQ(lib.panels[0].id, 3);  // the file keeps panels sorted by id
}

TEST(HelpCompiler, ReportsFaultsWithTheirLine)
{
    const std::string p = ".panel 1 one\n.title One\n";  // lines 1-2
    struct Case {
        std::string source;
        const char* error;
    } cases[] = {
        // Code page and characters.
        {p + "price 5 \xE2\x82\xAC\n", "h.help:3: character U+20AC has no code page 850 byte"},
        {p + "bad \xC3\n", "h.help:3: invalid UTF-8 in text"},
        {p + "bell \x07\n", "h.help:3: control character U+0007 in the text"},
        // Structure.
        {"text first\n", "h.help:1: text outside a panel"},
        {"// nothing\n", "h.help:1: the help source defines no panels"},
        {".panel 1\nno title\n", "h.help:2: .title must follow .panel"},
        {".panel 1\n", "h.help:1: .title must follow .panel"},
        {".panel 1\n.panel 2\n.title Two\n", "h.help:1: .title must follow .panel"},
        {p + ".title Again\n", "h.help:3: the panel has a title already"},
        {p + ".panel 1\n.title Dup\n", "h.help:3: panel 1 is defined twice (first at line 1)"},
        {p + ".panel 2 ONE\n.title Dup\n", "h.help:3: panel name 'ONE' is used twice (first at line 1)"},
        {".panel 0\n", "h.help:1: a panel id is a number from 1 to 65535, not '0'"},
        {".panel 65536\n", "h.help:1: a panel id is a number from 1 to 65535"},
        {".panel\n", "h.help:1: a panel id is a number from 1 to 65535"},
        {".panel 5 9lives\n", "h.help:1: invalid panel name '9lives'"},
        {".panel 5 a b\n", "h.help:1: unexpected 'b' after the panel name"},
        {".panel 5\n.title\n", "h.help:2: a title needs a text"},
        {".panel 5\n.title " + std::string(256, 'x') + "\n", "h.help:2: a title holds at most 255 bytes"},
        {p + ".library Late\n", "h.help:3: .library must come before the first panel"},
        {".library A\n.library B\n", "h.help:2: the library has a title already"},
        {p + ".label back Back\n", "h.help:3: .label must come before the first panel"},
        {".label forward Next\n" + p, "h.help:1: unknown label 'forward'"},
        {".label close\n" + p, "h.help:1: label 'close' needs a text"},
        {".label index A\n.label index B\n" + p, "h.help:2: label 'index' is given twice (first at line 1)"},
        {p + ".frobnicate\n", "h.help:3: unknown command .frobnicate"},
        {p + ".end\n", "h.help:3: .end without .contents"},
        {p + ".heading\n", "h.help:3: a heading needs a text"},
        {p + "- \n", "h.help:3: empty list item"},
        // Inline markup; unterminated constructs name the line they began on.
        {p + "an *open\nemphasis\n\nnext\n", "h.help:3: unterminated emphasis"},
        {p + "empty ** here\n", "h.help:3: empty emphasis"},
        {p + "a [link\nwithout end\n", "h.help:3: unterminated link: '[' without ']'"},
        {p + "a [link]\n", "h.help:3: a link needs its target in parentheses right after ']'"},
        {p + "a [link](one\n", "h.help:3: unterminated link target: '(' without ')'"},
        {p + "a [ ](one)\n", "h.help:3: empty link text"},
        {p + "a [x]( )\n", "h.help:3: empty link target"},
        {p + "*a [x](one)*\n", "h.help:3: a link inside emphasis"},
        {p + "[*x*](one)\n", "h.help:3: '*' inside a link's text"},
        {p + "stray ] here\n", "h.help:3: ']' without '['"},
        {p + "odd \\q escape\n", "h.help:3: '\\' escapes one of"},
        {p + "see [x](two)\n", "h.help:3: no panel named 'two'"},
        {p + "line\nsee [x](99)\n", "h.help:4: no panel 99"},
        // Contents.
        {".contents\none\n", "h.help:1: unterminated .contents: no .end"},
        {".contents\n  one\n.end\n" + p, "h.help:2: contents entry nested more than one level"},
        {".contents\none\n   x\n.end\n" + p, "h.help:3: contents entries are indented by two spaces per level"},
        {".contents\none\n\tx\n.end\n" + p, "h.help:3: contents entries are indented with spaces"},
        {".contents\none two\n.end\n" + p, "h.help:2: one panel per contents line"},
        {".contents\none\n1\n.end\n" + p, "h.help:3: panel 1 is in the contents twice (first at line 2)"},
        {".contents\nnone\n.end\n" + p, "h.help:2: no panel named 'none'"},
        {".contents\n.panel 1\n", "h.help:2: .panel inside .contents"},
        {".contents x\n", "h.help:1: .contents takes no arguments"},
    };
    // Messages are compared only as prefixes (rfind at 0), so a case such as "'\\' escapes one of"
    // can leave out the rest of a longer message; on failure the source is compiled again to print
    // the full message.
    for (const Case& c : cases)
        EXPECT_EQ(compileError(c.source).rfind(c.error, 0), 0u) << compileError(c.source);
}

TEST(HelpCompiler, ContentsNestAtMostSevenLevels)
{
    std::string deep = ".contents\n";
    for (int level = 0; level <= 8; ++level)
        deep += std::string(2 * level, ' ') + std::to_string(level + 1) + "\n";
    deep += ".end\n";
    for (int id = 1; id <= 9; ++id)
        deep += ".panel " + std::to_string(id) + "\n.title T\n";
    EXPECT_EQ(compileError(deep), "h.help:10: contents nested deeper than 7 levels");
}

// The program: exit codes, messages on standard error, and the output file
// only ever complete.
TEST(HelpCompilerProgram, WritesTheLibraryOrRemovesTheOldOne)
{
    std::string dir = ::testing::TempDir();
    // The process id in each name keeps concurrent test runs from sharing files.
    std::string good = dir + "zhc_good_" + std::to_string(::getpid()) + ".help";
    std::string bad = dir + "zhc_bad_" + std::to_string(::getpid()) + ".help";
    std::string out = dir + "zhc_out_" + std::to_string(::getpid()) + ".hlp";
    std::ofstream(good) << kSample;
    std::ofstream(bad) << ".panel 1\n.title T\nsee [x](2)\n";
    std::string errors;

    // runTool returns the exit code and collects the tool's standard error in errors; a clean
    // build must print nothing.
    ASSERT_EQ(testing_support::runTool(ZHC_PATH, {"-o", out, good}, dir, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    std::string bytes = testing_support::readFile(out);
    help::LibraryData fromFile;
    ASSERT_TRUE(help::decodeLibrary(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), fromFile));
    // The file the program wrote must decode to exactly what compileText produces in process.
    EXPECT_EQ(fromFile, compiled(kSample));

    EXPECT_EQ(testing_support::runTool(ZHC_PATH, {"-o", out, bad}, dir, errors), 1);
    // The message names the source by the path given on the command line and ends with a newline.
    // The library left by the previous good run must be gone afterwards.
    EXPECT_EQ(errors, bad + ":3: no panel 2\n");
    EXPECT_FALSE(std::ifstream(out).good()) << "a stale library must not survive a failed build";

    EXPECT_EQ(testing_support::runTool(ZHC_PATH, {"-o", out, dir + "missing.help"}, dir, errors), 1);
    EXPECT_NE(errors.find("cannot read the help source"), std::string::npos) << errors;
    // Exit code 2 marks a wrong command line (no input, an unknown option), apart from 1 for a
    // source that cannot be read or compiled.
    EXPECT_EQ(testing_support::runTool(ZHC_PATH, {"-o", out}, dir, errors), 2);
    EXPECT_EQ(testing_support::runTool(ZHC_PATH, {"-x", good}, dir, errors), 2);

    for (const std::string& f : {good, bad, out})
        std::remove(f.c_str());
}
