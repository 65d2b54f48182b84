#include "fwtest.h"

#include "framework/core/OFrame.h"

#include <gtest/gtest.h>

using namespace fwtest;

namespace {

using OFrameTest = FwTest;

} // namespace

// A frame inside a parent object proposes the middle two thirds of that
// parent; a top-level frame of size 0 the middle two thirds of the screen.
TEST_F(OFrameTest, ShellPosition)
{
    TestWindow parent(kPlainClass, nullptr, 1, ORect(0, 0, 600, 300));
    OFrame inner(2, &parent, "inner", OFrame::FRAME_TITLEBAR);
    ORect r;
    EXPECT_EQ(&inner.frameShellPosition(r), &inner);
    EXPECT_EQ(str(r), str(ORect(100, 50, 500, 250)));

    OFrame top(3, nullptr, "top", OFrame::FRAME_TITLEBAR);
    top.frameShellPosition(r);
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(str(r), str(ORect(cx / 6, cy / 6, cx * 5 / 6, cy * 5 / 6)));
}

// Sizes that are not positive both ways are refused and left as they were.
TEST_F(OFrameTest, NonPositiveClientSizesAreRefused)
{
    OFrame frame(1, nullptr, "frame", OFrame::FRAME_TITLEBAR);
    for (OSize bad : {OSize(0, 100), OSize(100, 0), OSize(-5, 10)}) {
        OSize s = bad;
        EXPECT_EQ(frame.calcWindowSizeFromClient(s), 0u);
        EXPECT_EQ(s.cx, bad.cx);
        EXPECT_EQ(s.cy, bad.cy);
        EXPECT_FALSE(frame.sizeWindowToClient(bad));
    }
}
