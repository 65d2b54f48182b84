// A device bitmap, owned by its object: created empty, from raw bits in the
// format of an OBitmapInfo, or loaded from a module's bitmap resources. The
// parameter record (size, planes, bits per pel) is a snapshot taken when the
// object is built; it is all zeros when no bitmap could be made.
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/OSize.h"
#include "framework/graphics/OBitmapHandle.h"
#include "platform/api/gpi.h"

class OBitmapInfo;
class OPresentationSpace;
class OWindow;

class OBitmap : public OBitmapHandle {
public:
    // An uninitialised bitmap compatible with the space. A side that does
    // not fit a 16-bit signed value makes no bitmap (handle 0).
    OBitmap(const OPresentationSpace& ps, OSize size, LONG bitCount);
    // The same, initialised with bits in the info's format.
    OBitmap(const OPresentationSpace& ps, OSize size, LONG bitCount, const OBitmapInfo& info, char* bits);
    // Size and format from the info, initialised with the bits.
    OBitmap(const OPresentationSpace& ps, const OBitmapInfo& info, char* bits);
    // The same through a space of the window; formats with a colour table
    // are created with a palette of the info's colours selected.
    OBitmap(const OWindow& window, const OBitmapInfo& info, char* bits);
    // The bitmap resource `id` of the module, in its own size.
    OBitmap(const OPresentationSpace& ps, ULONG id, const OModuleHandle& module);
    OBitmap(const OWindow& window, ULONG id, const OModuleHandle& module);
    virtual ~OBitmap();

    OBitmap(const OBitmap&) = delete;
    OBitmap& operator=(const OBitmap&) = delete;

    ULONG cx() const { return header_.cx; }
    ULONG cy() const { return header_.cy; }
    USHORT cBitCount() const { return header_.cBitCount; }
    OSize& querySize(OSize& size) const
    {
        size = OSize(header_.cx, header_.cy);
        return size;
    }
    // The colours of the bitmap's format as the platform reports it now:
    // 0 for 24 bits per pel, else its colours-used count, else 2 to the
    // power of its bits per pel (0 from 32 bits on).
    ULONG cclrUsed() const;

    // The entries of the palette the window form makes for the info: its
    // colours-used count, else 2 to the power of its bits per pel, never
    // more than that power nor 256; 0 above 8 bits per pel.
    static ULONG paletteSize(const OBitmapInfo& info);

private:
    void queryParameters();

    BITMAPINFOHEADER header_{};
};
