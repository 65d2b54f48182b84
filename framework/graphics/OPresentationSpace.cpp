/*
 * Wraps the presentation-space drawing calls and three ways of getting a space. The drawing
 * members of OPresentationSpace all act on hps_, which the derived classes fill in their
 * constructors. OMicroPS creates a micro space on a device context, OPaintPS begins a window's
 * paint cycle, and OWinPS takes a cached window space. Each destructor gives its space back only
 * when hps_ is not 0, and then sets it to 0. All five bit-drawing overloads go through the helpers
 * in the unnamed namespace, which build the four-point array that GpiDrawBits expects.
 */
#include "framework/graphics/OPresentationSpace.h"

#include "framework/core/OApplication.h"
#include "framework/core/OWindow.h"
#include "framework/graphics/OBitmapInfo.h"
#include "platform/api/gpi.h"

namespace {

// The points are copied because GpiDrawBits takes a non-const array. The first two are the target
// corners and the last two are the source corners.
LONG drawBitsAt(HPS hps, OBitmapInfo& info, char* bits, const POINTL (&points)[4], LONG rop)
{
    POINTL pts[4] = {points[0], points[1], points[2], points[3]};
    return GpiDrawBits(hps, bits, info.pbmpinfo(), 4, pts, rop, BBO_IGNORE);
}

// Target corners are inclusive and source corners exclusive, so only the target gets the minus
// one. For example, a 100 by 50 image at 10, 20 gives a target of 10, 20 to 109, 69 and a source
// of 0, 0 to 100, 50.
LONG drawBitsOneToOne(HPS hps, OPoint p, OBitmapInfo& info, char* bits, LONG rop)
{
    LONG cx = static_cast<LONG>(info.cx()), cy = static_cast<LONG>(info.cy());
    return drawBitsAt(hps, info, bits, {{p.x, p.y}, {p.x + cx - 1, p.y + cy - 1}, {0, 0}, {cx, cy}}, rop);
}

// Both of the caller's rectangles have exclusive right and top edges, so only the target is pulled
// in by one. Target 0, 0, 200, 100 with source 0, 0, 100, 50 becomes 0, 0 to 199, 99, which draws
// the image at twice its size.
LONG drawBitsScaled(HPS hps, ORect t, ORect s, OBitmapInfo& info, char* bits, LONG rop)
{
    return drawBitsAt(hps, info, bits,
                      {{t.xLeft, t.yBottom}, {t.xRight - 1, t.yTop - 1}, {s.xLeft, s.yBottom}, {s.xRight, s.yTop}},
                      rop);
}

} // namespace

// ---------------------------------------------------------------------------
// OPresentationSpace.

BOOL OPresentationSpace::drawBitmap(const OBitmapHandle& bitmap, ORect source, OPoint target)
{
    RECTL src{source.xLeft, source.yBottom, source.xRight, source.yTop};
    POINTL dst{target.x, target.y};
    return WinDrawBitmap(hps_, bitmap.handle(), &src, &dst, 0, 0, DBM_NORMAL);
}

BOOL OPresentationSpace::drawBitmap(const OBitmapHandle& bitmap, ORect source, OPoint target,
                                    const OColor& foreground, const OColor& background)
{
    RECTL src{source.xLeft, source.yBottom, source.xRight, source.yTop};
    POINTL dst{target.x, target.y};
    return WinDrawBitmap(hps_, bitmap.handle(), &src, &dst, static_cast<LONG>(foreground()),
                         static_cast<LONG>(background()), DBM_NORMAL);
}

HBITMAP OPresentationSpace::setBitmap(const OBitmapHandle* bitmap)
{
    return GpiSetBitmap(hps_, bitmap ? bitmap->handle() : 0);
}

HPAL OPresentationSpace::selectPalette(const OPaletteHandle& palette)
{
    return GpiSelectPalette(hps_, palette.handle());
}

LONG OPresentationSpace::drawBits(OBitmapInfo& info, char* bits)
{
    return drawBitsOneToOne(hps_, OPoint(0, 0), info, bits, ROP_SRCCOPY);
}

LONG OPresentationSpace::drawBits(OPoint target, OBitmapInfo& info, char* bits)
{
    return drawBitsOneToOne(hps_, target, info, bits, ROP_SRCCOPY);
}

LONG OPresentationSpace::drawBits(OPoint target, OBitmapInfo& info, char* bits, const OAttr& rop)
{
    return drawBitsOneToOne(hps_, target, info, bits, static_cast<LONG>(rop()));
}

LONG OPresentationSpace::drawBits(ORect target, ORect source, OBitmapInfo& info, char* bits)
{
    return drawBitsScaled(hps_, target, source, info, bits, ROP_SRCCOPY);
}

LONG OPresentationSpace::drawBits(ORect target, ORect source, OBitmapInfo& info, char* bits, const OAttr& rop)
{
    return drawBitsScaled(hps_, target, source, info, bits, static_cast<LONG>(rop()));
}

LONG OPresentationSpace::fillArc(const OSize& radii)
{
    ARCPARAMS saved{};
    GpiQueryArcParams(hps_, &saved);
    // Setting P and Q to the radii with R and S at zero gives an axis-aligned ellipse reaching cx
    // sideways and cy up and down from the centre.
    ARCPARAMS arc{radii.cx, radii.cy, 0, 0};
    GpiSetArcParams(hps_, &arc);
    LONG result = GpiFullArc(hps_, DRO_OUTLINEFILL, 0x00010001);
    GpiSetArcParams(hps_, &saved);
    return result;
}

// ---------------------------------------------------------------------------
// OMicroPS.

OMicroPS::OMicroPS(const ODeviceContextHandle& dc)
{
    SIZEL page{0, 0};
    // A zero page size in pel units makes the space take the device's size. GPIA_ASSOC associates
    // the space with the context when it is created.
    hps_ = GpiCreatePS(OApplication::applicationAnchorBlock(), dc.handle(), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
}

OMicroPS::~OMicroPS()
{
    if (hps_ != 0) {
        // The context is detached first, which leaves closing it to its owner.
        GpiAssociate(hps_, 0);
        GpiDestroyPS(hps_);
        hps_ = 0;
    }
}

// ---------------------------------------------------------------------------
// OPaintPS.

OPaintPS::OPaintPS(OWindow& window)
{
    // Passing handle 0 lets WinBeginPaint supply a space for this paint cycle.
    begin(window.handle(), 0);
}

OPaintPS::OPaintPS(OWindow& window, OPresentationSpaceHandle& ps)
{
    begin(window.handle(), ps.handle());
}

void OPaintPS::begin(HWND hwnd, HPS given)
{
    RECTL paint{0, 0, 0, 0};
    // WinBeginPaint fills in the rectangle that needs repainting, which is kept for
    // queryPaintRect.
    hps_ = WinBeginPaint(hwnd, given, &paint);
    left_ = paint.xLeft;
    bottom_ = paint.yBottom;
    right_ = paint.xRight;
    top_ = paint.yTop;
}

OPaintPS::~OPaintPS()
{
    if (hps_ != 0) {
        // WinEndPaint ends the paint cycle begun in the constructor.
        WinEndPaint(hps_);
        hps_ = 0;
    }
}

// ---------------------------------------------------------------------------
// OWinPS.

OWinPS::OWinPS(const OWindow& window) : OPresentationSpace()
{
    // The destructor returns this cached space with WinReleasePS.
    hps_ = WinGetPS(window.handle());
}

OWinPS::~OWinPS()
{
    if (hps_ != 0) {
        WinReleasePS(hps_);
        hps_ = 0;
    }
}
