// Points of a window counted as a user sees them: from the upper left
// corner of a top-level window, rows down. Tests measure where to click in
// a window built headless and click there on the native display.
#pragma once

#include "platform/api/win.h"

namespace testing_support {

struct Offset {
    LONG dx = 0, dy = 0;
};

// The window point (x, y) of hwnd as an offset in the top-level `frame`.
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

} // namespace testing_support
