// Format builds with the system's real e-TeX engine, through the session
// runner and the demo distribution tree.
#include "compiledocument.h"
#include "listsession.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RealEngine : public ::testing::Test {
protected:
    // One real demo tree, made without --fake, serves every test of the suite; the static members
    // keep it until TearDownTestSuite.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<ScratchDir>();
        root = *dir / "r";
        std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' '") + root + "' '" ZL_BIN_DIR "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        program = root + "/vordax/bin";
    }
    static void TearDownTestSuite() { dir.reset(); }

    // Builds <name>.fmt and checks the run and the installation.
    void build(bool languageDat, const char* name)
    {
        ListSession session;
        // The entries live on the stack: the request holds only their addresses, for the
        // buildFormat call.
        LanguageEntry english("english", "hyphen.tex", "english");
        LanguageEntry german("german", "dehypht.tex", "german");
        BuildRequest request{program.c_str(), &english, &german, languageDat, name};
        ASSERT_EQ(buildFormat(request, session, session), 0) << session.all();

        const std::string& r = root;
        ASSERT_FALSE(session.lines.empty());
        // The root has no blank, so no path in the expected command line is quoted.
        EXPECT_EQ(session.lines[0], r + "/vordax/bin/tex.exe -i -r -a " + r +
                                        "/vordax/work/zelmar/latex.ans -pf " + r + "/vordax/bin -pt " + r +
                                        "/fonts/tfm -pi .;" + r + "/tex/generic/hyphen;" + r + "/tex;" + r +
                                        "/vordax/bin latex.ltx \\dump");
        EXPECT_TRUE(session.has("tex.exe: Process terminated with result code 0"));
        // The build ends its output with the path of the installed format.
        EXPECT_EQ(session.lines.back(), program + "/" + name + ".fmt");
        EXPECT_TRUE(exists(program + "/" + name + ".fmt"));
        // The dumped latex.fmt must have been moved out of the work directory.
        EXPECT_FALSE(exists(root + "/vordax/work/zelmar/latex.fmt"));
    }

    // Runs doc.tex with the freshly built format in a separate scratch directory.
    void compileWith(const char* name) { compileWithFormat(root, name); }

    static std::unique_ptr<ScratchDir> dir;
    static std::string root;
    static std::string program;
};

std::unique_ptr<ScratchDir> RealEngine::dir;
std::string RealEngine::root;
std::string RealEngine::program;

} // namespace

TEST_F(RealEngine, HyphenCfgWithEnglishAndGermanBuildsAWorkingFormat)
{
    // false selects hyphen.cfg for the hyphenation setup.
    build(false, "latexhc");
    compileWith("latexhc");
}

TEST_F(RealEngine, LanguageDatWithEnglishAndGermanBuildsAWorkingFormat)
{
    // true selects language.dat; the format gets its own name, so both builds' formats can sit in
    // the tree at once.
    build(true, "latexld");
    compileWith("latexld");
}

// The adapter's own complaints reach the output list with the runner's
// prefix once, not twice.
TEST(EngineAdapter, ItsOwnMessagesCarryOnePrefix)
{
    ListSession session;
    session.sessSetPgmExecute(ZL_BIN_DIR "/tex.exe");
    session.sessSetArguments("-i -a");
    session.sessEnablePipe(1);
    // The adapter refuses -a without a file and ends with result 2; its message must carry the
    // tex.exe: prefix exactly once.
    EXPECT_EQ(session.sessStartSession(0), 2);
    EXPECT_TRUE(session.has("tex.exe: option -a needs a file")) << session.all();
}
