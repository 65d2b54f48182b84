// The picture viewer on the native display, on an X server of the test's
// own, driven with xdotool as a user would: a mark dragged on the picture
// and the split bar dragged to the left. The screen, saved with xshot,
// shows what the same viewer shows headless after the same drags: the mark,
// the state line with the mark's pels, the detail one to one, the moved
// bar (the window alone is left in build/tests/xvfb-zview-window.png).
// Where to press comes from that headless viewer, built in this
// process. Skips when no X server can be started.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/automation.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/graphics/pngfile.h"
#include "support/wait.h"
#include "support/xserver.h"
#include "support/xshot.h"
#include "tools/zview/Viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::Geometry;
using testing_support::geometryOf;
using testing_support::runProgram;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr LONG kPictureCx = 600;
constexpr LONG kPictureCy = 400;
// The drags: a mark from pel (40, 30) to pel (139, 89) of the picture (rows
// from the top), the split bar 150 pels to the left.
constexpr LONG kMarkX = 40, kMarkRow = 30, kMarkCx = 100, kMarkCy = 60;
constexpr LONG kBarMove = -150;

ULONG pictureAt(LONG x, LONG row)
{
    return (static_cast<ULONG>(x & 0xFF) << 16) | (static_cast<ULONG>(row & 0xFF) << 8) | 0x5A;
}

// A point of the viewer's frame, from its upper left corner, rows down.
struct Offset {
    LONG dx = 0, dy = 0;
};

struct Layout {
    LONG cx = 0, cy = 0;
    std::map<std::string, Offset> at;
    std::string stateLine;
    plat::Surface after;  // the frame after the drags
    Offset detailPlane;   // the detail's upper left pel then
};

Offset offsetOf(HWND frame, HWND hwnd, LONG x, LONG y)
{
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, frame, &p, 1);
    return Offset{p.x, swp.cy - 1 - p.y};
}

// The headless viewer on the same picture: where its parts are, then the
// same drags, then how it looks.
bool measureViewer(const std::string& path, Layout& layout)
{
    OApplication app;
    OModule module(ZL_BIN_DIR "/zview044.dll");
    if (!module.handle())
        return false;
    zview::ViewerFrame frame(module, path.c_str());
    if (!frame.loaded() || !AutoWaitIdle(20000))
        return false;
    const HWND f = frame.handle();
    SWP swp;
    WinQueryWindowPos(f, &swp);
    layout.cx = swp.cx;
    layout.cy = swp.cy;
    const HWND canvas = frame.view().canvas().handle();
    RECTL r;
    WinQueryWindowRect(canvas, &r);
    layout.at["mark from"] = offsetOf(f, canvas, kMarkX, r.yTop - 1 - kMarkRow);
    layout.at["mark to"] = offsetOf(f, canvas, kMarkX + kMarkCx - 1, r.yTop - 1 - (kMarkRow + kMarkCy - 1));
    // The bar lies between the picture plane and the detail.
    SWP picture, detail;
    WinQueryWindowPos(frame.view().handle(), &picture);
    WinQueryWindowPos(frame.client().detail().handle(), &detail);
    const HWND split = frame.client().split().handle();
    layout.at["bar"] = offsetOf(f, split, (picture.x + picture.cx + detail.x) / 2, picture.y + picture.cy / 2);

    auto desktop = [&](const Offset& o) {
        return POINTL{swp.x + o.dx, swp.y + swp.cy - 1 - o.dy};
    };
    auto drag = [&](const Offset& from, const Offset& to) {
        const POINTL a = desktop(from), b = desktop(to);
        AutoAdvanceInputClock(1000);
        // All queued first: the bar's tracking loop takes the rest.
        return AutoMouseMove(a.x, a.y) && AutoMouseButton(1, TRUE, a.x, a.y) && AutoMouseMove(b.x, b.y) &&
               AutoMouseButton(1, FALSE, b.x, b.y) && AutoWaitIdle(20000);
    };
    const Offset bar = layout.at["bar"];
    if (!drag(layout.at["mark from"], layout.at["mark to"]) || !drag(bar, Offset{bar.dx + kBarMove, bar.dy}))
        return false;
    char text[128] = "";
    WinQueryWindowText(frame.client().markText().handle(), sizeof text, text);
    layout.stateLine = text;
    OPlaneBmp& d = frame.client().detail();
    ORect plane;
    d.queryPlaneRect(plane);
    layout.detailPlane = offsetOf(f, d.queryClient().handle(), plane.xLeft, plane.yTop - 1);
    // The pointer out of the way, as xdotool leaves it outside the window
    // when the screen is taken.
    AutoMouseMove(0, 0);
    AutoWaitIdle(20000);
    return plat::display::composeWindow(f, layout.after);
}

class ZviewOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture_ = std::string(ZL_BUILD_DIR) + "/tests/xvfb-zview-picture-" + std::to_string(getpid()) + ".png";
        plat::Surface s(kPictureCx, kPictureCy, 0);
        for (LONG y = 0; y < kPictureCy; ++y)
            for (LONG x = 0; x < kPictureCx; ++x)
                s.setPixel(x, y, pictureAt(x, kPictureCy - 1 - y));
        ASSERT_TRUE(plat::writePng(s, nullptr, picture_));
        if (!server_.start(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_TRUE(measureViewer(picture_, layout_));
        ASSERT_TRUE(viewer_.start(ZL_BIN_DIR "/zview", {"-044", picture_},
                                  {"ZL_DISPLAY=native", "DISPLAY=" + server_.display()}));
        std::string found;
        ASSERT_EQ(runProgram("timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                         "^Picture viewer "},
                             &found),
                  0);
        window_ = found.substr(0, found.find('\n'));
        ASSERT_FALSE(window_.empty());
        ASSERT_TRUE(geometryOf(window_, placed_));
    }

    void TearDown() override
    {
        if (HasFailure())
            viewer_.showLines("zview");
        viewer_.stop();
        server_.stop();
        std::remove(picture_.c_str());
    }

    std::vector<std::string> point(const Offset& o) const
    {
        return {std::to_string(placed_.x + o.dx), std::to_string(placed_.y + o.dy)};
    }

    // xdotool: presses button 1 at one point, moves to the other, releases.
    int drag(const Offset& from, const Offset& to)
    {
        std::vector<std::string> args{"mousemove", "--sync"};
        for (const std::string& s : point(from))
            args.push_back(s);
        args.insert(args.end(), {"mousedown", "1", "mousemove", "--sync"});
        for (const std::string& s : point(to))
            args.push_back(s);
        args.insert(args.end(), {"mouseup", "1"});
        return runProgram("xdotool", args);
    }

    // A screenshot of the whole screen; the window's part of it.
    bool screenshot(const std::string& path, plat::Surface& shown)
    {
        return testing_support::screenshotOf(placed_, path, shown);
    }
    // The pel at an offset of the viewer's frame.
    static ULONG at(const plat::Surface& s, LONG cy, LONG dx, LONG dy) { return s.row(cy - 1 - dy)[dx] & 0xFFFFFF; }

    testing_support::XServer server_;
    testing_support::RunningProgram viewer_;
    Layout layout_;
    std::string picture_;
    std::string window_;
    Geometry placed_;
};

TEST_F(ZviewOnX, DraggedMarkAndSplitBarShowAsHeadless)
{
    ASSERT_EQ(placed_.width, layout_.cx);
    ASSERT_EQ(placed_.height, layout_.cy);
    EXPECT_EQ(layout_.stateLine, "Mark at 40, 30: 100 x 60 pels");

    // The picture first, then the drags.
    const std::string shot = std::string(ZL_BUILD_DIR) + "/tests/xvfb-zview.png";
    plat::Surface shown;
    const Offset from = layout_.at["mark from"];
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return screenshot(shot, shown) && at(shown, placed_.height, from.dx, from.dy) == pictureAt(kMarkX, kMarkRow);
    })) << "the screen is in " << shot;
    ASSERT_EQ(drag(from, layout_.at["mark to"]), 0);
    const Offset bar = layout_.at["bar"];
    ASSERT_EQ(drag(bar, Offset{bar.dx + kBarMove, bar.dy}), 0);
    ASSERT_EQ(runProgram("xdotool", {"mousemove", "--sync", "0", "0"}), 0);

    // As headless, the window's own pels alike; and the detail shows the
    // marked pels one to one.
    size_t differ = 0;
    const size_t all = static_cast<size_t>(layout_.cx) * layout_.cy;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        if (!screenshot(shot, shown))
            return false;
        differ = 0;
        for (LONG y = 0; y < layout_.cy; ++y)
            for (LONG x = 0; x < layout_.cx; ++x)
                differ += shown.row(y)[x] != (layout_.after.row(y)[x] & 0xFFFFFF);
        return differ * 200 < all;
    })) << differ << " of " << all << " pels differ; the screen is in " << shot;
    // The window alone, as the README shows it.
    EXPECT_TRUE(plat::writePng(shown, nullptr, std::string(ZL_BUILD_DIR) + "/tests/xvfb-zview-window.png"));
    const Offset d = layout_.detailPlane;
    for (const POINTL p : {POINTL{0, 0}, POINTL{kMarkCx - 1, kMarkCy - 1}, POINTL{33, 17}})
        EXPECT_EQ(at(shown, placed_.height, d.dx + p.x, d.dy + p.y), pictureAt(kMarkX + p.x, kMarkRow + p.y))
            << p.x << "," << p.y;
}

} // namespace
