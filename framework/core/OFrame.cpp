/*
 * Builds frame windows and sizes or places them. Both constructors give the base the parent as
 * parent and owner. createFrame then passes the frame-creation flags, and the id also as resource
 * id, to create with a zero-size window at the origin. calcWindowSizeFromClient asks the system
 * for the frame size around a client, sizeWindowToClient applies that size, and frameShellPosition
 * picks a placement rectangle from the parent, the frame or the screen.
 */
#include "framework/core/OFrame.h"

#include "platform/api/ctl.h"

OFrame::OFrame(ULONG id, OWindow* parent, const char* title, const OStyle& flags)
    : OWindow(id, parent, parent, WC_FRAME)
{
    createFrame(id, title, flags, HWND_TOP);
}

OFrame::OFrame(ULONG id, OWindow* parent, OWindow& behind, const char* title, const OStyle& flags)
    : OWindow(id, parent, parent, WC_FRAME)
{
    createFrame(id, title, flags, behind.handle());
}

void OFrame::createFrame(ULONG id, const char* title, const OStyle& flags, HWND behind)
{
    FRAMECDATA data{};
    data.cb = sizeof data;
    data.flCreateFlags = flags.first();
    data.hmodResources = 0;
    // Only the low 16 bits of the id reach the resource field; id 70000 becomes 4464.
    data.idResources = static_cast<USHORT>(id);
    create(id, title, OPoint(0, 0), OSize(0, 0), FRAMESTYLE_NOBYTEALIGN, OWindowHandle(behind), &data, nullptr);
}

ULONG OFrame::calcWindowSizeFromClient(OSize& size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    RECTL r{0, 0, size.cx, size.cy};
    // FALSE makes the system treat the rectangle as a client and widen it to the frame that holds
    // it.
    BOOL done = WinCalcFrameRect(hwnd_, &r, FALSE);
    if (done)
        size = OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
    return done;
}

BOOL OFrame::sizeWindowToClient(const OSize& size)
{
    OSize frame = size;
    // Works on a copy so the caller's client size stays as passed; a non-positive size or a failed
    // calculation leaves the window unsized and returns FALSE.
    return calcWindowSizeFromClient(frame) ? setSize(frame) : FALSE;
}

ORect OFrame::middleTwoThirds(const OSize& area)
{
    // Example: an area of 1200 by 900 gives left 200, bottom 150, right 1000, top 750.
    return ORect(area.cx / 6, area.cy / 6, area.cx * 5 / 6, area.cy * 5 / 6);
}

OFrame& OFrame::frameShellPosition(ORect& rect)
{
    // A parent object whose window is not the desktop puts the frame inside that parent, so the
    // frame's own size is ignored.
    if (queryParent() && WinQueryWindow(hwnd_, QW_PARENT) != HWND_DESKTOP) {
        OSize parent;
        queryParent()->querySize(parent);
        rect = middleTwoThirds(parent);
        return *this;
    }
    OSize own;
    querySize(own);
    // A width or height still 0, as construction leaves it, falls back to the screen.
    if (own.cx != 0 && own.cy != 0)
        queryWindowRect(rect);
    else
        rect = middleTwoThirds(
            OSize(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)));
    return *this;
}
