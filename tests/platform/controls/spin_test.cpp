// Spin buttons: limits and wrapping, arrays of strings (copied), the value
// query with its buffer, arrows and keys with their notifications, typing,
// and masters spinning their servants.
#include "../window/wmtest.h"

#include "platform/api/ctl.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace wmtest;

namespace {

// Keyboard flags with a repeat count of 1 and a scan code of 0.
MPARAM keyMp1(USHORT fl) { return MPFROMSH2CH(fl, 1, 0); }

// Each test gets a visible owner and a spin button with id 5, master and numeric-only, with the
// spy on the owner; notes() filters that spy log by sender.
class SpinTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        owner = makeWindow(HWND_DESKTOP, WS_VISIBLE, 50, 50, 300, 200);
        spin = make(5, SPBS_MASTER | SPBS_NUMERICONLY);
        ASSERT_NE(spin, 0u);
        SpyStart(owner);
    }

    // Every spin button is 80 x 24 at x 10; the height is given by y, and no control data is
    // passed.
    HWND make(ULONG id, ULONG style, LONG y = 10)
    {
        return WinCreateWindow(owner, WC_ID(WC_SPINBUTTON), "", WS_VISIBLE | style, 10, y, 80, 24, owner, HWND_TOP,
                               id, nullptr, nullptr);
    }

    // -999 is left in place if nothing is written. With a buffer size of 0 the value comes back as
    // a LONG, and SPBQ_DONOTUPDATE leaves any typed text untaken.
    LONG value(HWND hwnd = 0)
    {
        LONG v = -999;
        WinSendMsg(hwnd ? hwnd : spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        return v;
    }

    // With a buffer size the same query writes the value as text; the buffer starts zeroed, so a
    // query that writes nothing gives an empty string.
    std::string text(HWND hwnd = 0)
    {
        char buf[64] = {};
        WinSendMsg(hwnd ? hwnd : spin, SPBM_QUERYVALUE, MPFROMP(buf), MPFROM2SHORT(sizeof buf, SPBQ_DONOTUPDATE));
        return buf;
    }

    void key(HWND hwnd, USHORT fl, USHORT ch, USHORT vk)
    {
        WinSendMsg(hwnd, WM_CHAR, keyMp1(fl), MPFROM2SHORT(ch, vk));
    }
    void vkey(USHORT vk, USHORT extra = 0) { key(spin, KC_VIRTUALKEY | extra, 0, vk); }
    // Each character goes through unsigned char so that a byte above 127 does not sign-extend into
    // the USHORT.
    void type(const char* chars)
    {
        for (const char* p = chars; *p; ++p)
            key(spin, KC_CHAR, static_cast<unsigned char>(*p), 0);
    }

    // The notification codes the owner got from one spin button, in order.
    std::vector<USHORT> notes(HWND from = 0)
    {
        std::vector<USHORT> codes;
        for (const SPYMSG& m : spyLog(owner, {WM_CONTROL})) {
            // mp2 carries the handle of the spin button that sent the notification; notifications
            // from any other button are skipped, while SpyClear still drops them.
            if (HWNDFROMMP(m.mp2) != (from ? from : spin))
                continue;
            EXPECT_EQ(m.fl, SPY_SENT);
            // The low short of mp1 must be the sender's own window id.
            EXPECT_EQ(SHORT1FROMMP(m.mp1), WinQueryWindowUShort(HWNDFROMMP(m.mp2), QWS_ID));
            codes.push_back(SHORT2FROMMP(m.mp1));
        }
        SpyClear();
        return codes;
    }

    // Window rectangles start at the bottom left, so 5 pels below the top hits the upper arrow and
    // 5 above the bottom hits the lower one, both 6 pels in from the right edge.
    POINTL arrowPoint(HWND hwnd, bool up)
    {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        return POINTL{r.xRight - 6, up ? r.yTop - 5 : r.yBottom + 5};
    }
    void mouse(HWND hwnd, ULONG msg, POINTL p)
    {
        WinSendMsg(hwnd, msg, MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y)), nullptr);
    }

    HWND owner = 0, spin = 0;
};

using Codes = std::vector<USHORT>;

TEST_F(SpinTest, LimitsValuesAndWrapping)
{
    struct Step {
        const char* what;
        ULONG msg;
        LONG mp1;
        LONG mp2;
        BOOL result;
        LONG valueAfter;
    };
    // Steps run in order on one button: 3 - 5 = -2 leaves the 11 values from 0 to 10 and wraps
    // round to 9, and 9 + 2 = 11 wraps to 0; new limits clamp the value (7 becomes 5), while
    // overridden limits leave 5 outside them, and the next spin up starts from 50, the end nearer
    // to 5, giving 51; the limits -10 and -20 clamp 51 to -10.
    const Step steps[] = {
        {"limits", SPBM_SETLIMITS, 10, 0, TRUE, 0},
        {"up", SPBM_SPINUP, 3, 0, TRUE, 3},
        {"down past the lower limit wraps", SPBM_SPINDOWN, 5, 0, TRUE, 9},
        {"up past the upper limit wraps", SPBM_SPINUP, 2, 0, TRUE, 0},
        {"a value outside is refused", SPBM_SETCURRENTVALUE, 11, 0, FALSE, 0},
        {"a value inside is taken", SPBM_SETCURRENTVALUE, 7, 0, TRUE, 7},
        {"new limits keep the value inside", SPBM_SETLIMITS, 5, -5, TRUE, 5},
        {"lower above upper is refused", SPBM_SETLIMITS, 1, 2, FALSE, 5},
        {"overriding limits leaves the value", SPBM_OVERRIDESETLIMITS, 100, 50, TRUE, 5},
        {"spinning starts from the nearer end", SPBM_SPINUP, 1, 0, TRUE, 51},
        {"negative ranges", SPBM_SETLIMITS, -10, -20, TRUE, -10},
        {"down from the top", SPBM_SPINDOWN, 1, 0, TRUE, -11},
    };
    for (const Step& s : steps) {
        // Values go through ULONG so that the negative limits keep their bit pattern in the
        // MPARAM.
        EXPECT_EQ(LONGFROMMR(WinSendMsg(spin, s.msg, MPFROMLONG(static_cast<ULONG>(s.mp1)),
                                        MPFROMLONG(static_cast<ULONG>(s.mp2)))),
                  s.result)
            << s.what;
        EXPECT_EQ(value(), s.valueAfter) << s.what;
    }
    EXPECT_EQ(text(), "-11");
    LONG upper = 0, lower = 0;
    // The upper limit comes back through mp1's pointer and the lower one through mp2's.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower))));
    EXPECT_EQ(upper, -10);
    EXPECT_EQ(lower, -20);
}

TEST_F(SpinTest, ArrowClickGivesItsNotificationsAndRepeatsWhileHeld)
{
    // Limits 0 to 100; the setup's messages are then dropped from the log.
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(100), MPFROMLONG(0));
    SpyClear();
    // The press on the up arrow captures the mouse, takes the focus and spins once: the first
    // SPBN_UPARROW and SPBN_CHANGE.
    mouse(spin, WM_BUTTON1DOWN, arrowPoint(spin, true));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), spin);
    // The repeat timer's ticks, as the queue would deliver them.
    WinSendMsg(spin, WM_TIMER, MPFROMLONG(1), nullptr);
    WinSendMsg(spin, WM_TIMER, MPFROMLONG(1), nullptr);
    // Each of the two ticks spins once more, so the value reaches 3; the release sends
    // SPBN_ENDSPIN and frees the capture.
    mouse(spin, WM_BUTTON1UP, arrowPoint(spin, true));
    EXPECT_EQ(notes(), (Codes{SPBN_SETFOCUS, SPBN_UPARROW, SPBN_CHANGE, SPBN_UPARROW, SPBN_CHANGE, SPBN_UPARROW,
                              SPBN_CHANGE, SPBN_ENDSPIN}));
    EXPECT_EQ(value(), 3);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    // Once released, a late tick spins nothing.
    WinSendMsg(spin, WM_TIMER, MPFROMLONG(1), nullptr);
    EXPECT_EQ(value(), 3);

    // No SPBN_SETFOCUS this time, since the button already has the focus; the value goes down from
    // 3 to 2.
    mouse(spin, WM_BUTTON1DOWN, arrowPoint(spin, false));
    mouse(spin, WM_BUTTON1UP, arrowPoint(spin, false));
    EXPECT_EQ(notes(), (Codes{SPBN_DOWNARROW, SPBN_CHANGE, SPBN_ENDSPIN}));
    EXPECT_EQ(value(), 2);

    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(notes(), (Codes{SPBN_KILLFOCUS}));
}

TEST_F(SpinTest, FastSpinTakesBiggerStepsTheLongerTheArrowIsHeld)
{
    // A fast-spinning master with id 6, at y 60.
    HWND fast = make(6, SPBS_MASTER | SPBS_FASTSPIN, 60);
    for (HWND h : {spin, fast}) {
        WinSendMsg(h, SPBM_SETLIMITS, MPFROMLONG(1000), MPFROMLONG(0));
        mouse(h, WM_BUTTON1DOWN, arrowPoint(h, true));
        for (int i = 0; i < 20; ++i)
            WinSendMsg(h, WM_TIMER, MPFROMLONG(1), nullptr);
        mouse(h, WM_BUTTON1UP, arrowPoint(h, true));
    }
    EXPECT_EQ(value(spin), 21);
    // The press and 20 ticks make 21 steps: the plain button moves by 1 each time, 21 in all,
    // while the fast one moves by 1 for ten steps, by 2 for the next ten and by 4 for the last, 34
    // in all.
    EXPECT_EQ(value(fast), 10 * 1 + 10 * 2 + 4);
}

TEST_F(SpinTest, KeysSpinAndJumpToTheEnds)
{
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(0));
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(5), nullptr);
    SpyClear();
    struct Case {
        USHORT vk;
        USHORT extra;
        LONG valueAfter;
        Codes codes;
    };
    // From 5 within 0 to 10: Up spins to 6, and releasing the key ends the spin; PageUp and
    // PageDown jump to the ends with only SPBN_CHANGE, and PageUp at the top sends nothing; Down
    // at 0 wraps round to 10.
    const Case cases[] = {
        {VK_UP, 0, 6, {SPBN_UPARROW, SPBN_CHANGE}},
        {VK_UP, KC_KEYUP, 6, {SPBN_ENDSPIN}},
        {VK_DOWN, 0, 5, {SPBN_DOWNARROW, SPBN_CHANGE}},
        {VK_PAGEUP, 0, 10, {SPBN_CHANGE}},
        {VK_PAGEUP, 0, 10, {}},
        {VK_PAGEDOWN, 0, 0, {SPBN_CHANGE}},
        {VK_DOWN, 0, 10, {SPBN_DOWNARROW, SPBN_CHANGE}},
    };
    for (const Case& c : cases) {
        vkey(c.vk, c.extra);
        EXPECT_EQ(value(), c.valueAfter) << c.vk;
        EXPECT_EQ(notes(), c.codes) << c.vk;
    }
}

TEST_F(SpinTest, TypedTextBecomesTheValueWhenValid)
{
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(100), MPFROMLONG(0));
    WinSetFocus(HWND_DESKTOP, spin);
    // Taking the focus selects the whole text "0", so the first digit replaces it; the
    // numeric-only style drops the 'x'.
    type("4x2");  // the focus selects all; typing replaces it; letters are dropped
    EXPECT_EQ(text(), "42");
    LONG v = 0;
    // With SPBQ_UPDATEIFVALID a typed text within the limits becomes the value and the query
    // succeeds.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID))));
    EXPECT_EQ(v, 42);

    type("0");  // 420 is out of range
    EXPECT_EQ(text(), "420");
    // 420 lies above 100: the query fails, v keeps 42 and the typed text stays.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID))));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(text(), "420");  // left as typed
    char buf[8];
    // SPBQ_ALWAYSUPDATE still reports the text as invalid, yet puts the value's text back in the
    // field and in buf.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(buf), MPFROM2SHORT(sizeof buf, SPBQ_ALWAYSUPDATE))));
    EXPECT_STREQ(buf, "42");  // replaced by the value

    // End and Backspace leave "4" and Home puts the caret before it; "4" then gives "44", and a
    // '-' not at the start is dropped, so it still reads "44" until the '-' typed at Home makes
    // "-44".
    vkey(VK_END);
    vkey(VK_BACKSPACE);
    vkey(VK_HOME);
    type("4-");  // a minus only at the start
    vkey(VK_HOME);
    type("-");
    EXPECT_EQ(text(), "-44");
    // -44 lies below the lower limit of 0, so the spin starts from the value 42 and gives 43.
    vkey(VK_UP);  // spinning takes a valid typed text first; this one is out of range
    EXPECT_EQ(value(), 43);

    // With the text limited to 2 characters, the full "43" takes no further digit.
    WinSendMsg(spin, SPBM_SETTEXTLIMIT, MPFROMLONG(2), nullptr);
    vkey(VK_END);
    type("9");
    EXPECT_EQ(text(), "43");  // the limit holds back typing
    // A limit of 0 is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_SETTEXTLIMIT, MPFROMLONG(0), nullptr)));
}

TEST_F(SpinTest, ReadOnlyFieldIgnoresTyping)
{
    // A read-only master with id 7, at y 60: typed characters and Backspace leave "0", while the
    // up arrow key still spins it to "1".
    HWND ro = make(7, SPBS_MASTER | SPBS_READONLY, 60);
    WinSetFocus(HWND_DESKTOP, ro);
    key(ro, KC_CHAR, '7', 0);
    key(ro, KC_VIRTUALKEY, 0, VK_BACKSPACE);
    EXPECT_EQ(text(ro), "0");
    key(ro, KC_VIRTUALKEY, 0, VK_UP);
    EXPECT_EQ(text(ro), "1");
}

TEST_F(SpinTest, ArrayStringsAreCopied)
{
    {
        // The caller's strings and array die before the spin button is used.
        std::vector<std::unique_ptr<char[]>> owned;
        // Both the strings and the array of pointers to them belong to this block and are gone
        // once it ends.
        std::vector<PCSZ> array;
        for (const char* s : {"Courier", "System Proportional", "Helv"}) {
            owned.emplace_back(new char[std::strlen(s) + 1]);
            std::strcpy(owned.back().get(), s);
            array.push_back(owned.back().get());
        }
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(array.data()), MPFROMSHORT(3))));
        // The strings are overwritten before the block ends, so the checks below only pass if
        // SPBM_SETARRAY kept copies of its own.
        for (auto& p : owned)
            std::memset(p.get(), 'X', std::strlen(p.get()));
    }
    EXPECT_EQ(text(), "Courier");
    WinSendMsg(spin, SPBM_SPINUP, MPFROMLONG(1), nullptr);
    EXPECT_EQ(text(), "System Proportional");
    EXPECT_EQ(value(), 1);  // the index
    // From index 1, two steps up pass the last index, 2, and wrap round to 0.
    WinSendMsg(spin, SPBM_SPINUP, MPFROMLONG(2), nullptr);
    EXPECT_EQ(text(), "Courier");
    // lower starts at -1 so the check sees that the query wrote 0.
    LONG upper = 0, lower = -1;
    WinSendMsg(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(lower, 0);
    // An array of 3 entries has indices 0 to 2, so 3 is refused; so is a null array, even with a
    // count.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(3), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_SETARRAY, nullptr, MPFROMSHORT(2))));
}

TEST_F(SpinTest, QueryValueKeepsToTheBufferItIsGiven)
{
    PCSZ array[] = {"System Proportional"};
    WinSendMsg(spin, SPBM_SETARRAY, MPFROMP(array), MPFROMSHORT(1));
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    // A buffer size of 7 holds 6 characters and the terminator; every byte from index 7 on must
    // still be '#'.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYVALUE, MPFROMP(buf), MPFROM2SHORT(7, SPBQ_UPDATEIFVALID))));
    EXPECT_STREQ(buf, "System");
    for (size_t i = 7; i < sizeof buf; ++i)
        EXPECT_EQ(buf[i], '#') << i;
    // Without a buffer the query fails.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(spin, SPBM_QUERYVALUE, nullptr, MPFROM2SHORT(7, SPBQ_UPDATEIFVALID))));
}

TEST_F(SpinTest, TypedTextInAnArrayIsValidWhenItNamesAnEntry)
{
    // A master with id 9, at y 60, without the numeric-only style, so letters can be typed.
    HWND names = make(9, SPBS_MASTER, 60);
    PCSZ array[] = {"Courier", "Helv"};
    WinSendMsg(names, SPBM_SETARRAY, MPFROMP(array), MPFROMSHORT(2));
    WinSetFocus(HWND_DESKTOP, names);
    // The focus selected the whole text, so typing replaces it with "Helv", which names entry 1.
    for (const char* p = "Helv"; *p; ++p)
        key(names, KC_CHAR, static_cast<unsigned char>(*p), 0);
    LONG v = -1;
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(names, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID))));
    EXPECT_EQ(v, 1);
    // "Helvx" names no entry: the query fails and v keeps 1.
    key(names, KC_CHAR, 'x', 0);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(names, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_UPDATEIFVALID))));
    EXPECT_EQ(v, 1);
}

TEST_F(SpinTest, MasterArrowsSpinTheServantThatHasTheFocus)
{
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(100), MPFROMLONG(0));
    HWND servant = make(8, SPBS_SERVANT, 60);
    WinSendMsg(servant, SPBM_SETLIMITS, MPFROMLONG(100), MPFROMLONG(0));
    // A servant takes a spin button as its master; the owner, a plain window, is refused.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(servant, SPBM_SETMASTER, MPFROMHWND(spin), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(servant, SPBM_SETMASTER, MPFROMHWND(owner), nullptr)));
    WinSetFocus(HWND_DESKTOP, servant);
    // Drops the notifications from the servant taking the focus.
    notes(servant);

    // The master's up arrow spins the servant that has the focus and leaves the master at 0; the
    // focus stays on the servant, and the notifications come from the servant.
    mouse(spin, WM_BUTTON1DOWN, arrowPoint(spin, true));
    mouse(spin, WM_BUTTON1UP, arrowPoint(spin, true));
    EXPECT_EQ(value(servant), 1);
    EXPECT_EQ(value(spin), 0);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), servant);
    EXPECT_EQ(notes(servant), (Codes{SPBN_UPARROW, SPBN_CHANGE, SPBN_ENDSPIN}));

    // With the focus elsewhere the master spins itself.
    WinSetFocus(HWND_DESKTOP, owner);
    // With the focus elsewhere the master's down arrow spins the master itself, from 0 round to
    // its upper limit, 100.
    mouse(spin, WM_BUTTON1DOWN, arrowPoint(spin, false));
    mouse(spin, WM_BUTTON1UP, arrowPoint(spin, false));
    EXPECT_EQ(value(spin), 100);
    EXPECT_EQ(value(servant), 1);

    // A servant has no arrows: a click there only focuses it.
    mouse(servant, WM_BUTTON1DOWN, arrowPoint(servant, true));
    mouse(servant, WM_BUTTON1UP, arrowPoint(servant, true));
    EXPECT_EQ(value(servant), 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), servant);
}

} // namespace
