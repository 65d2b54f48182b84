#include "platform/controls/look.h"

#include "../graphics/canvas.h"
#include "platform/api/win.h"

#include <gtest/gtest.h>

TEST(ControlLook, RaisedFrameIsLightTopLeftAndDarkBottomRight)
{
    gfxtest::Canvas canvas(20, 10, 0x123456);
    RECTL inner = plat::look::drawFrame(canvas.ps, RECTL{0, 0, 20, 10}, true, 2);
    EXPECT_EQ(inner.xLeft, 2);
    EXPECT_EQ(inner.yTop, 8);
    uint32_t light = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0));
    uint32_t dark = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0));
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
    plat::look::drawFocusRect(canvas.ps, RECTL{1, 1, 11, 8});
    EXPECT_EQ(canvas.pels(), before);
}
