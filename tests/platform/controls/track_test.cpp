// Rectangle tracking: the arithmetic of a step, and the modal loop driven
// by queued input the way a user drags or types.
#include "ctltest.h"

#include "platform/api/automation.h"
#include "platform/api/track.h"
#include "platform/controls/trackrect.h"

#include <thread>

namespace {

using namespace ctltest;

std::string str(const RECTL& r)
{
    return std::to_string(r.xLeft) + "," + std::to_string(r.yBottom) + "," + std::to_string(r.xRight) + "," +
           std::to_string(r.yTop);
}

// A horizontal band 6 pels high across a 200 x 150 window, as a split bar
// is tracked: it moves up and down only, between 3 and 147.
TRACKINFO barInfo()
{
    TRACKINFO ti{};
    ti.cyBorder = 3;
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 8;
    ti.rclTrack = RECTL{0, 97, 200, 103};
    ti.rclBoundary = RECTL{200, 3, 0, 147};
    ti.ptlMinTrackSize = ti.ptlMaxTrackSize = POINTL{200, 6};
    ti.fs = TF_MOVE;
    return ti;
}

TEST(TrackRect, StepArithmetic)
{
    struct Case {
        const char* what;
        ULONG fs;
        RECTL boundary;
        LONG grid, min, max;
        LONG dx, dy;
        const char* expected;
    };
    const RECTL wide{0, 0, 100, 100};
    const Case cases[] = {
        {"a move inside the boundary", TF_MOVE, wide, 1, 0, 0, 5, -7, "15,3,35,23"},
        {"a move held at the boundary", TF_MOVE, wide, 1, 0, 0, 500, -500, "80,0,100,20"},
        {"an inverted x axis does not move", TF_MOVE, RECTL{100, 0, 0, 100}, 1, 0, 0, 30, 30, "10,40,30,60"},
        {"a rectangle larger than the boundary stays", TF_MOVE, RECTL{0, 0, 15, 100}, 1, 0, 0, 30, 0,
         "10,10,30,30"},
        {"grid steps cut toward zero", TF_MOVE, wide, 4, 0, 0, 7, -7, "14,6,34,26"},
        {"the right edge alone", TF_RIGHT, wide, 1, 0, 0, 12, 12, "10,10,42,30"},
        {"the right edge held at the minimum size", TF_RIGHT, wide, 1, 5, 0, -40, 0, "10,10,15,30"},
        {"the edges held at the maximum size", TF_LEFT | TF_TOP, wide, 1, 0, 25, -40, 200, "5,10,30,35"},
        {"an edge never crosses the other", TF_TOP, wide, 1, 0, 0, 0, -50, "10,10,30,10"},
    };
    for (const Case& c : cases) {
        TRACKINFO ti{};
        ti.fs = c.fs;
        ti.rclBoundary = c.boundary;
        ti.cxGrid = ti.cyGrid = c.grid;
        ti.ptlMinTrackSize = POINTL{c.min, c.min};
        ti.ptlMaxTrackSize = POINTL{c.max, c.max};
        EXPECT_EQ(str(plat::track::movedRect(ti, RECTL{10, 10, 30, 30}, c.dx, c.dy)), c.expected) << c.what;
    }
}

TEST(TrackRect, BandIsTheFrameOfTheBorderWidths)
{
    TRACKINFO ti = barInfo();
    plat::Region band = plat::track::bandOf(ti, RECTL{0, 97, 200, 103});
    EXPECT_EQ(band.area(), 200 * 6);  // two strips of 3 make the whole bar
    ti.cyBorder = 1;
    EXPECT_EQ(plat::track::bandOf(ti, RECTL{0, 97, 200, 103}).area(), 200 * 2);
    ti.cxBorder = ti.cyBorder = 0;  // neither: a one-pel outline
    EXPECT_EQ(plat::track::bandOf(ti, RECTL{0, 0, 10, 10}).area(), 36);
}

class TrackLoop : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        win = wmtest::makeWindow(owner, WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 200, 150, 9);
        child = wmtest::makeWindow(win, WS_VISIBLE, 0, 80, 200, 40, 10);  // under the band's start
        ASSERT_NE(child, 0u);
        wmtest::drain(hab);
        WinSetFocus(HWND_DESKTOP, win);
        SpyStart(win);
    }
    // Desktop point of a point of the window.
    POINTL onDesktop(LONG x, LONG y)
    {
        POINTL p{x, y};
        WinMapWindowPoints(win, HWND_DESKTOP, &p, 1);
        return p;
    }
    // The pel as shown (band included) differs from the pel drawn.
    bool inverted(HWND hwnd, LONG x, LONG y)
    {
        ULONG shown = 0;
        AutoQueryPel(hwnd, x, y, &shown);
        return shown == (pelOf(hwnd, x, y) ^ 0xFFFFFF);
    }

    HWND win = 0;
    HWND child = 0;
};

// Started by a press, the band follows the pointer over the child, held
// inside the boundary and fixed across; the release accepts. The window
// sees none of the mouse input of the drag.
TEST_F(TrackLoop, DragFollowsThePointerAndTheReleaseAccepts)
{
    TRACKINFO ti = barInfo();
    BOOL result = FALSE;
    bool bandSeen = false, startLeft = false, drawnUntouched = false;
    const POINTL press = onDesktop(20, 130), end = onDesktop(25, 190);
    wmtest::setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (h != win)
            return std::nullopt;
        if (msg == WM_BUTTON1DOWN) {
            WinStartTimer(hab, win, 7, 1);  // fires once the drag's input is taken
            result = WinTrackRect(win, 0, &ti);
            return MRESULT(0);
        }
        if (msg == WM_TIMER) {
            WinStopTimer(hab, win, 7);
            // The band now lies at 141..147, over the window and not over
            // the child; only what is shown changed.
            bandSeen = inverted(win, 20, 141) && inverted(win, 199, 146);
            startLeft = !inverted(child, 20, 20) && !inverted(win, 20, 140);
            drawnUntouched = pelOf(win, 20, 141) == 0xFFFFFF;
            AutoMouseButton(1, FALSE, end.x, end.y);
            return MRESULT(0);
        }
        return std::nullopt;
    });
    AutoMouseButton(1, TRUE, press.x, press.y);
    AutoMouseMove(end.x, end.y);
    wmtest::drain(hab);
    EXPECT_TRUE(result);
    EXPECT_EQ(str(ti.rclTrack), "0,141,200,147");
    EXPECT_TRUE(bandSeen);
    EXPECT_TRUE(startLeft);
    EXPECT_TRUE(drawnUntouched);
    EXPECT_FALSE(inverted(win, 20, 141));  // the band went with the loop
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // The pointer came to the press; after it the loop took every move.
    EXPECT_MSGS(win, {WM_MOUSEMOVE, WM_BUTTON1DOWN, WM_BUTTON1UP},
                {{WM_MOUSEMOVE, SPY_POSTED}, {WM_BUTTON1DOWN, SPY_POSTED}});
}

// Without a button the arrow keys move the band by the keyboard steps; keys
// against the boundary do not pile up; Enter accepts.
TEST_F(TrackLoop, KeyboardStepsAndEnterAccepts)
{
    TRACKINFO ti = barInfo();
    for (int i = 0; i < 20; ++i)
        AutoTypeKey(VK_DOWN, 0, 0);
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_NEWLINE, '\r', 0);
    EXPECT_TRUE(WinTrackRect(win, 0, &ti));
    EXPECT_EQ(str(ti.rclTrack), "0,11,200,17");
    EXPECT_MSGS(win, {WM_CHAR}, {});
}

// Esc cancels: the rectangle is as it was and nothing shown has changed.
TEST_F(TrackLoop, EscChangesNothing)
{
    TRACKINFO ti = barInfo();
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_ESC, 0x1B, 0);
    EXPECT_FALSE(WinTrackRect(win, 0, &ti));
    EXPECT_EQ(str(ti.rclTrack), "0,97,200,103");
    for (LONG y : {90, 100, 105, 110})
        EXPECT_FALSE(inverted(win, 30, y)) << y;
}

// Another thread's send is served while the loop runs; that thread ends it.
TEST_F(TrackLoop, SendsFromOtherThreadsAreServed)
{
    wmtest::setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (h == win && msg == WM_USER + 1)
            return MRFROMLONG(42);
        return std::nullopt;
    });
    ULONG reply = 0;
    std::thread other([&] {
        HAB h = WinInitialize(0);
        reply = LONGFROMMR(WinSendMsg(win, WM_USER + 1, nullptr, nullptr));
        AutoTypeKey(VK_ESC, 0x1B, 0);
        WinTerminate(h);
    });
    TRACKINFO ti = barInfo();
    EXPECT_FALSE(WinTrackRect(win, 0, &ti));
    other.join();
    EXPECT_EQ(reply, 42u);
}

// Losing the capture cancels, also when it goes while the loop waits.
TEST_F(TrackLoop, LostCaptureCancels)
{
    TRACKINFO ti = barInfo();
    BOOL result = TRUE;
    std::thread other;
    wmtest::setScript([&](HWND h, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (h != win)
            return std::nullopt;
        if (msg == WM_BUTTON1DOWN) {
            WinStartTimer(hab, win, 7, 1);
            result = WinTrackRect(win, 0, &ti);
            return MRESULT(0);
        }
        if (msg == WM_TIMER) {
            WinStopTimer(hab, win, 7);
            other = std::thread([] { WinSetCapture(HWND_DESKTOP, 0); });
            return MRESULT(0);
        }
        return std::nullopt;
    });
    const POINTL press = onDesktop(20, 130), moved = onDesktop(20, 140);
    AutoMouseButton(1, TRUE, press.x, press.y);
    AutoMouseMove(moved.x, moved.y);
    wmtest::drain(hab);
    ASSERT_TRUE(other.joinable());
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(str(ti.rclTrack), "0,97,200,103");
    AutoMouseButton(1, FALSE, moved.x, moved.y);
    wmtest::drain(hab);
}

// WM_QUIT ends the loop and stays for the loop outside; refusals.
TEST_F(TrackLoop, QuitCancelsAndIsPostedAgain)
{
    TRACKINFO ti = barInfo();
    WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
    EXPECT_FALSE(WinTrackRect(win, 0, &ti));
    QMSG q{};
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_QUIT);

    EXPECT_FALSE(WinTrackRect(win, 0, nullptr));
    EXPECT_FALSE(WinTrackRect(0, 0, &ti));
    HWND elsewhere = 0;
    std::thread([&] {
        HAB h = WinInitialize(0);
        HMQ m = WinCreateMsgQueue(h, 0);
        elsewhere = wmtest::makeWindow(HWND_OBJECT, 0);
        WinDestroyMsgQueue(m);  // the window stays until its thread's windows go
        WinTerminate(h);
    }).join();
    EXPECT_FALSE(WinTrackRect(elsewhere, 0, &ti));
}

} // namespace
