// Buttons: what reaches the owner for clicks, keys and the BM_ messages.
#include "ctltest.h"

#include "platform/api/gpi.h"

using namespace ctltest;

namespace {

class ButtonTest : public CtlTest {};

// Second parameter of a button's WM_COMMAND or WM_HELP: the source kind, and whether the pointer
// caused it.
MPARAM commandSource(BOOL pointer)
{
    return MPFROM2SHORT(CMDSRC_PUSHBUTTON, static_cast<USHORT>(pointer));
}

// A command comes only when button 1 is released over the button after a press on it; moving off
// and back before the release still counts.
TEST_F(ButtonTest, PushButtonPostsCommandOnlyWhenReleasedOverIt)
{
    struct Step {
        ULONG msg;
        LONG x, y;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        size_t commands;
    } cases[] = {
        {"press and release", {{WM_BUTTON1DOWN, 5, 5}, {WM_BUTTON1UP, 5, 5}}, 1},
        {"dragged off", {{WM_BUTTON1DOWN, 5, 5}, {WM_MOUSEMOVE, 200, 5}, {WM_BUTTON1UP, 200, 5}}, 0},
        {"off and back", {{WM_BUTTON1DOWN, 5, 5}, {WM_MOUSEMOVE, -3, 5}, {WM_MOUSEMOVE, 6, 6}, {WM_BUTTON1UP, 6, 6}}, 1},
        {"release without press", {{WM_BUTTON1UP, 5, 5}}, 0},
    };
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "~Start", 404);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpyClear();
        for (const Step& s : c.steps)
            WinSendMsg(b, s.msg, mousePos(s.x, s.y), nullptr);
        EXPECT_TRUE(ownerLog(WM_COMMAND).empty()) << "the command is posted, not sent";
        // Posted messages reach the owner only when the queue is drained.
        wmtest::drain(hab);
        std::vector<Msg> expected(c.commands, Msg{WM_COMMAND, SPY_POSTED, MPFROMSHORT(404), commandSource(TRUE)});
        // Only WM_COMMAND and WM_CONTROL are compared, so a push button must also send no
        // WM_CONTROL.
        EXPECT_MSGS(owner, {WM_COMMAND, WM_CONTROL}, expected);
        // After every sequence the button is no longer highlighted and has released the pointer
        // capture.
        EXPECT_FALSE(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr));
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    }
}

// Space, both Enter keys and BM_CLICK each post one command marked as not coming from the pointer,
// four in all, even though BM_CLICK's parameter is TRUE.
TEST_F(ButtonTest, PushButtonKeysAndBmClick)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, "OK", 1);
    // Keys reach the button only while it has the focus.
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
    key(b, VK_SPACE, ' ');
    key(b, VK_NEWLINE, '\r');
    key(b, VK_ENTER, '\r');
    WinSendMsg(b, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
    // A key that is not the button's goes on to the owner.
    key(b, VK_TAB);
    wmtest::drain(hab);
    Msg byKey{WM_COMMAND, SPY_POSTED, MPFROMSHORT(1), commandSource(FALSE)};
    EXPECT_MSGS(owner, {WM_COMMAND}, {byKey, byKey, byKey, byKey});
    EXPECT_EQ(ownerLog(WM_CHAR).size(), 2u);  // the Tab, down and up
}

// A disabled auto check box neither notifies nor changes its state, whether it is clicked or sent
// BM_CLICK.
TEST_F(ButtonTest, DisabledButtonIgnoresPointerAndBmClick)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, "x", 7);
    click(b);
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    wmtest::drain(hab);
    EXPECT_TRUE(ownerLog(WM_CONTROL).empty());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)), 0u);
}

// BS_HELP turns the command into WM_HELP with the same parameters.
TEST_F(ButtonTest, HelpButtonPostsHelpInsteadOfCommand)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | BS_HELP, "Help", 406);
    click(b);
    wmtest::drain(hab);
    EXPECT_TRUE(ownerLog(WM_COMMAND).empty());
    EXPECT_MSGS(owner, {WM_HELP}, {{WM_HELP, SPY_POSTED, MPFROMSHORT(406), commandSource(TRUE)}});
}

// Each click sends, not posts, BN_CLICKED to the owner, whether or not the style changes the
// state. Auto check boxes toggle, and auto three-state ones cycle through 1, 2, 0.
TEST_F(ButtonTest, CheckBoxesNotifyAndStepThroughTheirStates)
{
    struct Case {
        ULONG style;
        std::vector<ULONG> states;  // after each click
    } cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_CHECKBOX, {0, 0, 0}},  // the owner decides
        {BS_3STATE, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SpyClear();
        HWND b = make(WC_BUTTON, WS_VISIBLE | c.style, "~Write language.dat", 422);
        std::vector<Msg> expected;
        for (ULONG state : c.states) {
            click(b);
            EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)), state);
            expected.push_back({WM_CONTROL, SPY_SENT, MPFROM2SHORT(422, BN_CLICKED), MPFROMHWND(b)});
        }
        wmtest::drain(hab);
        EXPECT_MSGS(owner, {WM_CONTROL, WM_COMMAND}, expected);
        // Destroyed so that the next case's button is the only one.
        WinDestroyWindow(b);
    }
}

// Down and up check the box and the double click unchecks it, so it ends at 0. The double click is
// notified as BN_DBLCLICKED instead of a second BN_CLICKED.
TEST_F(ButtonTest, DoubleClickOnCheckBoxNotifiesDoubleClick)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, "x", 9);
    WinSendMsg(b, WM_BUTTON1DOWN, mousePos(3, 3), nullptr);
    WinSendMsg(b, WM_BUTTON1UP, mousePos(3, 3), nullptr);
    WinSendMsg(b, WM_BUTTON1DBLCLK, mousePos(3, 3), nullptr);
    WinSendMsg(b, WM_BUTTON1UP, mousePos(3, 3), nullptr);
    EXPECT_MSGS(owner, {WM_CONTROL},
                    {{WM_CONTROL, SPY_SENT, MPFROM2SHORT(9, BN_CLICKED), MPFROMHWND(b)},
                     {WM_CONTROL, SPY_SENT, MPFROM2SHORT(9, BN_DBLCLICKED), MPFROMHWND(b)}});
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)), 0u);
}

TEST_F(ButtonTest, AutoRadioButtonsKeepOneCheckedPerGroup)
{
    // Two groups: 1 to 3 (and a static among them), then 4 and 5.
    HWND r1 = make(WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, "one", 1, 10, 10);
    HWND r2 = make(WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "two", 2, 10, 40);
    make(WC_STATIC, WS_VISIBLE | SS_TEXT, "label", 0, 10, 70);
    HWND r3 = make(WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "three", 3, 10, 100);
    HWND r4 = make(WC_BUTTON, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, "four", 4, 100, 10);
    HWND r5 = make(WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "five", 5, 100, 40);
    // With nothing checked in the group, the check index is -1.
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(r2, BM_QUERYCHECKINDEX, nullptr, nullptr))), -1);
    click(r1);
    click(r4);
    click(r3);
    auto checked = [](HWND h) { return LONGFROMMR(WinSendMsg(h, BM_QUERYCHECK, nullptr, nullptr)); };
    EXPECT_EQ(checked(r1), 0u);
    EXPECT_EQ(checked(r2), 0u);
    EXPECT_EQ(checked(r3), 1u);
    EXPECT_EQ(checked(r4), 1u);
    EXPECT_EQ(checked(r5), 0u);
    // The index counts radio buttons only: r3 is third in its group because the static is not
    // counted, hence 2.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(r1, BM_QUERYCHECKINDEX, nullptr, nullptr)), 2u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(r5, BM_QUERYCHECKINDEX, nullptr, nullptr)), 0u);
    // Only the clicked buttons notify; unchecking the others is silent.
    EXPECT_MSGS(owner, {WM_CONTROL},
                    {{WM_CONTROL, SPY_SENT, MPFROM2SHORT(1, BN_CLICKED), MPFROMHWND(r1)},
                     {WM_CONTROL, SPY_SENT, MPFROM2SHORT(4, BN_CLICKED), MPFROMHWND(r4)},
                     {WM_CONTROL, SPY_SENT, MPFROM2SHORT(3, BN_CLICKED), MPFROMHWND(r3)}});
}

// BM_SETCHECK and BM_SETHILITE answer the state before the change.
TEST_F(ButtonTest, SettersAnswerThePreviousState)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_AUTO3STATE, "x", 3);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(2), nullptr)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 2u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(TRUE), nullptr)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_QUERYHILITE, nullptr, nullptr)), 1u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(b, BM_SETHILITE, MPFROMSHORT(FALSE), nullptr)), 1u);
    HWND two = make(WC_BUTTON, WS_VISIBLE | BS_AUTOCHECKBOX, "y", 4);
    WinSendMsg(two, BM_SETCHECK, MPFROMSHORT(2), nullptr);  // no third state: checked
    EXPECT_EQ(LONGFROMMR(WinSendMsg(two, BM_QUERYCHECK, nullptr, nullptr)), 1u);

    HWND push = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "OK", 1);
    // DLGC_DEFAULT follows the BS_DEFAULT style that BM_SETDEFAULT sets.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(push, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT);
    WinSendMsg(push, BM_SETDEFAULT, MPFROMSHORT(TRUE), nullptr);
    EXPECT_TRUE(WinQueryWindowULong(push, QWL_STYLE) & BS_DEFAULT);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, WM_QUERYDLGCODE, nullptr, nullptr)) & DLGC_DEFAULT);
    EXPECT_EQ(ownerLog(WM_CONTROL).size(), 0u);  // setting is not clicking
}

// With BS_AUTOSIZE, a size of -1 or 0 is replaced by one that fits the text, of the same height
// for both texts.
TEST_F(ButtonTest, AutosizeFitsTheText)
{
    HWND small = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | BS_AUTOSIZE, "OK", 1, 0, 0, -1, -1);
    HWND large = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | BS_AUTOSIZE, "A much longer button text", 2, 0, 0, 0, 0);
    SWP a{}, b{};
    WinQueryWindowPos(small, &a);
    WinQueryWindowPos(large, &b);
    EXPECT_GT(a.cx, 20);
    EXPECT_GT(a.cy, 10);
    EXPECT_GT(b.cx, a.cx * 3);
    EXPECT_EQ(a.cy, b.cy);
    HWND fixed = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | BS_AUTOSIZE, "OK", 3, 0, 0, 50, 20);
    WinQueryWindowPos(fixed, &a);
    EXPECT_EQ(a.cx, 50);  // a size given is kept
}

// WM_MATCHMNEMONIC compares the character after the tilde in either case; the letter before the
// tilde does not match.
TEST_F(ButtonTest, MnemonicIsTheTildeLetterInAnyCase)
{
    HWND b = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "~Start", 1);
    HWND umlaut = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "\x9A~\x84nderung", 2);  // "Ü~änderung"
    auto matches = [](HWND h, USHORT c) { return LONGFROMMR(WinSendMsg(h, WM_MATCHMNEMONIC, MPFROMSHORT(c), nullptr)); };
    EXPECT_TRUE(matches(b, 's'));
    EXPECT_TRUE(matches(b, 'S'));
    EXPECT_FALSE(matches(b, 't'));
    EXPECT_TRUE(matches(umlaut, 0x8E));  // Ä
    EXPECT_FALSE(matches(umlaut, 0x9A));
}

TEST_F(ButtonTest, DefaultAndFocusAreVisible)
{
    HWND plain = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON, "Plain", 1, 10, 10, 80, 26);
    HWND def = make(WC_BUTTON, WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, "Default", 2, 100, 10, 80, 26);
    WinUpdateWindow(owner);
    // The default button's rim at x 40 of row 0 is drawn in the system's default-button colour,
    // which a plain button lacks.
    const uint32_t rim = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0));
    EXPECT_EQ(pelOf(def, 40, 0), rim);
    EXPECT_NE(pelOf(plain, 40, 0), rim);
    // The focus rectangle comes and goes with the focus.
    auto picture = [&](HWND h) {
        std::vector<uint32_t> pels;
        for (LONG x = 0; x < 80; ++x)
            for (LONG y = 0; y < 26; ++y)
                pels.push_back(pelOf(h, x, y));
        return pels;
    };
    auto unfocused = picture(plain);
    WinSetFocus(HWND_DESKTOP, plain);
    WinUpdateWindow(owner);
    EXPECT_NE(picture(plain), unfocused);
    WinSetFocus(HWND_DESKTOP, def);
    WinUpdateWindow(owner);
    // Moving the focus away gives back exactly the unfocused picture.
    EXPECT_EQ(picture(plain), unfocused);
}

} // namespace
