// Focus, activation and capture.
#include "wmtest.h"

using namespace wmtest;

namespace {

// Fixture for the focus tests: `frameA` holds `a1` and `a2`, and `frameB` holds `b1` and is owned
// by `frameA`. Focus starts cleared, and the spy watches every window.
class WmFocusTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        frameA = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 200, 200);
        a1 = makeWindow(frameA, WS_VISIBLE, 0, 0, 50, 50);
        a2 = makeWindow(frameA, WS_VISIBLE, 60, 0, 50, 50);
        // The last argument makes `frameA` the owner; this is why destroying `frameB` hands
        // activation back to `frameA`.
        frameB = makeWindow(HWND_DESKTOP, WS_VISIBLE, 300, 0, 200, 200, 0, frameA);
        b1 = makeWindow(frameB, WS_VISIBLE, 0, 0, 50, 50);
        // Clearing the focus means the first `WinSetFocus` in a test starts from no focus and no
        // active window.
        WinSetFocus(HWND_DESKTOP, 0);
        SpyStart(0);
    }

    // Returns the focus and activation messages logged since the previous call and clears the log,
    // so each check sees only the messages of the step before it.
    static std::vector<SPYMSG> focusLog()
    {
        auto log = spyLog(0, {WM_FOCUSCHANGE, WM_SETFOCUS, WM_ACTIVATE});
        SpyClear();
        return log;
    }

    HWND frameA = 0, a1 = 0, a2 = 0, frameB = 0, b1 = 0;
};

// Message parameters for the TRUE/FALSE flag that `WM_SETFOCUS` and `WM_ACTIVATE` carry.
MPARAM yes = MPFROMSHORT(TRUE), no = MPFROMSHORT(FALSE);

TEST_F(WmFocusTest, FocusChangeOrder)
{
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
    // Starting from no focus, activation comes first, then the gaining window's messages; their
    // mp1 is 0 because no window had the focus.
    EXPECT_TRUE(sameSequence(focusLog(),
                             {{WM_ACTIVATE, SPY_SENT, yes, MPFROMHWND(frameA), frameA},
                              {WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(0), MPFROM2SHORT(TRUE, 0), a1},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(0), yes, a1}},
                             0));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);

    // Within one top-level window: no activation messages.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a2));
    // The losing window is told first, with mp1 naming the new window; the gaining window's mp1
    // then names the old one.
    EXPECT_TRUE(sameSequence(focusLog(),
                             {{WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(a2), MPFROM2SHORT(FALSE, 0), a1},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(a2), no, a1},
                              {WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(a1), MPFROM2SHORT(TRUE, 0), a2},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(a1), yes, a2}},
                             0));

    // Into another top-level window: losing side, activation, gaining side.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b1));
    EXPECT_TRUE(sameSequence(focusLog(),
                             {{WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(b1), MPFROM2SHORT(FALSE, 0), a2},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(b1), no, a2},
                              {WM_ACTIVATE, SPY_SENT, no, MPFROMHWND(frameA), frameA},
                              {WM_ACTIVATE, SPY_SENT, yes, MPFROMHWND(frameB), frameB},
                              {WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(a2), MPFROM2SHORT(TRUE, 0), b1},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(a2), yes, b1}},
                             0));

    // Setting the same focus again says nothing; no focus at all deactivates.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b1));
    EXPECT_TRUE(focusLog().empty());
    // Focus set to the desktop means no focus: `b1` loses it with mp1 0, and `frameB` is
    // deactivated last.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, HWND_DESKTOP));
    EXPECT_TRUE(sameSequence(focusLog(),
                             {{WM_FOCUSCHANGE, SPY_SENT, MPFROMHWND(0), MPFROM2SHORT(FALSE, 0), b1},
                              {WM_SETFOCUS, SPY_SENT, MPFROMHWND(0), no, b1},
                              {WM_ACTIVATE, SPY_SENT, no, MPFROMHWND(frameB), frameB}},
                             0));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(WmFocusTest, WindowsThatCannotTakeTheFocus)
{
    HWND hidden = makeWindow(frameA, 0);
    HWND underHidden = makeWindow(hidden, WS_VISIBLE);
    HWND disabled = makeWindow(frameA, WS_VISIBLE | WS_DISABLED);
    HWND underDisabled = makeWindow(disabled, WS_VISIBLE);
    HWND object = makeWindow(HWND_OBJECT, WS_VISIBLE);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a1));
    SpyClear();
    // Each of these fails: a hidden window, a child of a hidden window, a disabled window, a child
    // of a disabled window, an object window, and a handle `makeWindow` never returned.
    for (HWND h : {hidden, underHidden, disabled, underDisabled, object, HWND(0xDEAD0)})
        EXPECT_FALSE(WinSetFocus(HWND_DESKTOP, h)) << h;
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a1);
    // A refused focus change sends no messages and leaves `a1` focused.
    EXPECT_TRUE(focusLog().empty());
}

TEST_F(WmFocusTest, ActivationGivesTheFocusBackWhereItWas)
{
    WinSetFocus(HWND_DESKTOP, a2);
    WinSetFocus(HWND_DESKTOP, b1);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frameA));
    // Activating `frameA` restores the focus to `a2`, the window that last held it inside
    // `frameA`.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a2);
    EXPECT_TRUE(WinSetActiveWindow(HWND_DESKTOP, a1));  // already active: nothing moves
    // `a1` names a window inside `frameA`, which is already active; the call still succeeds.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), a2);
    // `SWP_ACTIVATE` likewise restores `b1` inside `frameB`.
    ASSERT_TRUE(WinSetWindowPos(frameB, 0, 0, 0, 0, 0, SWP_ACTIVATE));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b1);
    ASSERT_TRUE(WinSetWindowPos(frameB, 0, 0, 0, 0, 0, SWP_DEACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(WmFocusTest, FocusLeavesWindowsThatGo)
{
    HWND inner = makeWindow(a1, WS_VISIBLE);
    WinSetFocus(HWND_DESKTOP, inner);
    SpyClear();
    // Hiding moves the focus to the nearest ancestor that can take it.
    WinShowWindow(a1, FALSE);
    // Hiding `a1` also hides `inner`; neither can hold the focus, so it climbs to `frameA`.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frameA);
    // Destroying the focus window: the losing messages come before WM_DESTROY.
    WinShowWindow(a1, TRUE);
    WinSetFocus(HWND_DESKTOP, inner);
    SpyClear();
    WinDestroyWindow(a1);
    // `inner` gets its losing `WM_SETFOCUS`, naming `frameA` as the new focus, before its
    // `WM_DESTROY`.
    EXPECT_SEQUENCE(inner, std::vector<ULONG>({WM_SETFOCUS, WM_DESTROY}), {{WM_SETFOCUS, SPY_SENT, MPFROMHWND(frameA), no}, {WM_DESTROY, SPY_SENT}});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frameA);
    // The active top-level window goes: its owner's window takes over.
    WinSetFocus(HWND_DESKTOP, b1);
    // `frameB` is owned by `frameA`, so `frameA` becomes active and takes the focus itself.
    WinDestroyWindow(frameB);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frameA);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), frameA);
    WinDestroyWindow(frameA);
    // With no top-level window left, nothing is focused or active.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), 0u);
}

TEST_F(WmFocusTest, Capture)
{
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_TRUE(WinSetCapture(HWND_DESKTOP, a1));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), a1);
    EXPECT_TRUE(WinSetCapture(HWND_DESKTOP, 0));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // An invalid handle is refused.
    EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, 0xDEAD0));
    EXPECT_TRUE(WinSetCapture(HWND_DESKTOP, b1));
    // Destroying `frameB` also destroys `b1`, its child, which held the capture.
    WinDestroyWindow(frameB);  // a dying window lets go
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

} // namespace
