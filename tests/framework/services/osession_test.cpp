/*
 * Drives OSession through its notification callback. A recording subclass keeps every sessNotify
 * call, and each test compares those events, the result of sessStartSession and the files on disk
 * with what a run should leave. Line assembly is tested by feeding sessCalcString directly, with
 * no program running. Runs start a fake engine whose commands after --run say what to print, how
 * to exit or when to wait. Thread tests stop a run from another thread at chosen notifications,
 * and stoppedRun bounds each such run so that a lost stop fails the test instead of hanging it.
 */
#include "framework/services/OSession.h"
#include "framework/services/OSemaphore.h"
#include "platform/api/automation.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The fake engine in the build's binary directory; its basename, not this full path, prefixes the
// captured lines as "fakeengine: ".
const char* const FAKE = ZL_BIN_DIR "/fakeengine";

// One recorded notification; the defaulted equality lets whole event lists be compared with
// EXPECT_EQ.
struct Event {
    ULONG code;
    std::string text;  // "-" for a null text
    bool operator==(const Event&) const = default;
};

// Lets gtest print events readably in failure messages.
std::ostream& operator<<(std::ostream& os, const Event& e)
{
    return os << "{" << e.code << ", \"" << e.text << "\"}";
}

// The event a captured or reported line produces.
Event text(const std::string& t)
{
    return {OSession::SESS_TEXT, t};
}
// The event a code-only notification produces; its text is null, so it is recorded as "-".
Event code(ULONG c)
{
    return {c, "-"};
}

// Records notifications instead of acting on them. onNotify runs on the thread that notifies,
// which during a run is the thread inside sessStartSession, so a test can start a stopper at an
// exact moment of the run.
class RecordingSession : public OSession {
public:
    ULONG sessNotify(ULONG c, const char* t, ULONG reserved) override
    {
        // Every notification is expected to pass zero in the reserved argument.
        EXPECT_EQ(reserved, 0u);
        // A null text is stored as "-" so that code notifications still compare by value.
        events.push_back({c, t ? t : "-"});
        // Called after recording, so the hook already sees its own event in events and texts().
        if (onNotify)
            onNotify(events.back());
        return 0;
    }
    // Only the SESS_TEXT entries, in order; the first one of a run is the command line, which is
    // why the tests read captured output from index 1.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Event& e : events) {
            if (e.code == SESS_TEXT)
                out.push_back(e.text);
        }
        return out;
    }

    std::vector<Event> events;
    std::function<void(const Event&)> onNotify;
};

// Runs the fake engine with the given commands (each one argument).
LONG runFake(RecordingSession& s, const std::string& commands)
{
    // Program, arguments and pipe stay set on the session, so later sessStartSession calls on the
    // same object run this engine again.
    s.sessSetPgmExecute(FAKE);
    s.sessSetArguments(("--run " + commands).c_str());
    s.sessEnablePipe(1);
    // Gives the program's exit code, 128 plus the signal number after a signal, or -1 when the
    // start fails.
    return s.sessStartSession(0);
}

// A run that only a stop can end; should the stop be lost, every session
// is stopped so that the test fails instead of hanging.
LONG stoppedRun(const std::function<LONG()>& run)
{
    // The run goes on its own thread so that this one can time it out.
    auto result = std::async(std::launch::async, run);
    if (result.wait_for(60s) != std::future_status::ready) {
        // Stopping every session ends the hung run, so get() below still returns.
        DosStopSession(STOP_SESSION_ALL, 0);
        ADD_FAILURE() << "the stop did not end the run";
    }
    return result.get();
}

} // namespace

// Chunks are fed with no program running; only the name from sessSetPgmExecute is used, its part
// after the last slash prefixing each line. At the limit, 246 characters plus the 9-character
// "tex.exe: " prefix make 255; one character more and the line is replaced by a fixed message.
TEST(OSessionLines, AssemblyTable)
{
    struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF and a last line without line end", "/x/vordax/bin/tex.exe",
         {"abc\r\ndef", "\nProcess terminated with result code 0\n"},
         {"tex.exe: abc", "tex.exe: def", "tex.exe: Process terminated with result code 0"}},
        {"several lines in one chunk, split lines over chunks", "tex.exe",
         {"one\ntw", "o\nthr", "ee\n"},
         {"tex.exe: one", "tex.exe: two", "tex.exe: three"}},
        {"empty lines and lines of a lone CR are not reported", "tex.exe",
         {"\n\r\n\n", "a\n", "\r\n"},
         {"tex.exe: a"}},
        {"any control character ends a line like CR", "tex.exe",
         {"tab\t\n"},
         {"tex.exe: tab"}},
        {"no directory: the whole name", "d:tex.exe",
         {"x\n"},
         {"d:tex.exe: x"}},
        {"a line at the limit is reported as it is", "tex.exe",
         {std::string(246, 'a') + "\n"},
         {"tex.exe: " + std::string(246, 'a')}},
        {"one character more and the line is replaced", "tex.exe",
         {std::string(247, 'a') + "\n"},
         {"tex.exe: ... Quorvel-Fehler: String zu lang!"}},
    };
    // A fresh session for each case, so no partial line carries over from the previous case.
    for (const Case& c : cases) {
        RecordingSession s;
        ASSERT_EQ(s.sessSetPgmExecute(c.program), 1u);
        for (const std::string& chunk : c.chunks)
            s.sessCalcString(static_cast<int>(chunk.size()), chunk.c_str());
        EXPECT_EQ(s.texts(), c.lines) << c.name;
    }
}

// Eight 31-byte chunks hold 248 characters. Adding the ninth would overflow the buffer, so those
// 248 go out without the name prefix, and the last two chunks, 62 characters, end as a normal
// prefixed line at the newline.
TEST(OSessionLines, ALineLongerThanTheBufferComesInPieces)
{
    RecordingSession s;
    s.sessSetPgmExecute("/x/tex.exe");
    std::string chunk(31, 'x');
    for (int i = 0; i < 10; ++i)  // 310 characters in 31-byte chunks
        s.sessCalcString(31, chunk.c_str());
    // The newline completes the second part of the line.
    s.sessCalcString(1, "\n");
    // The ninth chunk would overflow: the first 248 characters go out bare.
    EXPECT_EQ(s.texts(), (std::vector<std::string>{std::string(248, 'x'), "tex.exe: " + std::string(62, 'x')}));

    // Text longer than the buffer in one call is taken in pieces as well.
    RecordingSession big;
    big.sessSetPgmExecute("tex.exe");
    std::string text = std::string(600, 'y') + "\nend\n";
    // The 600 characters in one call also exceed the buffer: the first piece is 255 bare
    // characters, the rest of the 600 fills two more entries, and "end" comes fourth.
    big.sessCalcString(static_cast<int>(text.size()), text.c_str());
    ASSERT_EQ(big.texts().size(), 4u);
    EXPECT_EQ(big.texts()[0], std::string(255, 'y'));
    EXPECT_EQ(big.texts()[3], "tex.exe: end");
}

// Fixes the whole sequence: reset, the command line as given, started, each captured line, a
// closing result line, then ended. The CR LF written by the out command splits into two lines.
TEST(OSession, NotificationOrderOfASuccessfulRun)
{
    RecordingSession s;
    EXPECT_EQ(runFake(s, "\"line hello world\" \"out abc\\r\\ndef\" \"exit 0\""), 0);
    std::vector<Event> expected = {
        code(OSession::SESS_RESET),
        text(std::string(FAKE) + " --run \"line hello world\" \"out abc\\r\\ndef\" \"exit 0\""),
        code(OSession::SESS_STARTED),
        text("fakeengine: hello world"),
        text("fakeengine: abc"),
        text("fakeengine: def"),
        text("fakeengine: Process terminated with result code 0"),
        code(OSession::SESS_ENDED),
    };
    EXPECT_EQ(s.events, expected);
}

// The error list is split at semicolons and resolved against the working directory. An empty entry
// and a file that does not exist are passed over without disturbing the run. The stop list is left
// alone because no stop was asked for.
TEST(OSession, NonZeroResultsRemoveTheErrorListRelativeToTheWorkingDirectory)
{
    ScratchDir dir;
    std::string log = dir.file("log");
    std::string other = dir.file("other.tmp");
    std::string stopped = dir.file("stop.tmp");
    RecordingSession s;
    ASSERT_EQ(s.sessSetWorkingDir(dir.path.c_str()), 1u);
    s.sessSetDelFileError("log;;other.tmp;missing");
    s.sessSetDelFileStop("stop.tmp");

    // Exit code 3 comes back as the result, and the run ends with SESS_FAILED instead of
    // SESS_ENDED.
    EXPECT_EQ(runFake(s, "\"line failing\" \"exit 3\""), 3);
    EXPECT_EQ(s.events.back(), code(OSession::SESS_FAILED));
    EXPECT_EQ(s.texts().back(), "fakeengine: Process terminated with result code 3");
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(stopped));  // no stop was asked for

    // The list was used up: a second failure removes nothing.
    dir.file("log");
    s.events.clear();
    EXPECT_EQ(runFake(s, "\"exit 1\""), 1);
    EXPECT_TRUE(std::filesystem::exists(log));

    // Result 0 removes nothing either.
    s.sessSetDelFileError("log");
    EXPECT_EQ(runFake(s, "\"exit 0\""), 0);
    EXPECT_TRUE(std::filesystem::exists(log));

    // The program ran in the working directory; this process did not move.
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    s.events.clear();
    // texts()[0] is the command line, so the engine's cwd line is at index 1.
    EXPECT_EQ(runFake(s, "cwd"), 0);
    EXPECT_EQ(s.texts()[1], "fakeengine: cwd: " + dir.path);
    // Only the child's directory was changed, not this process's.
    EXPECT_NE(std::string(cwd), dir.path);
}

// A program killed by signal 9 is reported as 128 + 9 = 137, both in the result and in the closing
// line, and it counts as failed.
TEST(OSession, DeathBySignalIsAFailure)
{
    RecordingSession s;
    EXPECT_EQ(runFake(s, "\"line going\" \"signal 9\""), 128 + 9);
    EXPECT_EQ(s.texts().back(), "fakeengine: Process terminated with result code 137");
    EXPECT_EQ(s.events.back(), code(OSession::SESS_FAILED));
}

// A failed start returns -1 and still reports reset, the command line and ended, but never
// started. sessSetReportOutput decides only whether the error line is added. A missing executable
// sets ERROR_FILE_NOT_FOUND, and its number 2 appears in that line.
TEST(OSession, StartFailureIsReportedWithTheSystemsErrorNumber)
{
    for (ULONG report : {1u, 0u}) {
        RecordingSession s;
        s.sessSetReportOutput(report);
        s.sessSetPgmExecute("/nonexistent/tex.exe");
        s.sessSetArguments("-i");
        s.sessEnablePipe(1);
        EXPECT_EQ(s.sessStartSession(0), -1);
        std::vector<Event> expected = {code(OSession::SESS_RESET), text("/nonexistent/tex.exe -i")};
        if (report)
            expected.push_back(text("Session: Fehler Nr. 2 beim Starten der Sitzung"));
        expected.push_back(code(OSession::SESS_ENDED));
        EXPECT_EQ(s.events, expected) << "report " << report;
        EXPECT_EQ(s.sessGetLastError(), ERROR_FILE_NOT_FOUND);
    }

    // A missing working directory also fails the start, with its own error number in the text.
    ScratchDir dir;
    RecordingSession s;
    s.sessSetWorkingDir((dir.path + "/missing").c_str());
    EXPECT_EQ(runFake(s, "\"exit 0\""), -1);
    EXPECT_EQ(s.texts().back(), "Session: Fehler Nr. 3 beim Starten der Sitzung");
}

// With waitOnly and no pipe, the session waits for the program but reports nothing between reset
// and ended: no started, no lines, and 0 as the result although the engine exits with 5.
TEST(OSession, WithoutPipeNothingIsCapturedAndWaitOnlyWaits)
{
    ScratchDir dir;
    RecordingSession s;
    s.sessSetWorkingDir(dir.path.c_str());
    s.sessSetPgmExecute(FAKE);
    s.sessSetArguments("--run \"line hidden\" fmt \"exit 5\"");
    s.sessSetWaitOnly(1);
    EXPECT_EQ(s.sessStartSession(0), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/latex.fmt"));  // it has ended
    EXPECT_EQ(s.events, (std::vector<Event>{code(OSession::SESS_RESET),
                                            text(std::string(FAKE) + " --run \"line hidden\" fmt \"exit 5\""),
                                            code(OSession::SESS_ENDED)}));
}

// Each setter accepts a string up to its limit with 1 and refuses one character more with 0.
TEST(OSession, SettersRefuseWhatDoesNotFitAndKeepTheOldValue)
{
    struct Setter {
        const char* name;
        ULONG (OSession::*set)(const char*);
        size_t limit;  // longest accepted string
    } setters[] = {
        // Paths take what the system allows; the arguments eight such paths.
        {"program", &OSession::sessSetPgmExecute, PATH_MAX - 1},
        {"working dir", &OSession::sessSetWorkingDir, PATH_MAX - 1},
        {"arguments", &OSession::sessSetArguments, 8 * PATH_MAX - 1},
        {"environment", &OSession::sessSetEnvironment, 508},
    };
    for (const Setter& setter : setters) {
        RecordingSession s;
        // Calling through a member-function pointer lets one loop check all four setters.
        EXPECT_EQ((s.*setter.set)(std::string(setter.limit, 'a').c_str()), 1u) << setter.name;
        EXPECT_EQ((s.*setter.set)(std::string(setter.limit + 1, 'b').c_str()), 0u) << setter.name;
    }

    // The old program stays after a refused one.
    RecordingSession s;
    s.sessSetPgmExecute(FAKE);
    // PATH_MAX characters is one past the program limit, so FAKE stays set.
    s.sessSetPgmExecute(std::string(PATH_MAX, 'b').c_str());
    EXPECT_EQ(runFake(s, "\"exit 0\""), 0);
    // This is one past the arguments limit too, so the start below reruns with the old arguments,
    // as its command line shows.
    s.sessSetArguments(std::string(8 * PATH_MAX, 'b').c_str());
    EXPECT_EQ(s.sessStartSession(0), 0);
    EXPECT_EQ(s.texts().front(), std::string(FAKE) + " --run \"exit 0\"");
}

// The environment string is a space-separated list of NAME=value pairs that becomes the program's
// whole environment. HOME is not in it, so the shell prints the default "none".
TEST(OSession, EnvironmentBlockReachesTheProgram)
{
    RecordingSession s;
    s.sessSetPgmExecute("/bin/sh");
    s.sessEnablePipe(1);
    // The longest block the field takes, ending in a long value.
    std::string tail(508 - std::string("ZLA=1 ZLB=2 ZLC=").size(), 'c');
    ASSERT_EQ(s.sessSetEnvironment(("ZLA=1 ZLB=2 ZLC=" + tail).c_str()), 1u);
    s.sessSetArguments("-c \"echo $ZLA $ZLB ${#ZLC} ${HOME:-none}\"");
    EXPECT_EQ(s.sessStartSession(0), 0);
    EXPECT_EQ(s.texts()[1], "sh: 1 2 " + std::to_string(tail.size()) + " none");

    // An empty string: the program inherits this process's environment.
    setenv("ZL_OSESSION_INHERIT", "inherited", 1);
    s.events.clear();
    s.sessSetEnvironment("");
    s.sessSetArguments("-c \"echo $ZL_OSESSION_INHERIT\"");
    EXPECT_EQ(s.sessStartSession(0), 0);
    EXPECT_EQ(s.texts()[1], "sh: inherited");
}

// sessStopSession answers 1 both when there is nothing to stop and when a stop is delivered, and 0
// when it holds an id the system no longer knows.
TEST(OSession, StopWithoutARunningProgram)
{
    RecordingSession s;
    EXPECT_EQ(s.sessStopSession(), 1u);  // nothing to stop
    // The flag left behind is cleared by the next run.
    EXPECT_EQ(runFake(s, "\"exit 0\""), 0);
    EXPECT_EQ(s.events.back(), code(OSession::SESS_ENDED));
    // After a normal end the finished session's id is still held: the system
    // no longer knows it, then the id is gone.
    EXPECT_EQ(s.sessStopSession(), 0u);
    EXPECT_EQ(s.sessStopSession(), 1u);
}

// The stop is triggered by the engine's "waiting" line, so the program is certainly running. The
// stop ends it with signal 15, seen as 128 + 15 = 143. The stop list is removed, and the nonzero
// result removes the error list as well.
TEST(OSessionThread, StopFromAnotherThreadWhileTheProgramWaits)
{
    ScratchDir dir;
    std::string stopFile = dir.file("stop.tmp");
    std::string errorFile = dir.file("error.tmp");
    RecordingSession s;
    s.sessSetWorkingDir(dir.path.c_str());
    s.sessSetDelFileStop("stop.tmp");
    s.sessSetDelFileError("error.tmp");
    std::thread stopper;
    s.onNotify = [&](const Event& e) {
        if (e.text == "fakeengine: waiting")
            stopper = std::thread([&] { EXPECT_EQ(s.sessStopSession(), 1u); });
    };
    EXPECT_EQ(stoppedRun([&] { return runFake(s, "\"line waiting\" wait"); }), 128 + 15);
    // Joined only after the run has returned, because the thread was created inside the run.
    stopper.join();
    EXPECT_EQ(s.texts().back(), "fakeengine: Process terminated with result code 143");
    EXPECT_EQ(s.events.back(), code(OSession::SESS_STOPPED));
    EXPECT_FALSE(std::filesystem::exists(stopFile));
    EXPECT_FALSE(std::filesystem::exists(errorFile));
}

// The stopper is joined inside the callback, so the stop has already returned before the start
// goes on. The session has to keep that stop and apply it once the program exists, giving 143 and
// SESS_STOPPED instead of an endless wait.
TEST(OSessionThread, AStopDuringTheStartIsNotLost)
{
    RecordingSession s;
    OMutexSem startLock;
    // The stop arrives after the run has begun but before the program exists.
    s.onNotify = [&](const Event& e) {
        if (e.code == OSession::SESS_TEXT && s.texts().size() == 1)
            std::thread([&] { EXPECT_EQ(s.sessStopSession(), 1u); }).join();
    };
    s.sessSetPgmExecute(FAKE);
    s.sessSetArguments("--run wait");
    s.sessEnablePipe(1);
    EXPECT_EQ(stoppedRun([&] { return s.sessStartSession(0, &startLock); }), 128 + 15);
    EXPECT_EQ(s.events.back(), code(OSession::SESS_STOPPED));
}

// The stop is issued at SESS_STARTED, the first notification after the program exists; only the
// outcome of the run is checked, not the stop's answer.
TEST(OSessionThread, AStopRightAfterTheStart)
{
    RecordingSession s;
    std::thread stopper;
    s.onNotify = [&](const Event& e) {
        if (e.code == OSession::SESS_STARTED)
            stopper = std::thread([&] { s.sessStopSession(); });
    };
    EXPECT_EQ(stoppedRun([&] { return runFake(s, "wait"); }), 128 + 15);
    stopper.join();
    EXPECT_EQ(s.events.back(), code(OSession::SESS_STOPPED));
}

// Each empty entry between pairs beeps, one for the double gap and two for the triple. The first
// empty entry also ends the block, so ZLB and ZLC never reach the shell.
TEST(OSession, TwoSpacesInARowBeepAndEndTheBlock)
{
    AutoClearBeeps();
    RecordingSession s;
    ASSERT_EQ(s.sessSetEnvironment("ZLA=1  ZLB=2   ZLC=3"), 1u);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{2000, 200}, {2000, 200}, {2000, 200}}));
    s.sessSetPgmExecute("/bin/sh");
    s.sessSetArguments("-c \"echo $ZLA/$ZLB/$ZLC\"");
    s.sessEnablePipe(1);
    EXPECT_EQ(s.sessStartSession(0), 0);
    EXPECT_EQ(s.texts()[1], "sh: 1//");  // the block ends at the empty pair
}

// The second session in this thread gets no termination queue, which beeps once when it is
// constructed. Its run still captures the output but returns -1 and ends with SESS_FAILED.
TEST(OSession, WithoutATerminationQueueARunCountsAsFailed)
{
    RecordingSession first;  // holds this thread's queue name
    // Cleared after the first session, so only the second session's beep is counted.
    AutoClearBeeps();
    RecordingSession second;
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{880, 75}}));
    EXPECT_EQ(runFake(second, "\"line still captured\" \"exit 0\""), -1);
    EXPECT_EQ(second.texts()[1], "fakeengine: still captured");
    EXPECT_EQ(second.texts().back(), "fakeengine: Process terminated with result code -1");
    EXPECT_EQ(second.events.back(), code(OSession::SESS_FAILED));
}
