// The part of the X screen a window covers, saved with xshot and read back
// as a surface whose rows go up like the window's.
#pragma once

#include "platform/graphics/pngfile.h"
#include "support/xserver.h"

#include <string>
#include <vector>

namespace testing_support {

// The screen goes to `path`; `shown` gets the window's rectangle of it.
inline bool screenshotOf(const Geometry& placed, const std::string& path, plat::Surface& shown)
{
    if (runProgram(ZL_BIN_DIR "/xshot", {path}) != 0)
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

} // namespace testing_support
