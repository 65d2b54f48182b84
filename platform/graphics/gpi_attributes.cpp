// Attributes of a presentation space: colours and the logical colour table,
// mixes, pattern, line type, attribute bundles, current position, arc
// parameters and clipping.
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"

#include <algorithm>

using plat::PresentationSpace;
using plat::SpaceAccess;

namespace {

// Values from FM_DEFAULT to FM_ONE are accepted, except 3.
bool validMix(LONG m)
{
    return m >= FM_DEFAULT && m <= FM_ONE && m != 3;
}

bool validBackMix(LONG m)
{
    return m == BM_DEFAULT || m == BM_OR || m == BM_OVERPAINT || m == BM_XOR || m == BM_LEAVEALONE;
}

// Runs f on the space when the handle resolves and reports only success; the query calls that fill
// an out-parameter use it as well.
template <typename F>
BOOL setOn(HPS hps, F&& f)
{
    SpaceAccess ps(hps);
    if (!ps)
        return FALSE;
    f(*ps);
    return TRUE;
}

// Returns the caller's error value for a bad handle.
template <typename F>
LONG queryOn(HPS hps, LONG error, F&& f)
{
    SpaceAccess ps(hps);
    return ps ? f(*ps) : error;
}

// A single rectangle is RGN_RECT; cutting a hole in a rectangle leaves several rectangles,
// RGN_COMPLEX.
LONG complexityOf(const plat::Region& r)
{
    if (r.isEmpty())
        return RGN_NULL;
    return r.rects().size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

// Attribute bundle fields shared by every primitive type.
template <typename B>
void setCommon(PresentationSpace::Attrs& a, const B* b, ULONG set, ULONG def)
{
    // Defaults are applied before the bundle, so a field named in both masks takes the bundle's
    // value. A null bundle is allowed when only defaults are asked for.
    if (def & 0x1)
        a.color = CLR_DEFAULT;
    if (def & 0x2)
        a.backColor = CLR_DEFAULT;
    if (def & 0x4)
        a.mix = FM_DEFAULT;
    if (def & 0x8)
        a.backMix = BM_DEFAULT;
    if (!b)
        return;
    if (set & 0x1)
        a.color = b->lColor;
    if (set & 0x2)
        a.backColor = b->lBackColor;
    // A mix in the bundle that fails validation is skipped, while the other fields still apply.
    if ((set & 0x4) && validMix(b->usMixMode))
        a.mix = b->usMixMode;
    if ((set & 0x8) && validBackMix(b->usBackMixMode))
        a.backMix = b->usBackMixMode;
}

template <typename B>
void queryCommon(const PresentationSpace::Attrs& a, B* b)
{
    b->lColor = a.color;
    b->lBackColor = a.backColor;
    b->usMixMode = static_cast<USHORT>(a.mix);
    b->usBackMixMode = static_cast<USHORT>(a.backMix);
}

} // namespace

// System colours come first, then the white and black indexes, then the 16 default index colours;
// any other value gives CLR_ERROR.
LONG WinQuerySysColor(HWND /*hwndDesktop*/, LONG clr, LONG /*lReserved*/)
{
    uint32_t rgb;
    if (plat::systemColour(clr, rgb))
        return static_cast<LONG>(rgb);
    if (clr == CLR_WHITE)
        return 0xFFFFFF;
    if (clr == CLR_BLACK)
        return 0;
    if (clr >= 0 && clr < 16)
        return static_cast<LONG>(plat::defaultIndexColour(clr));
    return CLR_ERROR;
}

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable)
{
    SpaceAccess ps(hps);
    if (!ps || lCount < 0 || (lCount > 0 && !alTable))
        return FALSE;
    std::vector<uint32_t> defaults(16);
    for (LONG i = 0; i < 16; ++i)
        defaults[i] = plat::defaultIndexColour(i);
    // With LCOL_RESET the work starts from the 16 defaults, otherwise from a copy of the current
    // table.
    std::vector<uint32_t> table = (flOptions & LCOL_RESET) ? defaults : ps->indexTable;
    switch (lFormat) {
    case LCOLF_DEFAULT:
        table = defaults;
        ps->rgbMode = false;
        break;
    // RGB mode keeps the table and only switches how colours are read.
    case LCOLF_RGB:
        ps->rgbMode = true;
        break;
    case LCOLF_CONSECRGB:
        // The run must fit in 256 entries: start 250 with count 10 reaches 260 and is refused.
        if (lStart < 0 || lStart + lCount > 256)
            return FALSE;
        if (table.size() < static_cast<size_t>(lStart + lCount))
            table.resize(lStart + lCount, 0);
        for (LONG i = 0; i < lCount; ++i)
            table[lStart + i] = static_cast<uint32_t>(alTable[i]) & 0xFFFFFF;
        ps->rgbMode = false;
        break;
    case LCOLF_INDRGB:
        if (lCount % 2 != 0)
            return FALSE;
        // Every index is checked before any entry is written; the values come in index and colour
        // pairs.
        for (LONG i = 0; i < lCount; i += 2)
            if (alTable[i] < 0 || alTable[i] > 255)
                return FALSE;
        for (LONG i = 0; i < lCount; i += 2) {
            if (table.size() <= static_cast<size_t>(alTable[i]))
                table.resize(alTable[i] + 1, 0);
            table[alTable[i]] = static_cast<uint32_t>(alTable[i + 1]) & 0xFFFFFF;
        }
        ps->rgbMode = false;
        break;
    default:
        return FALSE;
    }
    // Every refusal returns before this point, so a failed call leaves the table and the mode
    // unchanged.
    ps->indexTable = std::move(table);
    return TRUE;
}

LONG GpiQueryRGBColor(HPS hps, ULONG /*flOptions*/, LONG lColor)
{
    // The colour is resolved by the space's rgb(), which works from its current table and mode.
    return queryOn(hps, CLR_ERROR, [&](PresentationSpace& ps) { return static_cast<LONG>(ps.rgb(lColor, false)); });
}

BOOL GpiSetColor(HPS hps, LONG lColor)
{
    // One colour goes to all four primitive types; the query reads the line colour back, so a
    // char, area or image colour set by GpiSetAttrs is not what it returns.
    return setOn(hps, [&](PresentationSpace& ps) { ps.line.color = ps.chr.color = ps.area.color = ps.image.color = lColor; });
}

LONG GpiQueryColor(HPS hps)
{
    return queryOn(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.line.color; });
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
    return setOn(hps, [&](PresentationSpace& ps) {
        ps.line.backColor = ps.chr.backColor = ps.area.backColor = ps.image.backColor = lColor;
    });
}

LONG GpiQueryBackColor(HPS hps)
{
    return queryOn(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.line.backColor; });
}

BOOL GpiSetMix(HPS hps, LONG lMixMode)
{
    // The mix is checked before the handle, so a bad mix returns FALSE even for a valid space.
    if (!validMix(lMixMode))
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { ps.line.mix = ps.chr.mix = ps.area.mix = ps.image.mix = lMixMode; });
}

LONG GpiQueryMix(HPS hps)
{
    return queryOn(hps, FM_ERROR, [](PresentationSpace& ps) { return ps.line.mix; });
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
    if (!validBackMix(lMixMode))
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) {
        ps.line.backMix = ps.chr.backMix = ps.area.backMix = ps.image.backMix = lMixMode;
    });
}

LONG GpiQueryBackMix(HPS hps)
{
    return queryOn(hps, BM_ERROR, [](PresentationSpace& ps) { return ps.line.backMix; });
}

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol)
{
    if (lPatternSymbol < PATSYM_DEFAULT || lPatternSymbol > PATSYM_BLANK)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { ps.pattern = lPatternSymbol; });
}

LONG GpiQueryPattern(HPS hps)
{
    return queryOn(hps, PATSYM_ERROR, [](PresentationSpace& ps) { return ps.pattern; });
}

BOOL GpiSetPatternRefPoint(HPS hps, PPOINTL pptlRefPoint)
{
    if (!pptlRefPoint)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { ps.patternRef = *pptlRefPoint; });
}

BOOL GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint)
{
    if (!pptlRefPoint)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { *pptlRefPoint = ps.patternRef; });
}

BOOL GpiSetLineType(HPS hps, LONG lLineType)
{
    if (lLineType < LINETYPE_DEFAULT || lLineType > LINETYPE_ALTERNATE)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { ps.lineType = lLineType; });
}

LONG GpiQueryLineType(HPS hps)
{
    return queryOn(hps, LINETYPE_ERROR, [](PresentationSpace& ps) { return ps.lineType; });
}

// A bundle is required only when some attribute bit is set; with flAttrMask 0 the bundle pointer
// is not dereferenced, since each use of it sits behind a mask bit.
BOOL GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, ULONG flDefMask, PBUNDLE ppbunAttrs)
{
    SpaceAccess ps(hps);
    if (!ps || (flAttrMask && !ppbunAttrs))
        return FALSE;
    switch (lPrimType) {
    case PRIM_LINE: {
        auto* b = static_cast<const LINEBUNDLE*>(ppbunAttrs);
        setCommon(ps->line, b, flAttrMask, flDefMask);
        if (flDefMask & LBB_TYPE)
            ps->lineType = LINETYPE_DEFAULT;
        // usType is unsigned, so only the upper bound needs checking; an out-of-range type is
        // skipped.
        if ((flAttrMask & LBB_TYPE) && b->usType <= LINETYPE_ALTERNATE)
            ps->lineType = b->usType;
        return TRUE;
    }
    case PRIM_CHAR:
        setCommon(ps->chr, static_cast<const CHARBUNDLE*>(ppbunAttrs), flAttrMask, flDefMask);
        return TRUE;
    case PRIM_AREA: {
        auto* b = static_cast<const AREABUNDLE*>(ppbunAttrs);
        setCommon(ps->area, b, flAttrMask, flDefMask);
        if (flDefMask & ABB_SYMBOL)
            ps->pattern = PATSYM_DEFAULT;
        if (flDefMask & ABB_REF_POINT)
            ps->patternRef = POINTL{0, 0};
        if ((flAttrMask & ABB_SYMBOL) && b->usSymbol <= PATSYM_BLANK)
            ps->pattern = b->usSymbol;
        if (flAttrMask & ABB_REF_POINT)
            ps->patternRef = b->ptlRefPoint;
        return TRUE;
    }
    case PRIM_IMAGE:
        setCommon(ps->image, static_cast<const IMAGEBUNDLE*>(ppbunAttrs), flAttrMask, flDefMask);
        return TRUE;
    case PRIM_MARKER:
        // Marker attributes are accepted and not stored.
        return TRUE;  // markers are not drawn here
    default:
        return FALSE;
    }
}

// The whole bundle is filled whatever the mask; usSet is reported as 0.
LONG GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG /*flAttrMask*/, PBUNDLE ppbunAttrs)
{
    SpaceAccess ps(hps);
    if (!ps || !ppbunAttrs)
        return GPI_ALTERROR;
    switch (lPrimType) {
    case PRIM_LINE: {
        auto* b = static_cast<LINEBUNDLE*>(ppbunAttrs);
        queryCommon(ps->line, b);
        b->usType = static_cast<USHORT>(ps->lineType);
        return GPI_OK;
    }
    case PRIM_CHAR:
        queryCommon(ps->chr, static_cast<CHARBUNDLE*>(ppbunAttrs));
        return GPI_OK;
    case PRIM_AREA: {
        auto* b = static_cast<AREABUNDLE*>(ppbunAttrs);
        queryCommon(ps->area, b);
        b->usSymbol = static_cast<USHORT>(ps->pattern);
        b->usSet = 0;
        b->ptlRefPoint = ps->patternRef;
        return GPI_OK;
    }
    case PRIM_IMAGE:
        queryCommon(ps->image, static_cast<IMAGEBUNDLE*>(ppbunAttrs));
        return GPI_OK;
    default:
        return GPI_ALTERROR;
    }
}

// The same as setting the current position; nothing is drawn.
BOOL GpiMove(HPS hps, PPOINTL pptlPoint)
{
    return GpiSetCurrentPosition(hps, pptlPoint);
}

BOOL GpiSetCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    if (!pptlPoint)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) {
        ps.position = *pptlPoint;
        ps.dashPhase = 0;  // a new figure starts its line type afresh
    });
}

BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint)
{
    if (!pptlPoint)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { *pptlPoint = ps.position; });
}

BOOL GpiSetArcParams(HPS hps, PARCPARAMS parcpArcParams)
{
    if (!parcpArcParams)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { ps.arc = *parcpArcParams; });
}

BOOL GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams)
{
    if (!parcpArcParams)
        return FALSE;
    return setOn(hps, [&](PresentationSpace& ps) { *parcpArcParams = ps.arc; });
}

LONG GpiIntersectClipRectangle(HPS hps, const RECTL* prcl)
{
    SpaceAccess ps(hps);
    if (!ps || !prcl)
        return RGN_ERROR;
    // The first intersection makes the clip the rectangle itself, and later ones narrow it.
    // targetDirty is set on each change.
    if (ps->hasUserClip)
        ps->userClip.intersect(*prcl);
    else
        ps->userClip = plat::Region(*prcl);
    ps->hasUserClip = true;
    ps->targetDirty = true;
    return complexityOf(ps->userClip);
}

LONG GpiExcludeClipRectangle(HPS hps, const RECTL* prcl)
{
    SpaceAccess ps(hps);
    if (!ps || !prcl)
        return RGN_ERROR;
    if (!ps->hasUserClip)
        ps->userClip = plat::Region(RECTL{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30});
    ps->userClip.subtract(*prcl);
    ps->hasUserClip = true;
    ps->targetDirty = true;
    return complexityOf(ps->userClip);
}

LONG GpiQueryClipBox(HPS hps, PRECTL prclBound)
{
    plat::Drawing d(hps);
    if (!d || !prclBound)
        return RGN_ERROR;
    plat::Region clip;
    // The effective clip of the drawing is united and moved back by the space's origin: with
    // origin (100,50), a device rectangle (100,50,300,250) is reported as (0,0,200,200).
    for (const RECTL& r : d.ps().clip)
        clip.unite(r);
    clip.offset(-d.ps().origin.x, -d.ps().origin.y);
    *prclBound = clip.bounds();
    return complexityOf(clip);
}
