/*
 * Covers the OThread life cycle: start returns only after enter has run on the new thread, leave
 * waits for the owner's wait, an object starts at most once, and the stack size has a floor of
 * 8192. A runnable body given to an OThread is deleted with it, or by the ending thread when the
 * OThread is deleted first.
 */
#include "framework/services/OThread.h"
#include "platform/api/automation.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>

using testing_support::waitUntil;

namespace {

// Records each step of the handshake.
class Steps : public OThread {
public:
    using OThread::OThread;

    // Atomic because the worker writes them while the test thread reads them.
    std::atomic<int> enters{0}, runs{0}, leaves{0};
    std::atomic<bool> runDone{false};
    std::atomic<TID> tid{0};
    // A plain field, read only after start has returned, which follows enter.
    ULONG stackRequested = 0;

    void enter() override
    {
        tid = getCurrentThreadId();
        // Reads the stack size the new thread was given.
        AutoQueryThreadStack(tid, &stackRequested, nullptr);
        sleep(20);  // slow start-up: start() must still wait for it
        ++enters;
    }
    void run() override
    {
        ++runs;
        runDone = true;
    }
    void leave() override { ++leaves; }
};

class Body : public ORunnableObject {
public:
    // The gate is optional; the counter rises in the destructor so the test sees when the body is
    // deleted.
    Body(OEventSem* gate, std::atomic<int>* deleted) : gate(gate), deleted(deleted) {}
    ~Body() override { ++*deleted; }
    void run() override
    {
        tid = OThread::getCurrentThreadId();
        ran = true;
        // Keeps the thread in run() until the test posts the gate.
        if (gate)
            gate->wait();
    }

    std::atomic<bool> ran{false};
    std::atomic<TID> tid{0};
    OEventSem* gate;
    std::atomic<int>* deleted;
};

} // namespace

TEST(OThread, StartAndWaitHandshake)
{
    Steps t;
    ASSERT_EQ(t.start(), 0);
    EXPECT_EQ(t.enters, 1) << "start returns after enter";
    ASSERT_TRUE(waitUntil([&] { return t.runDone.load(); }));
    // Gives the thread time to reach leave if it would do so without wait.
    OThread::sleep(20);
    EXPECT_EQ(t.leaves, 0) << "leave waits for the owner's wait";

    // A running thread cannot be started again.
    EXPECT_EQ(t.start(), 0xffff);
    EXPECT_EQ(t.wait(), 0);
    EXPECT_EQ(t.leaves, 1) << "wait returns after leave";
    EXPECT_EQ(t.enters, 1);
    EXPECT_EQ(t.runs, 1);
    // The thread has ended, so a second wait fails.
    EXPECT_EQ(t.wait(), ERROR_INVALID_THREADID);
    EXPECT_EQ(t.start(), 0xffff) << "an object runs at most once";
    EXPECT_EQ(t.enters, 1);
}

TEST(OThread, CallsWithoutAThread)
{
    OThread never;
    // Without a started thread each call gives the same error.
    EXPECT_EQ(never.wait(), 309);
    EXPECT_EQ(never.suspend(), 309);
    EXPECT_EQ(never.resume(), 309);
}

TEST(OThread, StackSizeHasAFloorOf8192)
{
    struct Case {
        ULONG asked, given;
    } cases[] = {{4096, 8192}, {8191, 8192}, {8192, 8192}, {16284, 16284}};
    for (const Case& c : cases) {
        Steps t(c.asked);
        ASSERT_EQ(t.start(), 0);
        EXPECT_EQ(t.stackRequested, c.given) << c.asked;
        EXPECT_EQ(t.wait(), 0);
    }
    Steps byDefault;
    ASSERT_EQ(byDefault.start(), 0);
    EXPECT_EQ(byDefault.stackRequested, 8192u);
    EXPECT_EQ(byDefault.wait(), 0);
}

TEST(OThread, RunnableObjectIsRunAndOwned)
{
    std::atomic<int> deleted{0};
    auto* body = new Body(nullptr, &deleted);
    {
        OThread t(body);
        ASSERT_EQ(t.start(), 0);
        EXPECT_EQ(t.wait(), 0);
        EXPECT_TRUE(body->ran);
        EXPECT_EQ(deleted, 0);
    }
    // The body is deleted with the OThread, not when its thread ends.
    EXPECT_EQ(deleted, 1);
}

TEST(OThread, SuspendAndResumeARunningThread)
{
    OEventSem gate;
    std::atomic<int> deleted{0};
    OThread t(new Body(&gate, &deleted));
    ASSERT_EQ(t.start(), 0);
    // The thread is blocked on the gate while it is suspended and resumed.
    EXPECT_EQ(t.suspend(), 0);
    EXPECT_EQ(t.resume(), 0);
    gate.post();
    EXPECT_EQ(t.wait(), 0);
}

TEST(OThread, DestroyedWithoutWaitTheThreadLetsGoOfTheObject)
{
    // Counts leave() calls where the object's memory cannot be read any more.
    static std::atomic<int> leaves{0};
    struct Leaving : OThread {
        using OThread::OThread;
        void leave() override { ++leaves; }
    };

    OEventSem gate;
    std::atomic<int> deleted{0};
    auto* body = new Body(&gate, &deleted);
    auto* t = new Leaving(body);
    ASSERT_EQ(t->start(), 0);
    // Waits until the body is in run(), so the delete below happens while the thread is running.
    ASSERT_TRUE(waitUntil([&] { return body->tid != 0; }));
    TID tid = body->tid;
    delete t;  // the thread is still in run()
    EXPECT_EQ(deleted, 0) << "the thread is still using its body";
    gate.post();
    // The thread ends on its own, without leave(), and deletes the body on
    // its way out.
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(leaves, 0);
}
