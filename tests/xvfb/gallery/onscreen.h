// Shared by the gallery's Xvfb tests: where a window's parts are, counted
// from the frame's upper left corner as the X screen counts, and the
// frame's part of a screenshot.
#pragma once

#include "platform/api/win.h"
#include "platform/graphics/pngfile.h"
#include "platform/graphics/surface.h"
#include "support/wait.h"
#include "support/xserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace galleryonx {

// A point of a frame, from its upper left corner, rows down.
struct Offset {
    LONG dx = 0, dy = 0;
};

inline Offset offsetOf(HWND frame, HWND hwnd, LONG x, LONG y)
{
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    POINTL p{x, y};
    WinMapWindowPoints(hwnd, frame, &p, 1);
    return Offset{p.x, swp.cy - 1 - p.y};
}

inline Offset centreOf(HWND frame, HWND hwnd)
{
    RECTL r;
    WinQueryWindowRect(hwnd, &r);
    return offsetOf(frame, hwnd, (r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2);
}

// Saves the screen to `path` with xshot and gives the part of it where
// the window is placed, rows bottom up as our surfaces hold them.
inline bool screenshot(const std::string& path, const testing_support::Geometry& placed, plat::Surface& shown)
{
    if (testing_support::runProgram(ZL_BIN_DIR "/xshot", {path}) != 0)
        return false;
    LONG cx = 0, cy = 0;
    std::vector<uint8_t> rgb;
    if (!plat::readPng(path, cx, cy, rgb))
        return false;
    shown = plat::Surface(placed.width, placed.height);
    for (LONG row = 0; row < placed.height; ++row)
        for (LONG x = 0; x < placed.width; ++x) {
            const size_t i = (static_cast<size_t>(placed.y + row) * cx + placed.x + x) * 3;
            shown.row(placed.height - 1 - row)[x] = ULONG(rgb[i]) << 16 | ULONG(rgb[i + 1]) << 8 | rgb[i + 2];
        }
    return true;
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
