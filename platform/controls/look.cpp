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

RECTL drawFrame(HPS hps, const RECTL& r, bool raised, LONG width)
{
    RECTL inner = r;
    LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
    LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    LONG topLeft = raised ? light : dark;
    LONG bottomRight = raised ? dark : light;
    for (LONG i = 0; i < width && inner.xRight - inner.xLeft >= 2 && inner.yTop - inner.yBottom >= 2; ++i) {
        fillRect(hps, RECTL{inner.xLeft, inner.yTop - 1, inner.xRight, inner.yTop}, topLeft);
        fillRect(hps, RECTL{inner.xLeft, inner.yBottom, inner.xLeft + 1, inner.yTop}, topLeft);
        fillRect(hps, RECTL{inner.xLeft + 1, inner.yBottom, inner.xRight, inner.yBottom + 1}, bottomRight);
        fillRect(hps, RECTL{inner.xRight - 1, inner.yBottom + 1, inner.xRight, inner.yTop - 1}, bottomRight);
        inner = RECTL{inner.xLeft + 1, inner.yBottom + 1, inner.xRight - 1, inner.yTop - 1};
    }
    return inner;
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
    const bool horizontal = direction == Arrow::Left || direction == Arrow::Right;
    const LONG along = horizontal ? r.xRight - r.xLeft : r.yTop - r.yBottom;
    const LONG across = horizontal ? r.yTop - r.yBottom : r.xRight - r.xLeft;
    // Half the base; the tip is that many pels from the base, so the sides
    // run at 45 degrees.
    LONG half = std::min((across - 1) / 2, along - 1);
    half = std::min<LONG>(half, 6);
    if (half < 1)
        return;
    const LONG cAlong = horizontal ? r.xLeft + (along - half) / 2 : r.yBottom + (along - half) / 2;
    const LONG cAcross = horizontal ? r.yBottom + across / 2 : r.xLeft + across / 2;
    const bool towardsLow = direction == Arrow::Left || direction == Arrow::Down;
    for (LONG i = 0; i <= half; ++i) {
        // Line i runs across, half - i pels to each side of the middle.
        LONG pos = towardsLow ? cAlong + half - i : cAlong + i;
        LONG lo = cAcross - (half - i), hi = cAcross + (half - i) + 1;
        RECTL line = horizontal ? RECTL{pos, lo, pos + 1, hi} : RECTL{lo, pos, hi, pos + 1};
        fillRect(hps, line, rgb);
    }
}

void drawCheckMark(HPS hps, const RECTL& r, LONG rgb)
{
    const LONG size = std::min<LONG>(std::min(r.xRight - r.xLeft, r.yTop - r.yBottom), 10);
    if (size < 4)
        return;
    const LONG x0 = r.xLeft + (r.xRight - r.xLeft - size) / 2;
    const LONG y0 = r.yBottom + (r.yTop - r.yBottom - size) / 2;
    // The short stroke down to the bottom, then the long one up to the right,
    // each two pels thick.
    const LONG shortLen = size / 3;
    for (LONG i = 0; i <= shortLen; ++i)
        fillRect(hps, RECTL{x0 + i, y0 + shortLen - i + 1, x0 + i + 1, y0 + shortLen - i + 3}, rgb);
    for (LONG i = 1; i < size - shortLen; ++i)
        fillRect(hps, RECTL{x0 + shortLen + i, y0 + i + 1, x0 + shortLen + i + 1, y0 + i + 3}, rgb);
}

} // namespace plat::look
