/*
 * Provides the control-test fixture and its input helpers. SetUp makes a visible owner window and
 * starts the spy on it, so the owner's log covers each test from the start. make places controls
 * under that owner. click and key deliver mouse and WM_CHAR messages as synchronous down/up pairs.
 * pelOf reads back a pel from the top-level surface the window draws into.
 */
#include "ctltest.h"

#include "platform/api/automation.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/toplevelsurfaces.h"
#include "platform/window/wm.h"

namespace ctltest {

void CtlTest::SetUp()
{
    WmTest::SetUp();
    owner = wmtest::makeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 400, 300);
    ASSERT_NE(owner, 0u);
    SpyStart(owner);
}

void CtlTest::TearDown()
{
    // Input the test injected and nothing took yet (the releases of a key
    // that closed a box) is taken here, not by the next test's windows.
    EXPECT_TRUE(AutoWaitIdle(20000));
    WinDestroyWindow(owner);
    WmTest::TearDown();
}

HWND CtlTest::make(ULONG classId, ULONG style, const char* text, ULONG id, LONG x, LONG y, LONG cx, LONG cy,
                   HWND parent)
{
    // HWND_BOTTOM puts each new control below its earlier siblings, so the z-order from the top
    // follows the order of the make calls.
    return WinCreateWindow(parent ? parent : owner, WC_ID(classId), text, style, x, y, cx, cy, owner, HWND_BOTTOM, id,
                           nullptr, nullptr);
}

MPARAM mousePos(LONG x, LONG y)
{
    return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
}

void click(HWND hwnd, LONG x, LONG y)
{
    WinSendMsg(hwnd, WM_BUTTON1DOWN, mousePos(x, y), nullptr);
    WinSendMsg(hwnd, WM_BUTTON1UP, mousePos(x, y), nullptr);
}

void key(HWND hwnd, USHORT vk, USHORT ch, USHORT extra)
{
    USHORT fl = extra | (vk ? KC_VIRTUALKEY : 0) | (ch ? KC_CHAR : 0);
    HWND target = hwnd ? hwnd : WinQueryFocus(HWND_DESKTOP);
    WinSendMsg(target, WM_CHAR, MPFROMSH2CH(fl, 1, 0), MPFROM2SHORT(ch, vk));
    // The focus is looked up again because the key press may have moved it (Tab) or destroyed its
    // window (Esc closing a box). The release then goes to the new focus window, or is dropped
    // when there is none.
    target = hwnd ? hwnd : WinQueryFocus(HWND_DESKTOP);
    if (target)
        WinSendMsg(target, WM_CHAR, MPFROMSH2CH(fl | KC_KEYUP | KC_PREVDOWN, 1, 0), MPFROM2SHORT(ch, vk));
}

uint32_t pelOf(HWND hwnd, LONG x, LONG y)
{
    RECTL r{};
    // The window's rectangle in top-level coordinates turns the window-relative x and y into
    // surface coordinates. The graphics lock is held while the pel is read.
    plat::wm::windowRectInTopLevel(hwnd, &r);
    auto surface = plat::TopLevelSurfaces::instance().surfaceOf(plat::wm::topLevelWindow(hwnd));
    auto lock = plat::lockGraphics();
    return surface ? surface->pixel(r.xLeft + x, r.yBottom + y) : 0;
}

} // namespace ctltest
