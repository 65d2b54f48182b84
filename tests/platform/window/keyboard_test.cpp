// Keys as WM_CHAR: flags, repeat count, scan code, character and virtual key.
#include "wmtest.h"

#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"
#include "platform/window/wm.h"

#include <functional>

using namespace wmtest;

namespace {

struct Char {
    USHORT fl;
    UCHAR repeat;
    UCHAR scan;
    USHORT ch;
    USHORT vk;
    bool operator==(const Char&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Char& c)
{
    return os << "{fl 0x" << std::hex << c.fl << std::dec << ", repeat " << int(c.repeat) << ", scan 0x" << std::hex
              << int(c.scan) << ", ch 0x" << c.ch << ", vk 0x" << c.vk << std::dec << "}";
}

class WmKeyboardTest : public WmTest {
protected:
    // Order matters: the window is focused and the queue drained before SpyStart, so focus-change
    // traffic never reaches the log that the tests read.
    void SetUp() override
    {
        WmTest::SetUp();
        w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
        WinSetFocus(HWND_DESKTOP, w);
        ASSERT_TRUE(AutoWaitIdle(20000));
        SpyStart(w);
    }

    // Clears the spy log, runs the typing step, waits for idle, then decodes only the WM_CHAR
    // messages logged for w, in arrival order. The idle wait uses EXPECT, so a timeout still
    // returns whatever arrived.
    std::vector<Char> typed(const std::function<void()>& type)
    {
        SpyClear();
        type();
        EXPECT_TRUE(AutoWaitIdle(20000));
        std::vector<Char> out;
        for (const SPYMSG& m : spyLog(w, {WM_CHAR}))
            out.push_back(Char{charFlags(m.mp1), charRepeat(m.mp1), charScanCode(m.mp1), charCode(m.mp2),
                               charVirtualKey(m.mp2)});
        return out;
    }

    HWND w = 0;
};

// Short aliases keep the expected-message tables below on one line per message.
constexpr USHORT S = KC_SCANCODE, C = KC_CHAR, V = KC_VIRTUALKEY, UP = KC_KEYUP, LONE = KC_LONEKEY;

TEST_F(WmKeyboardTest, KeysAsTheyAreTyped)
{
    // Modifier keys arrive as virtual-key messages with their own shift bit set; the release adds
    // KC_KEYUP but not KC_LONEKEY, because another key came between press and release.
    const Char shiftDown{V | S | KC_SHIFT, 1, 0x2A, 0, VK_SHIFT}, shiftUp{V | S | KC_SHIFT | UP, 1, 0x2A, 0, VK_SHIFT};
    const Char ctrlDown{V | S | KC_CTRL, 1, 0x1D, 0, VK_CTRL}, ctrlUp{V | S | KC_CTRL | UP, 1, 0x1D, 0, VK_CTRL};
    const Char altDown{V | S | KC_ALT, 1, 0x38, 0, VK_ALT}, altUp{V | S | KC_ALT | UP, 1, 0x38, 0, VK_ALT};
    struct Case {
        const char* name;
        USHORT vk;
        UCHAR ch;
        USHORT shift;
        std::vector<Char> expected;
    } cases[] = {
        {"letter", 0, 'a', 0, {{C | S, 1, 0x1E, 'a', 0}, {C | S | UP | LONE, 1, 0x1E, 'a', 0}}},
        {"shifted letter", 0, 'a', KC_SHIFT,
         {shiftDown, {C | S | KC_SHIFT, 1, 0x1E, 'A', 0}, {C | S | KC_SHIFT | UP | LONE, 1, 0x1E, 'A', 0}, shiftUp}},
        {"Ctrl+letter keeps the letter", 0, 'c', KC_CTRL,
         {ctrlDown, {C | S | KC_CTRL, 1, 0x2E, 'c', 0}, {C | S | KC_CTRL | UP | LONE, 1, 0x2E, 'c', 0}, ctrlUp}},
        {"Alt+letter", 0, 'f', KC_ALT,
         {altDown, {C | S | KC_ALT, 1, 0x21, 'f', 0}, {C | S | KC_ALT | UP | LONE, 1, 0x21, 'f', 0}, altUp}},
        {"arrow", VK_LEFT, 0, 0, {{V | S, 1, 0x4B, 0, VK_LEFT}, {V | S | UP | LONE, 1, 0x4B, 0, VK_LEFT}}},
        {"F10", VK_F10, 0, 0, {{V | S, 1, 0x44, 0, VK_F10}, {V | S | UP | LONE, 1, 0x44, 0, VK_F10}}},
        {"Enter", VK_NEWLINE, 0, 0, {{C | V | S, 1, 0x1C, '\r', VK_NEWLINE}, {C | V | S | UP | LONE, 1, 0x1C, '\r', VK_NEWLINE}}},
        {"keypad Enter", VK_ENTER, 0, 0, {{C | V | S, 1, 0x5A, '\r', VK_ENTER}, {C | V | S | UP | LONE, 1, 0x5A, '\r', VK_ENTER}}},
        {"Esc", VK_ESC, 0, 0, {{C | V | S, 1, 0x01, 0x1B, VK_ESC}, {C | V | S | UP | LONE, 1, 0x01, 0x1B, VK_ESC}}},
        {"Tab", VK_TAB, 0, 0, {{C | V | S, 1, 0x0F, '\t', VK_TAB}, {C | V | S | UP | LONE, 1, 0x0F, '\t', VK_TAB}}},
        {"Shift+Tab is Backtab", VK_TAB, 0, KC_SHIFT,
         {shiftDown, {V | S | KC_SHIFT, 1, 0x0F, 0, VK_BACKTAB}, {V | S | KC_SHIFT | UP | LONE, 1, 0x0F, 0, VK_BACKTAB}, shiftUp}},
        {"Ctrl+Alt+letter", 0, 'h', KC_CTRL | KC_ALT,
         {ctrlDown,
          {V | S | KC_CTRL | KC_ALT, 1, 0x38, 0, VK_ALT},
          {C | S | KC_CTRL | KC_ALT, 1, 0x23, 'h', 0},
          {C | S | KC_CTRL | KC_ALT | UP | LONE, 1, 0x23, 'h', 0},
          {V | S | KC_CTRL | KC_ALT | UP, 1, 0x38, 0, VK_ALT},
          ctrlUp}},
    };
    // SCOPED_TRACE adds the case name to any failure. ASSERT_TRUE inside the lambda only leaves
    // the lambda, so typed still compares whatever arrived.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typed([&] { ASSERT_TRUE(AutoTypeKey(c.vk, c.ch, c.shift)); }), c.expected);
    }
}

TEST_F(WmKeyboardTest, HeldKeyRepeatsAndLoneKeys)
{
    // Repeats not taken yet come as one message with their count.
    EXPECT_EQ(typed([] {
                  // One press, three repeats and a release. The repeats are expected to merge into
                  // a single message with count 3 and KC_PREVDOWN, between the count-1 press and
                  // the release.
                  AutoKey(VK_DOWN, 0, TRUE, FALSE);
                  for (int i = 0; i < 3; ++i)
                      AutoKey(VK_DOWN, 0, TRUE, TRUE);
                  AutoKey(VK_DOWN, 0, FALSE, FALSE);
              }),
              (std::vector<Char>{{V | S, 1, 0x50, 0, VK_DOWN},
                                 {V | S | KC_PREVDOWN, 3, 0x50, 0, VK_DOWN},
                                 {V | S | UP | LONE, 1, 0x50, 0, VK_DOWN}}));

    // Alt pressed and released alone is a lone key; with a letter between it is not.
    auto altUp = [this](bool withLetter) {
        // Returns the last WM_CHAR, which is the Alt release. Only its KC_LONEKEY bit is checked.
        auto got = typed([withLetter] {
            AutoKey(VK_ALT, 0, TRUE, FALSE);
            if (withLetter)
                AutoTypeKey(0, 'x', 0);
            AutoKey(VK_ALT, 0, FALSE, FALSE);
        });
        return got.back();
    };
    EXPECT_TRUE(altUp(false).fl & LONE);
    EXPECT_FALSE(altUp(true).fl & LONE);
}

TEST_F(WmKeyboardTest, LockKeysCarryTheirToggleState)
{
    // Each call presses and releases Num Lock once, so the first call turns it on and the second
    // turns it off. The test assumes it starts off.
    auto pressNumLock = [this] { return typed([] { AutoTypeKey(VK_NUMLOCK, 0, 0); }); };
    auto on = pressNumLock();
    ASSERT_EQ(on.size(), 2u);
    EXPECT_TRUE(on[0].fl & KC_TOGGLE);
    EXPECT_TRUE(on[1].fl & KC_TOGGLE);  // the release too: handlers read both
    // The low bit of WinGetKeyState is the toggle state, read after both messages were taken.
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1, 1);
    auto off = pressNumLock();
    EXPECT_FALSE(off[0].fl & KC_TOGGLE);
    EXPECT_FALSE(off[1].fl & KC_TOGGLE);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_NUMLOCK) & 1, 0);
}

TEST_F(WmKeyboardTest, KeyStateFollowsTheMessagesTaken)
{
    // The value -1 marks that the handler never saw the 'Q' press.
    LONG duringShift = -1;
    // The script handler reads the Shift state while the 'Q' press is being handled, then returns
    // nullopt so default processing goes on.
    setScript([&](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
        if (msg == WM_CHAR && !(charFlags(mp1) & KC_KEYUP) && charCode(mp2) == 'Q')
            duringShift = WinGetKeyState(HWND_DESKTOP, VK_SHIFT);
        return std::nullopt;
    });
    ASSERT_TRUE(AutoTypeText("Q"));
    ASSERT_TRUE(AutoWaitIdle(20000));
    // Typing 'Q' needs Shift, so its down bit 0x8000 must be set while the 'Q' press is handled.
    // After idle the Shift release has been taken, so the state is 0.
    EXPECT_EQ(duringShift & 0x8000, 0x8000);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT), 0);
}

TEST_F(WmKeyboardTest, TypedTextAndComposedCharacters)
{
    auto got = typed([] { AutoTypeText("hI\r"); });
    std::vector<USHORT> downs;
    for (const Char& c : got)
        if (!(c.fl & UP) && (c.fl & C))
            downs.push_back(c.ch);
    EXPECT_EQ(downs, (std::vector<USHORT>{'h', 'I', '\r'}));

    // Text from the host's composition: one character message, no release.
    plat::wm::KeyInput composed;
    composed.ch = 0x84;  // a-umlaut in the code page
    composed.textOnly = true;
    // With textOnly the expectation is a single message with no scan code and no release, marked
    // only KC_CHAR and KC_COMPOSITE.
    composed.extraFlags = KC_COMPOSITE;
    EXPECT_EQ(typed([&] { plat::wm::injectKey(composed); }),
              (std::vector<Char>{{C | KC_COMPOSITE, 1, 0, 0x84, 0}}));
}

TEST_F(WmKeyboardTest, KeysWithoutFocusGoNowhere)
{
    // With focus removed, the spy also watches handle 0, so a key delivered anywhere would show up
    // in either log.
    WinSetFocus(HWND_DESKTOP, 0);
    SpyStart(0);
    EXPECT_TRUE(typed([] { AutoTypeKey(0, 'k', 0); }).empty());
    EXPECT_TRUE(spyLog(0, {WM_CHAR}).empty());
    // Dropped keys do not stop the ones after them.
    WinSetFocus(HWND_DESKTOP, w);
    // Two messages, press and release, show that input after the dropped key still reaches the
    // refocused window.
    EXPECT_EQ(typed([] { AutoTypeKey(0, 'k', 0); }).size(), 2u);
}

} // namespace
