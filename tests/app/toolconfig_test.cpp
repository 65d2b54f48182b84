/*
 * Tests the tool's configuration code that needs no windows: deriving directories from the program
 * path, splitting one configuration line into three bounded fields, and loading a whole file.
 * deriveToolPaths fills a ToolPaths from the program directory. parseConfigLine fills a ConfigLine
 * from one line of text. loadLanguages reads by path or from an open stream. For each line it
 * calls a callback with the language name and a preselect flag and adds the matching table row, so
 * list items and rows share indexes. Missing files, read errors and a full table are checked to
 * leave the table and list as the cases expect.
 */
#include "app/ToolConfig.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The distribution is the program directory without its last component, the work directory appends
// "/work/zelmar" to it, and the root cuts one more component. For example, "/x/vordax/bin" gives
// "/x/vordax", "/x/vordax/work/zelmar" and "/x".
TEST(ToolPaths, DerivedFromTheProgramDirectory)
{
    struct Case {
        const char* program;
        const char* distribution;
        const char* work;
        const char* root;
    } cases[] = {
        {"/x/vordax/bin", "/x/vordax", "/x/vordax/work/zelmar", "/x"},
        {"/vordax/bin", "/vordax", "/vordax/work/zelmar", ""},
        {"/bin", "", "/work/zelmar", ""},  // the search stops before the first character
        {"bin", "", "/work/zelmar", ""},
        {"opt/vordax/bin", "opt/vordax", "opt/vordax/work/zelmar", "opt"},
        {"vordax/bin", "vordax", "vordax/work/zelmar", "vordax"},  // no separator left: R is D
    };
    // A separator only at the first character gives an empty string. With no separator at all the
    // distribution is empty ("bin"), while a root with none left repeats the distribution
    // ("vordax").
    for (const Case& c : cases) {
        ToolPaths p;
        ASSERT_TRUE(deriveToolPaths(c.program, p)) << c.program;
        EXPECT_STREQ(p.program, c.program);
        EXPECT_STREQ(p.distribution, c.distribution) << c.program;
        EXPECT_STREQ(p.work, c.work) << c.program;
        EXPECT_STREQ(p.root, c.root) << c.program;
    }

    // Paths take what the system allows, and no more.
    ToolPaths p;
    // 12 is the length of "/work/zelmar". With the leading slash the distribution has
    // TOOL_PATH_SIZE - 13 characters, so the work path is TOOL_PATH_SIZE - 1 long and its
    // terminator still fits.
    std::string longest(TOOL_PATH_SIZE - 1 - 12, 'a');  // W just fits
    EXPECT_TRUE(deriveToolPaths(("/" + longest.substr(1) + "/bin").c_str(), p));
    EXPECT_EQ(std::strlen(p.work), TOOL_PATH_SIZE - 1);
    // One more character makes the work path overflow, so derivation fails. A program path that
    // alone fills TOOL_PATH_SIZE fails too.
    EXPECT_FALSE(deriveToolPaths(("/" + longest + "/bin").c_str(), p));
    EXPECT_FALSE(deriveToolPaths(std::string(TOOL_PATH_SIZE, 'a').c_str(), p));
}

// Leading blanks and tabs are skipped and fields end at whitespace. CR or LF ends the line, words
// after the third are ignored, and missing fields stay empty.
TEST(ToolConfig, LinesSplitIntoThreeBoundedFields)
{
    struct Case {
        const char* text;
        const char* language;
        const char* pattern;
        const char* dat;
    } cases[] = {
        {"english hyphen.tex english\n", "english", "hyphen.tex", "english"},
        {" \tgerman\tdehypht.tex   german extra fields\r\n", "german", "dehypht.tex", "german"},
        {"USenglish ushyph.tex english", "USenglish", "ushyph.tex", "english"},
        {"solo\n", "solo", "", ""},
        {"\n", "", "", ""},
        {"\r\n", "", "", ""},
    };
    for (const Case& c : cases) {
        ConfigLine line;
        parseConfigLine(c.text, line);
        EXPECT_STREQ(line.language, c.language) << c.text;
        EXPECT_STREQ(line.patternFile, c.pattern) << c.text;
        EXPECT_STREQ(line.datName, c.dat) << c.text;
    }

    // Overlong fields are cut; the next field still starts at the next word.
    std::string text = std::string(40, 'n') + " " + std::string(40, 'p') + " " + std::string(40, 'd');
    ConfigLine line;
    // Each 40-character word is longer than its field. The field keeps only its maximum count of
    // characters, and the rest of the word is skipped rather than spilling into the next field.
    parseConfigLine(text.c_str(), line);
    EXPECT_EQ(std::string(line.language), std::string(LANGUAGE_NAME_MAX, 'n'));
    EXPECT_EQ(std::string(line.patternFile), std::string(PATTERN_FILE_MAX, 'p'));
    EXPECT_EQ(std::string(line.datName), std::string(DAT_NAME_MAX, 'd'));
}

namespace {

// Pairs the table with what the callback reported, so a test can compare list items and rows by
// index.
struct Loaded {
    LanguageTable table;
    std::vector<std::pair<std::string, bool>> items;  // list item, preselected
};

void load(const std::string& path, Loaded& out)
{
    // Items are appended in callback order, one per reported line.
    loadLanguages(path.c_str(), out.table,
                  [&](const char* name, bool preselect) { out.items.emplace_back(name, preselect); });
}

} // namespace

// Only the lowercase "english" lines are preselected; "English" is not. A blank line still yields
// an empty item and an all-empty row, and the last line counts without a final line end.
TEST(ToolConfig, LoadingFillsListsAndTableTogether)
{
    ScratchDir dir;
    std::string longLine = "long " + std::string(300, 'x') + "\n";
    writeFile(dir / "zelmar.cfg",
              "english hyphen.tex english\n"
              "\n"
              "German dehypht.tex german\r\n"
              "English hyphen.tex english\n"
              "solo\n" +
                  longLine +
                  "english ushyph.tex english\n"
                  "last ghyph.tex german");  // no final line end

    Loaded got;
    // Lines arrive at most 255 characters at a time. "long " plus 250 x's fill the first piece,
    // and the remaining 50 x's form a line of their own whose name is cut to LANGUAGE_NAME_MAX.
    load(dir / "zelmar.cfg", got);
    // The 305-character line arrives in two pieces: "long xxx..." and the rest of the x's.
    std::vector<std::pair<std::string, bool>> expected = {
        {"english", true}, {"", false},  {"German", false}, {"English", false},
        {"solo", false},   {"long", false}, {std::string(LANGUAGE_NAME_MAX, 'x'), false},
        {"english", true}, {"last", false},
    };
    EXPECT_EQ(got.items, expected);
    // The row count equals the item count, so every item has its row at the same index.
    ASSERT_EQ(got.table.count(), expected.size());

    const LanguageEntry* blank = got.table.row(1);
    ASSERT_NE(blank, nullptr);
    EXPECT_STREQ(blank->queryLanguage(), "");
    EXPECT_STREQ(blank->queryPatternFile(), "");
    EXPECT_STREQ(blank->queryDatName(), "");
    EXPECT_STREQ(got.table.row(4)->queryPatternFile(), "");
    EXPECT_STREQ(got.table.row(8)->queryPatternFile(), "ghyph.tex");
    EXPECT_STREQ(got.table.row(8)->queryDatName(), "german");
    // An index below zero, or equal to the count, gives null rather than a row.
    EXPECT_EQ(got.table.row(-1), nullptr);
    EXPECT_EQ(got.table.row(static_cast<LONG>(expected.size())), nullptr);
}

// A line of exactly 255 characters followed by CR LF yields one item. The line end met after the
// full piece does not become an extra empty item.
TEST(ToolConfig, ALineOfExactly255CharactersIsOneLine)
{
    ScratchDir dir;
    std::string name(LANGUAGE_NAME_MAX, 'n');
    std::string line = name + " " + std::string(255 - name.size() - 1, 'p');
    ASSERT_EQ(line.size(), 255u);
    writeFile(dir / "zelmar.cfg", line + "\r\nnext a.tex next\n");
    Loaded got;
    load(dir / "zelmar.cfg", got);
    std::vector<std::pair<std::string, bool>> expected = {{name, false}, {"next", false}};
    EXPECT_EQ(got.items, expected);
}

TEST(ToolConfig, EveryListedLanguageHasItsRow)
{
    ScratchDir dir;
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "lang" + std::to_string(i) + " p" + std::to_string(i) + ".tex d\n";
    writeFile(dir / "zelmar.cfg", text);
    Loaded got;
    load(dir / "zelmar.cfg", got);
    // The table holds LANGUAGE_ROWS rows. Later lines are neither listed nor stored, so the last
    // item is lang99, and a further add on the full table is refused.
    EXPECT_EQ(got.table.count(), LanguageTable::LANGUAGE_ROWS);
    ASSERT_EQ(got.items.size(), LanguageTable::LANGUAGE_ROWS);
    EXPECT_EQ(got.items.back().first, "lang99");
    EXPECT_STREQ(got.table.row(99)->queryPatternFile(), "p99.tex");
    EXPECT_FALSE(got.table.add("more", "x.tex", "x"));
}

TEST(ToolConfig, AMissingFileLeavesEverythingEmpty)
{
    ScratchDir dir;
    Loaded got;
    // A file that cannot be opened yields no items and no rows, and readToolConfig returns false.
    load(dir / "zelmar.cfg", got);
    EXPECT_TRUE(got.items.empty());
    EXPECT_EQ(got.table.count(), 0u);
    EXPECT_FALSE(readToolConfig((dir / "zelmar.cfg").c_str(), [](const ConfigLine&) {}));

    char path[TOOL_PATH_SIZE];
    // configFilePath appends "/zelmar.cfg" to the program directory.
    ASSERT_TRUE(configFilePath("/x/vordax/bin", path));
    EXPECT_STREQ(path, "/x/vordax/bin/zelmar.cfg");
}

namespace {

// A stream that gives some lines and then fails as a disk does (EIO).
std::FILE* failingStream(const char* text)
{
    // Holds the text not yet handed out; fopencookie passes this object to each callback.
    struct State {
        std::string left;
    };
    cookie_io_functions_t io{};
    // Hands out up to size bytes per call. Once the text is used up, it sets errno to EIO and
    // returns -1, which stdio treats as a read error rather than end of file.
    io.read = [](void* cookie, char* buf, size_t size) -> ssize_t {
        auto* s = static_cast<State*>(cookie);
        if (s->left.empty()) {
            errno = EIO;
            return -1;
        }
        size_t n = std::min(size, s->left.size());
        s->left.copy(buf, n);
        s->left.erase(0, n);
        return static_cast<ssize_t>(n);
    };
    // Frees the State, so the fclose of the stream releases it.
    io.close = [](void* cookie) {
        delete static_cast<State*>(cookie);
        return 0;
    };
    return fopencookie(new State{text}, "r", io);
}

} // namespace

TEST(ToolConfig, AReadErrorEndsTheReadingWithNothingListed)
{
    // A directory opens but cannot be read; reading must end at once.
    ScratchDir dir;
    // fopen on a directory succeeds for reading on Linux, but each read fails, so the loader meets
    // an error on its first read.
    std::filesystem::create_directory(dir / "zelmar.cfg");
    Loaded got;
    load(dir / "zelmar.cfg", got);
    EXPECT_TRUE(got.items.empty());
    EXPECT_EQ(got.table.count(), 0u);
    EXPECT_FALSE(readToolConfig((dir / "zelmar.cfg").c_str(), [](const ConfigLine&) {}));

    // An error after some lines: no part of the file is taken.
    std::FILE* file = failingStream("english hyphen.tex english\ngerman dehypht.tex german\n");
    ASSERT_NE(file, nullptr);
    // Both lines are read before the error, yet neither is listed nor stored, so a file is taken
    // whole or not at all. The caller keeps the stream and closes it.
    loadLanguages(file, got.table, [&](const char* name, bool preselect) { got.items.emplace_back(name, preselect); });
    std::fclose(file);
    EXPECT_TRUE(got.items.empty());
    EXPECT_EQ(got.table.count(), 0u);
}
