// The title bar "#9" of a frame: the frame's title in the active or
// inactive colours. Dragging it moves the frame; a double click maximises
// or restores a frame that has a maximise button. A title bar destroyed
// on its own (a notebook takes a page dialog's away) has its frame lay
// itself out again without it.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

namespace {

// Window data offset of the hilite flag (after QWL_USER).
constexpr LONG kHilite = 8;

HWND frameOf(HWND hwnd)
{
    return WinQueryWindow(hwnd, QW_PARENT);
}

void paint(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    plat::look::prepareSpace(hwnd, hps);
    bool active = WinQueryWindowULong(hwnd, kHilite) != 0;
    RECTL r = plat::ctl::clientRect(hwnd);
    plat::look::fillRect(hps, r, WinQuerySysColor(HWND_DESKTOP, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE, 0));
    std::string text = plat::ctl::windowText(hwnd);
    RECTL t{r.xLeft + 4, r.yBottom, r.xRight - 4, r.yTop};
    LONG fore = WinQuerySysColor(HWND_DESKTOP, active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT, 0);
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &t, fore, 0, DT_CENTER | DT_VCENTER);
    WinEndPaint(hps);
}

MRESULT titleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case TBM_SETHILITE:
        if ((WinQueryWindowULong(hwnd, kHilite) != 0) != (SHORT1FROMMP(mp1) != 0)) {
            WinSetWindowULong(hwnd, kHilite, SHORT1FROMMP(mp1) ? 1 : 0);
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    case WM_DESTROY: {
        // Posted: the frame lays out once this window has left it.
        HWND frame = frameOf(hwnd);
        if (frame && frame != HWND_DESKTOP && plat::ctl::isClass(frame, "#1") && !plat::wm::isBeingDestroyed(frame))
            WinPostMsg(frame, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR), nullptr);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case TBM_QUERYHILITE:
        return MRFROMLONG(WinQueryWindowULong(hwnd, kHilite) ? TRUE : FALSE);
    case WM_SETWINDOWPARAMS: {
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_BUTTON1DOWN: {
        HWND frame = frameOf(hwnd);
        WinSetActiveWindow(HWND_DESKTOP, frame);
        POINTL p = plat::ctl::mousePoint(mp1);
        WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
        WinSendMsg(frame, WM_TRACKFRAME, MPFROMLONG(TF_MOVE),
                   MPFROM2SHORT(static_cast<USHORT>(p.x), static_cast<USHORT>(p.y)));
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DBLCLK: {
        HWND frame = frameOf(hwnd);
        if (LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMEINFO, nullptr, nullptr)) & FCF_MAXBUTTON) {
            bool maximized = WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED;
            WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(maximized ? SC_RESTORE : SC_MAXIMIZE),
                       MPFROM2SHORT(CMDSRC_OTHER, TRUE));
        }
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

const bool g_registered = plat::wm::registerSystemClass("#9", titleBarProc, 0, 16);

} // namespace
