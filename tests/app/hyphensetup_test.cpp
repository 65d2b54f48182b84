/*
 * Checks the two hyphenation setups a format build writes: hyphen.cfg, a TeX file that loads each
 * chosen language's patterns, and language.dat, a list of language and pattern-file lines. Each
 * case passes a first and an optional second LanguageEntry and compares the whole file, hyphen.cfg
 * always after the same HEADER. writeHyphenationSetup picks one kind by its flag and writes it
 * into work/zelmar below the given directory.
 */
#include "app/HyphenSetup.h"
#include "support/files.h"

#include <gtest/gtest.h>

namespace {

// Written ahead of every hyphen.cfg body, also when the body is empty.
const char* const HEADER = "%% This is file 'hyphen.cfg'\n"
                           "%% created by the Vordax Zelmar\n"
                           "\n"
                           "%% Konfigurationsdatei -- Trennmuster: 'hyphen.cfg'\n"
                           "\\message{Loading hyphenation patterns:}\n"
                           "\n";

const LanguageEntry english("english", "hyphen.tex", "english");
const LanguageEntry german("german", "dehypht.tex", "german");
const LanguageEntry usEnglish("USenglish", "ushyph.tex", "english");
// Empty strings in all three fields, for the language.dat line of an entry with nothing in it.
const LanguageEntry blank("", "", "");

} // namespace

TEST(HyphenSetup, HyphenCfgForNoneOneAndTwoLanguages)
{
    // Without a first language nothing but the header is written, even when a second is given; a
    // second language gets its own \newlanguage number and the first is made the default again at
    // the end. The same language twice is written twice.
    struct Case {
        const LanguageEntry* first;
        const LanguageEntry* second;
        std::string body;
    } cases[] = {
        {nullptr, nullptr, ""},
        {nullptr, &german, ""},
        {&english, nullptr,
         "%% english\n"
         "\\chardef\\l@english=\\language\n"
         "\\input hyphen.tex\n"
         "\n"
         "\\lefthyphenmin=2 \\righthyphenmin=3\n"
         "\\message{done.}\n"
         "\\endinput\n"},
        {&english, &german,
         "%% english\n"
         "\\chardef\\l@english=\\language\n"
         "\\input hyphen.tex\n"
         "\n"
         "%% german\n"
         "\\newlanguage\\l@german \\language=\\l@german\n"
         "\\input dehypht.tex\n"
         "\n"
         "%% Default hyphenation patterns: english\n"
         "\\language=\\l@english\n"
         "\\lefthyphenmin=2 \\righthyphenmin=3\n"
         "\\message{done.}\n"
         "\\endinput\n"},
        {&german, &german,
         "%% german\n"
         "\\chardef\\l@german=\\language\n"
         "\\input dehypht.tex\n"
         "\n"
         "%% german\n"
         "\\newlanguage\\l@german \\language=\\l@german\n"
         "\\input dehypht.tex\n"
         "\n"
         "%% Default hyphenation patterns: german\n"
         "\\language=\\l@german\n"
         "\\lefthyphenmin=2 \\righthyphenmin=3\n"
         "\\message{done.}\n"
         "\\endinput\n"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(writeHyphenCfg((dir / "hyphen.cfg").c_str(), c.first, c.second));
        EXPECT_EQ(readFile(dir / "hyphen.cfg"), HEADER + c.body);
    }
}

TEST(HyphenSetup, LanguageDatLines)
{
    // The third field and the file make each line; when the first field differs, as for USenglish,
    // it follows as an =alias line. A lone second language is still written.
    struct Case {
        const LanguageEntry* first;
        const LanguageEntry* second;
        const char* content;
    } cases[] = {
        {nullptr, nullptr, ""},
        {nullptr, &german, "german dehypht.tex\n"},
        {&german, nullptr, "german dehypht.tex\n"},
        {&usEnglish, &german, "english ushyph.tex\n=USenglish\ngerman dehypht.tex\n"},
        {&german, &german, "german dehypht.tex\ngerman dehypht.tex\n"},
        {&blank, nullptr, " \n"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(writeLanguageDat((dir / "language.dat").c_str(), c.first, c.second));
        EXPECT_EQ(readFile(dir / "language.dat"), c.content);
    }
    // An entry without a file is left out, and the second entry is still written.
    LanguageEntry incomplete("x", nullptr, "x");
    ASSERT_TRUE(writeLanguageDat((dir / "language.dat").c_str(), &incomplete, &german));
    EXPECT_EQ(readFile(dir / "language.dat"), "german dehypht.tex\n");
}

TEST(HyphenSetup, OneKindOfFileInTheWorkDirectory)
{
    ScratchDir dir;
    std::string work = dir / "work/zelmar";
    std::filesystem::create_directories(work);

    // language.dat: an older hyphen.cfg would be found first, so it goes.
    writeFile(work + "/hyphen.cfg", "old");
    ASSERT_TRUE(writeHyphenationSetup(dir.path.c_str(), true, &english, &german));
    EXPECT_FALSE(exists(work + "/hyphen.cfg"));
    // Both languages are listed in the order given.
    EXPECT_EQ(readFile(work + "/language.dat"), "english hyphen.tex\ngerman dehypht.tex\n");

    // hyphen.cfg: a language.dat stays as it is.
    ASSERT_TRUE(writeHyphenationSetup(dir.path.c_str(), false, &english, nullptr));
    EXPECT_EQ(readFile(work + "/language.dat"), "english hyphen.tex\ngerman dehypht.tex\n");
    EXPECT_NE(readFile(work + "/hyphen.cfg").find("\\input hyphen.tex\n"), std::string::npos);

    // Without the work directory nothing can be written, and nothing else is created.
    ScratchDir bare;
    // Neither flag creates work/zelmar; both report failure instead.
    EXPECT_FALSE(writeHyphenationSetup(bare.path.c_str(), false, &english, nullptr));
    EXPECT_FALSE(writeHyphenationSetup(bare.path.c_str(), true, &english, nullptr));
    EXPECT_TRUE(std::filesystem::is_empty(bare.path));
}
