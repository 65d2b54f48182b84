/*
 * Tests the event, mutex and muxwait semaphore calls and the critical section. It covers the
 * return code of each state change, handle validity and reuse, the case-insensitive process-wide
 * name table, and how blocking waits behave when other threads post, release, close or exit.
 * newEvent and newMutex create anonymous or named semaphores under EXPECT checks. waitersOn asks
 * AutoQuerySemWaiters how many threads are blocked, and the SemThread tests poll it through
 * waitUntil before acting, so a waiter is known to be inside its wait.
 */
#include "platform/api/automation.h"
#include "platform/api/dos.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using testing_support::waitUntil;

namespace {

// Created with flags 0; posted sets the initial state.
HEV newEvent(BOOL posted = FALSE, PCSZ name = nullptr)
{
    HEV h = 0;
    EXPECT_EQ(DosCreateEventSem(name, &h, 0, posted), NO_ERROR);
    return h;
}

HMTX newMutex(BOOL owned = FALSE)
{
    HMTX h = 0;
    EXPECT_EQ(DosCreateMutexSem(nullptr, &h, 0, owned), NO_ERROR);
    return h;
}

// The thread tests poll this so they act only once a waiter is blocked in the call.
ULONG waitersOn(HSEM h)
{
    ULONG n = 0;
    EXPECT_EQ(AutoQuerySemWaiters(h, &n), NO_ERROR);
    return n;
}

} // namespace

TEST(EventSem, PostResetAndWaitFollowTheCount)
{
    HEV ev = newEvent();
    ULONG count = 99;
    // The steps run in order on one event, so each row's expected state depends on the rows before
    // it. A second post still raises the count from 1 to 2 but returns ERROR_ALREADY_POSTED. Waits
    // leave the event posted and the count unchanged, and a reset returns the count and clears it
    // to 0.
    struct Step {
        const char* what;
        APIRET (*op)(HEV, ULONG*);
        APIRET rc;
        ULONG count;  // after the step (reset: the count it returned)
    } steps[] = {
        {"wait on reset", [](HEV h, ULONG*) { return DosWaitEventSem(h, SEM_IMMEDIATE_RETURN); }, ERROR_TIMEOUT, 0},
        {"reset when reset", [](HEV h, ULONG* c) { return DosResetEventSem(h, c); }, ERROR_ALREADY_RESET, 0},
        {"first post", [](HEV h, ULONG*) { return DosPostEventSem(h); }, NO_ERROR, 1},
        {"second post", [](HEV h, ULONG*) { return DosPostEventSem(h); }, ERROR_ALREADY_POSTED, 2},
        {"wait leaves it posted", [](HEV h, ULONG*) { return DosWaitEventSem(h, SEM_INDEFINITE_WAIT); }, NO_ERROR, 2},
        {"timed wait when posted", [](HEV h, ULONG*) { return DosWaitEventSem(h, 10); }, NO_ERROR, 2},
        {"reset returns the count", [](HEV h, ULONG* c) { return DosResetEventSem(h, c); }, NO_ERROR, 2},
        {"timed wait on reset", [](HEV h, ULONG*) { return DosWaitEventSem(h, 20); }, ERROR_TIMEOUT, 0},
    };
    for (const Step& s : steps) {
        // 99 marks that the step wrote no count. Only resets return one, so for any other step the
        // count is read back with DosQueryEventSem.
        count = 99;
        EXPECT_EQ(s.op(ev, &count), s.rc) << s.what;
        if (count == 99) {
            EXPECT_EQ(DosQueryEventSem(ev, &count), NO_ERROR);
        }
        EXPECT_EQ(count, s.count) << s.what;
    }
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);

    HEV initiallyPosted = newEvent(TRUE);
    // Created posted, so the first immediate wait succeeds.
    EXPECT_EQ(DosWaitEventSem(initiallyPosted, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(initiallyPosted), NO_ERROR);
}

TEST(EventSem, StaleZeroAndWrongKindHandlesAreInvalid)
{
    HEV ev = newEvent();
    HMTX mtx = newMutex();
    ASSERT_EQ(DosCloseEventSem(ev), NO_ERROR);
    HEV again = newEvent();
    // A new event gets a different handle from the closed one, so the old value stays invalid
    // instead of naming the new semaphore.
    EXPECT_NE(again, ev) << "handles are never reused";
    // A closed handle, zero, and a mutex handle used as an event are all refused. The reverse
    // case, an event used as a mutex, follows the loop.
    for (HEV bad : {ev, HEV(0), HEV(mtx)}) {
        ULONG count;
        EXPECT_EQ(DosPostEventSem(bad), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosResetEventSem(bad, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosWaitEventSem(bad, 0), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosCloseEventSem(bad), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(DosRequestMutexSem(again, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(mtx), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(again), NO_ERROR);
}

TEST(SemNames, ProcessWideNameTable)
{
    HEV ev = newEvent(FALSE, "\\SEM32\\Names\\First");
    ASSERT_NE(ev, 0u);
    HEV dup = 0;
    // Names compare without regard to case, and event and mutex semaphores share one table, so a
    // mutex cannot take an event's name.
    EXPECT_EQ(DosCreateEventSem("\\sem32\\names\\FIRST", &dup, 0, FALSE), ERROR_DUPLICATE_NAME) << "names ignore case";
    HMTX clash = 0;
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\NAMES\\FIRST", &clash, 0, FALSE), ERROR_DUPLICATE_NAME);

    HEV opened = 0;
    EXPECT_EQ(DosOpenEventSem("\\SEM32\\NAMES\\first", &opened), NO_ERROR);
    // Opening by name returns the handle given at creation and adds a reference to it.
    EXPECT_EQ(opened, ev);
    HMTX asMutex = 0;
    // Opening an event's name as a mutex is ERROR_INVALID_NAME.
    EXPECT_EQ(DosOpenMutexSem("\\SEM32\\NAMES\\FIRST", &asMutex), ERROR_INVALID_NAME);

    // Two opens, two closes; then the name and the handle are gone.
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    // After one of the two closes a reference remains, so the handle still works.
    EXPECT_EQ(DosPostEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(ev), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosOpenEventSem("\\SEM32\\NAMES\\FIRST", &opened), ERROR_SEM_NOT_FOUND);

    HEV reopened = newEvent(FALSE, "\\SEM32\\NAMES\\FIRST");
    // Creating under the freed name yields a larger handle than before.
    EXPECT_GT(reopened, ev);
    EXPECT_EQ(DosCloseEventSem(reopened), NO_ERROR);
}

TEST(SemNames, BadNamesAndArguments)
{
    HEV h = 0;
    // The prefix is 7 characters, so longest is exactly CCHMAXSEMNAME long and accepted; one more
    // character puts it out of range. The other failing names lack the prefix, have nothing after
    // it, or use a wrong prefix.
    std::string longest = "\\SEM32\\" + std::string(CCHMAXSEMNAME - 7, 'x');
    struct Case {
        std::string name;
        APIRET rc;
    } cases[] = {
        {"plain", ERROR_INVALID_NAME},
        {"\\SEM32\\", ERROR_INVALID_NAME},
        {"\\SEM3\\x", ERROR_INVALID_NAME},
        {longest + "y", ERROR_FILENAME_EXCED_RANGE},
        {longest, NO_ERROR},
    };
    for (const Case& c : cases) {
        h = 0;
        EXPECT_EQ(DosCreateEventSem(c.name.c_str(), &h, 0, FALSE), c.rc) << c.name;
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(DosCloseEventSem(h), NO_ERROR);
        }
    }
    // A null handle pointer and a flag bit the call does not take are refused, while DC_SEM_SHARED
    // is accepted.
    EXPECT_EQ(DosCreateEventSem(nullptr, nullptr, 0, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateEventSem(nullptr, &h, 0x80, FALSE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateEventSem(nullptr, &h, DC_SEM_SHARED, FALSE), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(h), NO_ERROR);
}

TEST(MutexSem, RecursiveAndCounted)
{
    HMTX m = newMutex();
    // Requests by the owner nest, and the count records how many releases must follow.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DosRequestMutexSem(m, SEM_IMMEDIATE_RETURN), NO_ERROR);
    PID pid;
    TID owner;
    ULONG count;
    EXPECT_EQ(DosQueryMutexSem(m, &pid, &owner, &count), NO_ERROR);
    EXPECT_EQ(owner, DosQueryCurrentThreadId());
    EXPECT_EQ(count, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
    // After the third release the mutex is free, so a fourth release reports not-owner and the
    // owner reads back as 0.
    EXPECT_EQ(DosReleaseMutexSem(m), ERROR_NOT_OWNER);
    EXPECT_EQ(DosQueryMutexSem(m, &pid, &owner, &count), NO_ERROR);
    EXPECT_EQ(owner, 0u);
    EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);

    HMTX owned = newMutex(TRUE);
    // Created owned, so the creating thread can release it at once.
    EXPECT_EQ(DosReleaseMutexSem(owned), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(owned), NO_ERROR);
}

TEST(MuxWaitSem, WaitAnyAndWaitAllOverEvents)
{
    HEV a = newEvent(), b = newEvent();
    // Each record pairs a semaphore with a user value that a satisfied wait reports back.
    SEMRECORD recs[] = {{a, 10}, {b, 20}};
    HMUX any = 0, all = 0;
    ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &any, 2, recs, DCMW_WAIT_ANY), NO_ERROR);
    ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &all, 2, recs, DCMW_WAIT_ALL), NO_ERROR);
    ULONG user = 0;
    EXPECT_EQ(DosWaitMuxWaitSem(any, 10, &user), ERROR_TIMEOUT);

    DosPostEventSem(b);
    // Only b is posted, so wait-any succeeds and reports b's value, 20.
    EXPECT_EQ(DosWaitMuxWaitSem(any, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(user, 20u);
    EXPECT_EQ(DosWaitMuxWaitSem(all, 10, &user), ERROR_TIMEOUT);
    DosPostEventSem(a);
    EXPECT_EQ(DosWaitMuxWaitSem(any, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(user, 10u) << "the first satisfied member in list order";
    EXPECT_EQ(DosWaitMuxWaitSem(all, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(user, 20u);

    // A member closed while listed can no longer be posted, but the lists
    // still wait on it until it is deleted from them.
    DosResetEventSem(a, nullptr);
    EXPECT_EQ(DosCloseEventSem(a), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWaitMuxWaitSem(all, SEM_IMMEDIATE_RETURN, &user), ERROR_TIMEOUT);
    EXPECT_EQ(DosDeleteMuxWaitSem(all, a), NO_ERROR);
    EXPECT_EQ(DosWaitMuxWaitSem(all, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(DosCloseMuxWaitSem(all), NO_ERROR);
    EXPECT_EQ(DosDeleteMuxWaitSem(any, a), NO_ERROR);
    // Deleting a semaphore that is not in the list is ERROR_INVALID_HANDLE.
    EXPECT_EQ(DosDeleteMuxWaitSem(any, a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosDeleteMuxWaitSem(any, b), NO_ERROR);
    // A list emptied of members cannot be waited on, but it accepts new members afterward.
    EXPECT_EQ(DosWaitMuxWaitSem(any, SEM_IMMEDIATE_RETURN, &user), ERROR_EMPTY_MUXWAIT);
    SEMRECORD rec{b, 30};
    EXPECT_EQ(DosAddMuxWaitSem(any, &rec), NO_ERROR);
    EXPECT_EQ(DosWaitMuxWaitSem(any, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    EXPECT_EQ(user, 30u);
    EXPECT_EQ(DosCloseMuxWaitSem(any), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(b), NO_ERROR);
}

TEST(MuxWaitSem, MembershipRules)
{
    HEV ev = newEvent();
    HMTX m1 = newMutex(), m2 = newMutex();
    HMUX mux = 0;
    ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &mux, 0, nullptr, DCMW_WAIT_ALL), NO_ERROR);
    // self is the muxwait itself, and stale is a handle that was never created.
    SEMRECORD mutex1{m1, 1}, mutex2{m2, 2}, event{ev, 3}, self{mux, 4}, stale{0x7FFFFFF0, 5};
    EXPECT_EQ(DosAddMuxWaitSem(mux, &mutex1), NO_ERROR);
    // A list holds each semaphore once and only one kind. This list began with a mutex, so the
    // event has the wrong type.
    EXPECT_EQ(DosAddMuxWaitSem(mux, &mutex1), ERROR_DUPLICATE_HANDLE);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &event), ERROR_WRONG_TYPE);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &self), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &stale), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosAddMuxWaitSem(mux, &mutex2), NO_ERROR);

    // Wait-all over mutexes takes them all.
    ULONG user = 0;
    // Wait-all over mutexes acquires every member for the waiting thread, so each one must be
    // released afterward.
    EXPECT_EQ(DosWaitMuxWaitSem(mux, SEM_IMMEDIATE_RETURN, &user), NO_ERROR);
    TID owner1 = 0, owner2 = 0;
    DosQueryMutexSem(m1, nullptr, &owner1, nullptr);
    DosQueryMutexSem(m2, nullptr, &owner2, nullptr);
    EXPECT_EQ(owner1, DosQueryCurrentThreadId());
    EXPECT_EQ(owner2, DosQueryCurrentThreadId());
    EXPECT_EQ(DosReleaseMutexSem(m1), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(m2), NO_ERROR);

    HMUX bad = 0;
    EXPECT_EQ(DosCreateMuxWaitSem(nullptr, &bad, 0, nullptr, DCMW_WAIT_ANY | DCMW_WAIT_ALL), ERROR_INVALID_PARAMETER);
    // Exactly one of wait-any and wait-all must be given.
    EXPECT_EQ(DosCreateMuxWaitSem(nullptr, &bad, 0, nullptr, 0), ERROR_INVALID_PARAMETER);
    SEMRECORD mixed[] = {{m1, 1}, {ev, 2}};
    EXPECT_EQ(DosCreateMuxWaitSem(nullptr, &bad, 2, mixed, DCMW_WAIT_ANY), ERROR_WRONG_TYPE);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR) << "a refused creation leaves no reference behind";

    EXPECT_EQ(DosCloseMuxWaitSem(mux), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(m1), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(m2), NO_ERROR);
}

// --- with other threads -------------------------------------------------

TEST(SemThread, PulseReleasesOnlyThreadsAlreadyWaiting)
{
    HEV ev = newEvent();
    APIRET waitResult = 99;
    std::thread waiter([&] { waitResult = DosWaitEventSem(ev, SEM_INDEFINITE_WAIT); });
    // Acting before the thread blocks would let the pulse pass unseen and leave the thread waiting
    // forever.
    ASSERT_TRUE(waitUntil([&] { return waitersOn(ev) == 1; }));

    // What the framework's pulse does.
    ULONG count = 0;
    // Post and reset happen inside the critical section, so other threads' semaphore calls wait
    // until both are done. The already blocked waiter still wakes, and the reset reports a count
    // of 1.
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosPostEventSem(ev), NO_ERROR);
    EXPECT_EQ(DosResetEventSem(ev, &count), NO_ERROR);
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    waiter.join();
    EXPECT_EQ(waitResult, NO_ERROR);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(DosWaitEventSem(ev, SEM_IMMEDIATE_RETURN), ERROR_TIMEOUT) << "a later wait finds it reset";
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemThread, NoThreadSeesTheEventPostedInsideACriticalSection)
{
    HEV ev = newEvent();
    std::atomic<bool> stop{false};
    std::atomic<int> seenPosted{0}, polls{0};
    std::thread poller([&] {
        // polls counts the poller's immediate waits. The main loop pulses until the poller has
        // looked 20000 times, or gives up after 10,000,000 pulses.
        for (; !stop; ++polls)
            if (DosWaitEventSem(ev, SEM_IMMEDIATE_RETURN) == NO_ERROR)
                ++seenPosted;
    });
    // Pulse for as long as it takes the poller to look many times.
    for (int i = 0; polls < 20000 && i < 10000000; ++i) {
        DosEnterCritSec();
        DosPostEventSem(ev);
        DosResetEventSem(ev, nullptr);
        DosExitCritSec();
    }
    stop = true;
    poller.join();
    // Each poll lands either before the post or after the reset, so none ever finds the event
    // posted.
    EXPECT_EQ(seenPosted, 0);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemThread, CriticalSectionNestsAndIsOwned)
{
    // An exit with no matching enter underflows.
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);

    // Another thread's semaphore call waits for the section to end.
    HEV ev = newEvent();
    std::atomic<bool> posted{false};
    // One level of the section is still held, so this post waits for the exit below. posted is
    // read only after the join.
    std::thread poster([&] {
        DosPostEventSem(ev);
        posted = true;
    });
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
    poster.join();
    EXPECT_TRUE(posted);
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);

    // A thread that ends inside the section gives it up.
    std::thread([] { DosEnterCritSec(); }).join();
    EXPECT_EQ(DosPostEventSem(ev), ERROR_ALREADY_POSTED);
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemThread, MutexOwnerCheckTimeoutAndBusyClose)
{
    // The main thread owns the mutex from creation, so the other thread's release, bounded request
    // and close all fail.
    HMTX m = newMutex(TRUE);
    APIRET release = 0, request = 0, close = 0;
    std::thread other([&] {
        release = DosReleaseMutexSem(m);
        request = DosRequestMutexSem(m, 20);
        close = DosCloseMutexSem(m);
    });
    other.join();
    EXPECT_EQ(release, ERROR_NOT_OWNER);
    EXPECT_EQ(request, ERROR_TIMEOUT);
    EXPECT_EQ(close, ERROR_SEM_BUSY);

    // A waiting thread gets the mutex once the owner lets go of it.
    TID gotBy = 0;
    std::thread waiter([&] {
        if (DosRequestMutexSem(m, SEM_INDEFINITE_WAIT) == NO_ERROR) {
            DosQueryMutexSem(m, nullptr, &gotBy, nullptr);
            DosReleaseMutexSem(m);
        }
    });
    ASSERT_TRUE(waitUntil([&] { return waitersOn(m) == 1; }));
    EXPECT_EQ(DosCloseMutexSem(m), ERROR_SEM_BUSY) << "a thread waits on it";
    // The release hands the mutex to the blocked thread, which reads itself back as owner before
    // releasing it.
    EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
    waiter.join();
    EXPECT_NE(gotBy, 0u);
    EXPECT_NE(gotBy, DosQueryCurrentThreadId());
    EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
}

TEST(SemThread, MutexOfADeadOwnerPassesOnWithWarning)
{
    HMTX m = newMutex();
    // The thread takes the mutex and exits without releasing it.
    std::thread([&] { DosRequestMutexSem(m, SEM_INDEFINITE_WAIT); }).join();
    // The next requester gets the mutex with ERROR_SEM_OWNER_DIED and owns it all the same.
    EXPECT_EQ(DosRequestMutexSem(m, SEM_IMMEDIATE_RETURN), ERROR_SEM_OWNER_DIED);
    TID owner = 0;
    EXPECT_EQ(DosQueryMutexSem(m, nullptr, &owner, nullptr), NO_ERROR);
    EXPECT_EQ(owner, DosQueryCurrentThreadId());
    EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(m, SEM_IMMEDIATE_RETURN), NO_ERROR) << "the warning is given once";
    EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
}

TEST(SemThread, EventWithWaiterCannotBeClosed)
{
    HEV ev = newEvent();
    std::thread waiter([&] { DosWaitEventSem(ev, SEM_INDEFINITE_WAIT); });
    ASSERT_TRUE(waitUntil([&] { return waitersOn(ev) == 1; }));
    // A blocked waiter makes close fail. Posting frees the waiter, and close then succeeds.
    EXPECT_EQ(DosCloseEventSem(ev), ERROR_SEM_BUSY);
    DosPostEventSem(ev);
    waiter.join();
    EXPECT_EQ(DosCloseEventSem(ev), NO_ERROR);
}

TEST(SemThread, MuxWaitBlocksUntilItsConditionHolds)
{
    HEV a = newEvent(), b = newEvent();
    SEMRECORD recs[] = {{a, 1}, {b, 2}};
    // Both modes use the same two events, reset at the start of each pass because the previous
    // pass left them posted.
    for (ULONG mode : {DCMW_WAIT_ANY, DCMW_WAIT_ALL}) {
        DosResetEventSem(a, nullptr);
        DosResetEventSem(b, nullptr);
        HMUX mux = 0;
        ASSERT_EQ(DosCreateMuxWaitSem(nullptr, &mux, 2, recs, mode), NO_ERROR);
        std::atomic<bool> done{false};
        ULONG user = 0;
        std::thread waiter([&] {
            // user and done are checked only after the join, or for done only after the close
            // attempt.
            DosWaitMuxWaitSem(mux, SEM_INDEFINITE_WAIT, &user);
            done = true;
        });
        ASSERT_TRUE(waitUntil([&] { return waitersOn(mux) == 1; }));
        // Posting b satisfies wait-any at once, while wait-all still needs a.
        DosPostEventSem(b);
        if (mode == DCMW_WAIT_ALL) {
            // Still waiting for a: it must not have returned.
            EXPECT_EQ(DosCloseMuxWaitSem(mux), ERROR_SEM_BUSY);
            EXPECT_FALSE(done);
            DosPostEventSem(a);
        }
        waiter.join();
        // Both modes report 2 here.
        EXPECT_EQ(user, 2u);
        EXPECT_EQ(DosCloseMuxWaitSem(mux), NO_ERROR);
    }
    EXPECT_EQ(DosCloseEventSem(a), NO_ERROR);
    EXPECT_EQ(DosCloseEventSem(b), NO_ERROR);
}
