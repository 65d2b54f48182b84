// The picture viewer in process on the headless desktop: the picture from a
// PNG file at the canvas's upper left corner, scrolled by the scroll bars'
// arrows and kept inside what there is to show.
#include "tools/zview/Viewer.h"

#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/automation.h"
#include "platform/graphics/pngfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

using namespace zview;

namespace {

// Each pel of the test picture tells where it is: red the column, green
// the row (from the top), blue a constant, so pels never repeat nearby.
ULONG pictureAt(LONG x, LONG row)
{
    return (static_cast<ULONG>(x & 0xFF) << 16) | (static_cast<ULONG>(row & 0xFF) << 8) | 0x5A;
}

class ZviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<OApplication>();
        module = std::make_unique<OModule>(ZL_BIN_DIR "/zview044.dll");
        ASSERT_NE(module->handle(), 0u);
        path = ::testing::TempDir() + "zview_" + std::to_string(getpid()) + ".png";
    }
    void TearDown() override
    {
        frame.reset();
        std::remove(path.c_str());
        module.reset();
        app.reset();
    }

    void writePicture(LONG cx, LONG cy)
    {
        plat::Surface s(cx, cy, 0);
        for (LONG y = 0; y < cy; ++y)
            for (LONG x = 0; x < cx; ++x)
                s.setPixel(x, y, pictureAt(x, cy - 1 - y));
        ASSERT_TRUE(plat::writePng(s, nullptr, path));
    }
    void open()
    {
        frame = std::make_unique<ViewerFrame>(*module, path.c_str());
        ASSERT_TRUE(AutoWaitIdle(20000));
    }
    HWND canvas() { return frame->view().canvas().handle(); }
    OSize canvasSize()
    {
        RECTL r{};
        WinQueryWindowRect(canvas(), &r);
        return OSize(r.xRight, r.yTop);
    }
    // The canvas's pel at x, counted from its left, and row, from its top.
    ULONG shown(LONG x, LONG row)
    {
        ULONG rgb = 0xDEADBEEF;
        EXPECT_TRUE(AutoQueryPel(canvas(), x, canvasSize().cy - 1 - row, &rgb));
        return rgb;
    }
    bool clickBar(ULONG id, bool lowEnd)
    {
        HWND bar = WinWindowFromID(frame->view().handle(), id);
        RECTL r{};
        WinQueryWindowRect(bar, &r);
        const bool horizontal = id == ID_HSCROLL;
        LONG x = horizontal ? (lowEnd ? 3 : r.xRight - 4) : r.xRight / 2;
        LONG y = horizontal ? r.yTop / 2 : (lowEnd ? 3 : r.yTop - 4);
        return AutoClickWindow(bar, 1, x, y) && AutoWaitIdle(20000);
    }

    std::unique_ptr<OApplication> app;
    std::unique_ptr<OModule> module;
    std::unique_ptr<ViewerFrame> frame;
    std::string path;
};

} // namespace

TEST_F(ZviewTest, ScrollsALargePictureWithItsBars)
{
    writePicture(1000, 700);
    open();
    ASSERT_TRUE(frame->loaded());
    char title[128] = "";
    WinQueryWindowText(frame->handle(), sizeof title, title);
    EXPECT_EQ(std::string(title).rfind("Picture viewer ", 0), 0u) << title;
    const OSize canvas = canvasSize();
    ASSERT_LT(canvas.cx, 1000);
    ASSERT_LT(canvas.cy, 700);
    EXPECT_EQ(shown(0, 0), pictureAt(0, 0));
    EXPECT_EQ(shown(canvas.cx - 1, canvas.cy - 1), pictureAt(canvas.cx - 1, canvas.cy - 1));

    // The right arrow of the lower bar, the lower arrow of the right one.
    ASSERT_TRUE(clickBar(ID_HSCROLL, false));
    ASSERT_TRUE(clickBar(ID_VSCROLL, true));
    EXPECT_EQ(frame->view().scrolled().x, LINE);
    EXPECT_EQ(frame->view().scrolled().y, LINE);
    EXPECT_EQ(shown(0, 0), pictureAt(LINE, LINE));
    EXPECT_EQ(shown(5, 7), pictureAt(LINE + 5, LINE + 7));

    // Never beyond the picture's far corner, never before its near one.
    frame->view().scrollTo(5000, 5000);
    ASSERT_TRUE(AutoWaitIdle(20000));
    EXPECT_EQ(frame->view().scrolled().x, 1000 - canvas.cx);
    EXPECT_EQ(frame->view().scrolled().y, 700 - canvas.cy);
    EXPECT_EQ(shown(canvas.cx - 1, canvas.cy - 1), pictureAt(999, 699));
    ASSERT_TRUE(clickBar(ID_HSCROLL, true));
    EXPECT_EQ(frame->view().scrolled().x, 1000 - canvas.cx - LINE);
    frame->view().scrollTo(-3, -3);
    EXPECT_EQ(frame->view().scrolled().x, 0);
    EXPECT_EQ(frame->view().scrolled().y, 0);
}

// A picture smaller than the canvas sits at its upper left corner on the
// background, and nothing scrolls.
TEST_F(ZviewTest, SmallPictureDoesNotScroll)
{
    writePicture(50, 40);
    open();
    ASSERT_TRUE(frame->loaded());
    const OSize canvas = canvasSize();
    ASSERT_GT(canvas.cx, 50);
    ASSERT_GT(canvas.cy, 40);
    EXPECT_EQ(shown(0, 0), pictureAt(0, 0));
    EXPECT_EQ(shown(49, 39), pictureAt(49, 39));
    const ULONG background = shown(canvas.cx - 1, canvas.cy - 1);
    EXPECT_EQ(shown(50, 0), background);
    EXPECT_EQ(shown(0, 40), background);
    frame->view().scrollTo(10, 10);
    EXPECT_EQ(frame->view().scrolled().x, 0);
    EXPECT_EQ(frame->view().scrolled().y, 0);
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(frame->view().handle(), ID_HSCROLL)));
}

TEST_F(ZviewTest, FileThatIsNoPictureLoadsNothing)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("no picture here\n", f);
    std::fclose(f);
    open();
    EXPECT_FALSE(frame->loaded());
    EXPECT_EQ(frame->view().picture(), nullptr);
    std::remove(path.c_str());
    open();
    EXPECT_FALSE(frame->loaded());
}
