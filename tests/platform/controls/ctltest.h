// Test support for the predefined controls: a visible top-level owner
// window whose messages the spy records, and mouse and keyboard input sent
// the way the input routing delivers it.
#pragma once

#include "../window/wmtest.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"

#include <ostream>
#include <string>
#include <vector>

// Rectangles compare and print in the assertions (RECTL lives in the global
// namespace, where lookup finds these).
inline bool operator==(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

inline std::ostream& operator<<(std::ostream& os, const RECTL& r)
{
    return os << "(" << r.xLeft << ", " << r.yBottom << ", " << r.xRight << ", " << r.yTop << ")";
}

namespace ctltest {

using wmtest::ANY;
using wmtest::Msg;

class CtlTest : public wmtest::WmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A control of a predefined class, child of `parent` (default: the
    // owner window) and owned by the owner window.
    HWND make(ULONG classId, ULONG style, const char* text, ULONG id, LONG x = 10, LONG y = 10, LONG cx = 80,
              LONG cy = 24, HWND parent = 0);

    // The messages of one kind the owner got so far.
    std::vector<SPYMSG> ownerLog(ULONG msg) { return wmtest::spyLog(owner, {msg}); }

    HWND owner = 0;  // 400 x 300 at (100, 100), visible
};

// The window's recorded messages of the listed kinds (all when empty) are
// the expected ones: EXPECT_MSGS(hwnd, {kinds}, {messages}).
inline ::testing::AssertionResult sequenceIs(HWND hwnd, const std::vector<ULONG>& only,
                                             const std::vector<Msg>& expected)
{
    return wmtest::sameSequence(wmtest::spyLog(hwnd, only), expected, hwnd);
}
#define EXPECT_MSGS(...) EXPECT_TRUE(::ctltest::sequenceIs(__VA_ARGS__))

// Button 1 pressed and released at a point of the window.
void click(HWND hwnd, LONG x = 5, LONG y = 5);
MPARAM mousePos(LONG x, LONG y);
// A key pressed and released, sent to the window (the focus window when 0)
// as WM_CHAR: a virtual key (with its character, if it has one) or a
// character alone; `extra` adds KC_SHIFT, KC_ALT or KC_CTRL.
void key(HWND hwnd, USHORT vk, USHORT ch = 0, USHORT extra = 0);
inline void typeChar(HWND hwnd, char c, USHORT extra = 0) { key(hwnd, 0, static_cast<UCHAR>(c), extra); }

// A pel of a window as drawn (window coordinates).
uint32_t pelOf(HWND hwnd, LONG x, LONG y);

} // namespace ctltest
