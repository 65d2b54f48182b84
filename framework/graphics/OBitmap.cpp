/*
 * Creates a platform bitmap and owns its handle. The bitmap can be empty with a given size and bit
 * count, filled from raw bits described by an OBitmapInfo, or loaded from a module's bitmap
 * resource. Every constructor ends with queryParameters, which copies the size, planes and bits
 * per pel into header_ for the accessors to read. The window form with at most 8 bits per pel
 * selects a temporary palette built from the info's colour table while the bitmap is created. The
 * destructor deletes the handle unless it is 0.
 */
#include "framework/graphics/OBitmap.h"

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OWindow.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPalette.h"
#include "framework/graphics/OPresentationSpace.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace {

// A side as the 16-bit signed value the header takes. One that does not
// fit becomes 0, which the platform refuses, rather than wrapping to a size
// nobody asked for.
ULONG side16(LONG value)
{
    // A value fits when casting it to SHORT and back leaves it unchanged. For example, 100 stays
    // 100, but 40000 becomes a negative SHORT, fails the test and yields 0.
    return value == static_cast<SHORT>(value) ? static_cast<ULONG>(value) : 0;
}

BITMAPINFOHEADER2 newHeader(ULONG cx, ULONG cy, USHORT planes, USHORT bitCount)
{
    BITMAPINFOHEADER2 h{};
    // cbFix records the header's own size, which tells the platform which fields are present.
    // Value initialisation has already zeroed every other field.
    h.cbFix = sizeof h;
    h.cx = cx;
    h.cy = cy;
    h.cPlanes = planes;
    h.cBitCount = bitCount;
    return h;
}

BITMAPINFOHEADER2 sizedHeader(OSize size, LONG bitCount)
{
    // A bit count outside 1 to 65535, such as 0 or 70000, is passed as 0 instead of being
    // truncated to a USHORT.
    return newHeader(side16(size.cx), side16(size.cy), 1,
                     static_cast<USHORT>(bitCount > 0 && bitCount <= 0xFFFF ? bitCount : 0));
}

BITMAPINFOHEADER2 infoHeader(const OBitmapInfo& info)
{
    // The OBitmapInfo accessors dereference the block, so the null case must be caught first. It
    // gets a header that is all zero except cbFix.
    if (!info.pbmpinfo())
        return newHeader(0, 0, 0, 0);
    return newHeader(info.cx(), info.cy(), info.cPlanes(), info.cBitCount());
}

HBITMAP createWithBits(HPS hps, const BITMAPINFOHEADER2& header, const OBitmapInfo& info, char* bits)
{
    // CBM_INIT makes the platform initialise the pels from bits, read in the format described by
    // the info block.
    return GpiCreateBitmap(hps, &header, CBM_INIT, reinterpret_cast<const BYTE*>(bits), info.pbmpinfo());
}

} // namespace

OBitmap::OBitmap(const OPresentationSpace& ps, OSize size, LONG bitCount)
{
    BITMAPINFOHEADER2 header = sizedHeader(size, bitCount);
    // No init flag and no bits, so the new bitmap's contents are left undefined.
    hbm_ = GpiCreateBitmap(ps.handle(), &header, 0, nullptr, nullptr);
    queryParameters();
}

OBitmap::OBitmap(const OPresentationSpace& ps, OSize size, LONG bitCount, const OBitmapInfo& info, char* bits)
{
    hbm_ = createWithBits(ps.handle(), sizedHeader(size, bitCount), info, bits);
    queryParameters();
}

OBitmap::OBitmap(const OPresentationSpace& ps, const OBitmapInfo& info, char* bits)
{
    std::fputs("OBitmap::OBitmap (const OPresentationSpace &ps, const OBitmapInfo &info, BYTE *pData)\n", stdout);
    hbm_ = createWithBits(ps.handle(), infoHeader(info), info, bits);
    queryParameters();
}

OBitmap::OBitmap(const OWindow& window, const OBitmapInfo& info, char* bits)
{
    OAnchorBlockHandle hab(window);
    OWinPS ps(window);
    BITMAPINFOHEADER2 header = infoHeader(info);
    // Above 8 bits per pel there is no colour table to make a palette from, and without an info
    // block there is nothing to read at all.
    if (header.cBitCount > 8 || !info.pbmpinfo()) {
        hbm_ = createWithBits(ps.handle(), header, info, bits);
    } else {
        // A palette of the format's colours while the bitmap is made, so
        // that palette devices keep them. The colour table follows the
        // header, which is never read beyond its 64 bytes.
        BYTE* block = reinterpret_cast<BYTE*>(info.pbmpinfo());
        ULONG headerSize = std::min<ULONG>(info.pbmpinfo()->cbFix, OBitmapInfo::HEADER_SIZE);
        // paletteSize bounds how many entries are read. For example, 4 bits per pel with a
        // colours-used count of 0 reads 16 entries starting right after the header.
        OPalette owned(hab, static_cast<LONG>(paletteSize(info)), reinterpret_cast<LONG*>(block + headerSize));
        ps.selectPalette(owned);
        hbm_ = createWithBits(ps.handle(), header, info, bits);
        // Selecting the null palette takes `owned` out of the space before `owned` goes out of
        // scope at the end of this block.
        OPalette none(0u);
        ps.selectPalette(none);
    }
    queryParameters();
}

OBitmap::OBitmap(const OPresentationSpace& ps, ULONG id, const OModuleHandle& module)
{
    hbm_ = GpiLoadBitmap(ps.handle(), module.handle(), id, 0, 0);
    queryParameters();
}

OBitmap::OBitmap(const OWindow& window, ULONG id, const OModuleHandle& module)
{
    // A space is taken only for the load and released straight away, because queryParameters needs
    // only the bitmap handle.
    HPS hps = WinGetPS(window.handle());
    hbm_ = GpiLoadBitmap(hps, module.handle(), id, 0, 0);
    WinReleasePS(hps);
    queryParameters();
}

OBitmap::~OBitmap()
{
    // A handle of 0 means creation or loading failed, so there is nothing to delete.
    if (hbm_ != 0) {
        GpiDeleteBitmap(hbm_);
        hbm_ = 0;
    }
}

void OBitmap::queryParameters()
{
    // Resetting first means a failed query, such as one on handle 0, leaves all zeros, as the
    // class promises.
    header_ = BITMAPINFOHEADER{};
    GpiQueryBitmapParameters(hbm_, &header_);
}

ULONG OBitmap::cclrUsed() const
{
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    if (!GpiQueryBitmapInfoHeader(hbm_, &h))
        return 0;
    if (h.cBitCount == 24)
        return 0;
    if (h.cclrUsed != 0)
        return h.cclrUsed;
    // For example, 8 bits per pel with a colours-used count of 0 gives 256, and 1 bit gives 2. The
    // guard keeps the shift below the width of the type.
    return h.cBitCount >= 32 ? 0 : 1u << h.cBitCount;
}

ULONG OBitmap::paletteSize(const OBitmapInfo& info)
{
    const PBITMAPINFO2 block = info.pbmpinfo();
    if (!block || block->cBitCount > 8)
        return 0;
    const ULONG full = 1u << block->cBitCount;
    // The colours-used field is only there when the header reaches it.
    const ULONG used = block->cbFix >= offsetof(BITMAPINFOHEADER2, cclrImportant) ? block->cclrUsed : 0;
    // For example, 8 bits per pel with a colours-used count of 300 gives min(300, 256, 256) = 256,
    // and 4 bits with a count of 0 gives 16.
    return std::min({used != 0 ? used : full, full, OBitmapInfo::MAX_COLORS});
}
