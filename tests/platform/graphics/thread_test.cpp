#include "canvas.h"

#include "platform/graphics/extras.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using gfxtest::Canvas;

namespace {

// Text in a font of its own size, a box and an arc.
std::vector<uint32_t> drawScene(int n)
{
    Canvas c(60, 30);
    std::string font = std::to_string(7 + n) + (n % 2 ? ".Courier" : ".Helv");
    plat::setFontNameSize(c.ps, font.c_str());
    POINTL at{2, 10};
    GpiSetColor(c.ps, 0x202020);
    GpiCharStringAt(c.ps, &at, 6, "Thread");
    POINTL corner{50, 25};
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
