// The native display on an X server of the test's own: host windows follow
// the layer's top-level windows, the host shows their pels, and the host's
// mouse, keyboard, close requests, clipboard and screen size reach the layer.
// Skips when no X server can be started.
#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"
#include "platform/api/dos.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/display/sdl.h"
#include "support/xserver.h"
#include "support/wait.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// SDL opens a D-Bus connection (input methods, the screen saver) that the
// library never frees; a leak check of this program leaves it out.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

using testing_support::runProgram;
using testing_support::waitUntil;

constexpr int kScreenWidth = 1100;
constexpr int kScreenHeight = 700;

struct Seen {
    ULONG msg;
    MPARAM mp1, mp2;
};
std::vector<Seen> g_seen;

// Paints itself in the colour of window word 0; records what it is sent.
MRESULT colourProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, static_cast<LONG>(WinQueryWindowULong(hwnd, 0)));
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_CHAR:
    case WM_CLOSE:
        g_seen.push_back(Seen{msg, mp1, mp2});
        if (msg == WM_BUTTON1DOWN)
            WinSetFocus(HWND_DESKTOP, hwnd);
        return MRESULT(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

class NativeDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (server_)
            return;  // the display of this process is on it already
        // Once the display has connected, the server ends with its last
        // client, this process, whatever way the process ends; the object
        // ends it at exit only when the display never connected.
        static testing_support::XServer server;
        if (!server.start(kScreenWidth, kScreenHeight, true))
            return;
        server_ = &server;
        setenv("ZL_DISPLAY", "native", 1);
    }

    void SetUp() override
    {
        if (!server_)
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_STREQ(plat::display::backend().name(), "native");
        server_->release();
        ASSERT_TRUE(WinRegisterClass(hab, "NativeTestColour", colourProc, CS_SIZEREDRAW, 8));
        g_seen.clear();
    }

    void TearDown() override
    {
        if (!server_)
            return;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND make(ULONG rgb, LONG x, LONG y, LONG cx, LONG cy)
    {
        HWND h = WinCreateWindow(HWND_DESKTOP, "NativeTestColour", "", WS_VISIBLE, x, y, cx, cy, 0, HWND_TOP, 0,
                                 nullptr, nullptr);
        WinSetWindowULong(h, 0, rgb);
        WinInvalidateRect(h, nullptr, TRUE);
        return h;
    }

    // Serves this thread's queue until `condition` holds.
    template <class Condition>
    bool serveUntil(Condition condition)
    {
        return waitUntil([&] {
            AutoWaitIdle(50);
            return condition();
        });
    }

    // Settled: the layer idle and the display done with everything so far.
    static void settle()
    {
        ASSERT_TRUE(AutoWaitIdle(20000));
        ASSERT_TRUE(plat::display::sdl::sync(20000));
    }

    static bool seen(ULONG msg)
    {
        for (const Seen& s : g_seen)
            if (s.msg == msg)
                return true;
        return false;
    }

    // xdotool's command that moves the pointer to a window point (host
    // rows count from the top), and then does `then`.
    static std::vector<std::string> pointerTo(HWND hwnd, LONG x, LONG y, std::vector<std::string> then)
    {
        POINTL p{x, y};
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
        std::vector<std::string> command{"mousemove", "--sync", std::to_string(p.x),
                                         std::to_string(kScreenHeight - 1 - p.y)};
        command.insert(command.end(), then.begin(), then.end());
        return command;
    }

    static testing_support::XServer* server_;
    HAB hab = 0;
    HMQ hmq = 0;
};

testing_support::XServer* NativeDisplay::server_ = nullptr;

TEST_F(NativeDisplay, HostWindowsFollowTopLevelWindowsAndShowTheirPels)
{
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), kScreenWidth);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), kScreenHeight);

    HWND top = make(0x2060A0, 100, 200, 300, 150);
    settle();
    plat::display::sdl::HostWindow host;
    ASSERT_TRUE(plat::display::sdl::queryHostWindow(top, &host));
    EXPECT_TRUE(host.shown);
    EXPECT_EQ(host.rcl.xLeft, 100);
    EXPECT_EQ(host.rcl.yBottom, 200);
    EXPECT_EQ(host.rcl.xRight, 400);
    EXPECT_EQ(host.rcl.yTop, 350);
    plat::Surface shown, composed;
    ASSERT_TRUE(plat::display::sdl::queryShownPels(top, shown));
    ASSERT_TRUE(plat::display::composeWindow(top, composed));
    ASSERT_EQ(shown.width(), composed.width());
    ASSERT_EQ(shown.height(), composed.height());
    for (LONG y = 0; y < shown.height(); y += 7)
        for (LONG x = 0; x < shown.width(); x += 7)
            ASSERT_EQ(shown.row(y)[x] & 0xFFFFFF, composed.row(y)[x] & 0xFFFFFF)
                << x << "," << y;

    // Drawn anew: the host shows the change without being asked.
    WinSetWindowULong(top, 0, 0xC04020);
    WinInvalidateRect(top, nullptr, FALSE);
    settle();
    ASSERT_TRUE(plat::display::sdl::queryShownPels(top, shown));
    EXPECT_EQ(shown.row(75)[150] & 0xFFFFFF, 0xC04020u);

    // Moved and sized, hidden, destroyed.
    WinSetWindowPos(top, 0, 50, 60, 200, 100, SWP_MOVE | SWP_SIZE);
    settle();
    ASSERT_TRUE(plat::display::sdl::queryHostWindow(top, &host));
    EXPECT_EQ(host.rcl.xLeft, 50);
    EXPECT_EQ(host.rcl.yBottom, 60);
    EXPECT_EQ(host.rcl.xRight, 250);
    EXPECT_EQ(host.rcl.yTop, 160);
    ASSERT_TRUE(plat::display::sdl::queryShownPels(top, shown));
    EXPECT_EQ(shown.width(), 200);
    EXPECT_EQ(shown.row(99)[199] & 0xFFFFFF, 0xC04020u);
    WinShowWindow(top, FALSE);
    settle();
    ASSERT_TRUE(plat::display::sdl::queryHostWindow(top, &host));
    EXPECT_FALSE(host.shown);
    WinDestroyWindow(top);
    settle();
    EXPECT_FALSE(plat::display::sdl::queryHostWindow(top, &host));
}

TEST_F(NativeDisplay, HostMouseAndKeysReachTheWindow)
{
    HWND top = make(0x808080, 300, 300, 200, 100);
    settle();
    ASSERT_EQ(runProgram("xdotool", pointerTo(top, 20, 30, {"click", "1"})), 0);
    ASSERT_TRUE(serveUntil([] { return seen(WM_BUTTON1UP); }));
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].msg, ULONG(WM_BUTTON1DOWN));
    EXPECT_EQ(SHORT1FROMMP(g_seen[0].mp1), 20);
    EXPECT_EQ(SHORT2FROMMP(g_seen[0].mp1), 30);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), top);

    // A German keyboard: ä has a key of its own, acute is a dead key, the
    // right Alt key is AltGr.
    ASSERT_EQ(runProgram("setxkbmap", {"-layout", "de"}), 0);
    settle();
    g_seen.clear();
    ASSERT_EQ(runProgram("xdotool", {"type", "--delay", "0", "aB\xC3\xA4"}), 0);
    ASSERT_EQ(runProgram("xdotool", {"key", "--delay", "0", "dead_acute", "e", "ISO_Level3_Shift+q"}), 0);
    ASSERT_TRUE(serveUntil([] {
        int ups = 0;
        for (const Seen& s : g_seen)
            ups += s.msg == WM_CHAR && (SHORT1FROMMP(s.mp1) & KC_KEYUP) && (SHORT1FROMMP(s.mp1) & KC_CHAR);
        return ups >= 5;
    })) << [] {
        std::string all;
        for (const Seen& s : g_seen)
            all += std::to_string(s.msg) + ":" + std::to_string(SHORT1FROMMP(s.mp1)) + "/" +
                   std::to_string(SHORT1FROMMP(s.mp2)) + "/" + std::to_string(SHORT2FROMMP(s.mp2)) + " ";
        return all;
    }();
    std::string typed;
    bool deadKey = false, composite = false, altGr = false;
    for (const Seen& s : g_seen) {
        const USHORT flags = SHORT1FROMMP(s.mp1);
        if (s.msg != WM_CHAR || (flags & KC_KEYUP))
            continue;
        if (flags & KC_CHAR)
            typed += static_cast<char>(SHORT1FROMMP(s.mp2));
        if (SHORT1FROMMP(s.mp2) == 'a') {
            EXPECT_TRUE(flags & KC_SCANCODE);
            EXPECT_EQ(CHAR4FROMMP(s.mp1), 0x1E);
        }
        deadKey = deadKey || ((flags & KC_DEADKEY) && !(flags & KC_CHAR));
        altGr = altGr || ((flags & KC_VIRTUALKEY) && SHORT2FROMMP(s.mp2) == VK_ALTGRAF);
        if (SHORT1FROMMP(s.mp2) == '@') {
            EXPECT_FALSE(flags & KC_ALT);
        }
        composite = composite || ((flags & KC_COMPOSITE) && SHORT1FROMMP(s.mp2) == 0x82);
    }
    // ä and the composed é in the code page; the dead key types nothing;
    // AltGr is no Alt: AltGr+Q types @, no Alt shortcut.
    EXPECT_EQ(typed, "aB\x84\x82@");
    EXPECT_TRUE(altGr);
    EXPECT_TRUE(deadKey);
    EXPECT_TRUE(composite);
    WinDestroyWindow(top);
}

TEST_F(NativeDisplay, HostCloseRequestIsWmClose)
{
    HWND top = make(0x404040, 10, 10, 100, 100);
    settle();
    plat::display::sdl::HostWindow host;
    ASSERT_TRUE(plat::display::sdl::queryHostWindow(top, &host));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = host.sdlWindowId;
    ASSERT_TRUE(plat::display::sdl::pushHostEvent(e));
    ASSERT_TRUE(serveUntil([] { return seen(WM_CLOSE); }));
    WinDestroyWindow(top);
}

// Another client destroys one of our host windows behind SDL's back; what
// the display then asks of that window fails on the server. The error is
// logged and the program goes on, its other windows shown as before.
TEST_F(NativeDisplay, XErrorIsLoggedAndNeverEndsTheProgram)
{
    HWND victim = make(0x808000, 20, 20, 120, 80);
    settle();
    std::string where;
    ASSERT_EQ(runProgram("xdotool", pointerTo(victim, 60, 40, {"getmouselocation", "--shell"}), &where), 0);
    const size_t at = where.find("WINDOW=");
    ASSERT_NE(at, std::string::npos) << where;
    const std::string window = where.substr(at + 7, where.find('\n', at) - at - 7);
    ASSERT_EQ(runProgram("xdotool", {"windowclose", window}), 0);

    testing::internal::CaptureStderr();
    WinSetWindowPos(victim, 0, 40, 60, 150, 90, SWP_MOVE | SWP_SIZE);
    WinInvalidateRect(victim, nullptr, FALSE);
    settle();
    WinDestroyWindow(victim);
    // Showing another window waits for the server (XSync), so every error
    // before it has been reported by then.
    HWND other = make(0x30A050, 300, 100, 100, 60);
    settle();
    plat::Surface shown;
    const bool wasShown = plat::display::sdl::queryShownPels(other, shown);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("X error BadWindow"), std::string::npos) << logged;
    ASSERT_TRUE(wasShown);
    EXPECT_EQ(shown.row(30)[50] & 0xFFFFFF, 0x30A050u);
    WinDestroyWindow(other);
}

TEST_F(NativeDisplay, ClipboardTextGoesThroughTheHost)
{
    plat::display::Backend& display = plat::display::backend();
    const std::string text = "Gr\x81\xE1" "e\r\nzweite Zeile";
    ASSERT_TRUE(display.setClipboardText(text));
    std::string back;
    ASSERT_TRUE(display.queryClipboardText(back));
    EXPECT_EQ(back, text);
}

TEST_F(NativeDisplay, BeepReturnsAtOnceAndIsRecorded)
{
    AutoClearBeeps();
    EXPECT_EQ(DosBeep(880, 30), 0u);
    std::vector<AUTOBEEP> beeps = AutoQueryBeeps();
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0], (AUTOBEEP{880, 30}));
}

// Many threads make, draw, move and destroy top-level windows and use the
// host clipboard at once, while the host shows them: every call is handed
// to the display thread, none waits for long, and the display is still in
// step afterwards. Under TSan this also checks the hand-over.
class NativeDisplayThreads : public NativeDisplay {};

TEST_F(NativeDisplayThreads, WindowsComeAndGoOnManyThreadsWhileTheHostShowsThem)
{
    constexpr int kThreads = 4;
    constexpr int kWindows = 15;
    std::vector<std::thread> threads;
    std::vector<int> done(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &done] {
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            auto serve = [hab] {
                QMSG qmsg;
                while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE))
                    WinDispatchMsg(hab, &qmsg);
            };
            for (int i = 0; i < kWindows; ++i) {
                HWND h = WinCreateWindow(HWND_DESKTOP, "NativeTestColour", "", WS_VISIBLE, 30 + 200 * t, 40 + 10 * i,
                                         150, 100, 0, HWND_TOP, 0, nullptr, nullptr);
                WinSetWindowULong(h, 0, 0x102030u * static_cast<ULONG>(i + 1));
                WinInvalidateRect(h, nullptr, FALSE);
                serve();
                WinSetWindowPos(h, 0, 40 + 200 * t, 300 - 10 * i, 120 + i, 80, SWP_MOVE | SWP_SIZE);
                serve();
                if (i % 5 == 0) {
                    std::string back;
                    plat::display::backend().setClipboardText("thread " + std::to_string(t));
                    plat::display::backend().queryClipboardText(back);
                }
                WinDestroyWindow(h);
                ++done[t];
            }
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(plat::display::sdl::sync(20000));
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(done[t], kWindows);

    // Still in step: a new window is shown with its pels.
    HWND top = make(0x5060F0, 500, 400, 90, 70);
    settle();
    plat::Surface shown;
    ASSERT_TRUE(plat::display::sdl::queryShownPels(top, shown));
    EXPECT_EQ(shown.row(35)[45] & 0xFFFFFF, 0x5060F0u);
    WinDestroyWindow(top);
}

} // namespace
