#include "platform/controls/look.h"

#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/graphics/extras.h"

#include <algorithm>

namespace plat::look {

LONG controlColor(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColor)
{
    ULONG id = 0;
    LONG value = 0;
    if (WinQueryPresParam(hwnd, ppRgb, ppIndex, &id, sizeof value, &value, QPF_ID2COLORINDEX) == sizeof value)
        return value;
    return WinQuerySysColor(HWND_DESKTOP, sysColor, 0);
}

LONG foregroundColor(HWND hwnd, LONG sysColor)
{
    return controlColor(hwnd, PP_FOREGROUNDCOLOR, PP_FOREGROUNDCOLORINDEX, sysColor);
}

LONG backgroundColor(HWND hwnd, LONG sysColor)
{
    return controlColor(hwnd, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, sysColor);
}

void prepareSpace(HWND hwnd, HPS hps)
{
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    char font[64];
    ULONG id = 0;
    ULONG got = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &id, sizeof font, font, 0);
    if (got == 0 || got >= sizeof font || !setFontNameSize(hps, font))
        setFontNameSize(hps, kDefaultFont);
}

void fillRect(HPS hps, const RECTL& r, LONG rgb)
{
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom)
        return;
    LONG saved = GpiQueryColor(hps);
    GpiSetColor(hps, rgb);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    corner = {r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_FILL, &corner, 0, 0);
    GpiSetColor(hps, saved);
}

// One ring of a bevel inside r; returns r shrunk by one pel.
static RECTL drawBevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight)
{
    if (r.xRight - r.xLeft < 2 || r.yTop - r.yBottom < 2)
        return r;
    fillRect(hps, RECTL{r.xLeft, r.yTop - 1, r.xRight, r.yTop}, topLeft);
    fillRect(hps, RECTL{r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, topLeft);
    fillRect(hps, RECTL{r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1}, bottomRight);
    fillRect(hps, RECTL{r.xRight - 1, r.yBottom + 1, r.xRight, r.yTop - 1}, bottomRight);
    return RECTL{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
}

RECTL drawFrame(HPS hps, const RECTL& r, bool raised, LONG width)
{
    RECTL inner = r;
    LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
    LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    for (LONG i = 0; i < width && inner.xRight - inner.xLeft >= 2 && inner.yTop - inner.yBottom >= 2; ++i)
        inner = drawBevel(hps, inner, raised ? light : dark, raised ? dark : light);
    return inner;
}

RECTL drawFieldFrame(HPS hps, const RECTL& r)
{
    auto sys = [](LONG clr) { return WinQuerySysColor(HWND_DESKTOP, clr, 0); };
    RECTL inner = drawBevel(hps, r, sys(SYSCLR_BUTTONDARK), sys(SYSCLR_BUTTONLIGHT));
    return drawBevel(hps, inner, sys(SYSCLR_WINDOWFRAME), sys(SYSCLR_BUTTONMIDDLE));
}

void drawOutline(HPS hps, const RECTL& r, LONG rgb)
{
    fillRect(hps, RECTL{r.xLeft, r.yTop - 1, r.xRight, r.yTop}, rgb);
    fillRect(hps, RECTL{r.xLeft, r.yBottom, r.xRight, r.yBottom + 1}, rgb);
    fillRect(hps, RECTL{r.xLeft, r.yBottom + 1, r.xLeft + 1, r.yTop - 1}, rgb);
    fillRect(hps, RECTL{r.xRight - 1, r.yBottom + 1, r.xRight, r.yTop - 1}, rgb);
}

void drawFocusRect(HPS hps, const RECTL& r)
{
    if (r.xRight - r.xLeft < 2 || r.yTop - r.yBottom < 2)
        return;
    LONG savedMix = GpiQueryMix(hps);
    LONG savedColor = GpiQueryColor(hps);
    GpiSetMix(hps, FM_XOR);
    GpiSetColor(hps, 0xFFFFFF);
    // Every other pel along the edge, corners once.
    auto dot = [&](LONG x, LONG y) {
        POINTL p{x, y};
        GpiSetPel(hps, &p);
    };
    for (LONG x = r.xLeft; x < r.xRight; x += 2) {
        dot(x, r.yBottom);
        dot(x, r.yTop - 1);
    }
    for (LONG y = r.yBottom + 2; y < r.yTop - 1; y += 2) {
        dot(r.xLeft, y);
        dot(r.xRight - 1, y);
    }
    GpiSetMix(hps, savedMix);
    GpiSetColor(hps, savedColor);
}

void drawArrow(HPS hps, const RECTL& r, Arrow direction, LONG rgb)
{
    LONG w = r.xRight - r.xLeft, h = r.yTop - r.yBottom;
    bool vertical = direction == Arrow::Up || direction == Arrow::Down;
    // Half the base: the triangle's height is half its base plus one.
    LONG half = std::max<LONG>(1, (std::min(w, h) - 2) / 3);
    LONG depth = half + 1;
    LONG cx = r.xLeft + w / 2, cy = r.yBottom + h / 2;
    for (LONG i = 0; i < depth; ++i) {
        LONG span = half - i;  // rows shrink from the base to the tip
        if (vertical) {
            LONG y = direction == Arrow::Up ? cy - depth / 2 + i : cy + depth / 2 - i;
            fillRect(hps, RECTL{cx - span, y, cx + span + 1, y + 1}, rgb);
        } else {
            LONG x = direction == Arrow::Right ? cx - depth / 2 + i : cx + depth / 2 - i;
            fillRect(hps, RECTL{x, cy - span, x + 1, cy + span + 1}, rgb);
        }
    }
}

LONG fontHeight(HPS hps, LONG* descender)
{
    FONTMETRICS fm{};
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
        if (descender)
            *descender = 3;
        return 16;
    }
    if (descender)
        *descender = fm.lMaxDescender;
    return fm.lMaxAscender + fm.lMaxDescender;
}

} // namespace plat::look
