/*
 * Checks that drawing on several threads at once gives the same pels as drawing alone, first on
 * separate canvases, then on top-level windows whose surfaces TopLevelSurfaces hands out.
 * drawScene draws the same picture every time for a given thread number, so each thread's last
 * result is compared with a fresh draw on the main thread. In the window test each thread makes
 * its own anchor block, queue and window, repaints the window after each resize and reads its
 * surface back under lockGraphics.
 */
#include "canvas.h"

#include "platform/api/win.h"
#include "platform/graphics/extras.h"
#include "platform/graphics/toplevelsurfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using gfxtest::Canvas;

namespace {

// Text in a font of its own size, a box and an arc.
std::vector<uint32_t> drawScene(int n)
{
    Canvas c(60, 30);
    // Point size 7+n and the face, which alternates by parity, make each thread's scene different,
    // so a mix-up between threads would show.
    std::string font = std::to_string(7 + n) + (n % 2 ? ".Courier" : ".Helv");
    plat::setFontNameSize(c.ps, font.c_str());
    POINTL at{2, 10};
    GpiSetColor(c.ps, 0x202020);
    GpiCharStringAt(c.ps, &at, 6, "Thread");
    POINTL corner{50, 25};
    // With the XOR mix the box and the arc invert each other where they overlap, so the result
    // depends on each shape being drawn exactly once.
    GpiSetMix(c.ps, FM_XOR);
    GpiBox(c.ps, DRO_OUTLINEFILL, &corner, 0, 0);
    ARCPARAMS arc{5 + n, 4, 0, 0};
    GpiSetArcParams(c.ps, &arc);
    GpiFullArc(c.ps, DRO_FILL, MAKEFIXED(1, 0));
    return c.pels();
}

} // namespace

TEST(GraphicsThread, SpacesOnSeveralThreadsDrawIndependently)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<uint32_t>> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([i, &results] {
            for (int round = 0; round < 5; ++round)
                results[i] = drawScene(i);
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(results[i], drawScene(i)) << i;
}

TEST(GraphicsThread, WindowsOfSeveralThreadsPaintTheirOwnSurfaces)
{
    HAB hab = WinInitialize(0);
    // The class is registered once, on the main thread, and used by windows created on the
    // workers.
    ASSERT_TRUE(WinRegisterClass(hab, "GfxThreadClass", WinDefWindowProc, 0, 8));
    constexpr int kThreads = 3;
    std::vector<int> good(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([i, &good] {
            HAB h = WinInitialize(0);
            HMQ q = WinCreateMsgQueue(h, 0);
            HWND w = WinCreateWindow(HWND_DESKTOP, "GfxThreadClass", "", WS_VISIBLE, 10 * i, 0, 20, 20, 0, HWND_TOP, 0,
                                     nullptr, nullptr);
            // A colour per thread: thread 0 fills 0x100000, thread 2 fills 0x300000.
            const uint32_t colour = 0x100000u * static_cast<uint32_t>(i + 1);
            for (int round = 0; round < 20; ++round) {
                // Each round moves and widens the window, so a width of 20+round and the colour at
                // (19+round, 19) show that the surface followed the resize and holds this thread's
                // paint; in round 3 the width is 23 and the pel is (22,19).
                WinSetWindowPos(w, 0, 10 * i + round, round, 20 + round, 20, SWP_MOVE | SWP_SIZE);
                HPS ps = WinGetPS(w);
                GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
                RECTL all{0, 0, 100, 100};
                WinFillRect(ps, &all, static_cast<LONG>(colour));
                WinReleasePS(ps);
                auto surface = plat::TopLevelSurfaces::instance().surfaceOf(w);
                // The lock guards reading the surface while other threads may be drawing.
                auto lock = plat::lockGraphics();
                good[i] += surface->width() == 20 + round && surface->pixel(19 + round, 19) == colour;
            }
            WinDestroyWindow(w);
            WinDestroyMsgQueue(q);
            WinTerminate(h);
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(good[i], 20) << i;
    WinTerminate(hab);
}
