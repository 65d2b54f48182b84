// The default window procedure: what a window does with a message its own
// procedure passes on.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

using namespace plat;
using namespace plat::wm;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CLOSE:
        // Closing a window that nobody handles ends its thread's message loop.
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_PAINT: {
        HPS hps = WinBeginPaint(hwnd, 0, nullptr);
        WinEndPaint(hps);
        return nullptr;
    }
    case WM_SETWINDOWPARAMS:
        return defaultSetWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS:
        return defaultQueryWindowParams(hwnd, static_cast<WNDPARAMS*>(mp1));
    case WM_CONTROLPOINTER:
        return mp2;  // keep the pointer the control proposes
    case WM_MOUSEMOVE:
        setPointerForControl(hwnd, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        return MRFROMLONG(TRUE);
    case WM_TIMER:
        if (LONGFROMMP(mp1) == TID_CURSOR)
            blinkCaret(hwnd);
        return nullptr;
    case WM_HELP:
    case WM_CHAR: {
        // Unhandled help requests and keys travel up the owner chain.
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        if (owner && owner != HWND_DESKTOP && owner != HWND_OBJECT)
            return WinSendMsg(owner, msg, mp1, mp2);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

namespace plat::wm {

void setPointerForControl(HWND hwnd, HPOINTER proposed)
{
    HPOINTER hptr = proposed;
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner && owner != HWND_DESKTOP && owner != HWND_OBJECT)
        hptr = LONGFROMMR(WinSendMsg(owner, WM_CONTROLPOINTER, MPFROMSHORT(WinQueryWindowUShort(hwnd, QWS_ID)),
                                     MPFROMLONG(proposed)));
    // 0: the owner has set the pointer itself.
    if (hptr)
        WinSetPointer(HWND_DESKTOP, hptr);
}

} // namespace plat::wm
