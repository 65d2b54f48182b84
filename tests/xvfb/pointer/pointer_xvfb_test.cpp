// A pointer loaded from a module shows over its window on the native
// display, in its colours and with its hot spot; destroyed while it shows,
// the arrow comes back. A screenshot of Xvfb leaves the cursor out, so the
// test reads the server's cursor image through XFixes, on a connection of
// its own. Skips when no X server can be started.
#include "platform/api/automation.h"
#include "platform/api/ctl_input.h"
#include "platform/api/dos.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/display/sdl.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"
#include "support/wait.h"
#include "support/xserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) would change what came before.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

// SDL opens a D-Bus connection that the library never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

using testing_support::waitUntil;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kSide = 16;
constexpr LONG kHotX = 3, kHotY = 12;  // from the lower left

HPOINTER g_shown = 0;

// Shows g_shown while the mouse is over it.
MRESULT pointerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        WinSetPointer(HWND_DESKTOP, g_shown);
        return MRFROMLONG(TRUE);
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, CLR_PALEGRAY);
        WinEndPaint(hps);
        return nullptr;
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The pointer's pels, 0xAARRGGBB with rows from the bottom: a red frame, a
// blue cross, transparent elsewhere; every pel either opaque or clear.
std::vector<ULONG> pointerPels()
{
    std::vector<ULONG> pels(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1)
                pels[y * kSide + x] = 0xFFFF0000;
            else if (x == kHotX || y == kHotY)
                pels[y * kSide + x] = 0xFF0000FF;
        }
    return pels;
}

struct CursorSeen {
    int width = 0, height = 0, xhot = 0, yhot = 0;
    std::vector<ULONG> argb;  // rows from the top
};

class PointerOnXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test's X connection and the display thread's share Xlib.
        XInitThreads();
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
        x_ = XOpenDisplay(server_->display().c_str());
        int event = 0, error = 0;
        if (!x_ || !XFixesQueryExtension(x_, &event, &error))
            GTEST_SKIP() << "the X server has no XFixes";
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_STREQ(plat::display::backend().name(), "native");
        server_->release();
        ASSERT_TRUE(WinRegisterClass(hab, "PointerTest", pointerProc, 0, 8));
        resmod::ModuleContents c;
        c.pointers[20] = {kSide, kSide, kHotX, kHotY, pointerPels()};
        std::vector<BYTE> bytes;
        ASSERT_TRUE(resmod::encodeModule(c, bytes));
        ASSERT_EQ(resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "pointer", &module), NO_ERROR);
    }

    void TearDown() override
    {
        if (module)
            DosFreeModule(module);
        if (x_)
            XCloseDisplay(x_);
        if (!server_)
            return;
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    CursorSeen cursor()
    {
        CursorSeen seen;
        if (XFixesCursorImage* image = XFixesGetCursorImage(x_)) {
            seen.width = image->width;
            seen.height = image->height;
            seen.xhot = image->xhot;
            seen.yhot = image->yhot;
            for (int i = 0; i < image->width * image->height; ++i)
                seen.argb.push_back(static_cast<ULONG>(image->pixels[i] & 0xFFFFFFFF));
            XFree(image);
        }
        return seen;
    }

    // Moves the host's pointer to a desktop point and serves the queue
    // until the cursor under it satisfies `done`.
    template <class Done>
    bool pointAt(POINTL desktop, Done done)
    {
        XWarpPointer(x_, None, DefaultRootWindow(x_), 0, 0, 0, 0, desktop.x, kScreenHeight - 1 - desktop.y);
        XFlush(x_);
        return waitUntil([&] {
            AutoWaitIdle(50);
            return done(cursor());
        });
    }

    static testing_support::XServer* server_;
    Display* x_ = nullptr;
    HAB hab = 0;
    HMQ hmq = 0;
    HMODULE module = 0;
};

testing_support::XServer* PointerOnXvfb::server_ = nullptr;

bool isOurs(const CursorSeen& c)
{
    if (c.width != kSide || c.height != kSide || c.argb.size() != static_cast<size_t>(kSide * kSide))
        return false;
    const std::vector<ULONG> pels = pointerPels();
    for (int row = 0; row < kSide; ++row)
        for (int x = 0; x < kSide; ++x)
            if (c.argb[row * kSide + x] != pels[(kSide - 1 - row) * kSide + x])
                return false;
    return true;
}

} // namespace

TEST_F(PointerOnXvfb, LoadedPointerShowsOverItsWindow)
{
    HWND window = WinCreateWindow(HWND_DESKTOP, "PointerTest", "", WS_VISIBLE, 200, 150, 300, 200, 0, HWND_TOP, 1,
                                  nullptr, nullptr);
    ASSERT_NE(window, 0u);
    g_shown = WinLoadPointer(HWND_DESKTOP, module, 20);
    ASSERT_NE(g_shown, 0u);
    ASSERT_TRUE(AutoWaitIdle(20000));
    ASSERT_TRUE(plat::display::sdl::sync(20000));

    // Over the window: our picture, its hot spot counted from the top.
    EXPECT_TRUE(pointAt(POINTL{350, 250}, isOurs)) << "the loaded pointer never showed";
    CursorSeen seen = cursor();
    EXPECT_EQ(seen.xhot, kHotX);
    EXPECT_EQ(seen.yhot, kSide - 1 - kHotY);
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), g_shown);

    // Destroyed while it shows: the arrow is back, on the layer and the host.
    const HPOINTER gone = g_shown;
    g_shown = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    EXPECT_TRUE(WinDestroyPointer(gone));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), g_shown);
    EXPECT_TRUE(waitUntil([&] {
        AutoWaitIdle(50);
        CursorSeen now = cursor();
        return now.width > 0 && !isOurs(now);
    })) << "the destroyed pointer stayed on the screen";
    WinDestroyWindow(window);
}
