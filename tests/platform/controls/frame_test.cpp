// Frames: the frame controls and the client's place, WinCalcFrameRect, the
// system commands with the restore and minimise words, moving and sizing,
// and the messages the frame hands to its client.
#include "ctltest.h"

#include "platform/api/automation.h"

using namespace ctltest;

namespace {

class FrameTest : public CtlTest {
protected:
    HWND makeFrame(ULONG flags, PCSZ title = "Title", LONG x = 0, LONG y = 0, LONG cx = 0, LONG cy = 0,
                   HWND parent = HWND_DESKTOP)
    {
        FRAMECDATA fcd{sizeof(FRAMECDATA), flags, 0, 1};
        return WinCreateWindow(parent, WC_ID(WC_FRAME), title, FS_NOBYTEALIGN, x, y, cx, cy, 0, HWND_TOP, 1, &fcd,
                               nullptr);
    }
    static RECTL rectOf(HWND hwnd)
    {
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        return RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    }
    static LONG sv(LONG which) { return WinQuerySysValue(HWND_DESKTOP, which); }
};

TEST_F(FrameTest, ClientFillsWhatTheFrameControlsLeave)
{
    const LONG size = sv(SV_CXSIZEBORDER), dlg = sv(SV_CXDLGFRAME), line = sv(SV_CXBORDER), title = sv(SV_CYTITLEBAR);
    struct Case {
        ULONG flags;
        RECTL client;  // in a 400 x 300 frame
    } cases[] = {
        {0, {0, 0, 400, 300}},
        {FCF_BORDER, {line, line, 400 - line, 300 - line}},
        {FCF_DLGBORDER | FCF_TITLEBAR, {dlg, dlg, 400 - dlg, 300 - dlg - title}},
        {FCF_SIZEBORDER | FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX, {size, size, 400 - size, 300 - size - title}},
        {FCF_SYSMENU, {0, 0, 400, 300 - title}},  // a title row without a title bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HWND frame = makeFrame(c.flags, "Title", 10, 10, 400, 300);
        HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
        WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
        EXPECT_EQ(rectOf(client), c.client);
        RECTL r{10, 10, 410, 310};
        ASSERT_TRUE(WinCalcFrameRect(frame, &r, TRUE));
        EXPECT_EQ(r, (RECTL{10 + c.client.xLeft, 10 + c.client.yBottom, 10 + c.client.xRight, 10 + c.client.yTop}));
        ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
        EXPECT_EQ(r, (RECTL{10, 10, 410, 310}));
        WinDestroyWindow(frame);
    }
    RECTL r{0, 0, 10, 10};
    EXPECT_FALSE(WinCalcFrameRect(owner, &r, TRUE));  // not a frame
}

// A title bar destroyed on its own leaves no gap: the frame lays itself
// out again once the bar has gone. A frame destroyed with its title bar
// is not asked to.
TEST_F(FrameTest, ClientTakesTheRoomOfADestroyedTitleBar)
{
    const LONG dlg = sv(SV_CXDLGFRAME), title = sv(SV_CYTITLEBAR);
    HWND frame = makeFrame(FCF_DLGBORDER | FCF_TITLEBAR, "Title", 10, 10, 400, 300);
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    ASSERT_EQ(rectOf(client), (RECTL{dlg, dlg, 400 - dlg, 300 - dlg - title}));

    SpyStart(frame);
    ASSERT_TRUE(WinDestroyWindow(WinWindowFromID(frame, FID_TITLEBAR)));
    wmtest::drain(hab);
    EXPECT_MSGS(frame, {WM_UPDATEFRAME}, {{WM_UPDATEFRAME, SPY_POSTED, MPFROMLONG(FCF_TITLEBAR), nullptr}});
    EXPECT_EQ(rectOf(client), (RECTL{dlg, dlg, 400 - dlg, 300 - dlg}));

    HWND other = makeFrame(FCF_TITLEBAR, "Other", 10, 10, 200, 100);
    ASSERT_TRUE(WinDestroyWindow(other));
    QMSG qmsg{};
    EXPECT_FALSE(WinPeekMsg(hab, &qmsg, 0, WM_UPDATEFRAME, WM_UPDATEFRAME, PM_NOREMOVE));
    WinDestroyWindow(frame);
}

TEST_F(FrameTest, FrameControlsShareTheTitleRow)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, "Zelmar", 0, 0, 400, 300);
    HWND sys = WinWindowFromID(frame, FID_SYSMENU);
    HWND tb = WinWindowFromID(frame, FID_TITLEBAR);
    HWND mm = WinWindowFromID(frame, FID_MINMAX);
    ASSERT_TRUE(sys && tb && mm);
    const LONG b = sv(SV_CXSIZEBORDER), t = sv(SV_CYTITLEBAR), w = sv(SV_CXMINMAXBUTTON);
    EXPECT_EQ(rectOf(sys), (RECTL{b, 300 - b - t, b + t, 300 - b}));
    EXPECT_EQ(rectOf(mm), (RECTL{400 - b - 2 * w, 300 - b - t, 400 - b, 300 - b}));
    EXPECT_EQ(rectOf(tb), (RECTL{b + t, 300 - b - t, 400 - b - 2 * w, 300 - b}));
    // The title bar shows the frame's text and follows it.
    char text[32];
    WinQueryWindowText(tb, sizeof text, text);
    EXPECT_STREQ(text, "Zelmar");
    WinSetWindowText(frame, "Neu");
    WinQueryWindowText(tb, sizeof text, text);
    EXPECT_STREQ(text, "Neu");
    // Destroying a frame control gives its room to the client on the next
    // layout.
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    WinDestroyWindow(tb);
    WinDestroyWindow(sys);
    WinDestroyWindow(mm);
    WinSetWindowPos(frame, 0, 0, 0, 400, 310, SWP_SIZE);
    EXPECT_EQ(rectOf(client), (RECTL{b, b, 400 - b, 310 - b}));
    WinDestroyWindow(frame);
}

// How the program builds its main window: the frame without a size, the
// client sized to its contents, then the frame sized around the client.
TEST_F(FrameTest, ClientKeepsItsSizeUntilTheFrameIsSized)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_SHELLPOSITION);
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    WinSetWindowPos(client, 0, 0, 0, 320, 240, SWP_SIZE);
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);  // a frame of no size leaves its client alone
    RECTL r{0, 0, 320, 240};
    ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
    WinSetWindowPos(frame, 0, 267, 192, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    RECTL c = rectOf(client);
    EXPECT_EQ(c.xRight - c.xLeft, 320);
    EXPECT_EQ(c.yTop - c.yBottom, 240);
    EXPECT_EQ(rectOf(frame).xLeft, 267);  // shown with a size: no shell position
    WinDestroyWindow(frame);

    HWND bare = makeFrame(FCF_TITLEBAR | FCF_SHELLPOSITION);
    WinShowWindow(bare, TRUE);
    RECTL shell = rectOf(bare);
    EXPECT_GT(shell.xRight - shell.xLeft, 0);
    EXPECT_GT(shell.yTop - shell.yBottom, 0);
    WinDestroyWindow(bare);
}

TEST_F(FrameTest, SystemCommandsKeepTheRestoreWords)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER, "T", 50, 60, 300, 200);
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    WinShowWindow(frame, TRUE);
    auto words = [&] {
        return RECTL{static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_XRESTORE)),
                     static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_YRESTORE)),
                     static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_CXRESTORE)),
                     static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_CYRESTORE))};
    };
    const LONG sx = sv(SV_CXSCREEN), sy = sv(SV_CYSCREEN);

    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(rectOf(frame), (RECTL{0, 0, sx, sy}));
    EXPECT_EQ(words(), (RECTL{50, 60, 300, 200}));
    EXPECT_TRUE(WinIsWindowVisible(client));

    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    RECTL icon = rectOf(frame);
    EXPECT_EQ(icon.xRight - icon.xLeft, 32);
    EXPECT_FALSE(WinIsWindowVisible(client));  // a minimised frame shows only its icon
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(frame, FID_TITLEBAR)));
    EXPECT_EQ(words(), (RECTL{50, 60, 300, 200}));
    EXPECT_EQ(static_cast<SHORT>(WinQueryWindowUShort(frame, QWS_XMINIMIZE)), icon.xLeft);

    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(rectOf(frame), (RECTL{50, 60, 350, 260}));
    EXPECT_TRUE(WinIsWindowVisible(client));
    EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(frame, FID_TITLEBAR)));
    RECTL c = rectOf(client);
    EXPECT_EQ(c.xRight - c.xLeft, 300 - 2 * sv(SV_CXSIZEBORDER));

    // The min/max buttons say the same with the mouse (posted commands).
    HWND mm = WinWindowFromID(frame, FID_MINMAX);
    RECTL mr = rectOf(mm);
    click(mm, (mr.xRight - mr.xLeft) * 3 / 4, 5);  // the right one: maximise
    wmtest::drain(hab);
    EXPECT_TRUE(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED);
    click(mm, (mr.xRight - mr.xLeft) * 3 / 4, 5);  // now: restore
    wmtest::drain(hab);
    EXPECT_EQ(rectOf(frame), (RECTL{50, 60, 350, 260}));
    WinDestroyWindow(frame);
}

TEST_F(FrameTest, TitleBarDragMovesAndBorderDragSizes)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, "T", 100, 100, 300, 200);
    WinShowWindow(frame, TRUE);
    HWND tb = WinWindowFromID(frame, FID_TITLEBAR);
    WinSendMsg(tb, WM_BUTTON1DOWN, mousePos(20, 5), nullptr);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), frame);
    // The frame has the mouse now; the pointer moves 30 right and 10 down.
    POINTL p{20, 5};
    WinMapWindowPoints(tb, frame, &p, 1);
    WinSendMsg(frame, WM_MOUSEMOVE, mousePos(p.x + 30, p.y - 10), nullptr);
    WinSendMsg(frame, WM_BUTTON1UP, mousePos(p.x, p.y), nullptr);  // the frame moved with it
    EXPECT_EQ(rectOf(frame), (RECTL{130, 90, 430, 290}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);

    // The lower right corner: right edge and bottom edge follow.
    WinSendMsg(frame, WM_BUTTON1DOWN, mousePos(299, 1), nullptr);
    WinSendMsg(frame, WM_MOUSEMOVE, mousePos(299 + 50, 1 - 20), nullptr);
    WinSendMsg(frame, WM_BUTTON1UP, mousePos(299, 1), nullptr);
    EXPECT_EQ(rectOf(frame), (RECTL{130, 70, 480, 290}));
    // Sizing stops at the frame controls' room.
    WinSendMsg(frame, WM_BUTTON1DOWN, mousePos(175, 219), nullptr);  // top edge
    WinSendMsg(frame, WM_MOUSEMOVE, mousePos(175, -500), nullptr);
    WinSendMsg(frame, WM_BUTTON1UP, mousePos(175, 0), nullptr);
    RECTL r = rectOf(frame);
    EXPECT_EQ(r.yBottom, 70);
    EXPECT_EQ(r.yTop - r.yBottom, 2 * sv(SV_CYSIZEBORDER) + sv(SV_CYTITLEBAR));
    WinDestroyWindow(frame);
}

// The same moves by the user's pointer: the press reaches the title bar or
// the border through hit-testing, the moves and the release the frame
// through its capture, also when the pointer leaves every window before the
// press has been handled.
TEST_F(FrameTest, PointerMovesAndSizesTheFrame)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER | FCF_SYSMENU, "T", 100, 100, 300, 200);
    wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    auto drag = [](POINTL from, LONG dx, LONG dy) {
        EXPECT_TRUE(AutoMouseButton(1, TRUE, from.x, from.y));
        EXPECT_TRUE(AutoMouseMove(from.x + dx / 2, from.y + dy / 2));
        EXPECT_TRUE(AutoMouseMove(from.x + dx, from.y + dy));
        EXPECT_TRUE(AutoMouseButton(1, FALSE, from.x + dx, from.y + dy));
        EXPECT_TRUE(AutoWaitIdle(20000));
    };
    POINTL title{20, 5};
    WinMapWindowPoints(WinWindowFromID(frame, FID_TITLEBAR), HWND_DESKTOP, &title, 1);
    drag(title, 30, -10);
    EXPECT_EQ(rectOf(frame), (RECTL{130, 90, 430, 290}));
    drag(POINTL{429, 91}, 50, -20);  // the lower right corner
    EXPECT_EQ(rectOf(frame), (RECTL{130, 70, 480, 290}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    WinDestroyWindow(frame);
}

TEST_F(FrameTest, CommandsAndCloseGoToTheClient)
{
    HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, "T", 0, 0, 200, 100);
    HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
    SpyStart(client);
    WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(131), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    WinSendMsg(frame, WM_CLOSE, nullptr, nullptr);
    WinSendMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    key(frame, VK_F1 + 3, 0, KC_ALT);  // Alt+F4
    // The client's own notifications to its owner, the frame, stay there.
    WinSendMsg(frame, WM_CONTROL, MPFROM2SHORT(FID_CLIENT, 1), nullptr);
    std::vector<QMSG> fetched = wmtest::drain(hab);
    EXPECT_MSGS(client, {WM_COMMAND, WM_CLOSE, WM_CONTROL},
                    {{WM_COMMAND, SPY_SENT, MPFROMSHORT(131), MPFROM2SHORT(CMDSRC_MENU, FALSE)},
                     {WM_CLOSE, SPY_SENT},
                     {WM_CLOSE, SPY_SENT},
                     {WM_CLOSE, SPY_SENT}});
    // The client's default answer to each WM_CLOSE is to quit.
    size_t quits = 0;
    for (const QMSG& q : fetched)
        quits += q.msg == WM_QUIT;
    EXPECT_EQ(quits, 3u);
    WinDestroyWindow(frame);
}

TEST_F(FrameTest, IconAndActiveTitle)
{
    HWND frame = makeFrame(FCF_TITLEBAR, "T", 0, 0, 200, 100);
    HPOINTER icon = WinQuerySysPointer(HWND_DESKTOP, SPTR_APPICON, FALSE);
    EXPECT_TRUE(WinSendMsg(frame, WM_SETICON, MPFROMLONG(icon), nullptr));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr)), icon);
    HWND tb = WinWindowFromID(frame, FID_TITLEBAR);
    WinShowWindow(frame, TRUE);
    WinSetActiveWindow(HWND_DESKTOP, frame);
    EXPECT_TRUE(WinSendMsg(tb, TBM_QUERYHILITE, nullptr, nullptr));
    WinSetActiveWindow(HWND_DESKTOP, owner);
    EXPECT_FALSE(WinSendMsg(tb, TBM_QUERYHILITE, nullptr, nullptr));
    WinDestroyWindow(frame);
}

} // namespace

// A double click on the system-menu button closes the window, although the
// first click has opened the system menu, which takes the second press. The
// clicks are queued together, so the second is stamped before the menu is
// up; the input clock steps between them instead of the test waiting.
TEST_F(FrameTest, DoubleClickOnTheSystemMenuButtonCloses)
{
    struct Case {
        const char* what;
        bool openByCommand;  // the menu opened without a press on the button
        ULONG gapMs;         // between the first press and the second
        size_t closes;
    } cases[] = {
        {"double click", false, 100, 1},
        {"two clicks too far apart", false, 600, 0},
        {"one press after the menu opened by command", true, 100, 0},
    };
    wmtest::setScript([](HWND, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_CLOSE)
            return nullptr;  // no quit: the test goes on waiting for idle
        return std::nullopt;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoAdvanceInputClock(10000);  // nothing pairs with an earlier press
        HWND frame = makeFrame(FCF_TITLEBAR | FCF_SYSMENU, "T", 100, 100, 300, 200);
        HWND client = wmtest::makeWindow(frame, WS_VISIBLE, 0, 0, 0, 0, FID_CLIENT, frame);
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
        HWND sys = WinWindowFromID(frame, FID_SYSMENU);
        ASSERT_NE(sys, 0u);
        RECTL r{};
        WinQueryWindowRect(sys, &r);
        POINTL middle{(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
        WinMapWindowPoints(sys, HWND_DESKTOP, &middle, 1);
        SpyStart(client);
        if (c.openByCommand)
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_SYSMENU), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        else
            ASSERT_TRUE(AutoClick(1, middle.x, middle.y));
        AutoAdvanceInputClock(c.gapMs);
        ASSERT_TRUE(AutoClick(1, middle.x, middle.y));
        ASSERT_TRUE(AutoWaitIdle(20000));
        wmtest::drain(hab);
        std::vector<SPYMSG> log(SpyQueryMsgs(client, nullptr, 0));
        log.resize(SpyQueryMsgs(client, log.data(), static_cast<ULONG>(log.size())));
        size_t closes = 0;
        for (const SPYMSG& m : log)
            closes += m.msg == WM_CLOSE;
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
        WinDestroyWindow(frame);
    }
    wmtest::setScript(nullptr);
}
