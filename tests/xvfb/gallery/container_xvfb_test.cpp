// The gallery's container window (gallery --container DIR) on the native
// display, on an X server of the test's own, driven with xdotool: sorted by
// size with its button, its first record selected by a click, then each
// view switched to by its button. After each step the screen shows what
// the same window shows headless after the same clicks; each view's
// screenshot stays in the build directory as xvfb-container-<view>.png.
// Skips when no X server can be started.
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "platform/display/display.h"
#include "support/files.h"
#include "support/wait.h"
#include "support/xserver.h"
#include "tests/tools/gallery/listing.h"
#include "tests/xvfb/gallery/onscreen.h"
#include "tools/gallery/ContainerPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using galleryonx::Offset;
using testing_support::Geometry;
using testing_support::runProgram;

// One click of the run, and what the window looks like after it.
struct Step {
    const char* name;  // the screenshot's name; empty for a step not kept
    Offset at;
    plat::Surface picture;
};

// The window headless, clicked as the test clicks it on X.
struct Layout {
    LONG cx = 0, cy = 0;
    plat::Surface first;  // as it opens
    std::vector<Step> steps;
};

bool measureContainer(const std::string& directory, Layout& layout)
{
    OApplication app;
    OModule module(ZL_BIN_DIR "/gallery.dll");
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!module.handle() || !sink)
        return false;
    bool ok = true;
    {
        gallery::ContainerWindow window(module, directory, sink);
        AutoWaitIdle(20000);
        HWND f = window.handle();
        HWND dialog = window.dialog().handle();
        HWND cnr = window.page().container().handle();
        SWP swp;
        WinQueryWindowPos(f, &swp);
        layout.cx = swp.cx;
        layout.cy = swp.cy;
        ok = plat::display::composeWindow(f, layout.first);

        auto click = [&](Step step) {
            ok = ok && AutoClick(1, swp.x + step.at.dx, swp.y + swp.cy - 1 - step.at.dy) && AutoWaitIdle(20000) &&
                 plat::display::composeWindow(f, step.picture);
            layout.steps.push_back(std::move(step));
        };
        auto button = [&](const char* name, ULONG id) {
            click(Step{name, galleryonx::centreOf(f, WinWindowFromID(dialog, id)), {}});
        };
        button("", gallery::ID_SORT);
        // The first row after sorting, near its left end where the name is.
        auto* first = static_cast<PRECORDCORE>(WinSendMsg(cnr, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        QUERYRECORDRECT q{sizeof q, first, FALSE, 0};
        RECTL r{};
        ok = ok && first && LONGFROMMR(WinSendMsg(cnr, CM_QUERYRECORDRECT, &r, &q));
        click(Step{"detail", galleryonx::offsetOf(f, cnr, r.xLeft + 8, (r.yBottom + r.yTop) / 2), {}});
        button("name", gallery::ID_VIEW_NAME);
        button("icon", gallery::ID_VIEW_ICON);
        button("tree", gallery::ID_VIEW_TREE);
    }
    std::fclose(sink);
    return ok;
}

class ContainerOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        gallerytest::writeListing(dir_);
        if (!server_.start(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no X server (Xvfb) could be started";
        ASSERT_TRUE(measureContainer(dir_.path, layout_));
        ASSERT_TRUE(gallery_.start(ZL_BIN_DIR "/gallery", {"--container", dir_.path},
                                   {"ZL_DISPLAY=native", "DISPLAY=" + server_.display()}));
        ASSERT_TRUE(galleryonx::findShownWindow("Container", window_, placed_));
    }

    void TearDown() override
    {
        if (HasFailure())
            gallery_.showLines("gallery");
        gallery_.stop();
        server_.stop();
    }

    int click(const Offset& o)
    {
        return runProgram("xdotool", {"mousemove", "--sync", std::to_string(placed_.x + o.dx),
                                      std::to_string(placed_.y + o.dy), "click", "1"});
    }

    void expectShown(const plat::Surface& expected, const std::string& path)
    {
        size_t differ = 0;
        EXPECT_TRUE(galleryonx::waitUntilShown(path, placed_, expected, layout_.cx, layout_.cy, differ))
            << differ << " pels differ; the screen is in " << path;
    }

    static constexpr int kScreenWidth = 1024;
    static constexpr int kScreenHeight = 768;
    ScratchDir dir_;
    testing_support::XServer server_;
    testing_support::RunningProgram gallery_;
    Layout layout_;
    std::string window_;
    Geometry placed_;
};

TEST_F(ContainerOnX, SortsSelectsByClickAndShowsEachViewAsHeadless)
{
    ASSERT_EQ(placed_.width, layout_.cx);
    ASSERT_EQ(placed_.height, layout_.cy);
    const std::string shots = std::string(ZL_BUILD_DIR) + "/tests/xvfb-container";
    expectShown(layout_.first, shots + ".png");

    // Sorted largest first, the first row is big.dat.
    ASSERT_EQ(click(layout_.steps[0].at), 0);
    expectShown(layout_.steps[0].picture, shots + ".png");
    ASSERT_EQ(click(layout_.steps[1].at), 0);
    EXPECT_TRUE(gallery_.waitForLine("WM_CONTROL id=401 code=CN_EMPHASIS record=big.dat"));

    for (size_t i = 1; i < layout_.steps.size(); ++i) {
        const Step& step = layout_.steps[i];
        if (i > 1) {
            ASSERT_EQ(click(step.at), 0) << step.name;
        }
        expectShown(step.picture, shots + "-" + step.name + ".png");
    }
}

} // namespace
