// Mouse input: routing to windows, the click and double-click messages,
// capture, activation on click, disabled windows, pointer shapes.
#include "wmtest.h"

#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"

#include <thread>

using namespace wmtest;

namespace {

MPARAM at(LONG x, LONG y)
{
    return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
}

const std::vector<ULONG> kMouse = {WM_MOUSEMOVE,     WM_BUTTON1DOWN,   WM_BUTTON1UP,   WM_BUTTON1DBLCLK,
                                   WM_BUTTON1CLICK,  WM_BUTTON2DOWN,   WM_BUTTON2UP,   WM_BUTTON2CLICK,
                                   WM_BUTTON2DBLCLK, WM_BUTTON3DOWN,   WM_BUTTON3UP,   WM_BUTTON3CLICK};
const std::vector<ULONG> kButtons = {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1DBLCLK, WM_BUTTON1CLICK,
                                     WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK};

HPOINTER sysPointer(LONG id)
{
    return WinQuerySysPointer(HWND_DESKTOP, id, FALSE);
}

// Two top-level windows side by side; A holds a child a1 at (10, 10).
class WmInputTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        a = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 200, 200);
        a1 = makeWindow(a, WS_VISIBLE, 10, 10, 50, 50, 7, a);
        b = makeWindow(HWND_DESKTOP, WS_VISIBLE, 300, 0, 200, 200);
        WinSetFocus(HWND_DESKTOP, a1);
        settle();
        SpyStart(0);
    }
    void TearDown() override
    {
        WinSetCapture(HWND_DESKTOP, 0);
        settle();
        WmTest::TearDown();
    }

    // Lets every queue (ours included) take its input.
    static void settle() { ASSERT_TRUE(AutoWaitIdle(20000)); }

    HWND a = 0, a1 = 0, b = 0;
};

TEST_F(WmInputTest, ClickGoesToTheWindowUnderThePointer)
{
    ASSERT_TRUE(AutoClick(1, 20, 25));
    settle();
    EXPECT_SEQUENCE(a1, kMouse,
                    {{WM_MOUSEMOVE, SPY_POSTED, at(10, 15), MPFROM2SHORT(HT_NORMAL, 0)},
                     {WM_BUTTON1DOWN, SPY_POSTED, at(10, 15), MPFROM2SHORT(HT_NORMAL, 0)},
                     {WM_BUTTON1UP, SPY_POSTED, at(10, 15)},
                     {WM_BUTTON1CLICK, SPY_POSTED, at(10, 15)}});
    EXPECT_TRUE(spyLog(a, kMouse).empty());
    POINTL p;
    ASSERT_TRUE(WinQueryPointerPos(HWND_DESKTOP, &p));
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 25);

    // Outside the child its parent gets it; the right button likewise.
    SpyClear();
    ASSERT_TRUE(AutoClick(2, 150, 150));
    settle();
    EXPECT_SEQUENCE(a, kButtons,
                    {{WM_BUTTON2DOWN, SPY_POSTED, at(150, 150)},
                     {WM_BUTTON2UP, SPY_POSTED, at(150, 150)},
                     {WM_BUTTON2CLICK, SPY_POSTED, at(150, 150)}});
}

TEST_F(WmInputTest, DoubleClickNeedsTimeAndDistance)
{
    struct Case {
        const char* name;
        ULONG waitMs;
        LONG dx;
        bool isDouble;
    } cases[] = {
        {"quick, same place", 0, 0, true},
        {"quick, within the distance", 0, 4, true},
        {"too far", 0, 5, false},
        {"too slow", static_cast<ULONG>(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) + 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoAdvanceInputClock(10000);  // nothing pairs with an earlier test's press
        SpyClear();
        ASSERT_TRUE(AutoClick(1, 20, 20));
        AutoAdvanceInputClock(c.waitMs);
        ASSERT_TRUE(AutoClick(1, 20 + c.dx, 20));
        settle();
        std::vector<Msg> expected = {{WM_BUTTON1DOWN, SPY_POSTED}, {WM_BUTTON1UP, SPY_POSTED},
                                     {WM_BUTTON1CLICK, SPY_POSTED}};
        if (c.isDouble) {
            expected.push_back({WM_BUTTON1DBLCLK, SPY_POSTED, at(10 + c.dx, 10)});
            expected.push_back({WM_BUTTON1UP, SPY_POSTED});
        } else {
            expected.push_back({WM_BUTTON1DOWN, SPY_POSTED});
            expected.push_back({WM_BUTTON1UP, SPY_POSTED});
            expected.push_back({WM_BUTTON1CLICK, SPY_POSTED});
        }
        EXPECT_SEQUENCE(a1, kButtons, expected);
    }

    // A third quick press starts over instead of making another double click.
    AutoAdvanceInputClock(10000);
    SpyClear();
    ASSERT_TRUE(AutoDoubleClick(1, 20, 20));
    ASSERT_TRUE(AutoClick(1, 20, 20));
    settle();
    auto log = spyLog(a1, {WM_BUTTON1DOWN, WM_BUTTON1DBLCLK});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].msg, WM_BUTTON1DOWN);
}

TEST_F(WmInputTest, Button2MovedPastTheThresholdBeginsOneDragAtThePress)
{
    const LONG t = WinQuerySysValue(HWND_DESKTOP, SV_CXMOTIONSTART);
    ASSERT_GT(t, 0);
    AutoAdvanceInputClock(10000);
    ASSERT_TRUE(AutoMouseMove(20, 20));
    settle();
    SpyClear();
    ASSERT_TRUE(AutoMouseButton(2, TRUE, 20, 20));
    settle();
    ASSERT_TRUE(AutoMouseMove(20 + t, 20 - t));  // on the threshold: not yet
    settle();
    ASSERT_TRUE(AutoMouseMove(21 + t, 20));
    settle();
    ASSERT_TRUE(AutoMouseMove(40, 40));  // once per press
    settle();
    ASSERT_TRUE(AutoMouseButton(2, FALSE, 40, 40));
    ASSERT_TRUE(AutoMouseButton(1, TRUE, 40, 40));  // button 1 drags nothing
    ASSERT_TRUE(AutoMouseMove(20, 20));
    ASSERT_TRUE(AutoMouseButton(1, FALSE, 20, 20));
    settle();
    EXPECT_SEQUENCE(a1, (std::vector<ULONG>{WM_MOUSEMOVE, WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON2DOWN, WM_BUTTON2UP,
                                            WM_BEGINDRAG}),
                    {{WM_BUTTON2DOWN, SPY_POSTED, at(10, 10)},
                     {WM_MOUSEMOVE, SPY_POSTED, at(10 + t, 10 - t)},
                     {WM_MOUSEMOVE, SPY_POSTED, at(11 + t, 10)},
                     {WM_BEGINDRAG, SPY_POSTED, at(10, 10), MPFROM2SHORT(TRUE, 0)},
                     {WM_MOUSEMOVE, SPY_POSTED, at(30, 30)},
                     {WM_BUTTON2UP, SPY_POSTED, at(30, 30)},
                     {WM_BUTTON1DOWN, SPY_POSTED, at(30, 30)},
                     {WM_MOUSEMOVE, SPY_POSTED, at(10, 10)},
                     {WM_BUTTON1UP, SPY_POSTED, at(10, 10)}});
}

TEST_F(WmInputTest, ClickOnlyForReleaseInThePressedWindowNearThePress)
{
    // Press in a1, release in A: no click anywhere.
    ASSERT_TRUE(AutoMouseButton(1, TRUE, 20, 20));
    ASSERT_TRUE(AutoMouseButton(1, FALSE, 120, 120));
    settle();
    EXPECT_SEQUENCE(a1, kButtons, {{WM_BUTTON1DOWN, SPY_POSTED}});
    EXPECT_SEQUENCE(a, kMouse, {{WM_MOUSEMOVE, SPY_POSTED, at(120, 120)}, {WM_BUTTON1UP, SPY_POSTED, at(120, 120)}});

    // Released in the same window but moved too far: still no click.
    SpyClear();
    AutoAdvanceInputClock(10000);
    ASSERT_TRUE(AutoMouseButton(1, TRUE, 15, 15));
    ASSERT_TRUE(AutoMouseButton(1, FALSE, 40, 40));
    settle();
    EXPECT_SEQUENCE(a1, kButtons, {{WM_BUTTON1DOWN, SPY_POSTED}, {WM_BUTTON1UP, SPY_POSTED}});
}

TEST_F(WmInputTest, CaptureTakesAllMouseMessages)
{
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, a1));
    ASSERT_TRUE(AutoClick(1, 350, 50));  // over B
    settle();
    EXPECT_SEQUENCE(a1, kMouse,
                    {{WM_MOUSEMOVE, SPY_POSTED, at(340, 40)},
                     {WM_BUTTON1DOWN, SPY_POSTED, at(340, 40)},
                     {WM_BUTTON1UP, SPY_POSTED, at(340, 40)},
                     {WM_BUTTON1CLICK, SPY_POSTED, at(340, 40)}});
    EXPECT_TRUE(spyLog(b, kMouse).empty());
    // Capture does not activate the window under the pointer.
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);

    // Positions left and below the window come as negative coordinates.
    SpyClear();
    ASSERT_TRUE(AutoMouseMove(0, 0));
    settle();
    EXPECT_SEQUENCE(a1, kMouse, {{WM_MOUSEMOVE, SPY_POSTED, at(-10, -10)}});

    SpyClear();
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    ASSERT_TRUE(AutoClick(1, 350, 50));
    settle();
    EXPECT_TRUE(spyLog(a1, kMouse).empty());
    EXPECT_EQ(spyLog(b, kButtons).size(), 3u);
}

TEST_F(WmInputTest, PressActivatesAndRaisesBeforeItsMessage)
{
    HWND b1 = makeWindow(b, WS_VISIBLE, 0, 0, 20, 20);
    HWND owned = makeWindow(HWND_DESKTOP, WS_VISIBLE, 600, 0, 50, 50, 0, b);
    HWND other = makeWindow(HWND_DESKTOP, WS_VISIBLE, 700, 0, 50, 50);  // unrelated, stays below
    WinSetFocus(HWND_DESKTOP, b1);
    WinSetFocus(HWND_DESKTOP, a1);
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    SpyClear();

    ASSERT_TRUE(AutoClick(1, 450, 150));
    settle();
    EXPECT_TRUE(sameSequence(spyLog(0, {WM_ACTIVATE, WM_SETFOCUS, WM_BUTTON1DOWN}),
                             {{WM_SETFOCUS, SPY_SENT, MPFROMHWND(b1), MPFROMSHORT(FALSE), a1},
                              {WM_ACTIVATE, SPY_SENT, MPFROMSHORT(FALSE), MPFROMHWND(a), a},
                              {WM_ACTIVATE, SPY_SENT, MPFROMSHORT(TRUE), MPFROMHWND(b), b},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(a1), MPFROMSHORT(TRUE), b1},
                              {WM_BUTTON1DOWN, SPY_POSTED, at(150, 150), ANY, b}},
                             0));
    // B comes to the top with the window it owns above it.
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), owned);
    EXPECT_EQ(WinQueryWindow(owned, QW_NEXT), b);
    EXPECT_EQ(WinQueryWindow(b, QW_NEXT), a);
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_BOTTOM), other);

    // A press in the active window changes nothing of that.
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 310, 10));
    settle();
    EXPECT_TRUE(spyLog(0, {WM_ACTIVATE, WM_SETFOCUS}).empty());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b1);
}

TEST_F(WmInputTest, OverlappingWindowsTheTopmostGetsThePress)
{
    WinSetWindowPos(b, HWND_TOP, 150, 0, 0, 0, SWP_MOVE | SWP_ZORDER);  // B covers A's right part
    settle();
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 180, 100));
    settle();
    EXPECT_EQ(spyLog(b, {WM_BUTTON1DOWN}).size(), 1u);
    EXPECT_TRUE(spyLog(a, {WM_BUTTON1DOWN}).empty());

    // Clicking A's uncovered part raises it; the overlap is then A's.
    ASSERT_TRUE(AutoClick(1, 100, 100));
    AutoAdvanceInputClock(10000);
    ASSERT_TRUE(AutoClick(1, 180, 100));
    settle();
    EXPECT_EQ(spyLog(a, {WM_BUTTON1DOWN}).size(), 2u);
    EXPECT_EQ(spyLog(b, {WM_BUTTON1DOWN}).size(), 1u);
}

TEST_F(WmInputTest, DisabledAndHiddenWindowsGetNoMouseInput)
{
    WinSetActiveWindow(HWND_DESKTOP, b);
    WinEnableWindow(a1, FALSE);
    SpyClear();
    // Over a disabled child: nothing for it or its parent, but the press
    // still activates the top-level window.
    ASSERT_TRUE(AutoClick(1, 20, 20));
    settle();
    EXPECT_TRUE(spyLog(a1, kMouse).empty());
    EXPECT_TRUE(spyLog(a, kMouse).empty());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);

    // A disabled top-level window is neither clicked nor activated.
    WinEnableWindow(a1, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, a);
    WinEnableWindow(b, FALSE);
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 350, 50));
    settle();
    EXPECT_TRUE(spyLog(b, kMouse).empty());
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), a);

    // A hidden child is looked through.
    WinShowWindow(a1, FALSE);
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 20, 20));
    settle();
    EXPECT_TRUE(spyLog(a1, kMouse).empty());
    EXPECT_EQ(spyLog(a, {WM_BUTTON1DOWN}).size(), 1u);

    // Over no window at all the input just goes.
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 900, 700));
    settle();
    EXPECT_TRUE(spyLog(0, kMouse).empty());
}

TEST_F(WmInputTest, OwnerChoosesThePointerThroughControlPointer)
{
    HPOINTER proposedSeen = 0, shownWhenAsked = 0;
    HPOINTER answer = sysPointer(SPTR_TEXT);
    setScript([&](HWND hwnd, ULONG msg, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        if (hwnd == a && msg == WM_CONTROLPOINTER) {
            proposedSeen = LONGFROMMP(mp2);
            shownWhenAsked = WinQueryPointer(HWND_DESKTOP);
            return MRFROMLONG(answer);
        }
        return std::nullopt;
    });
    WinSetPointer(HWND_DESKTOP, sysPointer(SPTR_WAIT));
    ASSERT_TRUE(AutoMouseMove(30, 30));
    settle();
    EXPECT_SEQUENCE(a, {WM_CONTROLPOINTER}, {{WM_CONTROLPOINTER, SPY_SENT, MPFROMSHORT(7), MPFROMLONG(sysPointer(SPTR_ARROW))}});
    EXPECT_EQ(proposedSeen, sysPointer(SPTR_ARROW));
    EXPECT_EQ(shownWhenAsked, sysPointer(SPTR_WAIT));  // asked before the pointer changes
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), answer);

    // An answer of 0: the owner has set the pointer itself.
    answer = 0;
    WinSetPointer(HWND_DESKTOP, sysPointer(SPTR_MOVE));
    ASSERT_TRUE(AutoMouseMove(31, 30));
    settle();
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), sysPointer(SPTR_MOVE));

    // A window without an owner shows the arrow.
    SpyClear();
    ASSERT_TRUE(AutoMouseMove(150, 150));
    settle();
    EXPECT_TRUE(spyLog(0, {WM_CONTROLPOINTER}).empty());
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), sysPointer(SPTR_ARROW));
}

TEST_F(WmInputTest, MouseMessagesCarryTheShiftKeys)
{
    ASSERT_TRUE(AutoKey(VK_SHIFT, 0, TRUE, FALSE));
    ASSERT_TRUE(AutoKey(VK_CTRL, 0, TRUE, FALSE));
    ASSERT_TRUE(AutoClick(1, 20, 20));
    ASSERT_TRUE(AutoKey(VK_CTRL, 0, FALSE, FALSE));
    ASSERT_TRUE(AutoKey(VK_SHIFT, 0, FALSE, FALSE));
    settle();
    auto log = spyLog(a1, {WM_BUTTON1DOWN});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(SHORT2FROMMP(log[0].mp2), KC_SHIFT | KC_CTRL);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0);
}

TEST_F(WmInputTest, SetPointerPosMovesAndIsCutToTheScreen)
{
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 40, 45));
    settle();
    EXPECT_SEQUENCE(a1, kMouse, {{WM_MOUSEMOVE, SPY_POSTED, at(30, 35)}});
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, -50, 100000));
    POINTL p;
    WinQueryPointerPos(HWND_DESKTOP, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) - 1);
}

// Input is routed when it is taken: a key typed right after a click goes to
// the window the click gave the focus to.
TEST_F(WmInputTest, KeyAfterClickFollowsTheNewFocus)
{
    HWND b1 = makeWindow(b, WS_VISIBLE, 0, 0, 20, 20);
    WinSetFocus(HWND_DESKTOP, b1);
    WinSetFocus(HWND_DESKTOP, a1);
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 450, 150));
    ASSERT_TRUE(AutoTypeKey(0, 'x', 0));
    settle();
    EXPECT_EQ(spyLog(b1, {WM_CHAR}).size(), 2u);  // press and release
    EXPECT_TRUE(spyLog(a1, {WM_CHAR}).empty());
}

TEST_F(WmInputTest, UnhandledKeysTravelUpTheOwnerChain)
{
    ASSERT_TRUE(AutoTypeKey(VK_F10, 0, 0));
    settle();
    EXPECT_SEQUENCE(a1, {WM_CHAR}, {{WM_CHAR, SPY_POSTED}, {WM_CHAR, SPY_POSTED}});
    EXPECT_SEQUENCE(a, {WM_CHAR}, {{WM_CHAR, SPY_SENT}, {WM_CHAR, SPY_SENT}});
}

class WmInputThreadTest : public WmInputTest {};

// A window of another thread takes its input in its own loop; waiting for
// idle queues waits for that thread too.
TEST_F(WmInputThreadTest, WindowTakesItsInputInItsOwnLoop)
{
    std::atomic<HWND> hwnd{0};
    std::thread worker([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 600, 300, 100, 100);
        hwnd = w;
        QMSG m;
        while (WinGetMsg(h, &m, 0, 0, 0))
            WinDispatchMsg(h, &m);
        WinDestroyWindow(w);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    ASSERT_TRUE(waitFor([&] { return hwnd.load() != 0; }));
    settle();
    SpyClear();
    ASSERT_TRUE(AutoClick(1, 650, 350));
    settle();
    EXPECT_SEQUENCE(hwnd.load(), kButtons,
                    {{WM_BUTTON1DOWN, SPY_POSTED, at(50, 50)},
                     {WM_BUTTON1UP, SPY_POSTED, at(50, 50)},
                     {WM_BUTTON1CLICK, SPY_POSTED, at(50, 50)}});
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwnd.load());
    WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
    worker.join();
}

} // namespace
