// The cursor (caret): creation, showing, position, clipping, blinking.
#include "wmtest.h"

#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"

#include <thread>

using namespace wmtest;

namespace {

// Fixture for the cursor tests: each test gets a fresh visible 100x100 top-level window `w`, plus
// the colour of its corner pel, which later reads are compared against to spot the caret's
// inversion.
class WmCursorTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
        // Waits for idle before sampling, so that `base` is read after the window's drawing has
        // settled.
        ASSERT_TRUE(AutoWaitIdle(20000));
        ASSERT_TRUE(AutoQueryPel(w, 0, 0, &base));
    }

    // Reads one pel of `w`; a failed query is only a non-fatal expectation, and the test goes on
    // with the returned value.
    ULONG pel(LONG x, LONG y)
    {
        ULONG rgb = 0xDEAD;
        EXPECT_TRUE(AutoQueryPel(w, x, y, &rgb));
        return rgb;
    }
    // True only when the pel is `base` with its low 24 bits flipped; for example, a base of
    // 0xC0C0C0 must read 0x3F3F3F. This assumes the pel had the corner's colour before the caret
    // was drawn.
    bool inverted(LONG x, LONG y) { return pel(x, y) == (base ^ 0xFFFFFF); }

    AUTOCARET caret()
    {
        // Zero-initialised, so a failed query yields all flags false and a zero blink count.
        AUTOCARET c{};
        EXPECT_TRUE(AutoQueryCaret(w, &c));
        return c;
    }

    // What the blink timer does when the queue delivers it.
    void blink()
    {
        // Builds the timer message with `TID_CURSOR` in mp1 and dispatches it directly, so each
        // call steps the blink phase once without waiting for a timer period.
        QMSG m{w, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(TID_CURSOR)), nullptr, 0, {0, 0}, 0};
        WinDispatchMsg(hab, &m);
    }

    HWND w = 0;
    ULONG base = 0;
};

TEST_F(WmCursorTest, ShowMoveBlinkAndDestroy)
{
    SpyStart(w);
    // A 2x12 flashing cursor at (10, 20); no clip rectangle is passed, so `rclClip` falls back to
    // the window's own width of 100.
    ASSERT_TRUE(WinCreateCursor(w, 10, 20, 2, 12, CURSOR_FLASH, nullptr));
    CURSORINFO ci;
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_EQ(ci.hwnd, w);
    EXPECT_EQ(ci.x, 10);
    EXPECT_EQ(ci.y, 20);
    EXPECT_EQ(ci.cx, 2);
    EXPECT_EQ(ci.cy, 12);
    EXPECT_EQ(ci.fs, CURSOR_FLASH);
    EXPECT_EQ(ci.rclClip.xRight, 100);

    // Hidden until shown.
    EXPECT_FALSE(caret().fShown);
    EXPECT_FALSE(inverted(10, 20));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    EXPECT_TRUE(caret().fDrawn);
    EXPECT_TRUE(inverted(10, 20));
    // The cursor covers x 10..11 and y 20..31: (11, 31) is its last pel, while (12, 20) and (10,
    // 32) lie one past its right and top edges.
    EXPECT_TRUE(inverted(11, 31));
    EXPECT_FALSE(inverted(12, 20));
    EXPECT_FALSE(inverted(10, 32));

    // Each timer tick flips the blink phase; the window never sees them.
    blink();
    // The first tick hides the cursor and counts one blink.
    EXPECT_FALSE(caret().fDrawn);
    EXPECT_EQ(caret().cBlinks, 1u);
    EXPECT_FALSE(inverted(10, 20));
    blink();
    EXPECT_TRUE(caret().fDrawn);
    // Even though the ticks were dispatched to `w`, the spy logs no `WM_TIMER` for it.
    EXPECT_TRUE(spyLog(w, {WM_TIMER}).empty());

    // A move shows the cursor at once at its new place.
    blink();
    // The earlier `blink()` left the cursor in its hidden phase, so `fDrawn` here shows that the
    // move redraws it at once. A size of 0x0 with `CURSOR_SETPOS` keeps the old 2x12.
    ASSERT_TRUE(WinCreateCursor(w, 30, 40, 0, 0, CURSOR_SETPOS, nullptr));
    EXPECT_TRUE(caret().fDrawn);
    EXPECT_TRUE(inverted(30, 40));
    EXPECT_FALSE(inverted(10, 20));
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_EQ(ci.cx, 2);  // the size stays

    ASSERT_TRUE(WinShowCursor(w, FALSE));
    EXPECT_FALSE(caret().fDrawn);
    EXPECT_FALSE(inverted(30, 40));

    ASSERT_TRUE(WinDestroyCursor(w));
    // After destroy, every cursor call on `w` fails.
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_FALSE(WinDestroyCursor(w));
    EXPECT_FALSE(WinCreateCursor(w, 1, 1, 0, 0, CURSOR_SETPOS, nullptr));
    EXPECT_FALSE(WinShowCursor(w, TRUE));
}

TEST_F(WmCursorTest, BlinkTimerRunsAndIsTheLayersOwn)
{
    // The cursor's timer ID cannot be started by the application; the call returns 0.
    EXPECT_EQ(WinStartTimer(hab, w, TID_CURSOR, 10), 0u);  // reserved
    ASSERT_TRUE(WinCreateCursor(w, 0, 0, 2, 10, CURSOR_FLASH, nullptr));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    QMSG m;
    // Waits for the first real blink tick delivered through the queue.
    ASSERT_TRUE(WinGetMsg(hab, &m, w, WM_TIMER, WM_TIMER));  // one blink period
    EXPECT_EQ(LONGFROMMP(m.mp1), TID_CURSOR);
    WinDispatchMsg(hab, &m);
    EXPECT_EQ(caret().cBlinks, 1u);
    EXPECT_FALSE(caret().fDrawn);

    // A steady cursor has no timer.
    ASSERT_TRUE(WinCreateCursor(w, 0, 0, 2, 10, CURSOR_SOLID, nullptr));
    EXPECT_FALSE(WinPeekMsg(hab, &m, w, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    // A tick on a solid cursor leaves it drawn.
    blink();
    EXPECT_TRUE(caret().fDrawn);
}

TEST_F(WmCursorTest, ClipShapesAndVisibility)
{
    RECTL clip{0, 0, 95, 95};
    // The 10x10 cursor would span 90..99; (94, 94) lies inside both it and the clip, while (96,
    // 96) is inside the cursor but outside the clip.
    ASSERT_TRUE(WinCreateCursor(w, 90, 90, 10, 10, CURSOR_SOLID, &clip));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    EXPECT_TRUE(inverted(94, 94));
    EXPECT_FALSE(inverted(96, 96));

    ASSERT_TRUE(WinCreateCursor(w, 10, 10, 6, 6, CURSOR_FRAME, nullptr));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    // `CURSOR_FRAME` inverts only the outline of 10..15: (10, 12) is on the left edge and (15, 15)
    // is the top-right corner, while the inside pel (12, 12) is untouched.
    EXPECT_TRUE(inverted(10, 12));
    EXPECT_TRUE(inverted(15, 15));
    EXPECT_FALSE(inverted(12, 12));

    ASSERT_TRUE(WinCreateCursor(w, 10, 10, 4, 4, CURSOR_HALFTONE, nullptr));
    ASSERT_TRUE(WinShowCursor(w, TRUE));
    // Halftone inverts a pattern, so horizontally adjacent pels differ.
    EXPECT_NE(inverted(10, 10), inverted(11, 10));

    // Nothing is drawn while the window is hidden; the cursor stays.
    WinShowWindow(w, FALSE);
    EXPECT_FALSE(caret().fDrawn);
    WinShowWindow(w, TRUE);
    EXPECT_TRUE(caret().fDrawn);

    // It goes with its window.
    WinDestroyWindow(w);
    AUTOCARET c;
    EXPECT_FALSE(AutoQueryCaret(w, &c));
    CURSORINFO ci;
    EXPECT_FALSE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
}

TEST_F(WmCursorTest, OneCursorPerThread)
{
    // A second window on the same thread.
    HWND w2 = makeWindow(HWND_DESKTOP, WS_VISIBLE, 200, 0, 50, 50);
    ASSERT_TRUE(WinCreateCursor(w, 1, 1, 2, 10, CURSOR_FLASH, nullptr));
    // Creating on `w2` replaces `w`'s cursor, since the thread holds only one; after this, calls
    // naming `w` fail.
    ASSERT_TRUE(WinCreateCursor(w2, 1, 1, 2, 10, 0, nullptr));
    CURSORINFO ci;
    ASSERT_TRUE(WinQueryCursorInfo(HWND_DESKTOP, &ci));
    EXPECT_EQ(ci.hwnd, w2);
    EXPECT_FALSE(WinShowCursor(w, TRUE));
    EXPECT_FALSE(WinDestroyCursor(w));
    AUTOCARET c;
    EXPECT_FALSE(AutoQueryCaret(w, &c));
    // Handle 0 queries the thread's cursor, whichever window it is on.
    EXPECT_TRUE(AutoQueryCaret(0, &c));
    EXPECT_EQ(c.hwnd, w2);
}

class WmCursorThreadTest : public WmCursorTest {};

TEST_F(WmCursorThreadTest, OnlyOnWindowsOfTheCallingThread)
{
    // Starts at TRUE, so the check passes only if the other thread's call really returned FALSE.
    std::atomic<BOOL> created{TRUE};
    std::thread other([&] {
        // The thread needs its own anchor block and message queue before it makes window calls.
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        created = WinCreateCursor(w, 1, 1, 2, 10, 0, nullptr);
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    other.join();
    EXPECT_FALSE(created.load());
    // The desktop window does not belong to this thread either.
    EXPECT_FALSE(WinCreateCursor(HWND_DESKTOP, 1, 1, 2, 10, 0, nullptr));
}

} // namespace
