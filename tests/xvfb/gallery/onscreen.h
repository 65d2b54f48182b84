// Shared by the gallery's Xvfb tests: where a window's parts are, counted
// from the frame's upper left corner as the X screen counts, and the
// frame's part of a screenshot.
#pragma once

#include "platform/api/win.h"
#include "platform/graphics/surface.h"
#include "support/wait.h"
#include "support/windowoffset.h"
#include "support/xserver.h"
#include "support/xshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace galleryonx {

using testing_support::centreOf;
using testing_support::Offset;
using testing_support::offsetOf;

// Saves the screen to `path` with xshot and gives the part of it where
// the window is placed, rows bottom up as our surfaces hold them.
inline bool screenshot(const std::string& path, const testing_support::Geometry& placed, plat::Surface& shown)
{
    return testing_support::screenshotOf(placed, path, shown);
}

// How many pels of `shown` differ from `expected` (a composed window,
// whose top byte is not a colour).
inline size_t pelsDiffering(const plat::Surface& shown, const plat::Surface& expected, LONG cx, LONG cy)
{
    size_t differ = 0;
    for (LONG y = 0; y < cy; ++y)
        for (LONG x = 0; x < cx; ++x)
            differ += shown.row(y)[x] != (expected.row(y)[x] & 0xFFFFFF);
    return differ;
}

// Waits until the screen shows `expected` (cx by cy pels) where the window
// is placed, bar one pel in 200; the last screenshot stays in `path`,
// `differ` says how many pels differed in it.
inline bool waitUntilShown(const std::string& path, const testing_support::Geometry& placed,
                           const plat::Surface& expected, LONG cx, LONG cy, size_t& differ)
{
    plat::Surface shown;
    const size_t all = static_cast<size_t>(cx) * cy;
    return testing_support::waitUntil([&] {
        if (!screenshot(path, placed, shown))
            return false;
        differ = pelsDiffering(shown, expected, cx, cy);
        return differ * 200 < all;
    });
}

// The first shown window titled exactly `title` (waiting up to a minute
// for it) and its place on the screen.
inline bool findShownWindow(const std::string& title, std::string& window, testing_support::Geometry& placed)
{
    std::string found;
    if (testing_support::runProgram("timeout", {"60", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                                "^" + title + "$"},
                                    &found) != 0)
        return false;
    window = found.substr(0, found.find('\n'));
    return !window.empty() && testing_support::geometryOf(window, placed);
}

} // namespace galleryonx
