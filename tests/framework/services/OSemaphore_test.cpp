/*
 * Checks the semaphore wrappers: event semaphores and their result codes, named create and open
 * with their length limit, recursive mutex ownership, mux-wait sets in any and all mode, and how
 * pulse and a mutex owned elsewhere behave across threads.
 */
#include "framework/services/OSemaphore.h"
#include "platform/api/automation.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using testing_support::waitUntil;

TEST(OEventSem, ResultsAreSystemCodesCutTo16Bits)
{
    OEventSem ev;
    ASSERT_NE(ev.handle(), 0u);
    ULONG count = 99;
    // A new event is not posted: a wait times out and a reset reports it already reset.
    EXPECT_EQ(ev.wait(10), ERROR_TIMEOUT);
    EXPECT_EQ(ev.reset(), ERROR_ALREADY_RESET);
    EXPECT_EQ(ev.post(), 0);
    EXPECT_EQ(ev.post(), ERROR_ALREADY_POSTED);
    EXPECT_EQ(ev.wait(), 0);
    // The second post, though answered ERROR_ALREADY_POSTED, still counts, so the count read back
    // is 2.
    EXPECT_EQ(ev.reset(&count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ev.close(), 0);
    // Closing zeroes the handle, which is why a second close does nothing and a post fails.
    EXPECT_EQ(ev.handle(), 0u);
    EXPECT_EQ(ev.close(), 0) << "closing twice is harmless";
    EXPECT_EQ(ev.post(), ERROR_INVALID_HANDLE);

    OEventSem shared(OEventSem::shared);
    EXPECT_NE(shared.handle(), 0u);
    // The flag objects give fixed bit values, checked here.
    EXPECT_EQ(OEventSem::shared(), 1u);
    EXPECT_EQ(OMuxWaitSem::waitAny(), 2u);
    EXPECT_EQ(OMuxWaitSem::waitAll(), 4u);
}

TEST(OEventSem, NamedCreateAndOpen)
{
    OEventSem created("fw.named", 1);
    ASSERT_NE(created.handle(), 0u);
    // 0 opens an existing semaphore and 1 creates one; creating a name that exists fails.
    OEventSem opened("fw.named", 0);
    EXPECT_EQ(opened.handle(), created.handle());
    OEventSem duplicate("fw.named", 1);
    EXPECT_EQ(duplicate.handle(), 0u);

    OEventSem unknown("fw.nobody", 0);
    EXPECT_EQ(unknown.handle(), 0u);
    EXPECT_EQ(unknown.post(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(unknown.open(nullptr), 0xffff);
    // Opening without a name fails.
    EXPECT_EQ(unknown.create(nullptr), 0) << "a null name makes a private semaphore";
    EXPECT_NE(unknown.handle(), 0u);

    // 127 characters with the "\SEM32\" prefix fit; one more is refused, not cut.
    std::string fits(120, 'n'), tooLong(121, 'n');
    OEventSem longest(fits.c_str(), 1);
    EXPECT_NE(longest.handle(), 0u);
    OEventSem refused;
    EXPECT_EQ(refused.create(tooLong.c_str()), 0xffff);
    EXPECT_EQ(refused.handle(), 0u);
    EXPECT_EQ(refused.open((fits + "n").c_str()), 0xffff);
    // The first 120 characters of tooLong equal fits, so this opens the semaphore longest created.
    OEventSem cut(tooLong.substr(0, 120).c_str(), 0);
    EXPECT_EQ(cut.handle(), longest.handle());
    // Mutex names are refused at the same length.
    OMutexSem longMutex(tooLong.c_str());
    EXPECT_EQ(longMutex.handle(), 0u);
}

TEST(OMutexSem, RecursiveRequestAndRelease)
{
    OMutexSem m;
    ASSERT_NE(m.handle(), 0u);
    EXPECT_EQ(m.request(), 0);
    // The owner can request again, even with no wait; two requests take two releases, and a third
    // fails.
    EXPECT_EQ(m.request(0), 0);
    EXPECT_EQ(m.release(), 0);
    EXPECT_EQ(m.release(), 0);
    EXPECT_EQ(m.release(), ERROR_NOT_OWNER);

    OMutexSem named("fw.mutex");
    EXPECT_NE(named.handle(), 0u);
    OMutexSem unnamed(nullptr);
    EXPECT_NE(unnamed.handle(), 0u);
}

TEST(OMuxWaitSem, AnyAllAddAndRemove)
{
    OEventSem a, b;
    OMuxWaitSem any(OMuxWaitSem::waitAny), all(OMuxWaitSem::waitAll);
    for (OMuxWaitSem* mux : {&any, &all}) {
        // Added by reference and by pointer with user values 1 and 2.
        EXPECT_EQ(mux->add(a, 1), 0);
        EXPECT_EQ(mux->add(&b, 2), 0);
    }
    ULONG user = 0;
    EXPECT_EQ(any.wait(10, &user), ERROR_TIMEOUT);
    b.post();
    // Only b was posted, so its user value 2 comes back.
    EXPECT_EQ(any.wait(&user), 0);
    EXPECT_EQ(user, 2u);
    // The all set also waits for a, which was never posted.
    EXPECT_EQ(all.wait(10, &user), ERROR_TIMEOUT);
    // Once a is removed, only b is left, and b is posted.
    EXPECT_EQ(all.remove(a), 0);
    EXPECT_EQ(all.wait(), 0);
    EXPECT_EQ(all.remove(&a), ERROR_INVALID_HANDLE);
    EXPECT_EQ(all.add(nullptr, 3), ERROR_INVALID_HANDLE);
    EXPECT_EQ(all.remove(nullptr), ERROR_INVALID_HANDLE);
}

TEST(OSemThread, PulseReleasesEveryWaiterAndLeavesTheEventReset)
{
    OEventSem ev;
    constexpr int WAITERS = 3;
    std::vector<std::thread> waiters;
    std::atomic<int> released{0};
    for (int i = 0; i < WAITERS; ++i)
        waiters.emplace_back([&] {
            if (ev.wait() == 0)
                ++released;
        });
    // Pulses only after all three threads are blocked on the semaphore; a thread that started
    // waiting later would miss the pulse and its join would hang.
    ASSERT_TRUE(waitUntil([&] {
        ULONG n = 0;
        AutoQuerySemWaiters(ev.handle(), &n);
        return n == WAITERS;
    }));
    EXPECT_EQ(ev.pulse(), 0);
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(released, WAITERS);
    // The pulse leaves the event reset.
    EXPECT_EQ(ev.wait(0), ERROR_TIMEOUT) << "later waiters are not released";
}

TEST(OSemThread, MutexReleaseByAnotherThreadFails)
{
    OMutexSem m;
    ASSERT_EQ(m.request(), 0);
    USHORT release = 0, request = 0;
    std::thread([&] {
        // Another thread neither releases nor gets the mutex the test thread holds; its request
        // gives up after 10 ms.
        release = m.release();
        request = m.request(10);
    }).join();
    EXPECT_EQ(release, ERROR_NOT_OWNER);
    EXPECT_EQ(request, ERROR_TIMEOUT);
    EXPECT_EQ(m.release(), 0);
}
