/*
 * Draws the predefined controls' shared pieces into a presentation space. It looks up colours from
 * presentation parameters, falling back to system colours, and selects the control's font. On top
 * of that it draws bevelled frames, outlines, focus dots, arrows, check marks, wrapped text blocks
 * and the system icons. Nearly every shape is built from fillRect, which saves and restores the
 * space's current colour, so a caller's colour survives each call. Colours passed in are plain RGB
 * values, which relies on the RGB colour table that prepareSpace installs.
 */
#include "platform/controls/look.h"

#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/graphics/extras.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat::look {

// The RGB and index parameters are asked for in one query, with QPF_ID2COLORINDEX turning an index
// into RGB. Only a result exactly one LONG long counts as set; any other length falls back to the
// desktop's system colour.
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
    // LCOLF_RGB switches the space to RGB mode, so every colour handed to GpiSetColor in this file
    // is read as 0xRRGGBB.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    char font[64];
    ULONG id = 0;
    ULONG got = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &id, sizeof font, font, 0);
    // The name must fit with its terminator: a result of 64 or more may be cut off and is refused.
    // A name setFontNameSize rejects also falls back to the default font.
    if (got == 0 || got >= sizeof font || !setFontNameSize(hps, font))
        setFontNameSize(hps, kDefaultFont);
}

void fillRect(HPS hps, const RECTL& r, LONG rgb)
{
    // An empty or inverted rectangle draws nothing rather than a box with swapped corners.
    if (r.xRight <= r.xLeft || r.yTop <= r.yBottom)
        return;
    LONG saved = GpiQueryColor(hps);
    GpiSetColor(hps, rgb);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    // GpiBox fills both corners inclusively, so the exclusive right and top edges step back one
    // pel: {0,0,4,3} fills x 0..3 and y 0..2.
    corner = {r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_FILL, &corner, 0, 0);
    GpiSetColor(hps, saved);
}

// One ring of a bevel inside r; returns r shrunk by one pel.
static RECTL drawBevel(HPS hps, const RECTL& r, LONG topLeft, LONG bottomRight)
{
    // Under two pels in either direction no ring fits, so r comes back unchanged; drawFrame's loop
    // stops on the same test.
    if (r.xRight - r.xLeft < 2 || r.yTop - r.yBottom < 2)
        return r;
    fillRect(hps, RECTL{r.xLeft, r.yTop - 1, r.xRight, r.yTop}, topLeft);
    fillRect(hps, RECTL{r.xLeft, r.yBottom, r.xLeft + 1, r.yTop}, topLeft);
    // The bottom and right edges start one pel in from the corners already painted by the top and
    // left edges. The top-right and bottom-left corner pels therefore keep the topLeft colour.
    fillRect(hps, RECTL{r.xLeft + 1, r.yBottom, r.xRight, r.yBottom + 1}, bottomRight);
    fillRect(hps, RECTL{r.xRight - 1, r.yBottom + 1, r.xRight, r.yTop - 1}, bottomRight);
    return RECTL{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1};
}

RECTL drawFrame(HPS hps, const RECTL& r, bool raised, LONG width)
{
    RECTL inner = r;
    LONG light = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONLIGHT, 0);
    LONG dark = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONDARK, 0);
    // Each pass shrinks r by one pel per side, so width 3 on a 10 x 10 rectangle leaves 4 x 4. The
    // loop stops early once less than two pels remain, so the result can be shrunk by less than
    // width.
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
    // XOR with white inverts each pel, and a second identical call inverts it back. This only
    // works if every pel is set exactly once per call, which is why the side loops skip the bottom
    // and top rows.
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
            // Up starts at the base below the centre and climbs toward the tip; Down mirrors this.
            // With cy 6 and depth 4, Up draws rows y 4, 5, 6 and 7.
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
    // When the metrics cannot be read, a fixed line height of 16 with a descender of 3 stands in.
    if (!GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
        if (descender)
            *descender = 3;
        return 16;
    }
    if (descender)
        *descender = fm.lMaxDescender;
    return fm.lMaxAscender + fm.lMaxDescender;
}

void drawCheckMark(HPS hps, const RECTL& r, LONG rgb)
{
    // The mark is at most 10 pels square and is skipped below 4. At size 10, shortLen is 3: the
    // short stroke covers columns x0..x0+3 going down, and the long stroke rises over columns
    // x0+4..x0+9.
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

SIZEL textExtent(HWND hwnd, const std::string& text, ULONG flags)
{
    SIZEL size{0, 0};
    HPS hps = WinGetPS(hwnd);
    if (!hps)
        return size;
    prepareSpace(hwnd, hps);
    // The probe rectangle is large enough that the query is never clipped. Of the caller's flags
    // only DT_MNEMONIC is kept; the result is 0 x 0 when no space can be had.
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &r, 0, 0, (flags & DT_MNEMONIC) | DT_QUERYEXTENT);
    WinReleasePS(hps);
    size.cx = r.xRight - r.xLeft;
    size.cy = r.yTop - r.yBottom;
    return size;
}

RECTL drawTextBlock(HPS hps, const std::string& text, const RECTL& r, LONG fore, ULONG flags, bool measureOnly)
{
    struct Line {
        size_t start, length;
        RECTL box;
    };
    std::vector<Line> lines;
    // Only the horizontal and per-line flags reach WinDrawText; DT_VCENTER and DT_BOTTOM are
    // applied to the whole block further down.
    const ULONG lineFlags = (flags & (DT_CENTER | DT_RIGHT | DT_MNEMONIC | DT_WORDBREAK | DT_HALFTONE));
    LONG height = 0;
    // The lines.empty() test gives empty text one line, so the block still has a height.
    for (size_t pos = 0; pos < text.size() || lines.empty();) {
        RECTL box{r.xLeft, 0, r.xRight, 0x7FFF};
        // The box is 0x7FFF high and DT_TOP is set, so one line is measured and its character
        // count is returned in n.
        LONG n = WinDrawText(hps, static_cast<LONG>(text.size() - pos), text.c_str() + pos, &box, 0, 0,
                             lineFlags | DT_QUERYEXTENT | DT_TOP);
        if (n <= 0)
            n = static_cast<LONG>(text.size() - pos);  // nothing fits: the rest goes on one clipped line
        // The line's own characters, without the line end or the blanks at
        // the break, which WinDrawText counted as consumed.
        size_t len = static_cast<size_t>(n);
        while (len > 0 && (text[pos + len - 1] == '\n' || text[pos + len - 1] == '\r' || text[pos + len - 1] == ' '))
            --len;
        LONG h = box.yTop - box.yBottom;
        // A line holding nothing but its line end can measure zero high; the height of a single
        // character is used instead.
        if (h <= 0) {
            RECTL probe{0, 0, 0x7FFF, 0x7FFF};
            WinDrawText(hps, 1, "X", &probe, 0, 0, DT_QUERYEXTENT);
            h = probe.yTop - probe.yBottom;
        }
        // Each line keeps its measured left and right edges, and its height in box.yTop, for the
        // drawing pass.
        lines.push_back(Line{pos, len, RECTL{box.xLeft, 0, box.xRight, h}});
        height += h;
        pos += static_cast<size_t>(n);
        // Without DT_WORDBREAK a line that ended at a line end still continues, so "ab\ncd" gives
        // two lines; only a line cut short ends the loop.
        if (!(flags & DT_WORDBREAK) && pos < text.size() && text[pos - 1] != '\n' && text[pos - 1] != '\r')
            break;  // without word breaks a line that does not fit is cut
    }
    LONG top = r.yTop;
    // Centring splits the spare height: r from 0 to 100 with 40 pels of text gives a top of 70.
    // Text taller than r starts above r.yTop.
    if (flags & DT_VCENTER)
        top = r.yTop - ((r.yTop - r.yBottom) - height) / 2;
    else if (flags & DT_BOTTOM)
        top = r.yBottom + height;
    // x starts inverted (left at r.xRight, right at r.xLeft) so the first line's edges take over;
    // the check after the loop covers the case where no line moved them.
    RECTL bound{r.xRight, top - height, r.xLeft, top};
    for (const Line& line : lines) {
        RECTL lr{r.xLeft, top - line.box.yTop, r.xRight, top};
        if (!measureOnly && line.length > 0)
            WinDrawText(hps, static_cast<LONG>(line.length), text.c_str() + line.start, &lr, fore, 0,
                        lineFlags & ~DT_WORDBREAK);
        bound.xLeft = std::min(bound.xLeft, line.box.xLeft);
        bound.xRight = std::max(bound.xRight, line.box.xRight);
        top -= line.box.yTop;
    }
    if (bound.xRight < bound.xLeft)
        bound.xRight = bound.xLeft;
    return bound;
}

namespace {

// Glyphs of the system icons, 7 x 11, top row first.
constexpr const char* kGlyphInfo[11] = {"  ###  ", "  ###  ", "       ", " ####  ", "  ###  ", "  ###  ",
                                        "  ###  ", "  ###  ", "  ###  ", " ##### ", " ##### "};
constexpr const char* kGlyphQuery[11] = {" ##### ", "### ###", "##   ##", "     ##", "    ## ", "   ##  ",
                                         "   ##  ", "   ##  ", "       ", "   ##  ", "   ##  "};
constexpr const char* kGlyphBang[11] = {"  ###  ", "  ###  ", "  ###  ", "  ###  ", "  ###  ", "   #   ",
                                        "   #   ", "       ", "       ", "  ###  ", "  ###  "};
constexpr const char* kGlyphCross[11] = {"       ", "##   ##", "### ###", " ##### ", "  ###  ", "  ###  ",
                                         " ##### ", "### ###", "##   ##", "       ", "       "};

void drawGlyph(HPS hps, const char* const (&glyph)[11], LONG cx, LONG cy, LONG scale, LONG rgb)
{
    // (x0, y0) is the glyph's top left, with rows counting downwards. Scale 2 centred at (50, 50)
    // gives x0 = 43 and y0 = 61.
    LONG x0 = cx - 7 * scale / 2, y0 = cy + 11 * scale / 2;
    for (LONG row = 0; row < 11; ++row)
        for (LONG col = 0; col < 7; ++col)
            if (glyph[row][col] == '#')
                fillRect(hps, RECTL{x0 + col * scale, y0 - (row + 1) * scale, x0 + (col + 1) * scale, y0 - row * scale},
                         rgb);
}

void fillDisc(HPS hps, LONG cx, LONG cy, LONG radius, LONG rgb)
{
    // Row by row, so the disc is symmetric and has no arc seams.
    for (LONG dy = -radius; dy < radius; ++dy) {
        double y = dy + 0.5;
        // Each row is measured at its pixel centre and the half width rounded. Radius 4, dy -4: y
        // = -3.5, sqrt(16 - 12.25) is about 1.94, which rounds to 2, so the row spans cx-2 to
        // cx+2.
        LONG half = static_cast<LONG>(std::sqrt(static_cast<double>(radius) * radius - y * y) + 0.5);
        fillRect(hps, RECTL{cx - half, cy + dy, cx + half, cy + dy + 1}, rgb);
    }
}

} // namespace

namespace {

// A sheet with a folded corner (files, programs) or a folder with its tab,
// filling a square of `size` pels centred at (cx, cy).
void drawDocument(HPS hps, LONG cx, LONG cy, LONG size, LONG which)
{
    const LONG black = 0x000000;
    LONG half = size / 2, left = cx - half, bottom = cy - half, right = left + size, top = bottom + size;
    // The tab and the body are each a black rectangle with a fill inset by one pel, leaving a
    // one-pel outline.
    if (which == SPTR_FOLDER) {
        LONG tabTop = top - size / 8, bodyTop = tabTop - size / 8;
        fillRect(hps, RECTL{left + size / 16, bottom + size / 8, left + size / 2, tabTop}, black);
        fillRect(hps, RECTL{left + size / 16 + 1, bodyTop, left + size / 2 - 1, tabTop - 1}, 0xF0C850);
        fillRect(hps, RECTL{left, bottom + size / 8, right, bodyTop}, black);
        fillRect(hps, RECTL{left + 1, bottom + size / 8 + 1, right - 1, bodyTop - 1}, 0xF0C850);
        return;
    }
    // The sheet is three quarters as wide as size; at size 32 it is 24 wide with an 8-pel fold.
    // Two overlapping black rectangles leave the top-right corner cut out for the fold.
    LONG width = size * 3 / 4, fold = size / 4;
    left = cx - width / 2;
    right = left + width;
    fillRect(hps, RECTL{left, bottom, right - fold, top}, black);
    fillRect(hps, RECTL{left, bottom, right, top - fold}, black);
    LONG paper = which == SPTR_PROGRAM ? 0xC8DCF0 : 0xFFFFFF;
    fillRect(hps, RECTL{left + 1, bottom + 1, right - fold, top - 1}, paper);
    fillRect(hps, RECTL{left + 1, bottom + 1, right - 1, top - fold}, paper);
    // The folded corner as a staircase.
    for (LONG i = 0; i < fold; ++i)
        fillRect(hps, RECTL{right - fold + i, top - i - 1, right - fold + i + 1, top - fold}, black);
    // Rule lines appear only for SPTR_FILE, spaced size / 8 apart but never closer than 2 pels.
    for (LONG y = bottom + size / 4; y < top - fold - size / 8 && which == SPTR_FILE; y += std::max<LONG>(2, size / 8))
        fillRect(hps, RECTL{left + size / 8, y, right - size / 8, y + 1}, 0x808080);
}

} // namespace

bool drawSystemIcon(HPS hps, HPOINTER hptr, const RECTL& r)
{
    // which is computed before isSystemPointer is checked, but it is only relied on once that
    // check has passed.
    LONG which = static_cast<LONG>(hptr - plat::wm::kSysPointerBase);
    bool document = which == SPTR_FILE || which == SPTR_FOLDER || which == SPTR_PROGRAM;
    if (!plat::wm::isSystemPointer(hptr) || (which != SPTR_ICONINFORMATION && which != SPTR_ICONQUESTION && which != SPTR_ICONERROR &&
                         which != SPTR_ICONWARNING && !document))
        return false;
    LONG size = std::min(r.xRight - r.xLeft, r.yTop - r.yBottom);
    // Icons under 8 pels are reported as handled but nothing is drawn.
    if (size < 8)
        return true;
    LONG cx = (r.xLeft + r.xRight) / 2, cy = (r.yBottom + r.yTop) / 2;
    if (document) {
        drawDocument(hps, cx, cy, size, which);
        return true;
    }
    // Glyphs are 7 x 11 cells of scale pels, so size 32 gives scale 2 and a 14 x 22 glyph inside
    // the disc.
    LONG scale = std::max<LONG>(1, size / 16);
    const LONG white = 0xFFFFFF, black = 0x000000;
    switch (which) {
    case SPTR_ICONINFORMATION:
        fillDisc(hps, cx, cy, size / 2, 0x1E5AC8);
        drawGlyph(hps, kGlyphInfo, cx, cy, scale, white);
        break;
    case SPTR_ICONQUESTION:
        fillDisc(hps, cx, cy, size / 2, 0x2A8C3C);
        drawGlyph(hps, kGlyphQuery, cx, cy, scale, white);
        break;
    case SPTR_ICONERROR:
        fillDisc(hps, cx, cy, size / 2, 0xC81E1E);
        drawGlyph(hps, kGlyphCross, cx, cy + scale, scale, white);
        break;
    default: {  // warning: a yellow triangle with a black rim
        LONG top = cy + size / 2, bottom = cy - size / 2;
        for (LONG y = bottom; y < top; ++y) {
            // half shrinks by one pel every two rows up. The fill is two pels narrower on each
            // side than the black row, leaving a rim, and the bottom row stays solid black.
            LONG half = (top - y) / 2;
            fillRect(hps, RECTL{cx - half - 1, y, cx + half + 1, y + 1}, black);
            if (y > bottom && half > 1)
                fillRect(hps, RECTL{cx - half + 1, y, cx + half - 1, y + 1}, 0xF0C800);
        }
        // The glyph sits size / 8 below the centre, where the triangle is wider.
        drawGlyph(hps, kGlyphBang, cx, cy - size / 8, scale, black);
        break;
    }
    }
    return true;
}

} // namespace plat::look
