// Messages between threads: cross-thread sends served by the receiver's
// loop, threads sending to each other, senders that must not hang, posts
// that wake a blocked loop, destruction across threads and shutdown.
#include "wmtest.h"

#include "platform/api/automation.h"
#include "platform/window/wm.h"

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>

using namespace wmtest;

namespace {

// A thread with its own anchor block and queue that runs a message loop.
// `setup` runs on the thread before the loop and returns the window that
// tests talk to.
class Worker {
public:
    // The thread creates its own anchor block and queue and runs setup there, so the window
    // belongs to that thread; it then loops on WinGetMsg until WM_QUIT. The constructor waits for
    // ready, so hwnd(), hmq() and id() hold the thread's values once it returns.
    explicit Worker(std::function<HWND()> setup = [] { return makeWindow(HWND_OBJECT, 0); })
    {
        std::promise<void> ready;
        auto started = ready.get_future();
        // ready lives in the constructor's frame; waiting on started keeps it alive until the
        // thread has set it.
        thread_ = std::thread([this, setup, &ready] {
            hab_ = WinInitialize(0);
            hmq_ = WinCreateMsgQueue(hab_, 0);
            tid_ = std::this_thread::get_id();
            hwnd_ = setup();
            ready.set_value();
            QMSG q;
            while (WinGetMsg(hab_, &q, 0, 0, 0))
                WinDispatchMsg(hab_, &q);
            WinDestroyMsgQueue(hmq_);
            WinTerminate(hab_);
        });
        started.wait();
    }
    ~Worker() { stop(); }

    // Posting WM_QUIT ends the thread's WinGetMsg loop. The joinable check lets the destructor
    // call this again after an explicit stop.
    void stop()
    {
        if (!thread_.joinable())
            return;
        WinPostQueueMsg(hmq_, WM_QUIT, nullptr, nullptr);
        thread_.join();
    }

    HWND hwnd() const { return hwnd_; }
    HMQ hmq() const { return hmq_; }
    std::thread::id id() const { return tid_; }

private:
    // The thread writes these before setting ready, and other threads read them after the
    // constructor's wait.
    std::thread thread_;
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND hwnd_ = 0;
    std::thread::id tid_;
};

class WmThreadTest : public WmTest {};

// WinSendMsg blocks until the worker's WinGetMsg serves it on the worker's thread. 41 + 1 comes
// back as 42, and only the worker sees itself inside a send.
TEST_F(WmThreadTest, CrossThreadSendIsServedByTheReceiversGetMsg)
{
    std::thread::id servedOn;
    BOOL inSend = FALSE;
    // The script runs on whichever thread handles the message, so servedOn records the worker's
    // id.
    setScript([&](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_USER + 1)
            return std::nullopt;
        servedOn = std::this_thread::get_id();
        inSend = WinInSendMsg(0);
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    });
    Worker worker;
    SpyStart(worker.hwnd());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(worker.hwnd(), WM_USER + 1, MPFROMLONG(41), MPFROMLONG(7))), 42u);
    EXPECT_EQ(servedOn, worker.id());
    EXPECT_TRUE(inSend);
    EXPECT_FALSE(WinInSendMsg(hab));
    EXPECT_SEQUENCE(worker.hwnd(), {}, {{WM_USER + 1, SPY_SENT, MPFROMLONG(41), MPFROMLONG(7)}});
}

// Another thread may invalidate a window at any time, also while the window
// paints synchronously: every paint runs on the owner's thread and nothing
// stays invalid.
TEST_F(WmThreadTest, InvalidatingFromAnotherThreadPaintsOnTheOwner)
{
    std::mutex m;
    std::set<std::thread::id> paintedOn;
    setScript([&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_PAINT)
            return std::nullopt;
        {
            std::lock_guard<std::mutex> lock(m);
            paintedOn.insert(std::this_thread::get_id());
        }
        WinEndPaint(WinBeginPaint(hwnd, 0, nullptr));
        return MRESULT(0);
    });
    Worker worker([] { return makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 64, 64); });
    // Lets the new window's first paint finish before the invalidations start.
    ASSERT_TRUE(AutoWaitIdle(20000));
    const HWND hwnd = worker.hwnd();
    for (int i = 0; i < 200; ++i) {
        // From here on, WS_SYNCPAINT makes an invalidation paint through a send to the owner
        // thread instead of a queued WM_PAINT.
        if (i == 100)  // the second half paints at once, through a send
            WinSetWindowULong(hwnd, QWL_STYLE, WinQueryWindowULong(hwnd, QWL_STYLE) | WS_SYNCPAINT);
        // For example, i = 7 gives (7, 7)-(11, 15); every rectangle stays inside the 64 x 64
        // window.
        RECTL r{i % 60, i % 50, i % 60 + 4, i % 50 + 8};
        EXPECT_TRUE(WinInvalidateRect(hwnd, &r, FALSE));
    }
    ASSERT_TRUE(AutoWaitIdle(20000));
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(paintedOn, std::set<std::thread::id>{worker.id()});
    }
    RECTL left{};
    // No update rectangle left means every invalidation was painted.
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, &left));
}

TEST_F(WmThreadTest, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    HWND mine = makeWindow(HWND_OBJECT, 0);
    std::atomic<int> servedHere{0}, servedThere{0};
    HWND theirs = 0;
    setScript([&](HWND h, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        switch (msg) {
        case WM_USER + 1:  // on the worker: ask the main thread, which is blocked in its send
            // The worker sends back to the main thread while main waits in its own send; main
            // serves it inside that wait, giving 5 * 2 + 1 = 11.
            return MRFROMLONG(LONGFROMMR(WinSendMsg(mine, WM_USER + 2, mp1, nullptr)) + 1);
        case WM_USER + 2:  // on the main thread
            return MRFROMLONG(LONGFROMMP(mp1) * 2);
        case WM_USER + 3:  // on the worker: a burst of sends to the main thread
            for (int i = 0; i < 200; ++i)
                WinSendMsg(mine, WM_USER + 4, nullptr, nullptr);
            return MRFROMLONG(0);
        case WM_USER + 4:
            // Counts by receiving window: sends to mine are served on the main thread, and sends
            // to theirs on the worker.
            ++(h == mine ? servedHere : servedThere);
            return MRFROMLONG(0);
        default:
            return std::nullopt;
        }
    });
    Worker worker;
    theirs = worker.hwnd();
    // A send answered with a send back.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(5), nullptr)), 11u);

    // Both threads sending to each other at the same time.
    ASSERT_TRUE(WinPostMsg(theirs, WM_USER + 3, nullptr, nullptr));
    // While the worker's handler sends 200 messages to mine, main sends 200 to theirs; each thread
    // has to serve the other's sends while it is blocked in its own.
    for (int i = 0; i < 200; ++i)
        WinSendMsg(theirs, WM_USER + 4, nullptr, nullptr);
    // WinServeSentMsgs lets main serve sends still waiting after its own loop of sends has
    // finished.
    ASSERT_TRUE(waitFor([&] {
        WinServeSentMsgs();
        return servedHere == 200;
    }));
    EXPECT_EQ(servedThere, 200);
}

TEST_F(WmThreadTest, SenderDoesNotHangWhenTheReceiverGoesAway)
{
    // The receiver never serves the send: it destroys its queue, or its
    // thread simply ends.
    for (bool destroyQueue : {true, false}) {
        // Atomic because the receiver, releaser and main threads all read or write these.
        std::atomic<HMQ> queue{0};
        std::atomic<HWND> window{0};
        std::atomic<bool> release{false};
        std::thread receiver([&] {
            HAB hab2 = WinInitialize(0);
            HMQ hmq2 = WinCreateMsgQueue(hab2, 0);
            window = makeWindow(HWND_OBJECT, 0);
            // queue is set after window, so once a queue is seen the window exists too.
            queue = hmq2;
            while (!release)
                std::this_thread::yield();
            if (destroyQueue) {
                WinDestroyMsgQueue(hmq2);
                WinTerminate(hab2);
            }
        });
        ASSERT_TRUE(waitFor([&] { return queue != 0; }));
        std::thread releaser([&] {
            // Releases the receiver only after main's send is queued on it, so the receiver goes
            // away with that send unserved.
            waitFor([&] { return plat::wm::pendingSends(queue) == 1; });
            release = true;
        });
        // The send returns a zero result. In the second round the thread simply ends without
        // destroying its queue.
        EXPECT_EQ(WinSendMsg(window, WM_USER, nullptr, nullptr), nullptr) << destroyQueue;
        releaser.join();
        receiver.join();
        // Either way, the receiver's window no longer exists.
        EXPECT_FALSE(WinIsWindow(hab, window));
    }
}

TEST_F(WmThreadTest, DestroyFromAnotherThreadRunsOnTheOwnerThread)
{
    std::thread::id destroyedOn;
    setScript([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_DESTROY)
            destroyedOn = std::this_thread::get_id();
        return std::nullopt;
    });
    Worker worker;
    // The destroy is carried out on the owner thread, so WM_DESTROY runs on the worker while this
    // call waits.
    EXPECT_TRUE(WinDestroyWindow(worker.hwnd()));
    EXPECT_EQ(destroyedOn, worker.id());
    EXPECT_FALSE(WinIsWindow(hab, worker.hwnd()));
}

TEST_F(WmThreadTest, ChildOfAnotherThreadDiesWithItsParentFirst)
{
    HWND parent = makeWindow(HWND_DESKTOP);
    std::thread::id childDestroyedOn;
    setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_DESTROY && h != parent)
            childDestroyedOn = std::this_thread::get_id();
        return std::nullopt;
    });
    // Created on the worker under the main thread's window, so the child belongs to the worker.
    Worker worker([&] { return makeWindow(parent); });
    HWND child = worker.hwnd();
    ASSERT_NE(child, 0u);
    EXPECT_EQ(WinQueryWindow(child, QW_PARENT), parent);
    SpyStart(0);
    EXPECT_TRUE(WinDestroyWindow(parent));
    // Only WM_DESTROY is compared: the child's must come before its parent's.
    EXPECT_SEQUENCE(0, {WM_DESTROY},
                    {{WM_DESTROY, SPY_SENT, ANY, ANY, child}, {WM_DESTROY, SPY_SENT, ANY, ANY, parent}});
    EXPECT_EQ(childDestroyedOn, worker.id());
    EXPECT_FALSE(WinIsWindow(hab, child));
}

TEST_F(WmThreadTest, PostsWakeABlockedLoopInOrder)
{
    std::vector<ULONG> got;
    std::atomic<bool> done{false};
    setScript([&](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_USER + 1)
            got.push_back(LONGFROMMP(mp1));
        if (msg == WM_USER + 2)
            done = true;
        return std::nullopt;
    });
    Worker worker;
    // Fifty posts reach a loop that may be blocked; the final WM_USER + 2 only sets done to mark
    // the end.
    for (ULONG i = 0; i < 50; ++i)
        ASSERT_TRUE(WinPostMsg(worker.hwnd(), WM_USER + 1, MPFROMLONG(i), nullptr));
    ASSERT_TRUE(WinPostMsg(worker.hwnd(), WM_USER + 2, nullptr, nullptr));
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    // Joining makes the worker's writes to got visible on this thread.
    worker.stop();  // joins: `got` is settled
    ASSERT_EQ(got.size(), 50u);
    for (ULONG i = 0; i < 50; ++i)
        EXPECT_EQ(got[i], i);
}

TEST_F(WmThreadTest, AllQueuesIdleWaitsForEveryLoop)
{
    std::atomic<bool> release{false};
    setScript([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Holds the worker inside its handler until release, so its queue counts as busy.
        if (msg == WM_USER + 1)
            while (!release)
                std::this_thread::yield();
        return std::nullopt;
    });
    Worker worker;
    ASSERT_TRUE(waitFor(plat::wm::allQueuesIdle));
    ASSERT_TRUE(WinPostMsg(worker.hwnd(), WM_USER + 1, nullptr, nullptr));
    ASSERT_TRUE(waitFor([&] { return !plat::wm::allQueuesIdle(); }));  // busy in its handler
    release = true;
    ASSERT_TRUE(waitFor(plat::wm::allQueuesIdle));
    // The new visible window has a pending paint, which alone makes this queue not idle. Draining
    // clears it, and a post makes the queue busy again.
    HWND mine = makeWindow(HWND_DESKTOP, WS_VISIBLE);  // a paint waits in this thread's queue
    EXPECT_FALSE(plat::wm::allQueuesIdle());
    drain(hab);
    EXPECT_TRUE(plat::wm::allQueuesIdle());
    WinPostMsg(mine, WM_USER, nullptr, nullptr);
    EXPECT_FALSE(plat::wm::allQueuesIdle());
}

TEST_F(WmThreadTest, ShutdownPostsQuitToQueuesThatDidNotCancel)
{
    std::promise<void> started, ended;
    auto startedFuture = started.get_future();
    auto endedFuture = ended.get_future();
    std::thread other([&] {
        HAB hab2 = WinInitialize(0);
        HMQ hmq2 = WinCreateMsgQueue(hab2, 0);
        started.set_value();
        QMSG q;
        while (WinGetMsg(hab2, &q, 0, 0, 0))
            WinDispatchMsg(hab2, &q);
        ended.set_value();
        WinDestroyMsgQueue(hmq2);
        WinTerminate(hab2);
    });
    // This queue cancels shutdown, so only the other queue should get WM_QUIT.
    ASSERT_TRUE(WinCancelShutdown(hmq, TRUE));
    startedFuture.wait();
    ASSERT_TRUE(WinShutdownSystem(hab, hmq));
    // ended is set after the other loop's WinGetMsg returned FALSE.
    endedFuture.wait();  // the other loop got its WM_QUIT
    other.join();
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));  // this queue did not
    // Once the cancel is withdrawn, a second shutdown reaches this queue too, so WinGetMsg returns
    // FALSE with WM_QUIT in q.
    ASSERT_TRUE(WinCancelShutdown(hmq, FALSE));
    ASSERT_TRUE(WinShutdownSystem(hab, hmq));
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_QUIT);
    // An unknown queue handle makes the call fail.
    EXPECT_FALSE(WinCancelShutdown(0xDEAD, TRUE));
}

} // namespace
