// The dialog manager: dialogs from templates, the keyboard interface of
// WinDefDlgProc and the modal loop.
#include "ctltest.h"

#include "platform/api/automation.h"
#include "platform/api/dos.h"
#include "platform/graphics/extras.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace ctltest;

namespace {

// What the dialog procedure of a test does besides WinDefDlgProc.
std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)> g_dialogScript;
// Filled by testDialogProc on every WM_INITDLG: the proposed focus window from mp1 and the
// creation parameters from mp2. SetUp clears it, because the global outlives each test.
std::vector<std::pair<ULONG, MPARAM>> g_initDialogs;  // WM_INITDLG: mp1 and mp2

MRESULT testDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG)
        g_initDialogs.push_back({HWNDFROMMP(mp1), mp2});
    // A script that returns a value answers the message itself; std::nullopt passes the message on
    // to WinDefDlgProc.
    if (g_dialogScript)
        if (std::optional<MRESULT> r = g_dialogScript(hwnd, msg, mp1, mp2))
            return *r;
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class DialogTest : public CtlTest {
protected:
    void SetUp() override
    {
        CtlTest::SetUp();
        char fail[64];
        // Every template this suite loads (10, 20, 30, 40) comes from this module's resources;
        // `fail` receives the name of the module that failed to load.
        ASSERT_EQ(DosLoadModule(fail, sizeof fail, ZL_BIN_DIR "/ctltest.dll", &hmod), NO_ERROR);
        // Both globals are reset here and in TearDown so that a script capturing an earlier test's
        // locals is never called again.
        g_dialogScript = nullptr;
        g_initDialogs.clear();
    }
    void TearDown() override
    {
        g_dialogScript = nullptr;
        DosFreeModule(hmod);
        CtlTest::TearDown();
    }
    HWND load(ULONG id, HWND parent = HWND_DESKTOP, PVOID params = nullptr)
    {
        return WinLoadDlg(parent, owner, testDialogProc, hmod, id, params);
    }
    static HWND item(HWND dlg, ULONG id) { return WinWindowFromID(dlg, id); }
    // The id of whichever window has the focus; after key(0, ...) this shows where the dialog
    // manager moved it.
    static ULONG focusId() { return WinQueryWindowUShort(WinQueryFocus(HWND_DESKTOP), QWS_ID); }
    // WinDismissDlg sets FF_DLGDISMISSED in the dialog's QWS_FLAGS; nothing in this suite clears
    // it except the loop in ModalRunEndsOnDismissAndCanRunAgain.
    static bool dismissed(HWND dlg) { return WinQueryWindowUShort(dlg, QWS_FLAGS) & FF_DLGDISMISSED; }
    static bool checked(HWND h) { return LONGFROMMR(WinSendMsg(h, BM_QUERYCHECK, nullptr, nullptr)) != 0; }

    HMODULE hmod = 0;
};

// The character cell of a font, which dialog units are quarters and
// eighths of.
SIZEL charCell(const char* font)
{
    // A memory DC with a pel-unit presentation space, used only to read the metrics of the named
    // font; both are released before returning.
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIA_ASSOC);
    plat::setFontNameSize(ps, font);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(ps, sizeof fm, &fm);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    return SIZEL{fm.lAveCharWidth, fm.lMaxBaselineExt};
}

TEST_F(DialogTest, LoadsTheTemplateInOrderInDialogUnits)
{
    int params = 0;
    HWND dlg = load(10, HWND_DESKTOP, &params);
    ASSERT_NE(dlg, 0u);
    char cls[8];
    WinQueryClassName(dlg, sizeof cls, cls);
    EXPECT_STREQ(cls, "#1");
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), 10);
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    char text[32];
    WinQueryWindowText(WinWindowFromID(dlg, FID_TITLEBAR), sizeof text, text);
    EXPECT_STREQ(text, "Form");

    // Items in template order: the z-order from the top.
    std::vector<USHORT> ids;
    // Walks the dialog's children from the top. Keeping only ids below FID_SYSMENU leaves out the
    // frame controls such as the title bar.
    for (HWND h = WinQueryWindow(dlg, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        if (WinQueryWindowUShort(h, QWS_ID) < FID_SYSMENU)
            ids.push_back(WinQueryWindowUShort(h, QWS_ID));
    EXPECT_EQ(ids, (std::vector<USHORT>{0, 101, 102, 103, 104, 105, 106, 107, DID_OK, DID_CANCEL}));
    EXPECT_EQ(WinQueryWindowULong(item(dlg, 102), QWL_STYLE), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    EXPECT_FALSE(WinIsWindowVisible(item(dlg, 107)));
    WinQueryWindowText(item(dlg, 102), sizeof text, text);
    EXPECT_STREQ(text, "~Verbose");

    // Dialog units of "8.Helv": x a quarter, y an eighth of the character
    // cell; positions count from the working area inside the frame.
    SIZEL cell = charCell("8.Helv");
    // Rounds to the nearest pel. With a cell 7 pels wide, ux(20) = (140 + 2) / 4 = 35; uy adds
    // half of 8 in the same way.
    auto ux = [&](LONG du) { return (du * cell.cx + 2) / 4; };
    auto uy = [&](LONG du) { return (du * cell.cy + 4) / 8; };
    RECTL work{0, 0, 0, 0};
    SWP frame{}, check{};
    WinQueryWindowPos(dlg, &frame);
    work = RECTL{0, 0, frame.cx, frame.cy};
    // With TRUE, WinCalcFrameRect shrinks the frame rectangle to the working area, whose
    // lower-left corner is the origin that item positions count from.
    WinCalcFrameRect(dlg, &work, TRUE);
    EXPECT_EQ(frame.x, ux(20));
    EXPECT_EQ(frame.y, uy(30));
    EXPECT_EQ(work.xRight - work.xLeft, ux(200));
    EXPECT_EQ(work.yTop - work.yBottom, uy(120));
    WinQueryWindowPos(item(dlg, 102), &check);
    EXPECT_EQ(check.x, work.xLeft + ux(6));
    EXPECT_EQ(check.y, work.yBottom + uy(80));
    EXPECT_EQ(check.cx, ux(80));
    EXPECT_EQ(check.cy, uy(10));

    // WM_INITDLG proposed the first tab stop, which has the focus.
    ASSERT_EQ(g_initDialogs.size(), 1u);
    // mp1 is the first tab stop (101); mp2 is the exact pointer handed to WinLoadDlg.
    EXPECT_EQ(g_initDialogs[0].first, item(dlg, 101));
    EXPECT_EQ(g_initDialogs[0].second, &params);
    EXPECT_EQ(focusId(), 101u);
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, InitDialogCanTakeCareOfTheFocus)
{
    g_dialogScript = [](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != WM_INITDLG)
            return std::nullopt;
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 102));
        // Returning TRUE tells the dialog manager the procedure placed the focus itself, so 102
        // keeps it instead of the proposed 101.
        return MRFROMLONG(TRUE);
    };
    HWND dlg = load(10);
    EXPECT_EQ(focusId(), 102u);
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, FailuresLeaveNoWindow)
{
    EXPECT_EQ(load(99), 0u);  // no such template
    // The loop then checks that no child of the desktop still carries id 40, so the partly built
    // dialog was destroyed.
    EXPECT_EQ(load(40), 0u);  // a control of an unknown class
    for (HWND h = WinQueryWindow(HWND_DESKTOP, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
        EXPECT_NE(WinQueryWindowUShort(h, QWS_ID), 40u);
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, owner, nullptr, 0, 10, nullptr), 0u);  // the program has no such module
}

TEST_F(DialogTest, TabVisitsTabStopsAndARadioGroupOnce)
{
    HWND dlg = load(10);
    // Checking 104 makes the dialog's Tab enter the radio group (103 to 105) on 104 rather than on
    // 103.
    WinSendMsg(item(dlg, 104), BM_SETCHECK, MPFROMSHORT(1), nullptr);
    std::vector<ULONG> forward, backward;
    for (int i = 0; i < 6; ++i) {
        key(0, VK_TAB);
        forward.push_back(focusId());
    }
    for (int i = 0; i < 6; ++i) {
        // Back-tab comes as VK_BACKTAB with KC_SHIFT. Starting from 102, where the forward run
        // ended, it walks the same stops in reverse.
        key(0, VK_BACKTAB, 0, KC_SHIFT);
        backward.push_back(focusId());
    }
    // Statics, disabled and hidden items are passed over; Tab into the radio
    // group lands on its checked button.
    EXPECT_EQ(forward, (std::vector<ULONG>{102, 104, DID_OK, DID_CANCEL, 101, 102}));
    EXPECT_EQ(backward, (std::vector<ULONG>{101, DID_CANCEL, DID_OK, 104, 102, 101}));
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndPickRadioButtons)
{
    HWND dlg = load(10);
    SpyStart(dlg);
    WinSetFocus(HWND_DESKTOP, item(dlg, 103));
    std::vector<ULONG> visited;
    // From 103: Down gives 104, then 105, then wraps to 103. Up wraps back to 105, and Right acts
    // like Down, ending on 103. Each move also checks the radio button it lands on.
    for (USHORT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_RIGHT}) {
        key(0, vk);
        visited.push_back(focusId());
    }
    EXPECT_EQ(visited, (std::vector<ULONG>{104, 105, 103, 105, 103}));
    EXPECT_TRUE(checked(item(dlg, 103)));
    EXPECT_FALSE(checked(item(dlg, 105)));
    EXPECT_EQ(wmtest::spyLog(dlg, {WM_CONTROL}).size(), 5u);  // each radio picked says so
    WinSetFocus(HWND_DESKTOP, item(dlg, DID_OK));
    // Arrows also move between the push buttons, which form a group of their own.
    key(0, VK_RIGHT);
    EXPECT_EQ(focusId(), static_cast<ULONG>(DID_CANCEL));
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, KeysThatEndTheDialog)
{
    struct Case {
        const char* what;
        ULONG focus;
        std::function<void(HWND)> press;
        ULONG result;
    } cases[] = {
        {"Enter presses the default button", 102, [](HWND) { key(0, VK_NEWLINE, '\r'); }, DID_OK},
        {"keypad Enter too", 103, [](HWND) { key(0, VK_ENTER, '\r'); }, DID_OK},
        {"Enter on a push button presses it", DID_CANCEL, [](HWND) { key(0, VK_NEWLINE, '\r'); }, DID_CANCEL},
        {"Esc cancels", 101, [](HWND) { key(0, VK_ESC); }, DID_CANCEL},
        {"closing cancels", 101, [](HWND d) { WinSendMsg(d, WM_CLOSE, nullptr, nullptr); }, DID_CANCEL},
        {"a push button ends it with its id", 102, [](HWND d) { click(item(d, 101)); }, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dlg = load(10);
        WinSetFocus(HWND_DESKTOP, item(dlg, c.focus));
        c.press(dlg);
        // The button press reaches the dialog as a posted WM_COMMAND, so the queue must be drained
        // before the dismissal shows.
        wmtest::drain(hab);
        EXPECT_TRUE(dismissed(dlg));
        EXPECT_FALSE(WinIsWindowVisible(dlg));
        // WinProcessDlg on a dismissed dialog runs no loop and returns the result WinDismissDlg
        // stored.
        EXPECT_EQ(WinProcessDlg(dlg), c.result);  // already dismissed: answers at once
        WinDestroyWindow(dlg);
    }
}

TEST_F(DialogTest, MnemonicsFocusAndPress)
{
    HWND dlg = load(10);
    WinSetFocus(HWND_DESKTOP, item(dlg, DID_OK));
    // Alt+n matches the mnemonic of a static label, which passes the focus to the item after it
    // (101) but does not press that item.
    key(0, 0, 'n', KC_ALT);  // the label hands on to the button after it
    EXPECT_EQ(focusId(), 101u);
    wmtest::drain(hab);
    EXPECT_FALSE(dismissed(dlg));  // ... without pressing it
    // With the focus on a button, the bare letter 'V' matches 102's "~Verbose", moves the focus
    // there and toggles the auto check box.
    typeChar(0, 'V');             // on a button the letter alone will do
    EXPECT_EQ(focusId(), 102u);
    EXPECT_TRUE(checked(item(dlg, 102)));
    key(0, 0, 'g', KC_ALT);
    EXPECT_TRUE(checked(item(dlg, 104)));
    key(0, 0, 'u', KC_ALT);
    // Picking 105 through its mnemonic unchecks 104, since both are in the same radio group.
    EXPECT_TRUE(checked(item(dlg, 105)));
    EXPECT_FALSE(checked(item(dlg, 104)));
    key(0, 0, 'q', KC_ALT);  // nobody's: nothing happens
    EXPECT_EQ(focusId(), 105u);
    wmtest::drain(hab);
    EXPECT_FALSE(dismissed(dlg));
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, DialogInsideAWindowTakesItsPlace)
{
    HWND client = wmtest::makeWindow(owner, WS_VISIBLE, 10, 10, 300, 200);
    HWND dlg = load(30, client);
    ASSERT_NE(dlg, 0u);
    EXPECT_EQ(WinQueryWindow(dlg, QW_PARENT), client);
    EXPECT_FALSE(WinIsWindowVisible(dlg));  // the template does not say visible
    SWP swp{};
    WinQueryWindowPos(dlg, &swp);
    SIZEL cell = charCell("8.Helv");
    EXPECT_EQ(swp.x, 0);
    // Template 30 has no frame controls, so the whole window is working area: 100 by 50 dialog
    // units, rounded as in the first test.
    EXPECT_EQ(swp.cx, (100 * cell.cx + 2) / 4);  // no frame controls: all working area
    EXPECT_EQ(swp.cy, (50 * cell.cy + 4) / 8);
    // A bitmap static named "#7" shows bitmap 7 of the dialog's module.
    HWND bitmap = item(dlg, 302);
    EXPECT_NE(LONGFROMMR(WinSendMsg(bitmap, SM_QUERYHANDLE, nullptr, nullptr)), 0u);
    WinQueryWindowPos(bitmap, &swp);
    // The bitmap static takes the size of its bitmap in pels, whatever size the template gave it.
    EXPECT_EQ(swp.cx, 4);
    EXPECT_EQ(swp.cy, 3);

    // Part of a window, it does not vanish on Esc or a command nobody
    // handled; Enter still presses its default button.
    WinShowWindow(dlg, TRUE);
    WinSetFocus(HWND_DESKTOP, item(dlg, 301));
    // The spy starts only now, so the log holds just the four inputs that follow.
    SpyStart(dlg);
    key(0, VK_ESC);
    // A command the dialog procedure does not handle; a dialog inside a window must not take it as
    // a reason to dismiss.
    WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(77), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    WinSendMsg(dlg, WM_CLOSE, nullptr, nullptr);
    key(0, VK_NEWLINE, '\r');
    wmtest::drain(hab);
    EXPECT_TRUE(WinIsWindowVisible(dlg));
    EXPECT_FALSE(dismissed(dlg));
    // Esc and WM_CLOSE leave no WM_COMMAND at all. The sent 77 is logged as it came in, and Enter
    // posts the default button's 303 with CMDSRC_PUSHBUTTON.
    EXPECT_MSGS(dlg, {WM_COMMAND}, {{WM_COMMAND, SPY_SENT, MPFROMSHORT(77)},
                                    {WM_COMMAND, SPY_POSTED, MPFROMSHORT(303), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}});
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, MainWindowHandsTheFocusToTheDialogInItsClient)
{
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0};
    // The frame starts hidden and of zero size; its client, with id FID_CLIENT, holds the dialog.
    // Activating the frame must carry the focus down through the client to the dialog's item 301.
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_FRAME), "Main", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, &fcd, nullptr);
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    HWND dlg = load(30, client);
    WinShowWindow(dlg, TRUE);
    WinSetWindowPos(frame, 0, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    EXPECT_EQ(focusId(), 301u);
    WinDestroyWindow(frame);
}

TEST_F(DialogTest, ItemTextsAndNumbers)
{
    HWND dlg = load(10);
    EXPECT_TRUE(WinSetDlgItemText(dlg, 101, "Other"));
    char buf[8];
    // The return value counts characters without the terminator; "Other" plus its nul just fits
    // the 8-byte buffer.
    EXPECT_EQ(WinQueryDlgItemText(dlg, 101, sizeof buf, buf), 5u);
    EXPECT_STREQ(buf, "Other");
    EXPECT_EQ(WinQueryDlgItemTextLength(dlg, 101), 5);
    // An unknown item id returns 0 and still leaves an empty string in the buffer.
    EXPECT_EQ(WinQueryDlgItemText(dlg, 999, sizeof buf, buf), 0u);
    EXPECT_STREQ(buf, "");
    // BM_SETCHECK answers with the previous check state, which is 0 here.
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dlg, 102, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0u);
    EXPECT_TRUE(checked(item(dlg, 102)));

    struct Case {
        const char* text;
        BOOL fSigned;
        bool ok;
        SHORT value;
    } cases[] = {
        {"42", FALSE, true, 42},      {" -7 ", TRUE, true, -7},  {"-7", FALSE, false, 0},
        {"65535", FALSE, true, -1},   {"65536", FALSE, false, 0}, {"32768", TRUE, false, 0},
        {"12ab", TRUE, false, 0},     {"", TRUE, false, 0},
        {"123456789012345678901234567890", TRUE, false, 0},
    };
    // The cases show the parsing rules. Surrounding blanks are allowed. A minus sign is accepted
    // only when signed. Unsigned values up to 65535 fit and come back as a SHORT ("65535" gives
    // -1). Signed values must fit -32768..32767. Trailing letters, empty text and long overflowing
    // digit strings all fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WinSetDlgItemText(dlg, 101, c.text);
        SHORT v = 0;
        EXPECT_EQ(WinQueryDlgItemShort(dlg, 101, &v, c.fSigned) != 0, c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    // -12 is passed as a USHORT bit pattern; fSigned TRUE makes it print as "-12", 3 characters.
    WinSetDlgItemShort(dlg, 101, static_cast<USHORT>(-12), TRUE);
    EXPECT_EQ(WinQueryDlgItemText(dlg, 101, sizeof buf, buf), 3u);
    EXPECT_STREQ(buf, "-12");
    WinDestroyWindow(dlg);
}

// ---------------------------------------------------------------------------
// The modal loop.

constexpr ULONG UM_ACT = WM_USER + 1;

TEST_F(DialogTest, ModalRunEndsOnDismissAndCanRunAgain)
{
    HWND dlg = load(20);
    ASSERT_NE(dlg, 0u);
    int runs = 0;
    bool ownerEnabledDuringRun = true;
    g_dialogScript = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != UM_ACT)
            return std::nullopt;
        ++runs;
        // Read inside the run: a modal WinProcessDlg is expected to have disabled the owner.
        ownerEnabledDuringRun = WinIsWindowEnabled(owner);
        EXPECT_TRUE(WinIsWindowVisible(hwnd));
        // Each run ends with a different code (41, then 42), so the loop checks that WinProcessDlg
        // returns this run's value and not a stale one.
        WinDismissDlg(hwnd, 40 + runs);
        return MRFROMLONG(0);
    };
    for (int i = 1; i <= 2; ++i) {
        // Posting before WinProcessDlg means the message is handled inside the modal loop, while
        // the dialog is shown.
        WinPostMsg(dlg, UM_ACT, nullptr, nullptr);
        EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(40 + i));
        EXPECT_TRUE(dismissed(dlg));
        // The framework clears the bit so that the dialog can run again.
        WinSetWindowUShort(dlg, QWS_FLAGS, WinQueryWindowUShort(dlg, QWS_FLAGS) & ~FF_DLGDISMISSED);
    }
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), owner);  // back where it was
    WinDestroyWindow(dlg);
}

TEST_F(DialogTest, ModalRunEndsWhenTheDialogIsDestroyed)
{
    HWND dlg = load(20);
    g_dialogScript = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == UM_ACT) {
            // When dismissed before being destroyed, the run returns the dismissal code 7. With no
            // dismissal (UM_ACT + 1) the run ends with DID_ERROR.
            WinDismissDlg(hwnd, 7);  // what a framework dialog does when deleted
            WinDestroyWindow(hwnd);
            return MRFROMLONG(0);
        }
        if (msg == UM_ACT + 1) {
            WinDestroyWindow(hwnd);
            return MRFROMLONG(0);
        }
        return std::nullopt;
    };
    WinPostMsg(dlg, UM_ACT, nullptr, nullptr);
    EXPECT_EQ(WinProcessDlg(dlg), 7u);
    EXPECT_FALSE(WinIsWindow(hab, dlg));
    EXPECT_TRUE(WinIsWindowEnabled(owner));

    dlg = load(20);
    WinPostMsg(dlg, UM_ACT + 1, nullptr, nullptr);
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
    EXPECT_FALSE(WinIsWindow(hab, dlg));
    // A handle that no longer names a window also yields DID_ERROR, without blocking.
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));  // a dead handle is no dialog
}

// A modal dialog used through the input queue: a mnemonic, Tab, Enter and
// a click reach the dialog's items as a user's keys and pointer would.
TEST_F(DialogTest, ModalRunDrivenByTheUsersInput)
{
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        ULONG result;
        ULONG focus;  // the item that had the focus at the end
    } cases[] = {
        {"Alt+V, then a click on Cancel",
         [](HWND dlg) {
             // AutoTypeKey and AutoClickWindow inject input into the input queue, and the modal
             // loop that is running delivers it to the dialog's items. Alt+V toggles check box
             // 102, which is why both cases expect 102 checked.
             EXPECT_TRUE(AutoTypeKey(0, 'v', KC_ALT));
             EXPECT_TRUE(AutoClickWindow(WinWindowFromID(dlg, DID_CANCEL), 1, 5, 5));
         },
         DID_CANCEL, DID_CANCEL},
        {"Tab to the check box, Space, Enter",
         [](HWND) {
             EXPECT_TRUE(AutoTypeKey(VK_TAB, 0, 0));
             EXPECT_TRUE(AutoTypeKey(VK_SPACE, ' ', 0));
             EXPECT_TRUE(AutoTypeKey(VK_NEWLINE, '\r', 0));
         },
         DID_OK, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND dlg = load(10);
        ASSERT_NE(dlg, 0u);
        ULONG focusAtEnd = 0;
        g_dialogScript = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
            if (msg == UM_ACT) {
                c.act(hwnd);
                return MRFROMLONG(0);
            }
            // The focus is recorded at the command that ends the run, before the dialog is hidden,
            // as evidence of where the input left it.
            if (msg == WM_COMMAND)
                focusAtEnd = focusId();
            return std::nullopt;
        };
        WinPostMsg(dlg, UM_ACT, nullptr, nullptr);
        EXPECT_EQ(WinProcessDlg(dlg), c.result);
        EXPECT_TRUE(checked(item(dlg, 102)));
        EXPECT_EQ(focusAtEnd, c.focus);
        g_dialogScript = nullptr;
        WinDestroyWindow(dlg);
    }
}

TEST_F(DialogTest, QuitEndsTheRunAndStaysForTheOuterLoop)
{
    HWND dlg = load(20);
    // A WM_QUIT in the queue makes the modal loop stop with DID_ERROR, yet the message is left in
    // place. WinGetMsg then returns FALSE with it, as an outer loop needs.
    WinPostMsg(owner, WM_QUIT, nullptr, nullptr);
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
    QMSG q{};
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_EQ(q.hwnd, owner);
    WinDestroyWindow(dlg);
}

// ---------------------------------------------------------------------------
// Other threads while a modal loop runs.

class DialogThreadTest : public DialogTest {
protected:
    // A worker that fills a list box of this thread (as the tool's worker
    // fills the dialog's lists) while a modal loop runs, then ends that
    // loop by a post.
    void runWorker(HWND list, HWND closeWith, ULONG closeMsg, MPARAM closeMp1)
    {
        // The worker has its own anchor block and queue. Its LM_INSERTITEM sends cross threads, so
        // each one waits until the main thread, blocked in a modal loop, serves it. The closing
        // post arrives only after all three were answered.
        worker = std::thread([=, this] {
            HAB wab = WinInitialize(0);
            HMQ wmq = WinCreateMsgQueue(wab, 0);
            for (const char* text : kItems)
                indices.push_back(SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(text))));
            WinPostMsg(closeWith, closeMsg, closeMp1, nullptr);
            WinDestroyMsgQueue(wmq);
            WinTerminate(wab);
        });
    }
    // After the worker: every send was answered, in order, and the list
    // holds the items.
    void expectFilled(HWND list)
    {
        // Joining first makes the worker's writes to `indices` visible; {0, 1, 2} shows each
        // insert at the end was answered in order.
        worker.join();
        EXPECT_EQ(indices, (std::vector<SHORT>{0, 1, 2}));
        ASSERT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
        char buf[16];
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(2, sizeof buf), MPFROMP(buf));
        EXPECT_STREQ(buf, kItems[2]);
    }
    void TearDown() override
    {
        // Joins a worker left running when an assertion ended the test before expectFilled.
        if (worker.joinable())
            worker.join();
        DialogTest::TearDown();
    }
    static constexpr const char* kItems[] = {"plain.fmt", "latex.fmt", "german.fmt"};
    std::thread worker;
    std::vector<SHORT> indices;  // the worker's, read after the join
};

TEST_F(DialogThreadTest, SendsFromAnotherThreadAreServedWhileAModalDialogRuns)
{
    HWND list = make(WC_LISTBOX, WS_VISIBLE, nullptr, 0, 10, 10, 120, 80);
    HWND dlg = load(20);
    runWorker(list, dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL));
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_CANCEL));
    expectFilled(list);
    WinDestroyWindow(dlg);
}

TEST_F(DialogThreadTest, SendsFromAnotherThreadAreServedWhileAMessageBoxIsOpen)
{
    constexpr ULONG UM_DONE = WM_USER + 11;
    // The worker posts UM_DONE to the owner when it is finished. The script then sends Esc to the
    // focus window, the message box, which returns MBID_CANCEL.
    wmtest::setScript([&](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg != UM_DONE)
            return std::nullopt;
        key(0, VK_ESC);  // the worker is done: answer the box
        return MRFROMLONG(0);
    });
    HWND list = make(WC_LISTBOX, WS_VISIBLE, nullptr, 0, 10, 10, 120, 80);
    runWorker(list, owner, UM_DONE, nullptr);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Busy", "Test", 0, MB_OKCANCEL), MBID_CANCEL);
    expectFilled(list);
}

TEST_F(DialogThreadTest, DestroyedFromAnotherThreadTheRunEnds)
{
    HWND dlg = load(20);
    // The destruction is requested from the worker thread. The main thread, blocked in
    // WinProcessDlg, performs it, and the run ends with DID_ERROR because nothing dismissed the
    // dialog.
    worker = std::thread([dlg] {
        HAB wab = WinInitialize(0);
        HMQ wmq = WinCreateMsgQueue(wab, 0);
        WinDestroyWindow(dlg);  // the dialog's thread does it, inside its loop
        WinDestroyMsgQueue(wmq);
        WinTerminate(wab);
    });
    EXPECT_EQ(WinProcessDlg(dlg), static_cast<ULONG>(DID_ERROR));
    worker.join();
    EXPECT_FALSE(WinIsWindow(hab, dlg));
    // The owner, disabled for the run, is enabled again even though the run ended by destruction.
    EXPECT_TRUE(WinIsWindowEnabled(owner));
}

} // namespace
