/*
 * Draws with the plat::look helpers on small gfxtest::Canvas surfaces and reads pels back: the
 * raised frame and its returned inner rectangle, the focus rectangle that a second drawing
 * removes, and the direction of drawn arrows.
 */
#include "platform/controls/look.h"

#include "../graphics/canvas.h"
#include "platform/api/win.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ControlLook, RaisedFrameIsLightTopLeftAndDarkBottomRight)
{
    gfxtest::Canvas canvas(20, 10, 0x123456);
    // A frame 2 wide on 20x10 returns the inside: xLeft 2 and yTop 10 - 2 = 8.
    RECTL inner = plat::look::drawFrame(canvas.ps, RECTL{0, 0, 20, 10}, true, 2);
    EXPECT_EQ(inner.xLeft, 2);
    EXPECT_EQ(inner.yTop, 8);
    uint32_t light = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0));
    uint32_t dark = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
    // y grows upwards: row 9 is the top edge, row 0 the bottom.
    EXPECT_EQ(canvas.pel(0, 5), light);
    EXPECT_EQ(canvas.pel(10, 9), light);
    EXPECT_EQ(canvas.pel(19, 5), dark);
    EXPECT_EQ(canvas.pel(10, 0), dark);
    EXPECT_EQ(canvas.pel(10, 5), 0x123456u);  // the inside is left alone
}

TEST(ControlLook, FocusRectangleDrawnTwiceLeavesNoTrace)
{
    gfxtest::Canvas canvas(12, 9, 0x808080);
    auto before = canvas.pels();
    plat::look::drawFocusRect(canvas.ps, RECTL{1, 1, 11, 8});
    EXPECT_NE(canvas.pels(), before);
    // Drawing the same rectangle again restores every pel.
    plat::look::drawFocusRect(canvas.ps, RECTL{1, 1, 11, 8});
    EXPECT_EQ(canvas.pels(), before);
}

TEST(ControlLook, ArrowsPointWhereTheySay)
{
    // The base of the triangle is the widest line, the tip the narrowest.
    struct Case {
        plat::look::Arrow direction;
        bool vertical;
        bool tipAtHighEnd;
    };
    const Case cases[] = {{plat::look::Arrow::Right, false, true},
                          {plat::look::Arrow::Left, false, false},
                          {plat::look::Arrow::Up, true, true},
                          {plat::look::Arrow::Down, true, false}};
    for (const Case& c : cases) {
        gfxtest::Canvas canvas(15, 15, 0xFFFFFF);
        plat::look::drawArrow(canvas.ps, RECTL{0, 0, 15, 15}, c.direction, 0);
        // Pels of each line across the arrow, from the low end up.
        std::vector<int> lines;
        for (LONG a = 0; a < 15; ++a) {
            int n = 0;
            for (LONG b = 0; b < 15; ++b)
                n += (c.vertical ? canvas.pel(b, a) : canvas.pel(a, b)) == 0u;
            if (n)
                lines.push_back(n);
        }
        ASSERT_GE(lines.size(), 3u);
        // The base is widest, so for Right the low-x end is wider and front < back is false.
        EXPECT_EQ(lines.front() < lines.back(), !c.tipAtHighEnd) << static_cast<int>(c.direction);
    }
}
