// The gallery driven by the keyboard alone, as a user would, through the
// automation interface: Tab order, arrows in lists and radio groups, the
// space bar, Enter, Esc, mnemonics and the menu. Each step is checked
// against what the gallery printed and the state of its controls.
#include "tests/tools/gallery/galleryrun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace gallery;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The gallery runs on a thread of its own: these run under TSan as well.
using GalleryThreadTest = gallerytest::GalleryFixture;

// Tab visits every control once in the template's order: the radio group
// is one stop, the disabled button none. Shift+Tab walks back.
TEST_F(GalleryThreadTest, TabOrder)
{
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), run->frame);
    const std::vector<ULONG> order = {ID_CHECKBOX,     ID_RADIO1,   ID_ENTRY,  ID_LIST, ID_MULTILIST,
                                      ID_DROPDOWNLIST, ID_DROPDOWN, ID_SCROLLBAR, ID_SLIDER, ID_SPIN,
                                      ID_OK,           ID_MESSAGE};
    EXPECT_EQ(run->focusId(), order[0]);
    std::vector<ULONG> visited;
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_TRUE(run->key(VK_TAB));
        visited.push_back(run->focusId());
    }
    std::vector<ULONG> expected(order.begin() + 1, order.end());
    expected.push_back(order[0]);
    EXPECT_EQ(visited, expected);

    ASSERT_TRUE(run->key(VK_BACKTAB));
    EXPECT_EQ(run->focusId(), ID_MESSAGE);
    ASSERT_TRUE(run->key(VK_TAB, 0, KC_SHIFT));
    EXPECT_EQ(run->focusId(), ID_OK);
}

// Focus changes reach the dialog as the controls' own notifications.
TEST_F(GalleryThreadTest, FocusNotificationsArePrinted)
{
    tabTo(ID_ENTRY);
    ASSERT_TRUE(run->key(VK_TAB));
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=301 code=EN_KILLFOCUS", "WM_CONTROL id=302 code=LN_SETFOCUS"));
    tabTo(ID_SPIN);
    ASSERT_TRUE(run->key(VK_TAB));
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=308 code=SPBN_KILLFOCUS"));
}

// Arrows move the selection of the single list, which the gallery copies
// into the entry field; in the radio group they move the check.
TEST_F(GalleryThreadTest, ArrowsInListsAndRadioGroup)
{
    tabTo(ID_LIST);
    EXPECT_EQ(selection(ID_LIST), 1);
    ASSERT_TRUE(run->key(VK_DOWN));
    EXPECT_EQ(selection(ID_LIST), 2);
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=302 code=LN_SELECT", "WM_CONTROL id=301 code=EN_CHANGE"));
    EXPECT_EQ(text(ID_ENTRY), "Gamma");
    ASSERT_TRUE(run->key(VK_HOME));
    EXPECT_EQ(selection(ID_LIST), 0);
    EXPECT_EQ(text(ID_ENTRY), "Alpha");
    ASSERT_TRUE(run->key(VK_UP));  // already at the top
    EXPECT_EQ(selection(ID_LIST), 0);

    tabTo(ID_RADIO1);
    ASSERT_TRUE(run->key(VK_DOWN));
    EXPECT_EQ(run->focusId(), ID_RADIO2);
    EXPECT_EQ(checked(ID_RADIO2), 1);
    EXPECT_EQ(checked(ID_RADIO1), 0);
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=212 code=BN_CLICKED"));
}

// The handler families decode what the real controls send: the spin
// button's arrows move the slider's arm through OSpinEventHandler, the
// list's selection reaches OListboxEventHandler (above), a push button's
// command OButtonEventHandler (below).
TEST_F(GalleryThreadTest, SpinButtonDrivesTheSlider)
{
    auto arm = [&] {
        return SHORT1FROMMR(WinSendMsg(run->item(ID_SLIDER), SLM_QUERYSLIDERINFO,
                                       MPFROM2SHORT(SMA_ARMPOSITION, SMA_RANGEVALUE), nullptr));
    };
    EXPECT_EQ(arm(), 40);
    tabTo(ID_SPIN);
    ASSERT_TRUE(run->key(VK_UP));
    ASSERT_TRUE(run->key(VK_UP));
    LONG value = 0;
    WinSendMsg(run->item(ID_SPIN), SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(arm(), 42);
    std::vector<std::string> lines = run->lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WM_CONTROL id=308 code=SPBN_CHANGE"), 2) << lines.size();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WM_CONTROL id=307 code=SLN_CHANGE"), 2) << lines.size();
}

// The scroll bar by keyboard: each key reports its scroll code and the end
// of the scroll; the gallery moves the bar through OScrollbarEventHandler.
TEST_F(GalleryThreadTest, ScrollBarByKeyboard)
{
    auto pos = [&] { return SHORT1FROMMR(WinSendMsg(run->item(ID_SCROLLBAR), SBM_QUERYPOS, nullptr, nullptr)); };
    tabTo(ID_SCROLLBAR);
    ASSERT_EQ(pos(), 20);
    ASSERT_TRUE(run->key(VK_RIGHT));
    EXPECT_EQ(pos(), 21);
    EXPECT_THAT(run->lines(), ElementsAre("WM_HSCROLL id=306 code=SB_LINERIGHT pos=20",
                                          "WM_HSCROLL id=306 code=SB_ENDSCROLL pos=21"));
    ASSERT_TRUE(run->key(VK_PAGEDOWN));
    EXPECT_EQ(pos(), 41);
    ASSERT_TRUE(run->key(VK_END));
    EXPECT_EQ(pos(), 100);
    ASSERT_TRUE(run->key(VK_RIGHT));  // held at the end of the range
    EXPECT_EQ(pos(), 100);
    ASSERT_TRUE(run->key(VK_HOME));
    EXPECT_EQ(pos(), 0);
    EXPECT_THAT(run->lines(), ::testing::Contains("WM_HSCROLL id=306 code=SB_SLIDERPOSITION pos=0"));
}

// The space bar toggles the check box; Enter presses the default button
// wherever the focus is; Esc does not end a dialog that lives in a window;
// Alt with a mnemonic presses its button.
TEST_F(GalleryThreadTest, SpaceEnterEscAndMnemonics)
{
    ASSERT_EQ(run->focusId(), ID_CHECKBOX);
    ASSERT_TRUE(run->key(VK_SPACE, ' '));
    EXPECT_EQ(checked(ID_CHECKBOX), 0);
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=210 code=BN_CLICKED"));

    tabTo(ID_ENTRY);
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_THAT(run->lines(), ElementsAre("WM_COMMAND id=201 src=pushbutton"));
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    EXPECT_THAT(run->lines(), IsEmpty());
    EXPECT_TRUE(WinIsWindowVisible(run->dialog));
    EXPECT_EQ(run->focusId(), ID_ENTRY);

    // Alt+M: the Message button opens a message box; Enter closes it and
    // the focus comes back.
    ASSERT_TRUE(run->key(0, 'm', KC_ALT));
    EXPECT_THAT(run->lines(),
                ElementsAre("WM_CONTROL id=301 code=EN_KILLFOCUS", "WM_COMMAND id=202 src=pushbutton"));
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    EXPECT_NE(box, run->frame);
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_FALSE(WinIsWindow(hab, box));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), run->frame);
    EXPECT_THAT(run->lines(), IsEmpty());
}

// The menu by keyboard: Alt+F opens the pull-down, a mnemonic chooses,
// arrows walk into a submenu, disabled items cannot be chosen, Esc backs
// out, and the focus returns to the dialog.
TEST_F(GalleryThreadTest, MenuByKeyboard)
{
    tabTo(ID_LIST);
    ASSERT_TRUE(run->key(0, 'f', KC_ALT));
    EXPECT_NE(openPulldown(500), 0u);
    ASSERT_TRUE(run->key(0, 'w'));
    EXPECT_EQ(openPulldown(500), 0u);
    EXPECT_THAT(run->lines(), ElementsAre("MENU id=503"));
    EXPECT_FALSE(menuChecked(CMD_WORDWRAP));
    EXPECT_EQ(run->focusId(), ID_LIST);

    // F10 enters menu mode on the bar; Down opens File; Up wraps to Exit's
    // neighbours from the bottom: walk down to the submenu instead.
    ASSERT_TRUE(run->key(VK_F10));
    ASSERT_TRUE(run->key(VK_DOWN));
    ASSERT_NE(openPulldown(500), 0u);
    ASSERT_TRUE(run->key(0, 'p'));  // Print is disabled: nothing happens
    EXPECT_NE(openPulldown(500), 0u);
    ASSERT_TRUE(run->key(0, 'r'));
    EXPECT_NE(openPulldown(510), 0u);
    ASSERT_TRUE(run->key(VK_DOWN));
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_EQ(openPulldown(510), 0u);
    EXPECT_EQ(openPulldown(500), 0u);
    EXPECT_THAT(run->lines(), ElementsAre("MENU id=512"));

    // Esc closes one level at a time, then leaves menu mode.
    ASSERT_TRUE(run->key(0, 'f', KC_ALT));
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    EXPECT_EQ(openPulldown(500), 0u);
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    EXPECT_THAT(run->lines(), IsEmpty());
    ASSERT_TRUE(run->key(VK_DOWN));  // back in the list
    EXPECT_EQ(selection(ID_LIST), 2);
    EXPECT_EQ(run->focusId(), ID_LIST);
    run->lines();

    // Right from File moves to Help; Enter there chooses About, whose
    // message box Esc closes.
    ASSERT_TRUE(run->key(0, 'f', KC_ALT));
    ASSERT_TRUE(run->key(VK_RIGHT));
    EXPECT_NE(openPulldown(600), 0u);
    ASSERT_TRUE(run->key(VK_NEWLINE, '\r'));
    EXPECT_THAT(run->lines(), ElementsAre("MENU id=601", "WM_CONTROL id=302 code=LN_KILLFOCUS"));
    EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), run->frame);
    ASSERT_TRUE(run->key(VK_ESC, 0x1b));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), run->frame);
    EXPECT_EQ(run->focusId(), ID_LIST);
    EXPECT_THAT(run->lines(), ElementsAre("WM_CONTROL id=302 code=LN_SETFOCUS"));
}

} // namespace

// A click on the speedbar's Wrap button works like the menu item; the
// button takes no focus, and the state line shows the line printed.
TEST_F(GalleryThreadTest, SpeedbarButtonAndStateLine)
{
    const HWND speedbar = WinWindowFromID(run->client, ID_SPEEDBAR);
    const HWND wrap = WinWindowFromID(speedbar, CMD_WORDWRAP);
    const HWND last = WinWindowFromID(WinWindowFromID(run->client, ID_STATELINE), ID_STATE_LAST);
    ASSERT_NE(wrap, 0u);
    ASSERT_NE(last, 0u);
    const ULONG focus = run->focusId();
    EXPECT_TRUE(menuChecked(CMD_WORDWRAP));
    ASSERT_TRUE(AutoClickWindow(wrap, 1, 5, 5));
    ASSERT_TRUE(run->settle());
    EXPECT_THAT(run->lines(), ElementsAre("WM_COMMAND id=503 src=pushbutton"));
    EXPECT_FALSE(menuChecked(CMD_WORDWRAP));
    EXPECT_EQ(run->focusId(), focus);
    char shown[64] = "";
    WinQueryWindowText(last, sizeof shown, shown);
    EXPECT_STREQ(shown, "WM_COMMAND id=503 src=pushbutton");
}
