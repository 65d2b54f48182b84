/*
 * Tests each step of a format build and then whole builds with a fake engine. The steps are the
 * engine's argument line composed from root and answer file with quoting, the target path made
 * from the format name, the answer file, and the move of a dumped format over the installed one,
 * on one file system or across two. Whole builds call buildFormat on a FakeTree after script() has
 * told the fake engine what to print, dump and return. One ListSession serves as both session
 * runner and build output, so its lines mix the runner's and the build's, beside the runner's
 * notification codes.
 */
#include "listsession.h"
#include "platform/kernel/procargs.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// A demo tree with the fake engine as tex.exe.
class FakeTree {
public:
    // The single quotes keep a root name with blanks, such as "my  tex root", one shell argument
    // for make-demo-tree.
    explicit FakeTree(const std::string& rootName = "r")
    {
        root = dir / rootName;
        std::string command = std::string("'" ZL_BIN_DIR "/make-demo-tree' --fake '") + root + "' '" ZL_BIN_DIR "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        program = root + "/vordax/bin";
        work = root + "/vordax/work/zelmar";
    }
    // Overwrites the script; a build started afterwards follows it.
    void script(const std::string& text) { writeFile(program + "/fakeengine.script", text); }

    // Owns the whole tree, which goes when the FakeTree does.
    ScratchDir dir;
    std::string root, program, work;
};

// A scratch directory on another file system than the build tree: a rename
// from there into the tree fails with EXDEV. Empty when the machine has none.
std::string otherFileSystem(const ScratchDir& other)
{
    // Equal st_dev means the same file system; that, an empty scratch path or a failed stat each
    // yield the empty string.
    struct stat here, there;
    if (other.path.empty() || stat(ZL_BUILD_DIR, &here) != 0 || stat(other.path.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        return "";
    return other.path;
}

std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const LanguageEntry english("english", "hyphen.tex", "english");
const LanguageEntry german("german", "dehypht.tex", "german");

} // namespace

TEST(FormatBuild, EngineArguments)
{
    // Sized so that longestAnswers is exactly PATH_MAX - 1 characters: the suffix has 29, so
    // longest has PATH_MAX - 30, e.g. 4066 for a PATH_MAX of 4096.
    const std::string longest(PATH_MAX - 1 - std::strlen("/vordax/work/zelmar/latex.ans"), 'r');
    const std::string longestAnswers = longest + "/vordax/work/zelmar/latex.ans";
    // An empty root gives paths starting at '/', a null answer file leaves out -a, and a tab
    // counts as a blank that causes quoting too.
    struct Case {
        const char* root;
        const char* answers;
        EngineArguments result;
        const char* args;
    } cases[] = {
        {"/x", "/x/vordax/work/zelmar/latex.ans", EngineArguments::Composed,
         "-i -r -a /x/vordax/work/zelmar/latex.ans -pf /x/vordax/bin -pt /x/fonts/tfm "
         "-pi .;/x/tex/generic/hyphen;/x/tex;/x/vordax/bin latex.ltx \\dump"},
        {"", nullptr, EngineArguments::Composed,
         "-i -r -pf /vordax/bin -pt /fonts/tfm -pi .;/tex/generic/hyphen;/tex;/vordax/bin latex.ltx \\dump"},
        // A path with a blank is quoted; the -pi list is quoted as one.
        {"/my tex", "/my tex/vordax/work/zelmar/latex.ans", EngineArguments::Composed,
         "-i -r -a \"/my tex/vordax/work/zelmar/latex.ans\" -pf \"/my tex/vordax/bin\" -pt \"/my tex/fonts/tfm\" "
         "-pi \".;/my tex/tex/generic/hyphen;/my tex/tex;/my tex/vordax/bin\" latex.ltx \\dump"},
        {"/t\tab", nullptr, EngineArguments::Composed,
         "-i -r -pf \"/t\tab/vordax/bin\" -pt \"/t\tab/fonts/tfm\" "
         "-pi \".;/t\tab/tex/generic/hyphen;/t\tab/tex;/t\tab/vordax/bin\" latex.ltx \\dump"},
        // A double quote cannot be carried at all.
        {"/say \"x\"", nullptr, EngineArguments::QuotedPath, ""},
        {"/x", "/x/\"/latex.ans", EngineArguments::QuotedPath, ""},
        // Paths as long as the system allows always fit.
        {longest.c_str(), longestAnswers.c_str(), EngineArguments::Composed, nullptr},
    };
    for (const Case& c : cases) {
        char args[ENGINE_ARGUMENTS_SIZE];
        EXPECT_EQ(composeEngineArguments(c.root, c.answers, args), c.result) << c.root;
        // A refused composition must leave an empty string in the buffer, as the QuotedPath cases
        // expect; a null args only skips the comparison.
        if (c.args) {
            EXPECT_STREQ(args, c.args);
        }
    }

    // The runner's split gives the engine each path whole.
    char args[ENGINE_ARGUMENTS_SIZE];
    ASSERT_EQ(composeEngineArguments("/my tex", "/my tex/a.ans", args), EngineArguments::Composed);
    // splitArguments drops the quotes: each quoted path comes back as one argument, the -pi list
    // included.
    EXPECT_EQ(kernel::splitArguments(args),
              (std::vector<std::string>{"-i", "-r", "-a", "/my tex/a.ans", "-pf", "/my tex/vordax/bin", "-pt",
                                        "/my tex/fonts/tfm", "-pi",
                                        ".;/my tex/tex/generic/hyphen;/my tex/tex;/my tex/vordax/bin", "latex.ltx",
                                        "\\dump"}));
}

TEST(FormatBuild, TargetPathIsTheNameAsTyped)
{
    char target[TOOL_PATH_SIZE];
    ASSERT_TRUE(formatTargetPath("/x", "mylatex", target));
    EXPECT_STREQ(target, "/x/vordax/bin/mylatex.fmt");
    ASSERT_TRUE(formatTargetPath("/x", "MyLaTeX", target));
    EXPECT_STREQ(target, "/x/vordax/bin/MyLaTeX.fmt");

    // A name too long for the buffer is cut, never its extension.
    ASSERT_TRUE(formatTargetPath("/x", std::string(TOOL_PATH_SIZE + 10, 'n').c_str(), target));
    // Cut to TOOL_PATH_SIZE - 1 characters, the last four of which, from index TOOL_PATH_SIZE - 5,
    // must be .fmt.
    EXPECT_EQ(std::strlen(target), TOOL_PATH_SIZE - 1);
    EXPECT_EQ(std::string(target).substr(TOOL_PATH_SIZE - 5), ".fmt");

    for (const char* bad : {"", "../../etc/x", "a/b"})
        EXPECT_FALSE(formatTargetPath("/x", bad, target)) << bad;
    // Here the root is too long, and it is not cut like a name: TOOL_PATH_SIZE - 16 characters
    // plus /vordax/bin/ (12) and n.fmt (5) come to TOOL_PATH_SIZE + 1.
    EXPECT_FALSE(formatTargetPath(std::string(TOOL_PATH_SIZE - 16, 'r').c_str(), "n", target));
}

TEST(FormatBuild, AnswerFileIsCreatedOnceAndThenLeftAlone)
{
    ScratchDir dir;
    std::string path = dir / "latex.ans";
    ASSERT_TRUE(ensureAnswerFile(path.c_str()));
    EXPECT_EQ(readFile(path), std::string(9, '\n'));
    writeFile(path, "x\n");
    ASSERT_TRUE(ensureAnswerFile(path.c_str()));
    EXPECT_EQ(readFile(path), "x\n");
    EXPECT_FALSE(ensureAnswerFile((dir / "missing/latex.ans").c_str()));
}

TEST(FormatBuild, InstallingReplacesTheOldFormatInOneStepOrKeepsEveryFormat)
{
    // The format dumped beside the target, and on another file system, where
    // a rename cannot reach the target (the machine may have none).
    ScratchDir shm("/dev/shm");
    for (bool acrossFileSystems : {false, true}) {
        SCOPED_TRACE(acrossFileSystems ? "across file systems" : "one file system");
        ScratchDir dir;
        // The first pass dumps into the target's own directory; the second uses a scratch
        // directory on another device, when there is one.
        std::string dumped = acrossFileSystems ? otherFileSystem(shm) : dir.path;
        if (dumped.empty()) {
            std::printf("No second file system: installing across file systems is not tested.\n");
            continue;
        }
        std::string source = dumped + "/latex.fmt";
        std::string target = dir / "mine.fmt";
        ListSession out;

        // Success replaces the old format; the new one keeps its mode.
        writeFile(source, "new");
        // The dumped file's mode 0640 must survive into the target.
        ASSERT_EQ(chmod(source.c_str(), 0640), 0);
        writeFile(target, "old");
        EXPECT_TRUE(installFormat(source.c_str(), target.c_str(), out));
        // On success the output gets exactly two lines: the source and then the target.
        EXPECT_EQ(out.lines, (std::vector<std::string>{source, target}));
        EXPECT_EQ(readFile(target), "new");
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_FALSE(exists(source));
        // In the first pass the source lay in this directory too, so its absence here also shows
        // it was moved.
        EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"mine.fmt"})) << "no copy left beside it";

        // Nothing dumped: the installed format stays.
        out.lines.clear();
        EXPECT_FALSE(installFormat(source.c_str(), target.c_str(), out));
        // A failed install writes three lines, the third giving the reason.
        ASSERT_EQ(out.lines.size(), 3u);
        EXPECT_NE(out.lines[2].find("was not dumped"), std::string::npos) << out.lines[2];
        EXPECT_EQ(readFile(target), "new");

        // The move fails: the new format stays where it was dumped, and
        // nothing is left beside the target.
        std::string blocked = dir / "blocked.fmt";
        // A directory with an entry inside cannot be replaced by a file, so the move into it
        // fails.
        std::filesystem::create_directories(blocked + "/inside");
        writeFile(source, "newer");
        out.lines.clear();
        EXPECT_FALSE(installFormat(source.c_str(), blocked.c_str(), out));
        ASSERT_EQ(out.lines.size(), 3u);
        EXPECT_NE(out.lines[2].find("the new format stays in " + source), std::string::npos) << out.lines[2];
        EXPECT_EQ(readFile(source), "newer");
        // Removed by hand, because in the first pass it lies in dir and would show in the listing
        // below.
        std::remove(source.c_str());
        EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"blocked.fmt", "mine.fmt"}));
    }
}

TEST(FormatBuild, ASuccessfulRunInstallsTheFormat)
{
    // The second tree's root holds blanks: the engine still gets every path whole.
    for (const char* rootName : {"r", "my  tex root"}) {
        SCOPED_TRACE(rootName);
        FakeTree tree(rootName);
        tree.script("line This is a fake engine\nargs\ncwd\nout no final line end\nfmt\nexit 0\n");
        writeFile(tree.program + "/mylatex.fmt", "old");
        ListSession session;
        // The fields are the program directory, the first and second language, whether
        // language.dat is written instead of hyphen.cfg, and the format name.
        BuildRequest request{tree.program.c_str(), &english, &german, false, "mylatex"};

        EXPECT_EQ(buildFormat(request, session, session), 0);

        const std::string& r = tree.root;
        // Only values with a blank are quoted, which matters for the second tree's root.
        auto quoted = [](const std::string& v) { return v.find(' ') == std::string::npos ? v : "\"" + v + "\""; };
        std::string answers = r + "/vordax/work/zelmar/latex.ans";
        std::string inputs = ".;" + r + "/tex/generic/hyphen;" + r + "/tex;" + r + "/vordax/bin";
        std::vector<std::string> args = {"-i",     "-r", "-a",        answers, "-pf", r + "/vordax/bin", "-pt",
                                         r + "/fonts/tfm", "-pi", inputs, "latex.ltx", "\\dump"};
        // First comes the command line, then every engine line with the tex.exe: prefix, the
        // runner's result line, and the source and target paths written by the install.
        std::vector<std::string> expected = {r + "/vordax/bin/tex.exe -i -r -a " + quoted(answers) + " -pf " +
                                                 quoted(r + "/vordax/bin") + " -pt " + quoted(r + "/fonts/tfm") +
                                                 " -pi " + quoted(inputs) + " latex.ltx \\dump",
                                             "tex.exe: This is a fake engine"};
        for (size_t i = 0; i < args.size(); ++i)
            expected.push_back("tex.exe: arg " + std::to_string(i + 1) + ": " + args[i]);
        expected.push_back("tex.exe: cwd: " + tree.work);
        expected.push_back("tex.exe: no final line end");
        expected.push_back("tex.exe: Process terminated with result code 0");
        expected.push_back(tree.work + "/latex.fmt");
        expected.push_back(tree.program + "/mylatex.fmt");
        EXPECT_EQ(session.lines, expected);
        // top is set by showLastLine; it must point at the last line.
        EXPECT_EQ(session.top, static_cast<long>(expected.size()) - 1);

        EXPECT_EQ(readFile(tree.program + "/mylatex.fmt"), "fake format\n");
        EXPECT_FALSE(exists(tree.work + "/latex.fmt"));
        // The build creates the answer file with nine newlines, as ensureAnswerFile does.
        EXPECT_EQ(readFile(answers), std::string(9, '\n'));
        EXPECT_NE(readFile(tree.work + "/hyphen.cfg").find("\\newlanguage\\l@german"), std::string::npos);
        EXPECT_EQ(session.codes.front(), OSession::SESS_RESET);
        EXPECT_EQ(session.codes.back(), OSession::SESS_ENDED);
    }
}

TEST(FormatBuild, AWorkDirectoryOnAnotherFileSystem)
{
    ScratchDir shm("/dev/shm");
    std::string other = otherFileSystem(shm);
    if (other.empty())
        GTEST_SKIP() << "no second file system for the work directory";
    FakeTree tree;
    tree.script("fmt\nexit 0\n");
    // The work directory becomes a link to the other file system, so the dumped format cannot be
    // renamed into the program directory.
    std::filesystem::remove_all(tree.root + "/vordax/work");
    std::filesystem::create_directory_symlink(other, tree.root + "/vordax/work");
    writeFile(tree.program + "/latex.fmt", "old");
    ListSession session;
    BuildRequest request{tree.program.c_str(), &english, nullptr, false, "latex"};

    EXPECT_EQ(buildFormat(request, session, session), 0);
    EXPECT_EQ(session.lines.back(), tree.program + "/latex.fmt") << session.all();
    EXPECT_EQ(readFile(tree.program + "/latex.fmt"), "fake format\n");
    EXPECT_FALSE(exists(tree.work + "/latex.fmt"));
    // rfind('.', 0) is 0 exactly when the name starts with a dot.
    for (const std::string& name : namesIn(tree.program))
        EXPECT_NE(name.rfind('.', 0), 0u) << "left beside the format: " << name;
}

TEST(FormatBuild, AFailedRunInstallsNothingAndRemovesTheLog)
{
    FakeTree tree;
    // The script dumps a format yet exits with 3, so a dumped latex.fmt must still not be
    // installed.
    tree.script("line oops\nfmt\nexit 3\n");
    std::filesystem::create_directories(tree.work);
    writeFile(tree.work + "/log", "engine log");
    writeFile(tree.work + "/latex.log", "kept");
    writeFile(tree.program + "/latex.fmt", "old");
    ListSession session;
    BuildRequest request{tree.program.c_str(), &english, nullptr, true, "latex"};

    // buildFormat returns the engine's result code.
    EXPECT_EQ(buildFormat(request, session, session), 3);
    EXPECT_EQ(session.lines.back(), "tex.exe: Process terminated with result code 3");
    EXPECT_EQ(session.codes.back(), OSession::SESS_FAILED);
    // The work directory's file named log is removed after a failed run, while latex.log stays.
    EXPECT_FALSE(exists(tree.work + "/log"));
    EXPECT_TRUE(exists(tree.work + "/latex.log"));
    EXPECT_EQ(readFile(tree.program + "/latex.fmt"), "old");
    // With language.dat chosen and only English, the file holds a single line.
    EXPECT_EQ(readFile(tree.work + "/language.dat"), "english hyphen.tex\n");
}

TEST(FormatBuild, NoEngineNoRunNoInstallation)
{
    FakeTree tree;
    // Without tex.exe the runner cannot start the session.
    std::filesystem::remove(tree.program + "/tex.exe");
    ListSession session;
    BuildRequest request{tree.program.c_str(), &english, nullptr, false, "latex"};

    EXPECT_EQ(buildFormat(request, session, session), -1);
    ASSERT_EQ(session.lines.size(), 2u);
    // The second line is the runner's own start-failure text; no line of the build follows it.
    EXPECT_EQ(session.lines[1], "Session: Fehler Nr. 2 beim Starten der Sitzung");
    EXPECT_EQ(session.codes, (std::vector<ULONG>{OSession::SESS_RESET, OSession::SESS_TEXT, OSession::SESS_TEXT,
                                                 OSession::SESS_ENDED}));
    EXPECT_FALSE(exists(tree.program + "/latex.fmt"));
}

TEST(FormatBuild, SettingsTheRunnerRefusesStopTheBuildBeforeTheEngine)
{
    FakeTree tree;
    tree.script("fmt\nexit 0\n");
    ListSession session;

    // A good run first: its settings must not be reused by the refused one.
    BuildRequest good{tree.program.c_str(), &english, nullptr, false, "latex"};
    // This run leaves lines in the list and a top index, which each refused build must replace.
    ASSERT_EQ(buildFormat(good, session, session), 0);

    // The program directory fits a path; the work directory below it does not.
    std::string deep = "/" + std::string(PATH_MAX - 1 - 16, 'd') + "/vordax/bin";
    ASSERT_LT(deep.size(), static_cast<size_t>(PATH_MAX));
    std::string quoted = tree.dir / "say \"x\"";
    struct Case {
        std::string program;
        const char* name;
        std::string reason;
    } cases[] = {
        {deep, "latex", "the path of the program directory is too long"},
        {tree.program, "../escape", "the format name cannot be used"},
        {tree.program, "", "the format name cannot be used"},
        {quoted + "/vordax/bin", "latex", "the path " + quoted + " holds a double quote"},
    };
    for (const Case& c : cases) {
        session.codes.clear();
        BuildRequest request{c.program.c_str(), &english, nullptr, false, c.name};
        EXPECT_EQ(buildFormat(request, session, session), -1);
        // A refused build clears the list and writes exactly one line with its reason.
        ASSERT_EQ(session.lines.size(), 1u) << c.reason;
        EXPECT_NE(session.lines[0].find(c.reason), std::string::npos) << session.lines[0];
        EXPECT_NE(session.lines[0].find("tex.exe was not started"), std::string::npos);
        // Empty codes show the runner was never started or notified; top 0 shows the build
        // scrolled to its single line.
        EXPECT_TRUE(session.codes.empty());
        EXPECT_EQ(session.top, 0);
    }
}

TEST(FormatBuildThread, ClosingDuringARunStopsItAndInstallsNothing)
{
    FakeTree tree;
    tree.script("line ready\nwait\n");
    std::filesystem::create_directories(tree.work);
    writeFile(tree.work + "/log", "engine log");
    ListSession session;
    // When this line arrives, ListSession stops the session from a second thread.
    session.stopOn = "tex.exe: ready";
    BuildRequest request{tree.program.c_str(), &english, nullptr, false, "latex"};

    // The run ends through the stop with result 128 + 15, the 143 the runner's last line gives.
    EXPECT_EQ(buildFormat(request, session, session), 128 + 15);
    EXPECT_EQ(session.lines.back(), "tex.exe: Process terminated with result code 143");
    EXPECT_EQ(session.codes.back(), OSession::SESS_STOPPED);
    // As in a failed run, the engine's log file is removed.
    EXPECT_FALSE(exists(tree.work + "/log"));
    EXPECT_FALSE(exists(tree.program + "/latex.fmt"));
}
