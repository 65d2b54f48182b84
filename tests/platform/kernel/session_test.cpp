// Child sessions, termination queues and pipes, with /bin/sh children.
#include "platform/api/dosproc.h"
#include "platform/kernel/procargs.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A termination queue with a name unique to the test.
class TermQueue {
public:
    TermQueue()
    {
        static int serial = 0;
        // Builds the name from the process id and a per-process serial, so the queues of parallel
        // test processes and of several children in one test get different names. The name sits
        // under \QUEUES\, which the invalid-name case in SessionQueue shows is required.
        std::snprintf(name, sizeof name, "\\QUEUES\\test\\%d\\%d.que", static_cast<int>(getpid()), ++serial);
        EXPECT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, name), NO_ERROR);
    }
    ~TermQueue() { DosCloseQueue(hq); }

    // The result code from the next termination record, or -1.
    int readResult(ULONG expectId)
    {
        REQUESTDATA req{};
        ULONG cb = 0;
        PVOID data = nullptr;
        BYTE prio = 0;
        // Blocks until the session's termination record arrives. The record's memory goes to the
        // reader, so it is released with DosFreeMem once the result code has been copied out.
        if (DosReadQueue(hq, &req, &cb, &data, 0, DCWW_WAIT, &prio, 0) != NO_ERROR || !data)
            return -1;
        auto* rec = static_cast<SESSIONEND*>(data);
        EXPECT_EQ(cb, sizeof(SESSIONEND));
        // The record's session id is 16 bits, so the expected id is narrowed the same way before
        // they are compared.
        EXPECT_EQ(rec->idSession, static_cast<USHORT>(expectId));
        int result = rec->usResult;
        DosFreeMem(data);
        return result;
    }

    char name[128];
    HQUEUE hq = 0;
};

// One child of /bin/sh -c SCRIPT with its output in a pipe.
struct Child {
    TermQueue queue;
    HFILE readEnd = 0;
    ULONG id = 0;
    PID pid = 0;
    APIRET started = 0;

    explicit Child(const std::string& script, const char* workingDir = nullptr, const char* env = nullptr)
    {
        HFILE writeEnd = 0;
        // The write end becomes the child's output handle, and the parent keeps only the read end.
        EXPECT_EQ(DosCreatePipe(&readEnd, &writeEnd, 32), NO_ERROR);
        // The whole script must reach the shell as one argument. splitArguments keeps a quoted
        // part whole, so the script itself must not contain a double quote; the scripts below use
        // single quotes instead.
        std::string inputs = "-c \"" + script + "\"";
        STARTDATA sd{};
        sd.Length = STARTDATA_LENGTH;
        sd.Related = SSF_RELATED_CHILD;
        sd.FgBg = SSF_FGBG_BACK;
        sd.PgmName = "/bin/sh";
        sd.PgmInputs = inputs.c_str();
        // Termination records for this session go to the queue this Child owns, and finish() reads
        // them from there.
        sd.TermQ = queue.name;
        sd.Environment = env;
        sd.InheritOpt = SSF_INHERTOPT_PARENT;
        sd.SessionType = SSF_TYPE_FULLSCREEN;
        sd.WorkingDir = workingDir;
        // Standard error reaches the same pipe, as the first session test shows by finding the
        // shell's err line in the output.
        sd.OutputHandle = writeEnd;
        started = DosStartSession(&sd, &id, &pid);
        // The parent's copy of the write end is closed at once, so only the child and its
        // descendants hold it. Otherwise output() would never see end of data.
        DosClose(writeEnd);
    }
    ~Child() { DosClose(readEnd); }

    // Everything the child writes until every holder of the pipe has closed it.
    std::string output()
    {
        std::string out;
        char buf[31];
        ULONG n = 0;
        // Reads in chunks until DosRead reports zero bytes. The pipe test below shows that this is
        // how end of data appears once every write end is closed. An error also ends the loop.
        while (DosRead(readEnd, buf, sizeof buf, &n) == NO_ERROR && n > 0)
            out.append(buf, n);
        return out;
    }

    // Output, then the result; fails instead of hanging if the pipe stays open.
    std::pair<std::string, int> finish()
    {
        // Output and result are collected on a separate thread so the 60 second limit can be
        // enforced. The output is read to its end first, and then the termination record.
        auto pending = std::async(std::launch::async, [this] {
            std::string out = output();
            return std::make_pair(out, queue.readResult(id));
        });
        if (pending.wait_for(60s) != std::future_status::ready) {
            // A negative pid sends SIGKILL to the whole process group the child leads. This also
            // ends any descendant still holding the pipe, so the get() below can return.
            kill(-static_cast<pid_t>(pid), SIGKILL);
            ADD_FAILURE() << "the session did not end";
        }
        return pending.get();
    }
};

} // namespace

// Blanks and tabs separate arguments, and runs of them collapse. A quoted part, even an empty one,
// stays one argument and joins any text touching it. An unclosed quote runs to the end of the
// input.
TEST(SessionArguments, SplitAtBlanksKeepingQuotedPartsWhole)
{
    struct Case {
        const char* inputs;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"-i -r  latex.ltx \\dump", {"-i", "-r", "latex.ltx", "\\dump"}},
        {"-pi .;/x/tex\t-pt /x/fonts/tfm", {"-pi", ".;/x/tex", "-pt", "/x/fonts/tfm"}},
        {"-c \"echo a  b\" x", {"-c", "echo a  b", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"unclosed part", {"unclosed part"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kernel::splitArguments(c.inputs), c.args) << c.inputs;
}

TEST(SessionQueue, OrderNamesAndEmptyReads)
{
    HQUEUE fifo = 0;
    HQUEUE lifo = 0;
    HQUEUE dup = 0;
    ASSERT_EQ(DosCreateQueue(&fifo, QUE_FIFO, "\\QUEUES\\order\\fifo"), NO_ERROR);
    ASSERT_EQ(DosCreateQueue(&lifo, QUE_LIFO, "\\QUEUES\\order\\lifo"), NO_ERROR);
    // A second queue of an existing name is refused, and so is a name outside \QUEUES\. Neither
    // failure writes a handle, so dup stays 0.
    EXPECT_EQ(DosCreateQueue(&dup, QUE_FIFO, "\\QUEUES\\order\\fifo"), ERROR_QUE_DUPLICATE);
    EXPECT_EQ(DosCreateQueue(&dup, QUE_FIFO, "order"), ERROR_QUE_INVALID_NAME);
    EXPECT_EQ(dup, 0u);

    int a = 1, b = 2;
    for (HQUEUE q : {fifo, lifo}) {
        EXPECT_EQ(DosWriteQueue(q, 10, sizeof a, &a, 0), NO_ERROR);
        EXPECT_EQ(DosWriteQueue(q, 20, sizeof b, &b, 0), NO_ERROR);
    }
    // next returns the element's request value on success and the negated error code otherwise.
    // The values written are 10 and 20, which are positive, so the two cannot be confused.
    auto next = [](HQUEUE q) {
        REQUESTDATA req{};
        ULONG cb = 0;
        PVOID data = nullptr;
        APIRET rc = DosReadQueue(q, &req, &cb, &data, 0, DCWW_NOWAIT, nullptr, 0);
        return rc == NO_ERROR ? static_cast<int>(req.ulData) : -static_cast<int>(rc);
    };
    EXPECT_EQ(next(fifo), 10);
    EXPECT_EQ(next(fifo), 20);
    EXPECT_EQ(next(lifo), 20);
    EXPECT_EQ(next(lifo), 10);
    EXPECT_EQ(next(fifo), -static_cast<int>(ERROR_QUE_EMPTY));

    ULONG count = 99;
    EXPECT_EQ(DosWriteQueue(fifo, 30, 0, nullptr, 0), NO_ERROR);
    // The purge drops the zero-length element just written, so the count reads 0 and not the 99
    // preset in count.
    EXPECT_EQ(DosPurgeQueue(fifo), NO_ERROR);
    EXPECT_EQ(DosQueryQueue(fifo, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(DosCloseQueue(fifo), NO_ERROR);
    EXPECT_EQ(DosCloseQueue(lifo), NO_ERROR);
    // A handle closed once is invalid both for a second close and for reads.
    EXPECT_EQ(DosCloseQueue(fifo), ERROR_QUE_INVALID_HANDLE);
    EXPECT_EQ(next(fifo), -static_cast<int>(ERROR_QUE_INVALID_HANDLE));
}

TEST(SessionQueueThread, WaitingReaderGetsTheElementOrTheClose)
{
    HQUEUE q = 0;
    ASSERT_EQ(DosCreateQueue(&q, QUE_FIFO, "\\QUEUES\\thread\\wait"), NO_ERROR);
    auto read = [q] {
        REQUESTDATA req{};
        ULONG cb = 0;
        PVOID data = nullptr;
        APIRET rc = DosReadQueue(q, &req, &cb, &data, 0, DCWW_WAIT, nullptr, 0);
        return rc == NO_ERROR ? static_cast<long>(req.ulData) : -static_cast<long>(rc);
    };
    auto first = std::async(std::launch::async, read);
    EXPECT_EQ(DosWriteQueue(q, 7, 0, nullptr, 0), NO_ERROR);
    EXPECT_EQ(first.get(), 7);

    auto second = std::async(std::launch::async, read);
    // This only shows that the reader has not returned yet. Whether it is already blocked or has
    // not yet reached DosReadQueue, the close gives it ERROR_QUE_INVALID_HANDLE, as reading a
    // closed queue does in the previous test.
    EXPECT_EQ(second.wait_for(0ms), std::future_status::timeout);
    EXPECT_EQ(DosCloseQueue(q), NO_ERROR);
    EXPECT_EQ(second.get(), -static_cast<long>(ERROR_QUE_INVALID_HANDLE));
}

TEST(SessionPipe, ReadsWhatWasWrittenThenEndOfData)
{
    HFILE r = 0, w = 0;
    ASSERT_EQ(DosCreatePipe(&r, &w, 32), NO_ERROR);
    ULONG n = 0;
    EXPECT_EQ(DosWrite(w, "hello", 5, &n), NO_ERROR);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(DosClose(w), NO_ERROR);
    char buf[31] = {};
    EXPECT_EQ(DosRead(r, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(std::string(buf, n), "hello");
    // With the write end closed and the data taken, a read succeeds with zero bytes; Child::output
    // treats this as its end of data.
    EXPECT_EQ(DosRead(r, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(DosClose(r), NO_ERROR);
    EXPECT_EQ(DosClose(r), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRead(r, buf, sizeof buf, &n), ERROR_INVALID_HANDLE);
}

TEST(Session, OutputResultAndTheChildsOwnSurroundings)
{
    // A descriptor of ours without close-on-exec must still not reach the child.
    int leaked = open("/dev/null", O_RDONLY);
    // A number above the three standard streams makes the script's check about an extra
    // descriptor.
    ASSERT_GE(leaked, 3);
    char cwdBefore[4096];
    ASSERT_TRUE(getcwd(cwdBefore, sizeof cwdBefore));

    // cat adds nothing to the expected output, so the child's standard input must give end of data
    // at once. Otherwise the session would hang until finish() kills it.
    std::string script = "echo out; echo err >&2; cat; pwd; "
                         "[ -e /proc/$$/fd/" + std::to_string(leaked) + " ] && echo leaked || echo closed; "
                         "cut -d' ' -f5 /proc/$$/stat; exit 3";
    // The working directory applies to the child only; the parent's directory is compared before
    // and after.
    Child child(script, "/tmp");
    ASSERT_EQ(child.started, NO_ERROR);
    auto [out, result] = child.finish();
    close(leaked);

    // In order: the stdout line, the stderr line, nothing from cat, the working directory, the
    // descriptor check, then the group id.
    EXPECT_EQ(out, "out\nerr\n/tmp\nclosed\n" + std::to_string(child.pid) + "\n");
    EXPECT_EQ(result, 3);
    char cwdAfter[4096];
    ASSERT_TRUE(getcwd(cwdAfter, sizeof cwdAfter));
    EXPECT_STREQ(cwdAfter, cwdBefore);
}

TEST(Session, EnvironmentBlockOrInheritedEnvironment)
{
    // The block is a run of NUL-terminated NAME=value strings, ended by the extra NUL the literal
    // adds. HOME comes out empty, so a given block replaces the parent's environment instead of
    // adding to it.
    const char block[] = "ZLA=1\0ZLB=two words\0";
    Child own("echo $ZLA/$ZLB/$HOME", nullptr, block);
    ASSERT_EQ(own.started, NO_ERROR);
    EXPECT_EQ(own.finish().first, "1/two words/\n");

    // With no block the child inherits the parent's environment, including a variable set just
    // before the start.
    setenv("ZL_SESSION_INHERITED", "yes", 1);
    Child inherited("echo $ZL_SESSION_INHERITED");
    ASSERT_EQ(inherited.started, NO_ERROR);
    EXPECT_EQ(inherited.finish().first, "yes\n");
}

TEST(Session, StartFailuresAreMappedErrors)
{
    // A file that may not be run and one that may but is no program.
    char plain[] = "/tmp/zlsessXXXXXX";
    char garbage[] = "/tmp/zlsessXXXXXX";
    int fd1 = mkstemp(plain);
    int fd2 = mkstemp(garbage);
    ASSERT_TRUE(fd1 >= 0 && fd2 >= 0);
    ASSERT_EQ(write(fd2, "\x01\x02garbage", 9), 9);
    close(fd1);
    close(fd2);
    // Mode 0644 gives no execute permission, while 0755 does.
    chmod(plain, 0644);
    chmod(garbage, 0755);

    // Each case maps a start failure to an API error. The cases are a program missing by path or
    // by search, no execute permission, a file in no known program format, and a working directory
    // that is missing or is a plain file. An empty program name counts as not found.
    struct Case {
        const char* program;
        const char* workingDir;
        APIRET expected;
    } cases[] = {
        {"/nonexistent/prog", nullptr, ERROR_FILE_NOT_FOUND},
        {"no-such-program-anywhere", nullptr, ERROR_FILE_NOT_FOUND},
        {plain, nullptr, ERROR_ACCESS_DENIED},
        {garbage, nullptr, ERROR_BAD_FORMAT},
        {"/bin/sh", "/nonexistent/dir", ERROR_PATH_NOT_FOUND},
        {"/bin/sh", plain, ERROR_PATH_NOT_FOUND},
        {"", nullptr, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        STARTDATA sd{};
        sd.Length = STARTDATA_LENGTH;
        sd.PgmName = c.program;
        sd.PgmInputs = "-c true";
        sd.WorkingDir = c.workingDir;
        ULONG id = 0;
        PID pid = 0;
        EXPECT_EQ(DosStartSession(&sd, &id, &pid), c.expected) << c.program << " in " << (c.workingDir ? c.workingDir : "-");
    }
    unlink(plain);
    unlink(garbage);

    STARTDATA shortRecord{};
    // A Length below STARTDATA_LENGTH is refused as invalid start data.
    shortRecord.Length = 16;
    shortRecord.PgmName = "/bin/sh";
    ULONG id = 0;
    PID pid = 0;
    EXPECT_EQ(DosStartSession(&shortRecord, &id, &pid), ERROR_SMG_INVALID_START_DATA);
}

TEST(Session, DeathBySignalIsANonZeroResult)
{
    Child child("kill -KILL $$");
    ASSERT_EQ(child.started, NO_ERROR);
    // A child killed by a signal reports 128 plus the signal number, as a shell does.
    EXPECT_EQ(child.finish().second, 128 + SIGKILL);
}

TEST(Session, AFinishedSessionIsNoLongerKnown)
{
    Child child("exit 0");
    ASSERT_EQ(child.started, NO_ERROR);
    EXPECT_EQ(child.finish().second, 0);
    // Once its termination record has been read, the session id is no longer known, and id 0 is
    // not known either.
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, child.id), ERROR_SMG_SESSION_NOT_FOUND);
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, 0), ERROR_SMG_SESSION_NOT_FOUND);
}

TEST(SessionThread, StopRightAfterTheStart)
{
    // exec replaces the shell with sleep, so the stop's SIGTERM reaches sleep directly.
    Child child("exec sleep 1000");
    ASSERT_EQ(child.started, NO_ERROR);
    // The stop comes right after the start and must still end the child.
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, child.id), NO_ERROR);
    EXPECT_EQ(child.finish().second, 128 + SIGTERM);
}

TEST(SessionThread, StopFromAnotherThreadWhileTheChildSleeps)
{
    Child child("echo started; sleep 1000");
    ASSERT_EQ(child.started, NO_ERROR);
    char buf[31];
    ULONG n = 0;
    // This read takes the started line, so the output that finish() collects later is empty.
    ASSERT_EQ(DosRead(child.readEnd, buf, sizeof buf, &n), NO_ERROR);  // the child is up
    EXPECT_EQ(std::string(buf, n), "started\n");
    // The stop runs on its own thread while finish() blocks in the pipe read on another.
    std::thread stopper([&] { EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, child.id), NO_ERROR); });
    auto [out, result] = child.finish();
    stopper.join();
    EXPECT_EQ(out, "");
    EXPECT_EQ(result, 128 + SIGTERM);
}

TEST(SessionThread, GrandchildHoldingThePipeIsStoppedWithItsGroup)
{
    // The shell ends at once; the background sleep keeps the pipe open.
    Child child("sleep 1000 & exit 0");
    ASSERT_EQ(child.started, NO_ERROR);
    // Wait until the shell's termination record is there (without taking it).
    ASSERT_TRUE(testing_support::waitUntil([&] {
        ULONG waiting = 0;
        // Counting the waiting elements leaves the record in the queue for finish() to read.
        return DosQueryQueue(child.queue.hq, &waiting) == NO_ERROR && waiting == 1;
    }, 60s));

    // The stop is accepted although the shell has already ended. It ends the background sleep,
    // which closes the last write end so that output() returns.
    std::thread stopper([&] { EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, child.id), NO_ERROR); });
    auto [out, result] = child.finish();
    stopper.join();
    EXPECT_EQ(out, "");
    // The result is the shell's own exit 0, recorded before the stop.
    EXPECT_EQ(result, 0);
}

TEST(SessionThread, AChildIgnoringTerminationIsKilledAfterTheGracePeriod)
{
    // trap '' TERM makes the shell ignore SIGTERM, and echo ready tells the test that the trap is
    // set.
    Child child("trap '' TERM; echo ready; while :; do sleep 1; done");
    ASSERT_EQ(child.started, NO_ERROR);
    char buf[31];
    ULONG n = 0;
    // Returns once ready has arrived, so the trap is in place before the stop.
    ASSERT_EQ(DosRead(child.readEnd, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(DosStopSession(STOP_SESSION_SPECIFIED, child.id), NO_ERROR);
    // The ignored SIGTERM is followed by SIGKILL after the grace period, so the result is 128 plus
    // SIGKILL.
    EXPECT_EQ(child.finish().second, 128 + SIGKILL);
}
