/*
 * Computes where a plane lies in its client from sizes, positions and attributes, holding no state
 * of its own. place and placeFramed give a plane's first rectangle, resized moves it after the
 * client changes size, limitMove cuts a requested scroll, and autoScrollStep and intoView give
 * scroll amounts. Each function only returns or edits values; the caller applies them.
 */
#include "framework/graphics/OPlaneGeometry.h"

#include "framework/graphics/OPlane.h"

#include <algorithm>

namespace {

// Keeps a plane wider than the window from opening a margin: its low edge
// at most 0, its high edge at least the window's extent.
LONG noMargin(LONG low, LONG extent, LONG planeExtent)
{
    // The high edge would fall inside the window, so the high edge is pinned to it: low -100,
    // window 200 and plane 250 give 150 < 200, so low becomes -50.
    if (planeExtent + low < extent)
        return extent - planeExtent;
    // A positive low edge would leave a margin on the low side, so it is pulled back to 0.
    return low > 0 ? 0 : low;
}

} // namespace

ORect OPlaneGeometry::place(OSize plane, OSize client, OAttr attr)
{
    ORect r;
    // Centring a plane wider than the client gives a negative left edge: a plane 300 wide in a
    // client 200 wide gets -50.
    if (plane.cx < client.cx || attr.contains(OPlane::ATTR_HORZCENTER))
        r.xLeft = (client.cx - plane.cx) / 2;
    r.xRight = r.xLeft + plane.cx;
    // Without centring, the top is aligned with the client's top: a plane 300 high in a client 200
    // high gets yBottom -100 and yTop 200.
    if (plane.cy < client.cy || attr.contains(OPlane::ATTR_VERTCENTER))
        r.yBottom = (client.cy - plane.cy) / 2;
    else
        r.yBottom = client.cy - plane.cy;
    r.yTop = r.yBottom + plane.cy;
    return r;
}

ORect OPlaneGeometry::placeFramed(OSize plane, OSize frameSize, OPoint at, OSize client, OAttr attr)
{
    const LONG w = client.cx, h = client.cy;
    const LONG b = frameSize.cx, c = frameSize.cy, d = at.x, e = at.y;
    ORect r;
    // The centre branch puts the frame's middle at the window's middle: w 200, d 500 and b 100
    // give -(500 - 50) = -450, and the frame's centre lands at -450 + 550 = 100. The left-adjust
    // branch puts the frame's left edge 8 pels inside the window, and the right-adjust branch puts
    // its right edge 8 pels short of the window's right edge.
    if (plane.cx < w)
        r.xLeft = (w - plane.cx) / 2;
    else if (attr.contains(OPlane::ATTR_HORZCENTER))
        r.xLeft = noMargin(-(d + (b - w) / 2), w, plane.cx);
    else if (attr.contains(OPlane::ATTR_LEFTADJUST))
        r.xLeft = noMargin(8 - d, w, plane.cx);
    else if (attr.contains(OPlane::ATTR_RIGHTADJUST))
        r.xLeft = std::min<LONG>(w - b - d - 8, 0);
    r.xRight = r.xLeft + plane.cx;
    if (plane.cy < h)
        r.yBottom = (h - plane.cy) / 2;
    else if (attr.contains(OPlane::ATTR_VERTCENTER))
        r.yBottom = noMargin(-(e + (c - h) / 2), h, plane.cy);
    else if (attr.contains(OPlane::ATTR_BOTTOMADJUST))
        r.yBottom = noMargin(8 - e, h, plane.cy);
    else if (attr.contains(OPlane::ATTR_TOPADJUST))
        r.yBottom = std::min<LONG>(h - c - e - 8, 0);
    else
        r.yBottom = h - plane.cy;
    r.yTop = r.yBottom + plane.cy;
    return r;
}

namespace {

// One axis of a resize: [low, high) of a plane `extent` long in a window
// `window` long whose low edge moved by `moved` on the desktop.
void resizeAxis(LONG& low, LONG& high, LONG window, LONG moved)
{
    const LONG extent = high - low;
    // A wider plane moves against the window's move, so it stays put on the screen; it is then
    // pulled back where a margin would open.
    if (extent > window) {
        low -= moved;
        high = extent + low;
        if (low > 0) {
            low = 0;
            high = extent;
        } else if (high < window) {
            high = window;
            low = window - extent;
        }
    } else {
        // A plane that fits is centred again, whatever its old place was.
        low = (window - extent) / 2;
        high = extent + low;
    }
}

} // namespace

ORect OPlaneGeometry::resized(const ORect& plane, OSize client, LONG movedLeft, LONG movedBottom)
{
    ORect r = plane;
    resizeAxis(r.xLeft, r.xRight, client.cx, movedLeft);
    resizeAxis(r.yBottom, r.yTop, client.cy, movedBottom);
    return r;
}

void OPlaneGeometry::limitMove(const ORect& plane, OSize client, LONG& dx, LONG& dy)
{
    // A rightward scroll stops once the left edge reaches 0: xLeft -30 and dx 50 give dx 30. A
    // plane already inside the client can't move at all.
    if (dx > 0)
        dx = std::min(dx, -std::min<LONG>(plane.xLeft, 0));
    else if (dx < 0)
        dx = std::max(dx, std::min<LONG>(client.cx - plane.xRight, 0));
    if (dy > 0)
        dy = std::min(dy, -std::min<LONG>(plane.yBottom, 0));
    else if (dy < 0)
        dy = std::max(dy, std::min<LONG>(client.cy - plane.yTop, 0));
}

LONG OPlaneGeometry::autoScrollStep(LONG pos, LONG extent)
{
    // A pointer 50 pels beyond the low edge gives 25; at 300 pels the step is capped at 64. Beyond
    // the high edge the step is negative.
    if (pos < 0)
        return std::min<LONG>(64, -pos / 2);
    if (pos > extent)
        return -std::min<LONG>(64, (pos - extent) / 2);
    return 0;
}

LONG OPlaneGeometry::intoView(LONG low, LONG high, LONG offset, LONG extent)
{
    // The low edge is checked first, so a range wider than the client is aligned by its low edge.
    // With low 5 and offset -40 the result is 45, which puts low at client 10.
    if (low + offset < 0)
        return 10 - low - offset;
    if (high + offset >= extent)
        return extent - high - offset - 10;
    return 0;
}
