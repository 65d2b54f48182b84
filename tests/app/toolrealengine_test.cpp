// The format tool with the system's real engine: English as the default and
// German as the second language, in both set-up modes; a document then
// compiles with each installed format.
#include "compiledocument.h"
#include "toolfixture.h"

#include <algorithm>

// Selects German as the second language and checks that English is already the default. It then
// builds one format per set-up mode; the language.dat mode is switched on only before the second
// pass and stays on.
TEST_F(ToolTest, RealEngineBuildsWorkingFormats)
{
    makeTree(false);
    start();
    std::vector<std::string> languages = items(control(ID_SECOND_LANGUAGE));
    auto german = std::find(languages.begin(), languages.end(), "german");
    ASSERT_NE(german, languages.end());
    clickItem(control(ID_SECOND_LANGUAGE), static_cast<LONG>(german - languages.begin()));
    ASSERT_EQ(selection(control(ID_SECOND_LANGUAGE)), german - languages.begin());
    // The default list's current selection indexes its items and must name english.
    ASSERT_EQ(items(control(ID_DEFAULT_LANGUAGE))[selection(control(ID_DEFAULT_LANGUAGE))], "english");

    for (bool languageDat : {false, true}) {
        const std::string name = languageDat ? "latexld" : "latexhc";
        SCOPED_TRACE(name);
        if (languageDat)
            click(control(ID_LANGUAGE_DAT));
        typeName(name);
        ASSERT_TRUE(build());
        std::vector<std::string> lines = items(control(ID_OUTPUT_LIST));
        ASSERT_FALSE(lines.empty());
        // The output list ends with the path of the written format in the program directory, and
        // some line reports the engine's exit code 0.
        EXPECT_EQ(lines.back(), bin + "/" + name + ".fmt") << lines.back();
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "tex.exe: Process terminated with result code 0") != lines.end());
        ASSERT_TRUE(exists(bin + "/" + name + ".fmt"));
        // The mode decides which file the build leaves in the work directory: language.dat in one
        // mode, hyphen.cfg in the other.
        EXPECT_TRUE(exists(work + (languageDat ? "/language.dat" : "/hyphen.cfg")));
        compileWithFormat(root, name);
    }
}

TEST_F(ToolTest, RealEngineBuildsInADeepTreeWhoseRootHoldsBlanks)
{
    // A program directory far longer than 128 characters, and blanks in every
    // path of the engine's arguments.
    root = dir / ("a deep tree/" + std::string(80, 'd') + "/" + std::string(80, 'e') + "/the root");
    // bin and work are set again from the new root, so makeTree and start use the deep tree.
    bin = root + "/vordax/bin";
    work = root + "/vordax/work/zelmar";
    ASSERT_GT(bin.size(), 200u);
    makeTree(false);
    start();
    // The frame title equals the title string from zlm044.dll, which shows the tool loaded its
    // language module from beside the program.
    EXPECT_EQ(text(frame()), moduleText("zlm044.dll", IDS_TITLE, false)) << "the module beside the program";
    std::vector<std::string> languages = items(control(ID_SECOND_LANGUAGE));
    auto german = std::find(languages.begin(), languages.end(), "german");
    ASSERT_NE(german, languages.end()) << "zelmar.cfg beside the program";
    clickItem(control(ID_SECOND_LANGUAGE), static_cast<LONG>(german - languages.begin()));
    typeName("deep");
    ASSERT_TRUE(build());

    std::vector<std::string> lines = items(control(ID_OUTPUT_LIST));
    ASSERT_FALSE(lines.empty());
    // The first output line is the engine command. Each path holding blanks is quoted, and the -pi
    // list is separated by semicolons and starts with ".".
    EXPECT_EQ(lines[0], bin + "/tex.exe -i -r -a \"" + work + "/latex.ans\" -pf \"" + bin + "\" -pt \"" + root +
                            "/fonts/tfm\" -pi \".;" + root + "/tex/generic/hyphen;" + root + "/tex;" + bin +
                            "\" latex.ltx \\dump");
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "tex.exe: Process terminated with result code 0") != lines.end());
    EXPECT_EQ(lines.back(), bin + "/deep.fmt");
    ASSERT_TRUE(exists(bin + "/deep.fmt"));
    compileWithFormat(root, "deep");
}
