// The picture viewer in process on the headless desktop: the picture from a
// PNG file at the canvas's upper left corner, scrolled by the scroll bars'
// arrows and the keys and kept inside what there is to show; a mark drawn
// with the mouse shows one to one in the detail and by its pels in the
// state line, and Enter turns it into a highlight.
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

    // A button-1 drag on the canvas between two of its pels (from its top).
    void dragOnCanvas(LONG x1, LONG row1, LONG x2, LONG row2)
    {
        const LONG cy = canvasSize().cy;
        POINTL a{x1, cy - 1 - row1}, b{x2, cy - 1 - row2};
        WinMapWindowPoints(canvas(), HWND_DESKTOP, &a, 1);
        WinMapWindowPoints(canvas(), HWND_DESKTOP, &b, 1);
        AutoAdvanceInputClock(1000);
        ASSERT_TRUE(AutoMouseButton(1, TRUE, a.x, a.y));
        ASSERT_TRUE(AutoMouseMove(b.x, b.y));
        ASSERT_TRUE(AutoMouseButton(1, FALSE, b.x, b.y));
        ASSERT_TRUE(AutoWaitIdle(20000));
    }
    std::string stateLine()
    {
        char text[128] = "";
        WinQueryWindowText(frame->client().markText().handle(), sizeof text, text);
        return text;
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

TEST_F(ZviewTest, MarkShowsInTheDetailAndTheStateLineAndBecomesAHighlight)
{
    writePicture(600, 400);
    open();
    ASSERT_TRUE(frame->loaded());
    EXPECT_EQ(stateLine(), "No mark");
    dragOnCanvas(30, 20, 89, 59);
    EXPECT_EQ(stateLine(), "Mark at 30, 20: 60 x 40 pels");

    // The detail plane shows those pels one to one.
    OPlaneBmp& detail = frame->client().detail();
    OSize planeSize;
    detail.queryPlaneSize(planeSize);
    EXPECT_EQ(planeSize.cx, 60);
    EXPECT_EQ(planeSize.cy, 40);
    ORect at;
    detail.queryPlaneRect(at);
    const HWND detailCanvas = detail.queryClient().handle();
    RECTL r{};
    WinQueryWindowRect(detailCanvas, &r);
    for (const POINTL p : {POINTL{0, 0}, POINTL{59, 39}, POINTL{17, 5}}) {
        ULONG rgb = 0;
        ASSERT_TRUE(AutoQueryPel(detailCanvas, at.xLeft + p.x, at.yTop - 1 - p.y, &rgb));
        EXPECT_EQ(rgb, pictureAt(30 + p.x, 20 + p.y)) << p.x << "," << p.y;
    }

    // Enter: the mark goes, its pels show inverted in yellow.
    const ULONG before = shown(50, 30);
    ASSERT_TRUE(AutoTypeKey(VK_NEWLINE, 0, 0) && AutoWaitIdle(20000));
    EXPECT_EQ(frame->view().canvas().queryMarkCount(), 0);
    EXPECT_TRUE(frame->view().canvas().isHiliteShown());
    EXPECT_NE(shown(50, 30), before);
    EXPECT_EQ(shown(10, 10), pictureAt(10, 10));
    // A press takes the highlight away; a click without a drag leaves no mark.
    dragOnCanvas(200, 200, 200, 200);
    EXPECT_FALSE(frame->view().canvas().isHiliteShown());
    EXPECT_EQ(shown(50, 30), before);
    EXPECT_EQ(stateLine(), "No mark");
}

// The mark keeps to the same pels of a small picture when the window grows
// and the picture stays at the upper left corner.
TEST_F(ZviewTest, MarkOnASmallPictureStaysWhenTheWindowGrows)
{
    writePicture(100, 80);
    open();
    dragOnCanvas(10, 10, 29, 19);
    EXPECT_EQ(stateLine(), "Mark at 10, 10: 20 x 10 pels");
    SWP swp;
    WinQueryWindowPos(frame->handle(), &swp);
    WinSetWindowPos(frame->handle(), 0, swp.x, swp.y - 100, swp.cx + 100, swp.cy + 100, SWP_SIZE | SWP_MOVE);
    ASSERT_TRUE(AutoWaitIdle(20000));
    ORect region;
    ASSERT_TRUE(frame->view().markedRegion(region));
    EXPECT_EQ(region.xLeft, 10);
    EXPECT_EQ(80 - region.yTop, 10);
    EXPECT_EQ(shown(0, 0), pictureAt(0, 0));
    EXPECT_EQ(shown(99, 79), pictureAt(99, 79));
}

TEST_F(ZviewTest, KeysScroll)
{
    writePicture(1000, 700);
    open();
    ASSERT_TRUE(AutoTypeKey(VK_RIGHT, 0, 0) && AutoTypeKey(VK_DOWN, 0, 0) && AutoWaitIdle(20000));
    EXPECT_EQ(frame->view().scrolled().x, LINE);
    EXPECT_EQ(frame->view().scrolled().y, LINE);
    EXPECT_EQ(shown(0, 0), pictureAt(LINE, LINE));
    ASSERT_TRUE(AutoTypeKey(VK_END, 0, 0) && AutoWaitIdle(20000));
    EXPECT_EQ(frame->view().scrolled().y, 700 - canvasSize().cy);
    ASSERT_TRUE(AutoTypeKey(VK_HOME, 0, 0) && AutoWaitIdle(20000));
    EXPECT_EQ(frame->view().scrolled().y, 0);
}

// Moving the window is no sizing from its left edge: a later resize leaves
// the picture where it was scrolled to.
TEST_F(ZviewTest, MovedWindowSizedAfterwardsKeepsThePicture)
{
    writePicture(1000, 700);
    open();
    frame->view().scrollTo(100, 0);
    SWP swp;
    WinQueryWindowPos(frame->handle(), &swp);
    for (const LONG dx : {60L, -120L}) {
        WinSetWindowPos(frame->handle(), 0, swp.x + dx, swp.y, 0, 0, SWP_MOVE);
        WinQueryWindowPos(frame->handle(), &swp);
        WinSetWindowPos(frame->handle(), 0, 0, 0, swp.cx - 50, swp.cy, SWP_SIZE);
        WinQueryWindowPos(frame->handle(), &swp);
        ASSERT_TRUE(AutoWaitIdle(20000));
        EXPECT_EQ(frame->view().scrolled().x, 100) << dx;
        EXPECT_EQ(shown(0, 0), pictureAt(100, 0)) << dx;
    }
}

// The split bar by the keyboard from the picture: Ctrl+Alt+V tracks it,
// the arrows move it, Enter takes the new place and Esc leaves the old.
TEST_F(ZviewTest, SplitBarByTheKeyboard)
{
    writePicture(600, 400);
    open();
    const LONG before = canvasSize().cx;
    // The keys are queued before the tracking loop takes them.
    ASSERT_TRUE(AutoTypeKey(0, 'v', KC_CTRL | KC_ALT) && AutoTypeKey(VK_LEFT, 0, 0) &&
                AutoTypeKey(VK_LEFT, 0, 0) && AutoTypeKey(VK_NEWLINE, 0, 0) && AutoWaitIdle(20000));
    const LONG narrower = canvasSize().cx;
    EXPECT_LT(narrower, before);
    ASSERT_TRUE(AutoTypeKey(0, 'v', KC_CTRL | KC_ALT) && AutoTypeKey(VK_RIGHT, 0, 0) &&
                AutoTypeKey(VK_ESC, 0, 0) && AutoWaitIdle(20000));
    EXPECT_EQ(canvasSize().cx, narrower);
}
