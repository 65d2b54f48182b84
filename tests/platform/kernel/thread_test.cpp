/*
 * Tests the kernel's thread layer: thread ordinals, creating and waiting for threads, the recorded
 * stack size, and suspending and resuming, including threads started with std::thread instead of
 * DosCreateThread. Each thread function gets a Probe through its argument and reports through
 * atomics, which the test reads while the thread runs. waitUntil polls a condition until it holds.
 * Every thread a test creates with DosCreateThread is waited for before that test ends, so a later
 * wait for any thread finds none left over.
 */
#include "platform/api/automation.h"
#include "platform/api/dos.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <thread>

using testing_support::waitUntil;

namespace {

// seenTid takes the ordinal a thread sees for itself, and release ends spin or marks that
// suspendSelf was resumed. progress counts spin's loops, and hostStack takes the stack size the
// host gave the thread.
struct Probe {
    std::atomic<TID> seenTid{0};
    std::atomic<bool> release{false};
    std::atomic<long> progress{0};
    size_t hostStack = 0;
};

void reportTid(void* arg)
{
    static_cast<Probe*>(arg)->seenTid = DosQueryCurrentThreadId();
}

void reportStack(void* arg)
{
    pthread_attr_t attr;
    // pthread_getattr_np, a GNU extension, reads the attributes of the running thread, so the size
    // is the one the thread actually got.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &static_cast<Probe*>(arg)->hostStack);
    pthread_attr_destroy(&attr);
}

// Counts until released; DosSleep(0) keeps it a cheap loop that still enters
// the C library now and then.
void spin(void* arg)
{
    auto* p = static_cast<Probe*>(arg);
    while (!p->release) {
        ++p->progress;
        DosSleep(0);
    }
}

void suspendSelf(void* arg)
{
    auto* p = static_cast<Probe*>(arg);
    p->seenTid = DosQueryCurrentThreadId();
    // Blocks here until another thread resumes this one.
    DosSuspendThread(p->seenTid);
    p->release = true;  // only after someone resumed us
}

void waitOnEvent(void* arg)
{
    // The semaphore handle travels in the pointer argument through uintptr_t, the reverse of the
    // cast where the thread is created.
    DosWaitEventSem(static_cast<HEV>(reinterpret_cast<uintptr_t>(arg)), SEM_INDEFINITE_WAIT);
}

// By default the thread runs at once with an 8192-byte stack. A failure fails the test, and the
// returned TID is then 0.
TID create(PFNTHREAD fn, void* arg, ULONG flags = CREATE_READY, ULONG stack = 8192)
{
    TID tid = 0;
    EXPECT_EQ(DosCreateThread(&tid, fn, arg, flags, stack), NO_ERROR);
    return tid;
}

APIRET waitFor(TID tid, ULONG option = DCWW_WAIT)
{
    // tid is taken by value because DosWaitThread writes the ordinal of the ended thread back
    // through the pointer.
    return DosWaitThread(&tid, option);
}

} // namespace

TEST(KernelThread, OrdinalsStartAtOneAndAreNeverReused)
{
    // Ordinal 1 is the main thread, so the tests must run on it.
    EXPECT_EQ(DosQueryCurrentThreadId(), 1u) << "tests run on the main thread";

    Probe first, second;
    TID t1 = create(reportTid, &first);
    ASSERT_EQ(waitFor(t1), NO_ERROR);
    TID t2 = create(reportTid, &second);
    ASSERT_EQ(waitFor(t2), NO_ERROR);
    EXPECT_EQ(first.seenTid, t1);
    EXPECT_EQ(second.seenTid, t2);
    EXPECT_GT(t1, 1u);
    EXPECT_GT(t2, t1);

    TID foreign = 0, foreignAgain = 0;
    // A std::thread gets an ordinal at its first query and keeps it for later queries.
    std::thread([&] {
        foreign = DosQueryCurrentThreadId();
        foreignAgain = DosQueryCurrentThreadId();
    }).join();
    EXPECT_GT(foreign, t2) << "a thread we did not create gets the next ordinal";
    EXPECT_EQ(foreignAgain, foreign);
    // This thread is not waited for by ordinal. The any-wait below takes it, so no ended thread is
    // left for the next test.
    EXPECT_GT(create(reportTid, &first), foreign);
    TID any = 0;
    EXPECT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
}

TEST(KernelThread, WaitForOneOrAnyThread)
{
    Probe p;
    TID tid = create(spin, &p);
    // DCWW_NOWAIT reports a running thread at once instead of blocking.
    EXPECT_EQ(waitFor(tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
    p.release = true;
    EXPECT_EQ(waitFor(tid), NO_ERROR);
    EXPECT_EQ(waitFor(tid), ERROR_INVALID_THREADID) << "an end is reported once";

    Probe a, b;
    TID ta = create(reportTid, &a), tb = create(reportTid, &b);
    TID got1 = 0, got2 = 0;
    // A zero TID waits for any thread and writes back which one ended; the two may end in either
    // order.
    EXPECT_EQ(DosWaitThread(&got1, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&got2, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE((got1 == ta && got2 == tb) || (got1 == tb && got2 == ta));
    TID none = 0;
    EXPECT_EQ(DosWaitThread(&none, DCWW_WAIT), ERROR_INVALID_THREADID) << "nothing left to wait for";

    // A thread cannot wait for itself, an unknown ordinal is rejected, and 7 is not a wait option.
    struct Case {
        TID tid;
        ULONG option;
        APIRET rc;
    } bad[] = {
        {DosQueryCurrentThreadId(), DCWW_WAIT, ERROR_INVALID_THREADID},
        {0x7FFFFFFF, DCWW_WAIT, ERROR_INVALID_THREADID},
        {1, 7, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : bad)
        EXPECT_EQ(waitFor(c.tid, c.option), c.rc) << c.tid;
    EXPECT_EQ(DosWaitThread(nullptr, DCWW_WAIT), ERROR_INVALID_PARAMETER);
    TID t = 0;
    // A null function and an unknown flag bit are both refused.
    EXPECT_EQ(DosCreateThread(&t, nullptr, nullptr, 0, 8192), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateThread(&t, reportTid, &a, 0x10, 8192), ERROR_INVALID_PARAMETER);
}

TEST(KernelThread, StackSizeIsRecordedAsGivenWithAHostFloor)
{
    for (ULONG asked : {4096u, 16284u, 4u * 1024 * 1024}) {
        Probe p;
        // The thread is created suspended, so the stack is queried while it exists and before it
        // can end.
        TID tid = create(reportStack, &p, CREATE_SUSPENDED, asked);
        ULONG requested = 0, actual = 0;
        EXPECT_EQ(AutoQueryThreadStack(tid, &requested, &actual), NO_ERROR);
        EXPECT_EQ(requested, asked);
        EXPECT_GE(actual, asked);
        EXPECT_GE(actual, 1024u * 1024);
        EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
        ASSERT_EQ(waitFor(tid), NO_ERROR);
        EXPECT_GE(p.hostStack, actual);
    }
    ULONG requested;
    EXPECT_EQ(AutoQueryThreadStack(1, &requested, nullptr), ERROR_INVALID_THREADID);
}

TEST(KernelThread, SuspendAndResume)
{
    // Created suspended: nothing runs until resumed.
    Probe p;
    TID tid = create(spin, &p, CREATE_SUSPENDED);
    EXPECT_EQ(p.progress, 0);
    EXPECT_EQ(waitFor(tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    ASSERT_TRUE(waitUntil([&] { return p.progress > 0; }));

    // Suspended while running: DosSuspendThread returns once it is parked.
    EXPECT_EQ(DosSuspendThread(tid), NO_ERROR);
    EXPECT_EQ(DosSuspendThread(tid), NO_ERROR) << "suspending twice is harmless";
    // Read only after the suspend has returned, so any later change would mean the thread was
    // still running.
    long parkedAt = p.progress;
    DosSleep(30);  // give a thread that was not stopped the time to show it
    EXPECT_EQ(p.progress, parkedAt);
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_EQ(DosResumeThread(tid), ERROR_NOT_FROZEN) << "one resume undoes all suspends";
    ASSERT_TRUE(waitUntil([&] { return p.progress > parkedAt; }));

    p.release = true;
    EXPECT_EQ(waitFor(tid), NO_ERROR);
    EXPECT_EQ(DosSuspendThread(tid), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosResumeThread(tid), ERROR_INVALID_THREADID);

    // A thread may suspend itself; it goes on when another resumes it.
    Probe self;
    TID selfTid = create(suspendSelf, &self);
    // Resuming fails until the thread has suspended itself, so the call is retried until it
    // succeeds.
    ASSERT_TRUE(waitUntil([&] { return DosResumeThread(selfTid) == NO_ERROR; }));
    EXPECT_EQ(waitFor(selfTid), NO_ERROR);
    EXPECT_TRUE(self.release);
}

TEST(KernelThread, SuspendedThreadBlockedInTheKernelStaysStopped)
{
    HEV ev = 0;
    ASSERT_EQ(DosCreateEventSem(nullptr, &ev, 0, FALSE), NO_ERROR);
    TID tid = create(waitOnEvent, reinterpret_cast<void*>(static_cast<uintptr_t>(ev)));
    // Waits until the thread is blocked in DosWaitEventSem.
    ASSERT_TRUE(waitUntil([&] {
        ULONG n = 0;
        AutoQuerySemWaiters(ev, &n);
        return n == 1;
    }));
    EXPECT_EQ(DosSuspendThread(tid), NO_ERROR) << "returns although the thread cannot park yet";
    DosPostEventSem(ev);
    DosSleep(30);
    // The post lets the thread leave the wait, where it parks instead of ending.
    EXPECT_EQ(waitFor(tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED) << "it parked on its way out";
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_EQ(waitFor(tid), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(KernelThread, ThreadsWeDidNotCreateCanBeSuspended)
{
    Probe p;
    std::atomic<TID> tid{0};
    std::thread t([&] {
        tid = DosQueryCurrentThreadId();
        spin(&p);
    });
    // Waits for both the ordinal and the first loop, so the thread is known and running before it
    // is suspended.
    ASSERT_TRUE(waitUntil([&] { return tid != 0 && p.progress > 0; }));
    EXPECT_EQ(DosSuspendThread(tid), NO_ERROR);
    long parkedAt = p.progress;
    DosSleep(30);
    EXPECT_EQ(p.progress, parkedAt);
    EXPECT_EQ(DosResumeThread(tid), NO_ERROR);
    p.release = true;
    t.join();
    EXPECT_EQ(waitFor(tid), ERROR_INVALID_THREADID) << "only our own threads can be waited for";
    EXPECT_EQ(DosSuspendThread(tid), ERROR_INVALID_THREADID) << "it has ended";
}
