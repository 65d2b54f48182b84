// One thread's queue: posting, the full queue, WM_QUIT, filters, peeking,
// WM_PAINT and WM_TIMER made only when nothing else waits.
#include "wmtest.h"

using namespace wmtest;

namespace {

class WmQueueTest : public WmTest {
protected:
    // Waits (without sleeping) until the layer's clock has passed `ms` from now.
    void letTimePass(ULONG ms)
    {
        ULONG until = WinGetCurrentTime(hab) + ms;
        ASSERT_TRUE(waitFor([&] { return WinGetCurrentTime(hab) > until; }));
    }
};

TEST_F(WmQueueTest, PostedMessagesArriveInOrderAndAreDispatchedAsPosted)
{
    HWND a = makeWindow(HWND_OBJECT, 0);
    HWND b = makeWindow(HWND_OBJECT, 0);
    SpyStart(0);
    ASSERT_TRUE(WinPostMsg(a, WM_USER + 1, MPFROMLONG(1), MPFROMLONG(2)));
    ASSERT_TRUE(WinPostMsg(b, WM_USER + 2, nullptr, nullptr));
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 3, MPFROMLONG(3), nullptr));
    ASSERT_TRUE(WinPostMsg(0, WM_USER + 4, nullptr, nullptr));  // no window: the caller's queue
    EXPECT_TRUE(spyLog(0).empty());  // nothing is delivered by posting
    auto got = drain(hab);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].hwnd, a);
    EXPECT_EQ(got[1].hwnd, b);
    EXPECT_EQ(got[2].hwnd, 0u);
    EXPECT_EQ(got[2].msg, WM_USER + 3);
    EXPECT_EQ(got[3].msg, WM_USER + 4);
    EXPECT_SEQUENCE(0, {}, {{WM_USER + 1, SPY_POSTED, MPFROMLONG(1), MPFROMLONG(2), a}, {WM_USER + 2, SPY_POSTED, ANY, ANY, b}});
    EXPECT_FALSE(WinPostMsg(HWND_DESKTOP, WM_USER, nullptr, nullptr));  // the desktop has no queue
    EXPECT_FALSE(WinPostQueueMsg(0xDEAD, WM_USER, nullptr, nullptr));
}

TEST_F(WmQueueTest, The65thPostIsRefused)
{
    HWND w = makeWindow(HWND_OBJECT, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(WinPostMsg(w, WM_USER, MPFROMLONG(i), nullptr)) << i;
    EXPECT_FALSE(WinPostMsg(w, WM_USER, MPFROMLONG(64), nullptr));
    EXPECT_FALSE(WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr));
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.mp1, MPFROMLONG(0));
    EXPECT_TRUE(WinPostMsg(w, WM_USER, MPFROMLONG(65), nullptr));  // room again
    EXPECT_FALSE(WinPostMsg(w, WM_USER, MPFROMLONG(66), nullptr));
    auto got = drain(hab);
    ASSERT_EQ(got.size(), 64u);
    EXPECT_EQ(got.back().mp1, MPFROMLONG(65));

    // A queue created with its own size.
    WinDestroyMsgQueue(hmq);
    hmq = WinCreateMsgQueue(hab, 2);
    ASSERT_NE(hmq, 0u);
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, nullptr, nullptr));
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, nullptr, nullptr));
    EXPECT_FALSE(WinPostQueueMsg(hmq, WM_USER, nullptr, nullptr));
}

TEST_F(WmQueueTest, QueueCreationRules)
{
    EXPECT_EQ(WinCreateMsgQueue(hab, 0), 0u);  // one queue per thread
    EXPECT_EQ(WinQueryQueueOfThread(), hmq);
    EXPECT_FALSE(WinDestroyMsgQueue(0xDEAD));
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_EQ(WinQueryQueueOfThread(), 0u);
    EXPECT_EQ(makeWindow(HWND_DESKTOP), 0u);  // no queue: no windows
    EXPECT_EQ(WinCreateMsgQueue(hab, -1), 0u);
    EXPECT_EQ(WinCreateMsgQueue(0xDEAD, 0), 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    EXPECT_NE(hmq, 0u);
    EXPECT_EQ(WinInitialize(0), hab);  // one anchor block per thread
}

TEST_F(WmQueueTest, WmQuitEndsTheLoop)
{
    HWND w = makeWindow(HWND_OBJECT, 0);
    std::vector<ULONG> dispatched;
    setScript([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        dispatched.push_back(msg);
        return std::nullopt;
    });
    WinPostMsg(w, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(w, WM_CLOSE, nullptr, nullptr);  // the default posts WM_QUIT to the window
    WinPostMsg(w, WM_USER + 2, nullptr, nullptr);
    QMSG q;
    int loops = 0;
    while (WinGetMsg(hab, &q, 0, 0, 0)) {
        WinDispatchMsg(hab, &q);
        ASSERT_LT(++loops, 10);
    }
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(dispatched, (std::vector<ULONG>{WM_USER + 1, WM_CLOSE, WM_USER + 2}));
    // WM_QUIT is an ordinary message: peeking shows it, getting ends the loop.
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
}

TEST_F(WmQueueTest, FiltersAndPeeking)
{
    HWND a = makeWindow(HWND_OBJECT, 0);
    HWND child = makeWindow(a, 0);
    HWND b = makeWindow(HWND_OBJECT, 0);
    auto fill = [&] {
        WinPostMsg(b, WM_USER + 1, nullptr, nullptr);
        WinPostMsg(child, WM_USER + 2, nullptr, nullptr);
        WinPostMsg(a, WM_USER + 3, nullptr, nullptr);
        WinPostMsg(b, WM_CHAR, nullptr, nullptr);
    };
    struct Case {
        const char* what;
        HWND filter;
        ULONG first, last;
        std::vector<ULONG> order;  // what successive peeks with PM_REMOVE take
    };
    const Case cases[] = {
        {"no filter", 0, 0, 0, {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_CHAR}},
        {"window and its descendants", a, 0, 0, {WM_USER + 2, WM_USER + 3}},
        {"range", 0, WM_USER + 2, WM_USER + 3, {WM_USER + 2, WM_USER + 3}},
        {"wrapped range", 0, WM_USER + 3, WM_USER + 1, {WM_USER + 1, WM_USER + 3, WM_CHAR}},
        {"window and range", b, WM_CHAR, WM_CHAR, {WM_CHAR}},
    };
    for (const Case& c : cases) {
        fill();
        QMSG q;
        ASSERT_TRUE(WinPeekMsg(hab, &q, c.filter, c.first, c.last, PM_NOREMOVE)) << c.what;
        EXPECT_EQ(q.msg, c.order.front()) << c.what;  // peeking leaves it
        std::vector<ULONG> taken;
        while (WinPeekMsg(hab, &q, c.filter, c.first, c.last, PM_REMOVE))
            taken.push_back(q.msg);
        EXPECT_EQ(taken, c.order) << c.what;
        drain(hab);
    }
}

TEST_F(WmQueueTest, MessagesForDestroyedWindowsAreDropped)
{
    HWND w = makeWindow(HWND_OBJECT, 0);
    WinPostMsg(w, WM_USER, nullptr, nullptr);
    WinDestroyWindow(w);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(WinDispatchMsg(hab, nullptr), nullptr);
}

TEST_F(WmQueueTest, PaintComesOnlyWhenNothingElseWaits)
{
    HWND parent = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND child = makeWindow(parent, WS_VISIBLE, 10, 10, 20, 20);
    drain(hab);  // creation paints
    SpyStart(0);
    WinInvalidateRect(child, nullptr, FALSE);
    WinInvalidateRect(parent, nullptr, FALSE);
    WinPostMsg(parent, WM_USER + 1, nullptr, nullptr);
    WinPostMsg(child, WM_USER + 2, nullptr, nullptr);
    drain(hab);
    // Posted messages first; then WM_PAINT, the parent before its child; the
    // default procedure validates, so no second round.
    EXPECT_SEQUENCE(0, {}, {{WM_USER + 1, SPY_POSTED, ANY, ANY, parent},
                            {WM_USER + 2, SPY_POSTED, ANY, ANY, child},
                            {WM_PAINT, SPY_POSTED, nullptr, nullptr, parent},
                            {WM_PAINT, SPY_POSTED, nullptr, nullptr, child}});

    // A procedure that ignores WM_PAINT does not spin the queue.
    setScript([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_PAINT)
            return MRFROMLONG(0);
        return std::nullopt;
    });
    SpyClear();
    WinInvalidateRect(parent, nullptr, FALSE);
    drain(hab);
    EXPECT_SEQUENCE(parent, {}, {{WM_PAINT, SPY_POSTED}});
}

TEST_F(WmQueueTest, TimersFireWhenIdleOneAtATime)
{
    HWND w = makeWindow(HWND_OBJECT, 0);
    EXPECT_EQ(WinStartTimer(hab, w, 7, 1), 7u);
    letTimePass(20);  // many periods overdue
    WinPostMsg(w, WM_USER, nullptr, nullptr);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_USER);  // posted messages go first
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, WM_TIMER);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(q.msg, WM_TIMER);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 7);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));  // one message however late: no flood

    // WinGetMsg waits for the next one.
    SpyStart(w);
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    WinDispatchMsg(hab, &q);
    EXPECT_SEQUENCE(w, {}, {{WM_TIMER, SPY_POSTED, MPFROMSHORT(7)}});

    // Restarting resets the period; stopping ends it.
    EXPECT_EQ(WinStartTimer(hab, w, 7, 60 * 60 * 1000), 7u);
    letTimePass(5);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_TRUE(WinStopTimer(hab, w, 7));
    EXPECT_FALSE(WinStopTimer(hab, w, 7));
    EXPECT_EQ(WinStartTimer(hab, w, 0, 10), 0u);  // a window's timer needs an id

    // A timer without a window gets an id of its own; one of a destroyed window stops.
    ULONG id = WinStartTimer(hab, 0, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WinStartTimer(hab, w, 3, 1), 3u);
    WinDestroyWindow(w);
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_TIMER);
    EXPECT_EQ(q.hwnd, 0u);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), id);
    EXPECT_TRUE(WinStopTimer(hab, 0, id));
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(WmQueueTest, PaintGoesBeforeTimer)
{
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    WinStartTimer(hab, w, 1, 1);
    letTimePass(5);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_PAINT);
    WinDispatchMsg(hab, &q);
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_TIMER);
}

} // namespace
