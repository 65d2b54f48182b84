#include "platform/graphics/presentationspace.h"

#include "platform/graphics/palette.h"

namespace plat {

namespace {

constexpr uint32_t kIndexColours[16] = {
    0xFFFFFF,  // background
    0x0000FF,  // blue
    0xFF0000,  // red
    0xFF00FF,  // pink
    0x00FF00,  // green
    0x00FFFF,  // cyan
    0xFFFF00,  // yellow
    0x000000,  // neutral
    0x808080,  // dark grey
    0x000080,  // dark blue
    0x800000,  // dark red
    0x800080,  // dark pink
    0x008000,  // dark green
    0x008080,  // dark cyan
    0x808000,  // brown
    0xCCCCCC,  // pale grey
};

// SYSCLR_WINDOW (-100) down to SYSCLR_DISABLEDTEXT (-124): a classic grey
// 3-D look.
constexpr uint32_t kSystemColours[] = {
    0xFFFFFF,  // window
    0x000000,  // window text
    0x000000,  // window frame
    0x000000,  // static text
    0xCCCCCC,  // dialog background
    0xFFFFFF,  // button light
    0xCCCCCC,  // button middle
    0x808080,  // button dark
    0x000000,  // default button frame
    0x404040,  // shadow
    0x000080,  // highlighted background
    0xFFFFFF,  // highlighted text
    0x000080,  // active title
    0xFFFFFF,  // active title text
    0x808080,  // inactive title
    0xCCCCCC,  // inactive title text
    0xCCCCCC,  // menu
    0x000000,  // menu text
    0xFFFFFF,  // highlighted menu text
    0x000080,  // highlighted menu background
    0x808080,  // disabled menu text
    0xE0E0E0,  // scroll bar
    0xFFFFFF,  // entry field
    0xFFFFFF,  // field background
    0x808080,  // disabled text
};
static_assert(sizeof(kSystemColours) / sizeof(kSystemColours[0]) == SYSCLR_LAST - SYSCLR_FIRST + 1);

} // namespace

uint32_t defaultIndexColour(LONG index)
{
    return index >= 0 && index < 16 ? kIndexColours[index] : 0;
}

bool systemColour(LONG clr, uint32_t& rgb)
{
    if (clr < SYSCLR_FIRST || clr > SYSCLR_LAST)
        return false;
    rgb = kSystemColours[SYSCLR_LAST - clr];
    return true;
}

MixTable mixTableOf(LONG fm)
{
    switch (fm) {
    case FM_OR:
        return 0xE;
    case FM_XOR:
        return 0x6;
    case FM_LEAVEALONE:
        return 0xA;
    case FM_AND:
        return 0x8;
    case FM_SUBTRACT:
        return 0x2;
    case FM_MASKSRCNOT:
        return 0x4;
    case FM_ZERO:
        return 0x0;
    case FM_NOTMERGESRC:
        return 0x1;
    case FM_NOTXORSRC:
        return 0x9;
    case FM_INVERT:
        return 0x5;
    case FM_MERGESRCNOT:
        return 0xD;
    case FM_NOTCOPYSRC:
        return 0x3;
    case FM_MERGENOTSRC:
        return 0xB;
    case FM_NOTMASKSRC:
        return 0x7;
    case FM_ONE:
        return 0xF;
    default:
        return MIX_OVERPAINT;
    }
}

MixTable backMixTableOf(LONG bm)
{
    switch (bm) {
    case BM_OR:
        return MIX_OR;
    case BM_OVERPAINT:
        return MIX_OVERPAINT;
    case BM_XOR:
        return MIX_XOR;
    default:
        return MIX_LEAVEALONE;
    }
}

PresentationSpace::PresentationSpace(ULONG opts, SIZEL pg) : options(opts), page(pg)
{
    indexTable.assign(kIndexColours, kIndexColours + 16);
    baseFont = font = FontCatalog::instance().defaultFont();
}

void PresentationSpace::resetAttributes()
{
    line = chr = area = image = Attrs{};
    lineType = LINETYPE_DEFAULT;
    pattern = PATSYM_DEFAULT;
    patternRef = POINTL{0, 0};
    arc = ARCPARAMS{1, 1, 0, 0};
}

uint32_t PresentationSpace::rgb(LONG c, bool background) const
{
    uint32_t sys;
    if (systemColour(c, sys))
        return sys;
    switch (c) {
    case CLR_DEFAULT:
        return indexTable[background ? CLR_BACKGROUND : CLR_NEUTRAL];
    case CLR_WHITE:
    case CLR_TRUE:
        return 0xFFFFFF;
    case CLR_BLACK:
    case CLR_FALSE:
        return 0;
    default:
        break;
    }
    if (rgbMode)
        return static_cast<uint32_t>(c) & 0xFFFFFF;
    LONG index = colourIndexOf(c);
    if (index >= 0) {
        if (paletteObject)
            return paletteObject->entries[index] & 0xFFFFFF;
        return indexTable[index];
    }
    // Beyond the table: taken as an RGB value rather than refused.
    return c > 0 ? static_cast<uint32_t>(c) & 0xFFFFFF : 0;
}

LONG PresentationSpace::colourIndexOf(LONG c) const
{
    if (rgbMode || c < 0)
        return -1;
    // A selected palette replaces the logical colour table.
    size_t n = paletteObject ? paletteObject->entries.size() : indexTable.size();
    return static_cast<size_t>(c) < n ? c : -1;
}

LONG PresentationSpace::colourValueOf(uint32_t value) const
{
    if (!rgbMode) {
        for (size_t i = 0; i < indexTable.size(); ++i)
            if (rgb(static_cast<LONG>(i), false) == value)
                return static_cast<LONG>(i);
    }
    return static_cast<LONG>(value);
}

AreaPaint PresentationSpace::areaPaint() const
{
    AreaPaint p;
    p.fg = rgb(area.color, false);
    p.bg = rgb(area.backColor, true);
    p.fgMix = mixTableOf(area.mix);
    p.bgMix = backMixTableOf(area.backMix);
    p.pattern = &patternForSymbol(pattern);
    p.ref = toSurface(patternRef);
    return p;
}

} // namespace plat
