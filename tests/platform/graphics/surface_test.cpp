#include "platform/graphics/surface.h"
#include "platform/window/region.h"

#include <gtest/gtest.h>

using plat::Surface;

namespace {

Surface numbered(LONG cx, LONG cy)
{
    Surface s(cx, cy);
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x)
            s.setPixel(x, y, static_cast<uint32_t>(100 * y + x + 1));
    return s;
}

} // namespace

TEST(Surface, ScrollMovesPelsInsideTheArea)
{
    const RECTL area{1, 1, 6, 5};
    for (LONG dx : {-7, -2, 0, 3, 9})
        for (LONG dy : {-3, -1, 0, 2}) {
            Surface s = numbered(7, 6);
            const Surface before = s;
            s.scroll(area, dx, dy);
            for (LONG y = 0; y < 6; ++y)
                for (LONG x = 0; x < 7; ++x) {
                    // A pel inside the area whose source lies inside it too
                    // comes from there; every other pel keeps its value.
                    bool moved = plat::rectContainsPoint(area, x, y) && plat::rectContainsPoint(area, x - dx, y - dy);
                    uint32_t expected = moved ? before.pixel(x - dx, y - dy) : before.pixel(x, y);
                    ASSERT_EQ(s.pixel(x, y), expected) << "dx " << dx << " dy " << dy << " at " << x << "," << y;
                }
        }
}

TEST(Surface, ResizeKeepsTheLowerLeftPart)
{
    Surface s = numbered(4, 3);
    s.resize(6, 2, 0xABCDEF);
    EXPECT_EQ(s.width(), 6);
    EXPECT_EQ(s.pixel(0, 0), 1u);
    EXPECT_EQ(s.pixel(3, 1), 104u);
    EXPECT_EQ(s.pixel(4, 1), 0xABCDEFu);
    // Fills are cut to the surface; outside pels read as 0.
    s.fillRect(RECTL{-5, -5, 2, 1}, 7);
    EXPECT_EQ(s.pixel(1, 0), 7u);
    EXPECT_EQ(s.pixel(2, 0), 3u);
    EXPECT_EQ(s.pixel(-1, 0), 0u);
}
