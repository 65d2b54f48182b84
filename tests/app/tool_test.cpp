// The format tool end to end with the fake engine: start-up, the language
// lists, builds, the name checks, the busy dialog, closing and the menu.
#include "toolfixture.h"

#include "app/ToolTexts.h"
#include "platform/shell/helplibrary.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The list is scrolled to its last line, as far as the list box lets it
// (it keeps its rows filled): asking for that again changes nothing.
void expectScrolledToLastLine(HWND list)
{
    LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    LONG top = ToolDriver::topIndex(list);
    // If the list had not yet been at its end, setting the last item as top would change the top
    // index.
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(count - 1), nullptr);
    EXPECT_EQ(ToolDriver::topIndex(list), top);
}

} // namespace

TEST_F(ToolTest, LanguageFollowsTheSwitch)
{
    struct Case {
        std::vector<std::string> args;
        const char* module;
    };
    // Only an argument that is exactly -044, in any position, selects zlm044.dll; no argument or
    // near misses fall back to zlm049.dll.
    for (const Case& c : {Case{{"-044"}, "zlm044.dll"}, Case{{}, "zlm049.dll"}, Case{{"x", "-044", "y"}, "zlm044.dll"},
                          Case{{"-044x", "-44", "-O44"}, "zlm049.dll"}}) {
        SCOPED_TRACE(c.module);
        // The tree is made on the first pass and kept for the later ones.
        if (!exists(bin))
            makeTree(true);
        start(c.args);
        // The frame's title must be the chosen module's IDS_TITLE text.
        std::string title = moduleText(c.module, IDS_TITLE, false);
        EXPECT_FALSE(title.empty());
        EXPECT_EQ(text(frame()), title);
        // Each pass closes the tool so the next can start it with other arguments.
        click(control(ID_CLOSE));
        ASSERT_TRUE(ended());
    }
}

TEST_F(ToolTest, MissingModuleBeepsOnceAndStillRuns)
{
    makeTree(true);
    std::remove((bin + "/zlm049.dll").c_str());
    AutoClearBeeps();
    start({}, false);
    // The loop runs: the worker's job ends and a close ends the program.
    WinPostMsg(client(), WM_CLOSE, nullptr, nullptr);
    ASSERT_TRUE(ended());
    // The module's own beep sounds once; the dialog, its controls and the
    // menu, missing with it, give the framework's warnings of their own.
    std::vector<AUTOBEEP> beeps = AutoQueryBeeps();
    // The module's beep must come exactly once and before every other beep.
    EXPECT_EQ(std::count(beeps.begin(), beeps.end(), AUTOBEEP{880, 50}), 1);
    EXPECT_EQ(beeps.front(), (AUTOBEEP{880, 50}));

}

TEST_F(ToolTest, ListsComeFromTheConfiguration)
{
    makeTree(true);
    // Each zelmar.cfg line names a language, its pattern file and a third field; both lists keep
    // the file's order.
    writeFile(bin + "/zelmar.cfg", "german dehypht.tex german\nenglish hyphen.tex english\nUSenglish ushyph.tex english\n");
    start();
    std::vector<std::string> names{"german", "english", "USenglish"};
    EXPECT_EQ(items(control(ID_DEFAULT_LANGUAGE)), names);
    EXPECT_EQ(items(control(ID_SECOND_LANGUAGE)), names);
    // The default list starts on english, the second entry; the second list starts with nothing
    // selected.
    EXPECT_EQ(selection(control(ID_DEFAULT_LANGUAGE)), 1);
    EXPECT_EQ(selection(control(ID_SECOND_LANGUAGE)), LIT_NONE);
    EXPECT_EQ(text(control(ID_FORMAT_NAME)), "latex");
}

TEST_F(ToolTest, StartBuildsAndInstallsTheFormat)
{
    for (bool languageDat : {false, true}) {
        SCOPED_TRACE(languageDat ? "language.dat" : "hyphen.cfg");
        ScratchDir fresh;
        // A fresh root for each pass, so no format or setup file from the earlier pass is found.
        root = fresh / "r";
        bin = root + "/vordax/bin";
        work = root + "/vordax/work/zelmar";
        makeTree(true, "line This is the fake engine\nargs\nfmt\nexit 0\n");
        start();
        if (languageDat) {
            // Clicking the check box must leave it checked before the build.
            click(control(ID_LANGUAGE_DAT));
            ASSERT_EQ(SHORT1FROMMR(WinSendMsg(control(ID_LANGUAGE_DAT), BM_QUERYCHECK, nullptr, nullptr)), 1);
        }
        clickItem(control(ID_SECOND_LANGUAGE), 1);  // german
        ASSERT_TRUE(build());

        std::vector<std::string> lines = items(control(ID_OUTPUT_LIST));
        ASSERT_GE(lines.size(), 4u);
        // rfind at position 0 tests that the first line starts with the program and its first
        // options.
        EXPECT_EQ(lines[0].rfind(bin + "/tex.exe -i -r ", 0), 0u) << lines[0];
        EXPECT_TRUE(hasLine(lines, "tex.exe: This is the fake engine"));
        EXPECT_TRUE(hasLine(lines, "tex.exe: arg 1: -i"));
        EXPECT_TRUE(hasLine(lines, "tex.exe: Process terminated with result code 0"));
        // The install ends the list with the dumped and the installed path.
        EXPECT_EQ(lines[lines.size() - 2], work + "/latex.fmt");
        EXPECT_EQ(lines.back(), bin + "/latex.fmt");
        // A top index above 0 shows the list was scrolled at all.
        EXPECT_GT(topIndex(control(ID_OUTPUT_LIST)), 0);
        expectScrolledToLastLine(control(ID_OUTPUT_LIST));

        EXPECT_TRUE(exists(bin + "/latex.fmt"));
        EXPECT_FALSE(exists(work + "/latex.fmt"));
        // readFile gives an empty string for the setup file that was not written.
        std::string dat = readFile(work + "/language.dat");
        std::string cfg = readFile(work + "/hyphen.cfg");
        if (languageDat) {
            EXPECT_FALSE(exists(work + "/hyphen.cfg"));
            EXPECT_NE(dat.find("english hyphen.tex"), std::string::npos) << dat;
            EXPECT_NE(dat.find("german dehypht.tex"), std::string::npos) << dat;
        } else {
            EXPECT_NE(cfg.find("\\l@english"), std::string::npos) << cfg;
            EXPECT_NE(cfg.find("\\l@german"), std::string::npos) << cfg;
        }
        // After the job every control is enabled again and the focus is back on Start.
        for (ULONG id : {ID_OUTPUT_LIST, ID_DEFAULT_LANGUAGE, ID_SECOND_LANGUAGE, ID_FORMAT_NAME, ID_START, ID_LANGUAGE_DAT})
            EXPECT_TRUE(WinIsWindowEnabled(control(id))) << id;
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), control(ID_START));
        click(control(ID_CLOSE));
        ASSERT_TRUE(ended());
    }
}

TEST_F(ToolTest, FailedRunSaysSoInTheLastLine)
{
    // The tool's own lines speak the interface's language.
    struct Case {
        std::vector<std::string> args;
        const char* module;
        const char* failed;
    };
    // The failure line comes from the module of the interface's language, filled in with the
    // result code.
    for (const Case& c : {Case{{"-044"}, "zlm044.dll", "Zelmar: tex.exe ended with result code 3; no format was installed."},
                          Case{{}, "zlm049.dll", "Zelmar: tex.exe endete mit dem R\x81" "ckgabewert 3; es wurde kein Format installiert."}}) {
        SCOPED_TRACE(c.module);
        makeTree(true, "line oops\nexit 3\n");
        start(c.args);
        ASSERT_TRUE(build());
        std::vector<std::string> lines = items(control(ID_OUTPUT_LIST));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.failed);
        // Filling the module's IDMSG_ENGINE_FAILED text with 3 must give exactly the line above.
        EXPECT_EQ(lines.back(), fillIn(moduleText(c.module, IDMSG_ENGINE_FAILED, true), {"3"}));
        EXPECT_FALSE(exists(bin + "/latex.fmt"));

        // Without tex.exe a second build ends with the module's not-started line, and the list is
        // still scrolled to its end.
        std::remove((bin + "/tex.exe").c_str());
        ASSERT_TRUE(build());
        lines = items(control(ID_OUTPUT_LIST));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), moduleText(c.module, IDMSG_ENGINE_NOT_STARTED, true));
        expectScrolledToLastLine(control(ID_OUTPUT_LIST));
        click(control(ID_CLOSE));
        ASSERT_TRUE(ended());
    }
}

TEST_F(ToolTest, AFullOutputListKeepsTheEndOfTheRun)
{
    // More lines than a list box holds: the oldest make room.
    makeTree(true, "lines 33000 engine line\nfmt\nexit 0\n");
    start();
    ASSERT_TRUE(build());
    HWND list = control(ID_OUTPUT_LIST);
    LONG count = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    // More than 31742 items, that is 0x7FFF - 1024 - 1, must have been kept.
    ASSERT_GT(count, 0x7FFF - 1024 - 1);
    // line(n) reads the n-th item from the end: line(1) is the last, line(count) the first.
    auto line = [&](LONG fromEnd) {
        char text[512] = {};
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(count - fromEnd, sizeof text), MPFROMP(text));
        return std::string(text);
    };
    EXPECT_EQ(line(4), "tex.exe: engine line 33000");
    EXPECT_EQ(line(3), "tex.exe: Process terminated with result code 0");
    EXPECT_EQ(line(2), work + "/latex.fmt");
    EXPECT_EQ(line(1), bin + "/latex.fmt");
    EXPECT_EQ(line(count), "tex.exe: engine line " + std::to_string(33004 - count)) << "the oldest lines went";
    expectScrolledToLastLine(list);
    EXPECT_TRUE(exists(bin + "/latex.fmt"));
}

TEST_F(ToolTest, JobControlsWaitUntilTheConfigurationIsRead)
{
    makeTree(true);
    // A pipe as zelmar.cfg: the reading job lasts until the test writes it.
    std::string cfg = bin + "/zelmar.cfg";
    std::remove(cfg.c_str());
    ASSERT_EQ(mkfifo(cfg.c_str(), 0600), 0);
    start({"-044"}, false);
    // While the configuration is read, every job control is disabled; Close and Help stay usable.
    for (ULONG id : {ID_OUTPUT_LIST, ID_DEFAULT_LANGUAGE, ID_SECOND_LANGUAGE, ID_FORMAT_NAME, ID_START, ID_LANGUAGE_DAT})
        EXPECT_FALSE(WinIsWindowEnabled(control(id))) << id;
    EXPECT_TRUE(WinIsWindowEnabled(control(ID_CLOSE)));
    EXPECT_TRUE(WinIsWindowEnabled(control(ID_HELP)));

    // Writing and closing the pipe ends the reading job.
    std::ofstream(cfg) << "english hyphen.tex english\n";
    // Waits on Start, then checks the other controls, which must be enabled by then too.
    ASSERT_TRUE(waitFor([] { return WinIsWindowEnabled(control(ID_START)) != FALSE; }));
    EXPECT_EQ(items(control(ID_DEFAULT_LANGUAGE)), std::vector<std::string>{"english"});
    for (ULONG id : {ID_OUTPUT_LIST, ID_DEFAULT_LANGUAGE, ID_SECOND_LANGUAGE, ID_FORMAT_NAME, ID_LANGUAGE_DAT})
        EXPECT_TRUE(WinIsWindowEnabled(control(id))) << id;
}

TEST_F(ToolTest, AConfigurationThatCannotBeReadLeavesTheListsEmpty)
{
    makeTree(true);
    std::remove((bin + "/zelmar.cfg").c_str());
    std::filesystem::create_directory(bin + "/zelmar.cfg");  // opens, but reading fails
    // The tool must still come up, with both lists empty.
    start();
    EXPECT_TRUE(items(control(ID_DEFAULT_LANGUAGE)).empty());
    EXPECT_TRUE(items(control(ID_SECOND_LANGUAGE)).empty());
    click(control(ID_CLOSE));
    ASSERT_TRUE(ended());
}

TEST_F(ToolTest, StartedThroughALinkTheToolWorksBesideItsTarget)
{
    makeTree(true);
    if (!exists(bin + "/zelmar"))
        writeFile(bin + "/zelmar", "");  // run in process: the file only has to be there
    std::string links = dir / "links";
    std::filesystem::create_directories(links);
    // The link lives in a separate directory that holds nothing else.
    std::filesystem::create_symlink(bin + "/zelmar", links + "/zelmar");
    start({"-044"});  // from bin, for the title to compare with
    std::string title = text(frame());
    click(control(ID_CLOSE));
    ASSERT_TRUE(ended());

    ASSERT_TRUE(ToolDriver::start(links, {"-044"})) << "modules, zelmar.cfg and the engine are beside the target";
    EXPECT_EQ(text(frame()), title);
    EXPECT_FALSE(items(control(ID_DEFAULT_LANGUAGE)).empty());
    ASSERT_TRUE(build());
    EXPECT_EQ(items(control(ID_OUTPUT_LIST)).back(), bin + "/latex.fmt");
    EXPECT_TRUE(exists(bin + "/latex.fmt"));
    // The format goes beside the link's target, not beside the link.
    EXPECT_FALSE(exists(links + "/latex.fmt"));
}

TEST_F(ToolTest, AnUnknownProgramDirectoryIsReportedAndEndsTheProgram)
{
    // Longer than any path the system allows: the directory cannot be known,
    // and no other directory stands in for it.
    std::string unknown;
    // Appends 101-character pieces until the path exceeds PATH_MAX.
    while (unknown.size() <= PATH_MAX)
        unknown += "/" + std::string(100, 'u');
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "German");
        testing::internal::CaptureStderr();
        // Start must fail in both languages; no frame is made, and the message shows in a box and
        // on stderr.
        EXPECT_FALSE(ToolDriver::start(unknown, english ? std::vector<std::string>{"-044"} : std::vector<std::string>{}));
        ASSERT_TRUE(waitFor([] { return messageBox() != 0; }));
        EXPECT_EQ(messageBoxText(), unknownDirectoryText(english));
        EXPECT_EQ(frame(), 0u);
        click(WinWindowFromID(messageBox(), MBID_OK));
        ASSERT_TRUE(ended());
        // Closing the box ends the program with exit code 1.
        EXPECT_EQ(exitCode(), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(unknownDirectoryText(english)), std::string::npos);
    }
}

TEST_F(ToolTest, FormatNameIsChecked)
{
    makeTree(true);
    start();
    struct Case {
        const char* name;
        ULONG message;
    };
    // An empty name and names with a hyphen or a blank are each refused with their own message
    // before any job runs.
    for (const Case& c : {Case{"", IDMSG_NAME_EMPTY}, Case{"my-latex", IDMSG_NAME_INVALID}, Case{"my latex", IDMSG_NAME_INVALID}}) {
        SCOPED_TRACE(c.name);
        typeName(c.name);
        click(control(ID_START));
        ASSERT_TRUE(waitFor([] { return messageBox() != 0; }));
        // The box's text and title must be the zlm044.dll texts for the case.
        EXPECT_EQ(messageBoxText(), moduleText("zlm044.dll", c.message, true));
        EXPECT_EQ(text(messageBox()), moduleText("zlm044.dll", IDMSG_WARNING_TITLE, true));
        click(WinWindowFromID(messageBox(), MBID_OK));
        ASSERT_TRUE(waitFor([] { return messageBox() == 0; }));
        // Dismissing the warning leaves no job started and the output list untouched.
        EXPECT_FALSE(jobRunning());
        EXPECT_TRUE(items(control(ID_OUTPUT_LIST)).empty());
    }
    EXPECT_EQ(text(control(ID_FORMAT_NAME)), "my latex");  // the field keeps what was typed
}

TEST_F(ToolTest, ExistingFormatAsksBeforeReplacing)
{
    makeTree(true);
    writeFile(bin + "/mylatex.fmt", "old");
    start();
    typeName("MyLaTeX");  // checked lower-cased
    click(control(ID_START));
    ASSERT_TRUE(waitFor([] { return messageBox() != 0; }));
    EXPECT_EQ(messageBoxText(), moduleText("zlm044.dll", IDMSG_FORMAT_EXISTS, true));
    // No keeps the old format and starts nothing.
    click(WinWindowFromID(messageBox(), MBID_NO));
    ASSERT_TRUE(waitFor([] { return messageBox() == 0; }));
    settle();
    EXPECT_FALSE(jobRunning());
    EXPECT_TRUE(items(control(ID_OUTPUT_LIST)).empty());
    EXPECT_EQ(readFile(bin + "/mylatex.fmt"), "old");

    typeName("mylatex");
    click(control(ID_START));
    ASSERT_TRUE(waitFor([] { return messageBox() != 0; }));
    // Yes starts the build; the wait ends once the job is over and the list has lines.
    click(WinWindowFromID(messageBox(), MBID_YES));
    ASSERT_TRUE(waitFor([&] { return !jobRunning() && !items(control(ID_OUTPUT_LIST)).empty(); }, 60000));
    EXPECT_EQ(items(control(ID_OUTPUT_LIST)).back(), bin + "/mylatex.fmt");
    // The old format was replaced by the build's.
    EXPECT_NE(readFile(bin + "/mylatex.fmt"), "old");
}

// The engine waits until it is stopped: the dialog is busy meanwhile.
class BusyToolTest : public ToolTest {
protected:
    // The script prints a line, dumps a format and then waits, so the job stays running until it
    // is stopped.
    void startBusy()
    {
        makeTree(true, "line started\nfmt\nwait\n");
        start();
        click(control(ID_START));
        // Waiting for the engine's line makes sure the job has started before the tests act.
        ASSERT_TRUE(waitFor([] { return hasLine(items(control(ID_OUTPUT_LIST)), "tex.exe: started"); }));
    }
    // The program ended without installing anything.
    void expectStoppedAndGone()
    {
        // The program must have ended; the dumped format must not have been installed and the
        // frame must be gone.
        ASSERT_TRUE(ended());
        EXPECT_FALSE(exists(bin + "/latex.fmt"));
        EXPECT_EQ(frame(), 0u);
    }
};

TEST_F(BusyToolTest, OnlyCloseHelpAndMenuRespondWhileBuilding)
{
    startBusy();
    // While the engine runs, every job control is disabled, as while the configuration is read.
    for (ULONG id : {ID_OUTPUT_LIST, ID_DEFAULT_LANGUAGE, ID_SECOND_LANGUAGE, ID_FORMAT_NAME, ID_START, ID_LANGUAGE_DAT})
        EXPECT_FALSE(WinIsWindowEnabled(control(id))) << id;
    EXPECT_TRUE(WinIsWindowEnabled(control(ID_CLOSE)));
    EXPECT_TRUE(WinIsWindowEnabled(control(ID_HELP)));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), control(ID_CLOSE)) << "the focus left the disabled Start button";

    // Help answers.
    click(control(ID_HELP));
    ASSERT_TRUE(waitFor([] { return helpWindow() != 0; }));
    ASSERT_TRUE(AutoTypeKey(VK_ESC, 0, 0));
    settle();

    // Typing into the disabled field changes nothing.
    click(control(ID_FORMAT_NAME));
    AutoTypeText("x");
    settle();
    // The field still holds its starting text latex.
    EXPECT_EQ(text(control(ID_FORMAT_NAME)), "latex");

    // The menu opens the About box (Alt+H would be the dialog's Help button).
    ASSERT_TRUE(AutoTypeKey(VK_F10, 0, 0));
    ASSERT_TRUE(AutoTypeKey(0, 'h', 0));
    ASSERT_TRUE(AutoTypeKey(0, 'a', 0));
    ASSERT_TRUE(waitFor([] { return AutoFindWindow(HWND_DESKTOP, IDD_ABOUT, nullptr) != 0; }));
    click(WinWindowFromID(AutoFindWindow(HWND_DESKTOP, IDD_ABOUT, nullptr), DID_OK));
    ASSERT_TRUE(waitFor([] { return AutoFindWindow(HWND_DESKTOP, IDD_ABOUT, nullptr) == 0; }));
    // Neither Help nor the About box stopped the job.
    EXPECT_TRUE(jobRunning());

    // Closing stops the engine; the program ends.
    click(control(ID_CLOSE));
    expectStoppedAndGone();
}

TEST_F(BusyToolTest, TwoQuickClosesRunTheHandshakeOnce)
{
    startBusy();
    // The two clicks come back to back; the stop must still run once and end the program.
    ASSERT_TRUE(AutoClickWindow(control(ID_CLOSE), 1, 5, 5));
    // The first close may already have ended the program on a quiet machine;
    // then the second click finds no button, which is fine.
    AutoClickWindow(control(ID_CLOSE), 1, 5, 5);
    expectStoppedAndGone();
}

TEST_F(BusyToolTest, ExitCommandStopsTheWorkerFirst)
{
    startBusy();
    // F10, f and x reach the menu's Exit command while the job runs.
    ASSERT_TRUE(AutoTypeKey(VK_F10, 0, 0));
    ASSERT_TRUE(AutoTypeKey(0, 'f', 0));
    ASSERT_TRUE(AutoTypeKey(0, 'x', 0));
    expectStoppedAndGone();
}

TEST_F(BusyToolTest, AnyQuitStillEndsTheWorkerFirst)
{
    startBusy();
    // A WM_QUIT posted straight to the client, rather than a close, must end the job the same way.
    WinPostMsg(client(), WM_QUIT, nullptr, nullptr);
    expectStoppedAndGone();
}

TEST_F(ToolTest, EscapeLeavesTheDialogInPlace)
{
    makeTree(true);
    start();
    click(control(ID_DEFAULT_LANGUAGE));
    // Escape while the language list has focus must not dismiss the dialog.
    ASSERT_TRUE(AutoTypeKey(VK_ESC, 0, 0));
    settle();
    EXPECT_TRUE(WinIsWindowVisible(dialog()));
    EXPECT_FALSE(finished());
}

TEST_F(ToolTest, ExitCommandWhileIdle)
{
    makeTree(true);
    start();
    // The exit command, sent as from the menu, ends an idle program.
    WinPostMsg(client(), WM_COMMAND, MPFROMSHORT(IDM_EXIT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    ASSERT_TRUE(ended());
}

TEST_F(ToolTest, HelpButtonShowsTheDialogPanel)
{
    makeTree(true);
    start();
    auto library = help::Library::load((bin + "/zlm044.hlp").c_str());
    ASSERT_TRUE(library && library->panel(IDH_FORMAT_DIALOG));
    // The expected window title joins the module's help title and the panel's own title with a
    // dash.
    std::string expected = moduleText("zlm044.dll", IDS_HELP_TITLE, false) + " - " + library->panel(IDH_FORMAT_DIALOG)->title;

    click(control(ID_HELP));
    EXPECT_TRUE(waitFor([&] { return topLevelTitled(expected) != 0; })) << expected;
}
