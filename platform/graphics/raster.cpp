/*
 * Draws into one surface through a list of clip rectangles: fills, spans, lines, box outlines,
 * shapes given row by row, glyph coverage masks and raster-operation copies. Every path writes
 * only pels inside a clip rectangle, through fillSolid, plot, copyWholeRows or forClippedRows.
 * Pels are combined with the target by a mix table or a raster operation, and surface rows are
 * stored top first.
 */
#include "platform/graphics/raster.h"

#include "platform/api/gpi.h"
#include "platform/window/region.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// The pattern of any symbol outside DENSE1..BLANK; its solid flag lets fills skip the per-pel bit
// test.
constexpr Pattern kSolid{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true};

// Densities fall from DENSE1 (7/8 set) to DENSE8 (1/16 set).
constexpr Pattern kPatterns[] = {
    {{0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF}, false},  // DENSE1
    {{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, false},  // DENSE2
    {{0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE}, false},  // DENSE3
    {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, false},  // DENSE4
    {{0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11}, false},  // DENSE5
    {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, false},  // DENSE6
    {{0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, false},  // DENSE7
    {{0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, false},  // DENSE8
    {{0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, false},  // VERT
    {{0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, false},  // HORIZ
    {{0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, false},  // DIAG1
    {{0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99}, false},  // DIAG2
    {{0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}, false},  // DIAG3
    {{0x99, 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33}, false},  // DIAG4
    {{0, 0, 0, 0, 0, 0, 0, 0}, false},                          // NOSHADE
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},   // SOLID
    {{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, false},  // HALFTONE
    {{0, 0, 0, 0, 0, 0, 0, 0}, false},                          // BLANK
};

// Weighs s against d by a out of 255, red and blue together in one word and green alone; adding
// 0x80 per channel and then x + (x >> 8), shifted by 8, rounds the division by 255, and the masks
// keep the top byte zero.
inline uint32_t blend(uint32_t s, uint32_t d, unsigned a)
{
    unsigned ia = 255 - a;
    uint32_t rb = (s & 0xFF00FF) * a + (d & 0xFF00FF) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (s & 0x00FF00) * a + (d & 0x00FF00) * ia + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    return rb | g;
}

// Patterns are anchored at p.ref and repeat every 8 pels; bit 0x80 is the leftmost column, so x -
// ref.x of -1 selects column 7, bit 0x01.
inline bool patternBit(const AreaPaint& p, LONG x, LONG y)
{
    const Pattern* pat = p.pattern;
    if (!pat || pat->solid)
        return true;
    return pat->rows[(y - p.ref.y) & 7] & (0x80u >> ((x - p.ref.x) & 7));
}

inline uint32_t patternColour(const AreaPaint& p, LONG x, LONG y)
{
    return patternBit(p, x, y) ? p.fg : p.bg;
}

// Applies a mix along a run; the overpaint and leave-alone cases are the
// common ones and skip the table.
inline void mixRun(uint32_t* d, LONG n, uint32_t rgb, MixTable mix)
{
    switch (mix) {
    case MIX_OVERPAINT:
        fillPels(d, static_cast<size_t>(n), rgb);
        return;
    case MIX_LEAVEALONE:
        return;
    case MIX_XOR:
        for (LONG i = 0; i < n; ++i)
            d[i] = (d[i] ^ rgb) & 0xFFFFFF;
        return;
    default:
        for (LONG i = 0; i < n; ++i)
            d[i] = applyMix(mix, rgb, d[i]);
    }
}

} // namespace

const Pattern& patternForSymbol(LONG symbol)
{
    if (symbol >= PATSYM_DENSE1 && symbol <= PATSYM_BLANK)
        return kPatterns[symbol - PATSYM_DENSE1];
    return kSolid;
}

PelSource pelSourceOf(const Surface& s)
{
    PelSource src;
    src.pels = s.data();
    src.width = s.width();
    src.height = s.height();
    src.stride = s.stride();
    return src;
}

// Calls f(y, left, right) for every row of r's overlap with each clip rectangle; r's top and right
// edges, and f's right, are exclusive.
template <typename F>
void Raster::forClippedRows(const RECTL& r, F&& f)
{
    for (const RECTL& c : clip_) {
        RECTL i = rectIntersection(r, c);
        if (rectIsEmpty(i))
            continue;
        for (LONG y = i.yBottom; y < i.yTop; ++y)
            f(y, i.xLeft, i.xRight);
    }
}

// x1 is inclusive: a span from 3 to 5 covers three pels, and x1 < x0 is empty.
void Raster::solidSpan(LONG y, LONG x0, LONG x1, uint32_t rgb, MixTable mix)
{
    if (x1 < x0)
        return;
    fillSolid(RECTL{x0, y, x1 + 1, y + 1}, rgb, mix);
}

void Raster::span(LONG y, LONG x0, LONG x1, const AreaPaint& paint)
{
    if (x1 < x0)
        return;
    fillRect(RECTL{x0, y, x1 + 1, y + 1}, paint);
}

void Raster::fillSolid(const RECTL& r, uint32_t rgb, MixTable mix)
{
    if (mix == MIX_LEAVEALONE)
        return;
    if (mix == MIX_OVERPAINT) {
        // Whole blocks at a time: the common solid fill.
        for (const RECTL& c : clip_) {
            RECTL i = rectIntersection(r, c);
            // fillBlock starts at the block's top row, yTop-1, because rows go downward in memory
            // by the stride.
            if (!rectIsEmpty(i))
                fillBlock(surface_.row(i.yTop - 1) + i.xLeft, surface_.stride(), static_cast<size_t>(i.xRight - i.xLeft),
                          static_cast<size_t>(i.yTop - i.yBottom), rgb);
        }
        return;
    }
    forClippedRows(r, [&](LONG y, LONG x0, LONG x1) { mixRun(surface_.row(y) + x0, x1 - x0, rgb, mix); });
}

void Raster::fillRect(const RECTL& r, const AreaPaint& paint)
{
    // A null or solid pattern becomes a solid fill with the foreground colour and mix.
    if (!paint.pattern || paint.pattern->solid) {
        fillSolid(r, paint.fg, paint.fgMix);
        return;
    }
    forClippedRows(r, [&](LONG y, LONG x0, LONG x1) {
        uint32_t* row = surface_.row(y);
        for (LONG x = x0; x < x1; ++x) {
            // Set pattern bits take the foreground colour and mix, clear ones the background,
            // skipped when its mix leaves alone.
            if (patternBit(paint, x, y))
                row[x] = applyMix(paint.fgMix, paint.fg, row[x]);
            else if (paint.bgMix != MIX_LEAVEALONE)
                row[x] = applyMix(paint.bgMix, paint.bg, row[x]);
        }
    });
}

// The pel is mixed once, in the first clip rectangle holding it, and not at all when none does.
void Raster::plot(LONG x, LONG y, uint32_t rgb, MixTable mix)
{
    for (const RECTL& c : clip_) {
        if (rectContainsPoint(c, x, y)) {
            uint32_t& d = surface_.row(y)[x];
            d = applyMix(mix, rgb, d);
            return;
        }
    }
}

void Raster::line(POINTL a, POINTL b, uint32_t rgb, MixTable mix, uint16_t dashes, unsigned& phase)
{
    // A solid horizontal or vertical line is one rectangle; phase still advances by its pel count,
    // as the per-pel loop would: (0,0) to (4,0) adds 5.
    if (dashes == 0xFFFF && (a.y == b.y || a.x == b.x)) {
        RECTL r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
        fillSolid(r, rgb, mix);
        phase += static_cast<unsigned>(std::max(r.xRight - r.xLeft, r.yTop - r.yBottom));
        return;
    }
    // A solid line covers the same pels in both directions, so that drawing
    // it back with XOR removes it.
    if (dashes == 0xFFFF && (b.x < a.x || (b.x == a.x && b.y < a.y)))
        std::swap(a, b);
    // Bresenham over the major axis, both ends included.
    LONG dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    LONG err = dx + dy;
    LONG x = a.x, y = a.y;
    // From (0,0) to (3,1): dx 3, dy -1, err 2, giving pels (0,0), (1,0), (2,1), (3,1). Each pel
    // takes dash bit phase & 15, and phase advances for skipped pels too.
    for (;;) {
        if (dashes & (1u << (phase++ & 15)))
            plot(x, y, rgb, mix);
        if (x == b.x && y == b.y)
            break;
        LONG e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Edges of b are inclusive and each pel is mixed once: the sides skip the corner rows, and a box
// of zero height or width draws a single row or column, so XOR does not cancel where edges meet.
void Raster::boxOutline(const RECTL& b, uint32_t rgb, MixTable mix)
{
    fillSolid(RECTL{b.xLeft, b.yBottom, b.xRight + 1, b.yBottom + 1}, rgb, mix);
    if (b.yTop == b.yBottom)
        return;
    fillSolid(RECTL{b.xLeft, b.yTop, b.xRight + 1, b.yTop + 1}, rgb, mix);
    fillSolid(RECTL{b.xLeft, b.yBottom + 1, b.xLeft + 1, b.yTop}, rgb, mix);
    if (b.xRight != b.xLeft)
        fillSolid(RECTL{b.xRight, b.yBottom + 1, b.xRight + 1, b.yTop}, rgb, mix);
}

// rows[i] is the inclusive pel range of row y0 + i, bottom up; left > right marks an empty row.
void Raster::shape(LONG y0, const std::vector<Row>& rows, bool fill, bool outline, const AreaPaint& area,
                   uint32_t lineRgb, MixTable lineMix)
{
    const Row none{1, 0};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.left > r.right)
            continue;
        LONG y = y0 + static_cast<LONG>(i);
        if (!outline) {
            span(y, r.left, r.right, area);
            continue;
        }
        // The interior is where the rows below and above also reach, shrunk by a pel at each end;
        // rows past the ends count as empty, so the first and last rows are all outline. Row 3..10
        // between 2..9 and 4..11 gives outline at 3 and 10 and interior 4..9.
        const Row& below = i > 0 ? rows[i - 1] : none;
        const Row& above = i + 1 < rows.size() ? rows[i + 1] : none;
        LONG inL = std::max({below.left, above.left, r.left + 1});
        LONG inR = std::min({below.right, above.right, r.right - 1});
        if (below.left > below.right || above.left > above.right || inL > inR) {
            solidSpan(y, r.left, r.right, lineRgb, lineMix);
            continue;
        }
        solidSpan(y, r.left, inL - 1, lineRgb, lineMix);
        solidSpan(y, inR + 1, r.right, lineRgb, lineMix);
        if (fill)
            span(y, inL, inR, area);
    }
}

void Raster::mask(LONG x, LONG top, LONG w, LONG rows, const uint8_t* alpha, int pitch, uint32_t rgb,
                  MixTable mix, bool halftone)
{
    // alpha holds coverage bytes, rows top first and pitch bytes apart, its first row at y = top.
    if (mix == MIX_LEAVEALONE || w <= 0 || rows <= 0)
        return;
    RECTL box{x, top - rows + 1, x + w, top + 1};
    forClippedRows(box, [&](LONG y, LONG x0, LONG x1) {
        const uint8_t* a = alpha + static_cast<ptrdiff_t>(top - y) * pitch;
        uint32_t* d = surface_.row(y);
        for (LONG px = x0; px < x1; ++px) {
            unsigned cov = a[px - x];
            if (halftone)
                cov >>= 1;
            if (cov == 0)
                continue;
            // Overpaint blends by coverage; other mixes apply only to pels at least half covered.
            if (mix == MIX_OVERPAINT)
                d[px] = cov == 255 ? rgb : blend(rgb, d[px], cov);
            else if (cov >= 128)
                d[px] = applyMix(mix, rgb, d[px]);
        }
    });
}

// Moves rows as one block only when source and target share width and stride, with no horizontal
// shift and every clip rectangle the target meets spanning the full width; false sends blit to the
// row-by-row copy.
bool Raster::copyWholeRows(const RECTL& dst, const PelSource& source, const RECTL& src)
{
    const LONG w = surface_.width();
    if (source.width != w || source.stride != static_cast<size_t>(w) || src.xLeft != dst.xLeft)
        return false;
    for (const RECTL& c : clip_) {
        RECTL i = rectIntersection(dst, c);
        if (!rectIsEmpty(i) && (i.xLeft != 0 || i.xRight != w))
            return false;
    }
    // Rows are stored top first in both, so rows y0..y1-1 are one block
    // that starts at row y1-1.
    const LONG dy = src.yBottom - dst.yBottom;
    for (const RECTL& c : clip_) {
        RECTL i = rectIntersection(dst, c);
        // The clamps keep source row y + dy within 0..height-1; target rows past the source stay
        // as they are.
        const LONG y0 = std::max(i.yBottom, -dy), y1 = std::min(i.yTop, source.height - dy);
        if (rectIsEmpty(i) || y0 >= y1)
            continue;
        // The block's first row in memory is target row y1-1; memmove stays correct when the
        // source rows overlap the target rows.
        const uint32_t* s = source.pels + static_cast<size_t>(source.height - 1 - (y1 - 1 + dy)) * source.stride;
        std::memmove(surface_.row(y1 - 1), s, static_cast<size_t>(y1 - y0) * w * sizeof(uint32_t));
    }
    return true;
}

void Raster::blit(const RECTL& dst, const PelSource& source, const RECTL& src, uint8_t rop, const AreaPaint& pat)
{
    // The result depends on the pattern when the high and low nibbles differ, and on the source
    // when bits 2-3 and 6-7 differ from bits 0-1 and 4-5.
    const bool usesPattern = ((rop >> 4) & 0xF) != (rop & 0xF);
    const bool usesSource = ((rop >> 2) & 0x33) != (rop & 0x33);
    LONG tw = dst.xRight - dst.xLeft, th = dst.yTop - dst.yBottom;
    LONG sw = src.xRight - src.xLeft, sh = src.yTop - src.yBottom;
    if (tw <= 0 || th <= 0 || (usesSource && (sw <= 0 || sh <= 0 || !source.pels)))
        return;
    const bool stretch = usesSource && (tw != sw || th != sh);
    if (rop == ROP_SRCCOPY && !stretch && !source.mono && copyWholeRows(dst, source, src))
        return;
    // Nearest source pel of the target pel's centre.
    auto mapX = [&](LONG x) -> LONG {
        // A 2-pel source over 4 target pels maps columns 0..3 to (1, 3, 5, 7) * 2 / 8 = 0, 0, 1,
        // 1.
        return stretch ? src.xLeft + static_cast<LONG>((2LL * (x - dst.xLeft) + 1) * sw / (2LL * tw))
                       : src.xLeft + (x - dst.xLeft);
    };
    auto mapY = [&](LONG y) -> LONG {
        return stretch ? src.yBottom + static_cast<LONG>((2LL * (y - dst.yBottom) + 1) * sh / (2LL * th))
                       : src.yBottom + (y - dst.yBottom);
    };
    forClippedRows(dst, [&](LONG y, LONG x0, LONG x1) {
        LONG sy = mapY(y);
        if (usesSource && (sy < 0 || sy >= source.height))
            return;
        uint32_t* d = surface_.row(y);
        if (rop == ROP_SRCCOPY && !stretch && !source.mono) {
            // The common copy: one move per row for the part inside the source.
            LONG a = std::max(x0, dst.xLeft - src.xLeft), b = std::min(x1, dst.xLeft - src.xLeft + source.width);
            // a..b are the target columns whose source column falls inside the source; source rows
            // are stored top first, hence height-1-sy.
            if (a < b) {
                const uint32_t* s = source.pels + static_cast<size_t>(source.height - 1 - sy) * source.stride +
                                    (a - dst.xLeft + src.xLeft);
                std::memmove(d + a, s, static_cast<size_t>(b - a) * sizeof(uint32_t));
            }
            return;
        }
        for (LONG x = x0; x < x1; ++x) {
            uint32_t s = 0;
            if (usesSource) {
                LONG sx = mapX(x);
                if (sx < 0 || sx >= source.width)
                    continue;
                s = source.at(sx, sy);
            }
            uint32_t p = usesPattern ? patternColour(pat, x, y) : 0;
            // The pattern colour is 0 when the operation ignores it, as the source pel is.
            d[x] = applyRop(rop, p, s, d[x]);
        }
    });
}

} // namespace plat
