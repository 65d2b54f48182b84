// Drawing surfaces. Each object owns one presentation space for one piece of
// drawing: the base carries the drawing operations the framework offers on
// any space; the derived classes acquire a space in their constructor and
// give it back in their destructor (only when they got one).
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OColor.h"
#include "framework/core/OPoint.h"
#include "framework/core/ORect.h"
#include "framework/core/OSize.h"
#include "framework/graphics/OBitmapHandle.h"
#include "framework/graphics/ODeviceContextHandle.h"
#include "framework/graphics/OPaletteHandle.h"
#include "framework/graphics/OPresentationSpaceHandle.h"

class OBitmapInfo;
class OWindow;

class OPresentationSpace : public OPresentationSpaceHandle {
public:
    OPresentationSpace() = default;
    // Releases nothing: the base owns no space.
    virtual ~OPresentationSpace() = default;

    OPresentationSpace(const OPresentationSpace&) = delete;
    OPresentationSpace& operator=(const OPresentationSpace&) = delete;

    // Draws the source part of the bitmap (bitmap coordinates) with its
    // lower left corner at the target, unscaled; the colours apply to
    // monochrome bitmaps.
    BOOL drawBitmap(const OBitmapHandle& bitmap, ORect source, OPoint target);
    BOOL drawBitmap(const OBitmapHandle& bitmap, ORect source, OPoint target, const OColor& foreground,
                    const OColor& background);
    // Selects the bitmap into the space; null takes the current one out.
    // Returns the bitmap selected before.
    HBITMAP setBitmap(const OBitmapHandle* bitmap);
    HPAL selectPalette(const OPaletteHandle& palette);

    // Raw bits in the info's format. The point forms draw one to one; the
    // rectangle forms scale the source into the target (right and top edges
    // exclusive).
    LONG drawBits(OBitmapInfo& info, char* bits);
    LONG drawBits(OPoint target, OBitmapInfo& info, char* bits);
    LONG drawBits(OPoint target, OBitmapInfo& info, char* bits, const OAttr& rop);
    LONG drawBits(ORect target, ORect source, OBitmapInfo& info, char* bits);
    LONG drawBits(ORect target, ORect source, OBitmapInfo& info, char* bits, const OAttr& rop);

    // An ellipse with the given radii around the current position, outlined
    // and filled; the space's arc parameters are left as they were.
    LONG fillArc(const OSize& radii);
    void createSolidBrush(const OColor&) {}

    static const OAttr TEXT_LEFT;
    static const OAttr TEXT_BOTTOM;
    static const OAttr TEXT_ERASERECT;
    static const OAttr ATTR_SRCCOPY;
    static const OAttr ATTR_NOTSRCCOPY;
    static const OAttr ATTR_SRCAND;
};

// A micro presentation space on a device context that outlives it, in pels,
// with the device's size.
class OMicroPS : public OPresentationSpace {
public:
    explicit OMicroPS(const ODeviceContextHandle& dc);
    ~OMicroPS() override;
};

// The space of one paint cycle of a window: only while it handles its paint
// message.
class OPaintPS : public OPresentationSpace {
public:
    explicit OPaintPS(OWindow& window);
    // Paints through a space the window keeps.
    OPaintPS(OWindow& window, OPresentationSpaceHandle& ps);
    ~OPaintPS() override;

    // The area to paint, window coordinates.
    ORect queryPaintRect() const { return ORect(left_, bottom_, right_, top_); }

private:
    void begin(HWND hwnd, HPS given);

    LONG left_ = 0;
    LONG bottom_ = 0;
    LONG right_ = 0;
    LONG top_ = 0;
};

// A cached window space for drawing outside a paint message.
class OWinPS : public OPresentationSpace {
public:
    explicit OWinPS(const OWindow& window);
    ~OWinPS() override;
};

inline constexpr OAttr OPresentationSpace::TEXT_LEFT{0x0000};
inline constexpr OAttr OPresentationSpace::TEXT_BOTTOM{0x0800};
inline constexpr OAttr OPresentationSpace::TEXT_ERASERECT{0x8000};
inline constexpr OAttr OPresentationSpace::ATTR_SRCCOPY{0xCC};
inline constexpr OAttr OPresentationSpace::ATTR_NOTSRCCOPY{0x33};
inline constexpr OAttr OPresentationSpace::ATTR_SRCAND{0x88};
