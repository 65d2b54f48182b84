// WinMessageBox: the answers by keyboard and mouse, what the box shows,
// where it goes, and its modality.
#include "ctltest.h"

#include "platform/api/automation.h"

#include <functional>
#include <thread>

using namespace ctltest;

namespace {

// These tests drive WinMessageBox through its own modal loop. `show` installs a script on the
// owner and posts UM_ACT to it, then opens the box. The box's loop dispatches that message, so the
// action runs while the box is up. Each action either presses keys, clicks, or reads the box's
// text, position and pels, and it must also close the box, or WinMessageBox does not return. The
// script is removed after the box returns, so later messages to the owner reach it unchanged.
constexpr ULONG UM_ACT = WM_USER + 1;
constexpr ULONG kTextId = 0xFFF0;  // the box's text and icon items
constexpr ULONG kIconId = 0xFFF1;

class MessageBoxTest : public CtlTest {
protected:
    // Shows a box over the owner; `act` runs inside the box's modal loop
    // (from a message posted to the owner) with the box as argument.
    ULONG show(ULONG style, std::function<void(HWND)> act, PCSZ text = "Replace the format?", PCSZ caption = "Warning")
    {
        // The script handles only UM_ACT and returns no result for every other message.
        wmtest::setScript([act](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
            if (msg != UM_ACT)
                return std::nullopt;
            // show has no handle to the box until WinMessageBox returns, so the box is taken as
            // the active window at the moment the posted message arrives.
            act(WinQueryActiveWindow(HWND_DESKTOP));
            return MRFROMLONG(0);
        });
        // This message is posted rather than sent, so it waits in the queue until the box's loop
        // reads it; a sent message would run `act` before the box exists.
        WinPostMsg(owner, UM_ACT, nullptr, nullptr);
        // 77 is the box's window id, which ShowsTheTextsAsTheyAre reads back through QWS_ID.
        ULONG r = WinMessageBox(HWND_DESKTOP, owner, text, caption, 77, style);
        wmtest::setScript(nullptr);
        return r;
    }
    static std::string textOf(HWND hwnd)
    {
        char buf[512];
        // The text is cut to fit the 512-byte buffer, because its size is passed here.
        WinQueryWindowText(hwnd, sizeof buf, buf);
        return buf;
    }
};

TEST_F(MessageBoxTest, KeyboardAnswers)
{
    struct Case {
        const char* what;
        ULONG style;
        std::vector<std::pair<USHORT, USHORT>> presses;
        ULONG answer;
    } cases[] = {
        {"Enter: OK", MB_OK | MB_WARNING, {{VK_NEWLINE, '\r'}}, MBID_OK},
        {"Esc on an OK box", MB_OK, {{VK_ESC, 0}}, MBID_OK},
        {"Esc: Cancel", MB_OKCANCEL, {{VK_ESC, 0}}, MBID_CANCEL},
        {"Enter: the first button", MB_YESNO, {{VK_NEWLINE, '\r'}}, MBID_YES},
        {"the second is the default", MB_YESNO | MB_DEFBUTTON2, {{VK_NEWLINE, '\r'}}, MBID_NO},
        {"Tab, then Enter", MB_YESNO, {{VK_TAB, 0}, {VK_NEWLINE, '\r'}}, MBID_NO},
        {"a mnemonic letter", MB_YESNOCANCEL, {{0, 'n'}}, MBID_NO},
        {"Esc without Cancel does nothing", MB_YESNO, {{VK_ESC, 0}, {0, 'y'}}, MBID_YES},
        {"arrows and Space", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {{VK_LEFT, 0}, {VK_SPACE, ' '}}, MBID_RETRY},
        {"Alt+F4 cancels", MB_RETRYCANCEL, {{VK_F1 + 3, 0}}, MBID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda captures by reference, so the presses are copied into a local that lives
        // until the box returns.
        std::vector<std::pair<USHORT, USHORT>> presses = c.presses;
        // Alt+F4 is spelled VK_F1 + 3, and only that key gets KC_ALT.
        ULONG answer = show(c.style, [&](HWND) {
            for (auto [vk, ch] : presses)
                key(0, vk, ch, vk == VK_F1 + 3 ? KC_ALT : 0);
            wmtest::drain(hab);  // the posted commands, inside the box's loop
        });
        EXPECT_EQ(answer, c.answer);
        // After each case, the owner must be enabled again once its box has closed.
        EXPECT_TRUE(WinIsWindowEnabled(owner));
    }
}

TEST_F(MessageBoxTest, MouseAnswers)
{
    ULONG answer = show(MB_YESNOCANCEL | MB_QUERY, [](HWND box) { click(WinWindowFromID(box, MBID_NO)); });
    EXPECT_EQ(answer, MBID_NO);
}

// The same answers from input that takes the user's road: the input queue,
// the window under the pointer and the focus window.
TEST_F(MessageBoxTest, AnsweredByTheUsersInput)
{
    struct Case {
        const char* what;
        ULONG style;
        std::function<void(HWND)> act;
        ULONG answer;
    } cases[] = {
        {"a click on No", MB_YESNOCANCEL | MB_QUERY,
         [](HWND box) { EXPECT_TRUE(AutoClickWindow(WinWindowFromID(box, MBID_NO), 1, 5, 5)); }, MBID_NO},
        {"Tab and Enter", MB_YESNO,
         [](HWND) {
             EXPECT_TRUE(AutoTypeKey(VK_TAB, 0, 0));
             EXPECT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));
         },
         MBID_NO},
        {"Esc", MB_OKCANCEL, [](HWND) { EXPECT_TRUE(AutoTypeKey(VK_ESC, 0, 0)); }, MBID_CANCEL},
        {"Alt+F4", MB_RETRYCANCEL | MB_ERROR, [](HWND) { EXPECT_TRUE(AutoTypeKey(VK_F1 + 3, 0, KC_ALT)); },
         MBID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike KeyboardAnswers, no drain is needed, because AutoClickWindow and AutoTypeKey feed
        // the input queue that the box's loop reads.
        EXPECT_EQ(show(c.style, c.act), c.answer);
        EXPECT_TRUE(WinIsWindowEnabled(owner));
    }
}

TEST_F(MessageBoxTest, ShowsTheTextsAsTheyAre)
{
    std::string shownText, shownCaption;
    bool hasIcon = false;
    ULONG id = 0;
    auto look = [&](HWND box) {
        shownText = textOf(WinWindowFromID(box, kTextId));
        shownCaption = textOf(box);
        hasIcon = WinWindowFromID(box, kIconId) != 0;
        id = WinQueryWindowUShort(box, QWS_ID);
        key(0, VK_NEWLINE, '\r');
    };
    // The `%`, `%s` and `~` characters would show any formatting or mnemonic processing, so the
    // strings must come back unchanged.
    EXPECT_EQ(show(MB_OK | MB_ERROR, look, "100% sure: %s %d ~x", "%s caption"), MBID_OK);
    EXPECT_EQ(shownText, "100% sure: %s %d ~x");
    EXPECT_EQ(shownCaption, "%s caption");
    EXPECT_TRUE(hasIcon);
    EXPECT_EQ(id, 77u);
    // `look` is reused, so the variables are overwritten and the asserts below check the second
    // box, which has no icon style.
    EXPECT_EQ(show(MB_OK, look, nullptr, nullptr), MBID_OK);  // nothing to show is no fault
    EXPECT_EQ(shownText, "");
    EXPECT_EQ(shownCaption, "");
    EXPECT_FALSE(hasIcon);
}

TEST_F(MessageBoxTest, SizedToItsTextAndCentredOnItsOwner)
{
    SWP small{}, large{}, text{};
    show(MB_OK, [&](HWND box) {
        WinQueryWindowPos(box, &small);
        key(0, VK_ESC);
    }, "Short.");
    std::string paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += "The format name may contain only letters and digits. ";
    show(MB_OK, [&](HWND box) {
        WinQueryWindowPos(box, &large);
        WinQueryWindowPos(WinWindowFromID(box, kTextId), &text);
        key(0, VK_ESC);
    }, paragraph.c_str());
    EXPECT_GT(large.cx, small.cx);
    // The paragraph is 40 copies of a sentence, more than two thousand characters, so wrapping
    // must make the box more than twice the height of the one-line box.
    EXPECT_GT(large.cy, small.cy * 2);  // broken into lines, not one endless line
    EXPECT_LE(large.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    // Centred on the owner: 400 x 300 at (100, 100).
    EXPECT_NEAR(small.x + small.cx / 2, 300, 1);
    // An owner of 400 x 300 at (100, 100) has its centre at (100 + 200, 100 + 150) = (300, 250).
    EXPECT_NEAR(small.y + small.cy / 2, 250, 1);
    // A box too large for its owner stays on the screen.
    EXPECT_GE(large.x, 0);
    EXPECT_GE(large.y, 0);
}

TEST_F(MessageBoxTest, HelpButtonAsksTheOwnerAndStaysOpen)
{
    ULONG answer = show(MB_OK | MB_HELP, [&](HWND box) {
        // The Help button does not end the box, so the test must close it with Esc afterwards.
        click(WinWindowFromID(box, MBID_HELP));
        wmtest::drain(hab);
        EXPECT_TRUE(WinIsWindowVisible(box));
        key(0, VK_ESC);  // (Enter would ask for help again: the Help button has the focus)
        wmtest::drain(hab);
    });
    EXPECT_EQ(answer, MBID_OK);
    // WM_HELP is sent to the owner exactly once, with MBID_HELP in its first parameter.
    EXPECT_MSGS(owner, {WM_HELP}, {{WM_HELP, SPY_SENT, MPFROMSHORT(MBID_HELP), ANY}});
}

TEST_F(MessageBoxTest, IconAndDefaultButtonAreDrawn)
{
    bool yellow = false, rim = false;
    show(MB_YESNO | MB_WARNING | MB_DEFBUTTON2, [&](HWND box) {
        WinUpdateWindow(box);
        HWND icon = WinWindowFromID(box, kIconId);
        // The loop scans the icon's 32 x 32 pels and stops at the first pel that matches the
        // colour the test calls yellow.
        for (LONG y = 0; y < 32 && !yellow; ++y)
            for (LONG x = 0; x < 32 && !yellow; ++x)
                yellow = pelOf(icon, x, y) == 0xF0C800;
        // Pel (20, 0) lies on the bottom edge of No, which is the default button here, so it must
        // have the system's default-button colour.
        rim = pelOf(WinWindowFromID(box, MBID_NO), 20, 0) ==
              static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDEFAULT, 0));
        key(0, VK_NEWLINE, '\r');
    });
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(rim);
}

TEST_F(MessageBoxTest, WithoutAQueueNoBox)
{
    ULONG answer = MBID_OK;
    // The new thread has no message queue. `answer` starts as MBID_OK so that only a real
    // MBID_ERROR return passes, and join finishes the write before the check.
    std::thread([&] { answer = WinMessageBox(HWND_DESKTOP, 0, "x", "y", 0, MB_OK); }).join();
    EXPECT_EQ(answer, MBID_ERROR);
}

} // namespace
