// Bitmaps: creation, selection into memory presentation spaces, queries,
// and the blits (GpiBitBlt, GpiDrawBits, WinDrawBitmap).
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/kernel/module.h"

#include <algorithm>
#include <cstring>

using plat::Bitmap;
using plat::BitsFormat;
using plat::DeviceContext;
using plat::Drawing;
using plat::GraphicsState;
using plat::PelSource;
using plat::PresentationSpace;
using plat::Surface;

namespace {

// Only these six bit counts are accepted, and GpiCreateBitmap returns 0 for any other, such as 2
// or 15.
bool validBitCount(ULONG n)
{
    return n == 1 || n == 4 || n == 8 || n == 16 || n == 24 || n == 32;
}

// Target points are inclusive corners; the result excludes its upper right.
RECTL inclusiveToRect(POINTL a, POINTL b)
{
    return RECTL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// The source rectangle of a blit's points: given by the fourth point, or
// the target's size from the third.
RECTL sourceRect(const POINTL* pts, LONG count, const RECTL& target)
{
    if (count == 4)
        return RECTL{pts[2].x, pts[2].y, pts[3].x, pts[3].y};
    return RECTL{pts[2].x, pts[2].y, pts[2].x + (target.xRight - target.xLeft),
                 pts[2].y + (target.yTop - target.yBottom)};
}

bool ropUsesSource(LONG rop)
{
    return ((rop >> 2) & 0x33) != (rop & 0x33);
}

// Blits `source` (coordinates of `src` relative to it) into the target
// rectangle of the drawing's space. On a printer page a copy (plain or
// inverted) becomes an image and a pattern copy an area; other raster
// operations go through the rasterizer.
void blitInto(Drawing& d, const RECTL& target, const PelSource& source, const RECTL& src, LONG rop,
              const plat::AreaPaint& pattern)
{
    PresentationSpace& ps = d.ps();
    // A page only takes plain or inverted copies of real pels and pattern copies whose mixes
    // overpaint or leave alone. Every other case, including every window and memory target, falls
    // through to the rasterizer.
    if (plat::PrintSurface* page = d.printer()) {
        if ((rop == ROP_SRCCOPY || rop == ROP_NOTSRCCOPY) && source.pels) {
            page->image(target, source, src, rop == ROP_NOTSRCCOPY, ps.clip);
            return;
        }
        if (rop == ROP_PATCOPY && (pattern.fgMix == plat::MIX_OVERPAINT || pattern.fgMix == plat::MIX_LEAVEALONE) &&
            (pattern.bgMix == plat::MIX_OVERPAINT || pattern.bgMix == plat::MIX_LEAVEALONE)) {
            page->fillArea(target, pattern, ps.clip);
            return;
        }
    }
    // The patch is built on the target rectangle before canDraw is checked, so it exists even when
    // nothing is then drawn.
    plat::RasterPatch patch(d, target);
    if (!d.canDraw())
        return;
    d.raster().blit(ps.toSurface(target), source, src, static_cast<uint8_t>(rop), pattern);
}

// A copy of the part of `s` that `src` covers, so that a blit may read and
// write the same surface. `src` becomes relative to the copy.
Surface copyPart(const Surface& s, RECTL& src)
{
    // Only the part inside the surface is copied. An empty intersection gives a 0 by 0 copy,
    // because the max with 0 keeps its size from going negative.
    RECTL c = plat::rectIntersection(src, s.bounds());
    Surface part(std::max<LONG>(0, c.xRight - c.xLeft), std::max<LONG>(0, c.yTop - c.yBottom));
    for (LONG y = 0; y < part.height(); ++y)
        std::memcpy(part.row(y), s.row(c.yBottom + y) + c.xLeft, part.width() * sizeof(uint32_t));
    // Example: src {-2,3,10,8} on an 8 by 8 surface gives c {0,3,8,8}, an 8 by 5 copy, and src
    // becomes {-2,0,10,5}. The parts outside the copy stay out of reach as before.
    src = RECTL{src.xLeft - c.xLeft, src.yBottom - c.yBottom, src.xRight - c.xLeft, src.yTop - c.yBottom};
    return part;
}

} // namespace

HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions, const BYTE* pbInitData,
                        const BITMAPINFO2* pbmiInfoTable)
{
    // A header shorter than 16 bytes cannot hold the size and bit count fields read below.
    if (!pbmpNew || pbmpNew->cbFix < 16 || !validBitCount(pbmpNew->cBitCount))
        return 0;
    const LONG cx = static_cast<LONG>(pbmpNew->cx), cy = static_cast<LONG>(pbmpNew->cy);
    if (!Bitmap::validSize(cx, cy))
        return 0;
    BitsFormat format;
    const bool init = flOptions & CBM_INIT;
    // Initial data is checked before the lock is taken, so a bad info table fails without touching
    // shared state.
    if (init && (!pbInitData || !format.read(pbmiInfoTable)))
        return 0;
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    // The space is only checked for existence; the bitmap is not tied to it.
    if (!st.spaces.find(hps))
        return 0;
    auto bm = std::make_unique<Bitmap>(cx, cy, pbmpNew->cBitCount, std::max<USHORT>(1, pbmpNew->cPlanes));
    // Only a header of at least 36 bytes reaches cclrUsed, and only palette bitmaps of 8 bits or
    // fewer keep a colour count.
    if (pbmpNew->cbFix >= 36 && pbmpNew->cBitCount <= 8)
        bm->setColorsUsed(pbmpNew->cclrUsed);
    if (init) {
        // Decoding covers the overlap of the bitmap and the supplied bits. Example: a 100 by 50
        // bitmap given 80 by 60 bits decodes {0,0,80,50}, and the remaining rows and columns keep
        // what the Bitmap constructor gave them.
        RECTL r{0, 0, std::min(cx, format.width()), std::min(cy, format.height())};
        Surface pels;
        format.decode(pbInitData, r, pels, bm->mono());
        for (LONG y = 0; y < pels.height(); ++y)
            std::memcpy(bm->surface().row(y), pels.row(y), pels.width() * sizeof(uint32_t));
        // A colour count from the info table is kept only when the header gave none and the table
        // is not full. Example: 8-bit bits with 16 colours set 16, while 8-bit bits with 256 leave
        // 0.
        if (format.bitCount() <= 8 && bm->colorsUsed() == 0 && format.colorsUsed() != (1u << format.bitCount()))
            bm->setColorsUsed(format.colorsUsed());
    }
    return st.bitmaps.add(std::move(bm));
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    Bitmap* bm = st.bitmaps.find(hbm);
    if (!bm)
        return FALSE;
    // A selected bitmap is taken out of its space first, so that an owner
    // that forgets to deselect it neither leaks it nor leaves the space
    // pointing at nothing.
    if (PresentationSpace* ps = st.spaces.find(bm->selectedIn)) {
        ps->bitmap = 0;
        ps->targetDirty = true;
    }
    st.bitmaps.remove(hbm);
    return TRUE;
}

// Works only on memory contexts. hbm 0 deselects and returns the previous handle, which may itself
// be 0.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm)
{
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    DeviceContext* dc = ps ? st.contexts.find(ps->dc) : nullptr;
    if (!dc || dc->kind() != DeviceContext::Kind::Memory)
        return HBM_ERROR;
    Bitmap* next = nullptr;
    if (hbm) {
        next = st.bitmaps.find(hbm);
        // A bitmap is selected into one space at a time.
        if (!next || (next->selectedIn && next->selectedIn != hps))
            return HBM_ERROR;
    }
    HBITMAP previous = ps->bitmap;
    // The old bitmap is released before the new one is marked. When hbm equals the previous
    // handle, selectedIn ends as hps rather than 0.
    if (Bitmap* old = st.bitmaps.find(previous))
        old->selectedIn = 0;
    ps->bitmap = hbm;
    if (next)
        next->selectedIn = hps;
    // Setting targetDirty makes the space pick up its new target surface the next time it is drawn
    // on.
    ps->targetDirty = true;
    return previous;
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData)
{
    auto lock = plat::lockGraphics();
    Bitmap* bm = GraphicsState::instance().bitmaps.find(hbm);
    if (!bm || !pbmpData)
        return FALSE;
    // The old header's fields are 16 bits wide, so the casts cut wider sizes.
    pbmpData->cbFix = sizeof(BITMAPINFOHEADER);
    pbmpData->cx = static_cast<USHORT>(bm->surface().width());
    pbmpData->cy = static_cast<USHORT>(bm->surface().height());
    pbmpData->cPlanes = bm->planes();
    pbmpData->cBitCount = bm->bitCount();
    return TRUE;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData)
{
    auto lock = plat::lockGraphics();
    Bitmap* bm = GraphicsState::instance().bitmaps.find(hbm);
    // cbFix both limits how much is written and must lie between 16 bytes and the full header.
    if (!bm || !pbmpData || pbmpData->cbFix < 16 || pbmpData->cbFix > sizeof(BITMAPINFOHEADER2))
        return FALSE;
    BITMAPINFOHEADER2 h{};
    h.cbFix = pbmpData->cbFix;
    h.cx = static_cast<ULONG>(bm->surface().width());
    h.cy = static_cast<ULONG>(bm->surface().height());
    h.cPlanes = bm->planes();
    h.cBitCount = bm->bitCount();
    h.cclrUsed = bm->colorsUsed();
    // Only cbFix bytes are written, so a shorter caller header is filled as far as it reaches;
    // fields the bitmap has no value for are zero.
    std::memcpy(pbmpData, &h, h.cbFix);
    return TRUE;
}

LONG GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer, PBITMAPINFO2 pbmi)
{
    if (lScanStart < 0 || lScans < 0 || !pbBuffer || !pbmi || pbmi->cbFix < 16 || pbmi->cbFix > 64)
        return GPI_ALTERROR;
    const USHORT bits = pbmi->cBitCount;
    // Only 1, 24 and 32 bits per pel can be returned; each row is converted from the 32-bit
    // surface.
    if (bits != 1 && bits != 24 && bits != 32)
        return GPI_ALTERROR;
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    PresentationSpace* ps = st.spaces.find(hps);
    Bitmap* bm = ps ? st.bitmaps.find(ps->bitmap) : nullptr;
    if (!bm)
        return GPI_ALTERROR;
    const Surface& s = bm->surface();
    const LONG w = s.width();
    // Rows are padded to 4 bytes. Example: 10 pels at 24 bits take (240+31)/32*4 = 32 bytes, and
    // at 1 bit take 4.
    const size_t rowBytes = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
    // Example: with 100 rows, a start of 90 and 20 scans return 10 rows, and a start of 120
    // returns 0.
    const LONG rows = std::max<LONG>(0, std::min(lScans, s.height() - lScanStart));
    for (LONG i = 0; i < rows; ++i) {
        const uint32_t* src = s.row(lScanStart + i);
        BYTE* dst = pbBuffer + static_cast<size_t>(i) * rowBytes;
        // Clearing first leaves padding and the fourth byte of 32-bit pels at zero, and gives
        // 1-bit rows a clean base for the OR below.
        std::memset(dst, 0, rowBytes);
        for (LONG x = 0; x < w; ++x) {
            uint32_t v = src[x] & 0xFFFFFF;
            if (bits == 1) {
                // Weights 3, 6 and 1 on the high, middle and low bytes, out of 10. A mono bitmap
                // sets the bit for any nonzero pel, while a colour one sets it only at a weighted
                // value of 128 or more.
                unsigned lum = ((v >> 16) * 3 + ((v >> 8) & 0xFF) * 6 + (v & 0xFF)) / 10;
                if (bm->mono() ? v != 0 : lum >= 128)
                    dst[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            } else {
                BYTE* p = dst + static_cast<size_t>(x) * (bits / 8);
                // Bytes are stored low byte first.
                p[0] = v & 0xFF;
                p[1] = (v >> 8) & 0xFF;
                p[2] = (v >> 16) & 0xFF;
            }
        }
    }
    pbmi->cx = static_cast<ULONG>(w);
    pbmi->cy = static_cast<ULONG>(s.height());
    pbmi->cPlanes = 1;
    if (bits == 1) {
        // Index 0 is black and index 1 white, matching a set bit for a light pel. The table goes
        // right after the header, at offset cbFix.
        const RGB2 table[2] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
        std::memcpy(reinterpret_cast<BYTE*>(pbmi) + pbmi->cbFix, table, sizeof table);
    }
    return rows;
}

HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG id, LONG lWidth, LONG lHeight)
{
    std::shared_ptr<const resmod::Image> image = resmod::findBitmap(hmod, id);
    // The resource's own size is checked first, since it is the divisor in the scaling below.
    if (!image || !Bitmap::validSize(static_cast<LONG>(image->cx), static_cast<LONG>(image->cy)))
        return 0;
    // A size of 0 keeps the bitmap's own; another size stretches it.
    const LONG cx = lWidth > 0 ? lWidth : static_cast<LONG>(image->cx);
    const LONG cy = lHeight > 0 ? lHeight : static_cast<LONG>(image->cy);
    if (!Bitmap::validSize(cx, cy))
        return 0;
    GraphicsState& st = GraphicsState::instance();
    auto lock = plat::lockGraphics();
    if (!st.spaces.find(hps))
        return 0;
    // Loaded bitmaps are always 24 bits with one plane, whatever the resource's depth.
    auto bm = std::make_unique<Bitmap>(cx, cy, 24, 1);
    // Bitmaps have no transparency here: the alpha of the resource is
    // dropped. Rows of the resource run from the bottom up, as ours do.
    Surface& s = bm->surface();
    for (LONG y = 0; y < cy; ++y) {
        // Nearest-neighbour scaling, computed in 64 bits so that y times the height cannot
        // overflow. Example: a 16-row image loaded at 32 rows reads source row 5*16/32 = 2 for row
        // 5.
        const ULONG* row = image->pels.data() + static_cast<size_t>(static_cast<int64_t>(y) * image->cy / cy) * image->cx;
        uint32_t* out = s.row(y);
        for (LONG x = 0; x < cx; ++x)
            out[x] = row[static_cast<size_t>(static_cast<int64_t>(x) * image->cx / cx)] & 0xFFFFFF;
    }
    return st.bitmaps.add(std::move(bm));
}

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, PPOINTL aptlPoints, LONG lRop, ULONG /*flOptions*/)
{
    // flOptions is not used, and only raster codes 0 to 255 are accepted.
    if (!aptlPoints || lRop < 0 || lRop > 0xFF)
        return GPI_ERROR;
    const bool usesSource = ropUsesSource(lRop);
    // A source-free operation needs only the two target corners; one that reads the source needs
    // the third (source origin) and may give a fourth (source corner).
    if (lCount < (usesSource ? 3 : 2) || lCount > 4)
        return GPI_ERROR;
    if (usesSource && hpsSource != hpsTarget) {
        // The source is brought up to date before the target Drawing is opened, and only when it
        // is a different space.
        Drawing refresh(hpsSource);  // brings a window source's target up to date
        if (!refresh)
            return GPI_ERROR;
    }
    Drawing d(hpsTarget);
    if (!d)
        return GPI_ERROR;
    const RECTL target = inclusiveToRect(aptlPoints[0], aptlPoints[1]);
    if (!usesSource) {
        // With no source, the target itself stands in as the source rectangle and an empty
        // PelSource is passed.
        blitInto(d, target, PelSource{}, target, lRop, d.ps().areaPaint());
        return GPI_OK;
    }
    PresentationSpace* sps = d.state().spaces.find(hpsSource);
    if (!sps)
        return GPI_ERROR;
    d.state().resolveTarget(*sps);
    // A source space with no surface, such as a memory space without a bitmap, makes the blit
    // succeed without drawing.
    if (!sps->surface)
        return GPI_OK;
    RECTL src = sps->toSurface(sourceRect(aptlPoints, lCount, target));
    // Only a blit within one surface may read what it writes; it reads a
    // copy. Others read the source in place.
    Surface part;
    PelSource source = plat::pelSourceOf(*sps->surface);
    if (sps->surface == d.ps().surface) {
        part = copyPart(*sps->surface, src);
        source = plat::pelSourceOf(part);
    }
    Bitmap* sbm = d.state().bitmaps.find(sps->bitmap);
    // A mono source is drawn in the target's image colour for set pels and its image background
    // colour for the rest.
    if (sbm && sbm->mono()) {
        PresentationSpace& ps = d.ps();
        source.mono = true;
        source.monoFg = ps.rgb(ps.image.color, false);
        source.monoBg = ps.rgb(ps.image.backColor, true);
    }
    blitInto(d, target, source, src, lRop, d.ps().areaPaint());
    return GPI_OK;
}

LONG GpiDrawBits(HPS hps, PVOID pBits, PBITMAPINFO2 pbmiInfoTable, LONG lCount, PPOINTL aptlPoints, LONG lRop,
                 ULONG /*flOptions*/)
{
    BitsFormat format;
    // Only 3 or 4 points are accepted, since bits are always a source.
    if (!pBits || !aptlPoints || lCount < 3 || lCount > 4 || lRop < 0 || lRop > 0xFF || !format.read(pbmiInfoTable))
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    const RECTL target = inclusiveToRect(aptlPoints[0], aptlPoints[1]);
    RECTL src = sourceRect(aptlPoints, lCount, target);
    // This returns before decoding, so bits are not decoded when there is neither a surface to
    // draw on nor a printer page.
    if (!d.canDraw() && !d.printer())
        return GPI_OK;
    // Only the part of the bits that the source rectangle covers is decoded.
    RECTL part = plat::rectIntersection(src, RECTL{0, 0, format.width(), format.height()});
    if (plat::rectIsEmpty(part))
        return GPI_OK;
    Surface pels;
    format.decode(static_cast<const BYTE*>(pBits), part, pels);
    // The source rectangle moves to the decoded part's origin, as copyPart does.
    src = RECTL{src.xLeft - part.xLeft, src.yBottom - part.yBottom, src.xRight - part.xLeft, src.yTop - part.yBottom};
    blitInto(d, target, plat::pelSourceOf(pels), src, lRop, d.ps().areaPaint());
    return GPI_OK;
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl)
{
    if (!pptlDst)
        return FALSE;
    Drawing d(hpsDst);
    if (!d)
        return FALSE;
    Bitmap* bm = d.state().bitmaps.find(hbm);
    if (!bm)
        return FALSE;
    const Surface& s = bm->surface();
    // Without a source rectangle the whole bitmap is drawn.
    RECTL src = pwrcSrc ? *pwrcSrc : s.bounds();
    RECTL target;
    // With DBM_STRETCH the caller's pointer is read as a full target rectangle; otherwise the
    // target is the source's size placed at the given point.
    if (fl & DBM_STRETCH)
        target = *reinterpret_cast<const RECTL*>(pptlDst);
    else
        target = RECTL{pptlDst->x, pptlDst->y, pptlDst->x + (src.xRight - src.xLeft), pptlDst->y + (src.yTop - src.yBottom)};
    if (!d.canDraw() && !d.printer())
        return TRUE;
    PresentationSpace& ps = d.ps();
    PelSource source = plat::pelSourceOf(s);
    Surface part;
    // Drawing a bitmap into the surface it shares with this space reads from a copy, as in
    // GpiBitBlt.
    if (bm->sharedSurface() == ps.surface) {
        part = copyPart(s, src);
        source = plat::pelSourceOf(part);
    }
    if (bm->mono()) {
        source.mono = true;
        // With DBM_IMAGEATTRS, the space's image colours replace the caller's clrFore and clrBack
        // for a mono bitmap.
        source.monoFg = (fl & DBM_IMAGEATTRS) ? ps.rgb(ps.image.color, false) : ps.rgb(clrFore, false);
        source.monoBg = (fl & DBM_IMAGEATTRS) ? ps.rgb(ps.image.backColor, true) : ps.rgb(clrBack, true);
    }
    uint8_t rop = (fl & DBM_INVERT) ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
    plat::AreaPaint pattern;
    if (fl & DBM_HALFTONE) {
        // Where the halftone pattern is set take the source, elsewhere keep
        // the destination.
        rop = (fl & DBM_INVERT) ? 0x3A : 0xCA;
        pattern.fg = 0xFFFFFF;
        pattern.bg = 0;
        pattern.pattern = &plat::patternForSymbol(PATSYM_HALFTONE);
    }
    blitInto(d, target, source, src, rop, pattern);
    return TRUE;
}
