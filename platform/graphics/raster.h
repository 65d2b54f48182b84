// The rasterizer: spans, rectangles, lines, ellipses, coverage masks and
// blits on a surface, each cut to a set of clip rectangles and combined with
// the destination by a mix or a raster operation.
//
// Everything here works in surface coordinates (origin at the lower left of
// the surface); presentation spaces translate before they call in.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"

#include <cstdint>
#include <vector>

namespace plat {

// A mix as a truth table: bit (s << 1 | d) gives the result bit for source
// bit s and destination bit d.
using MixTable = uint8_t;
constexpr MixTable MIX_ZERO = 0x0;
constexpr MixTable MIX_OVERPAINT = 0xC;
constexpr MixTable MIX_LEAVEALONE = 0xA;
constexpr MixTable MIX_XOR = 0x6;
constexpr MixTable MIX_OR = 0xE;
constexpr MixTable MIX_AND = 0x8;
constexpr MixTable MIX_INVERT = 0x5;

inline uint32_t applyMix(MixTable t, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    if (t & 8)
        r |= s & d;
    if (t & 4)
        r |= s & ~d;
    if (t & 2)
        r |= ~s & d;
    if (t & 1)
        r |= ~s & ~d;
    return r & 0xFFFFFF;
}

// A raster operation: bit (p << 2 | s << 1 | d) of the code.
inline uint32_t applyRop(uint8_t rop, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(rop & (1u << i)))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

// An 8x8 pattern: bit x of rows[y] set means foreground at (x, y) modulo 8
// relative to the reference point.
struct Pattern {
    uint8_t rows[8];
    bool solid;
};
const Pattern& patternForSymbol(LONG symbol);  // solid for unknown symbols

// Colours and mixes of an area.
struct AreaPaint {
    uint32_t fg = 0;
    uint32_t bg = 0xFFFFFF;
    MixTable fgMix = MIX_OVERPAINT;
    MixTable bgMix = MIX_LEAVEALONE;
    const Pattern* pattern = nullptr;  // null: solid
    POINTL ref{0, 0};                  // pattern origin, surface coordinates
};

// A source of pels for blits: rows bottom first as seen by callers.
struct PelSource {
    const uint32_t* pels = nullptr;  // row 0 is the top row
    LONG width = 0;
    LONG height = 0;
    size_t stride = 0;
    // Monochrome sources take fg for non-zero pels and bg for zero pels.
    bool mono = false;
    uint32_t monoFg = 0;
    uint32_t monoBg = 0xFFFFFF;

    uint32_t at(LONG x, LONG y) const
    {
        uint32_t v = pels[static_cast<size_t>(height - 1 - y) * stride + x] & 0xFFFFFF;
        if (mono)
            return v ? monoFg : monoBg;
        return v;
    }
};

PelSource pelSourceOf(const Surface& s);

class Raster {
public:
    // `clip` holds disjoint rectangles inside the surface.
    Raster(Surface& surface, const std::vector<RECTL>& clip) : surface_(surface), clip_(clip) {}

    // One row from x0 to x1 inclusive.
    void span(LONG y, LONG x0, LONG x1, const AreaPaint& paint);
    void solidSpan(LONG y, LONG x0, LONG x1, uint32_t rgb, MixTable mix);
    void fillRect(const RECTL& r, const AreaPaint& paint);
    void fillSolid(const RECTL& r, uint32_t rgb, MixTable mix);
    void plot(LONG x, LONG y, uint32_t rgb, MixTable mix);
    // Both end points included. `dashes` is a 16-bit on/off mask advanced one
    // bit per pel (0xFFFF solid); `phase` carries it over to the next line.
    void line(POINTL a, POINTL b, uint32_t rgb, MixTable mix, uint16_t dashes, unsigned& phase);
    // Each pel of the box outline exactly once; corners inclusive.
    void boxOutline(const RECTL& inclusive, uint32_t rgb, MixTable mix);

    // An ellipse given by its row spans: rows y0..y0+n-1, each [left, right]
    // (left > right: empty row). Outline pels are those with a 4-neighbour
    // outside; each pel is painted once.
    struct Row {
        LONG left;
        LONG right;
    };
    void shape(LONG y0, const std::vector<Row>& rows, bool fill, bool outline, const AreaPaint& area,
               uint32_t lineRgb, MixTable lineMix);

    // Coverage mask (0..255), `rows` rows from the top row `top`, `pitch`
    // bytes apart. OVERPAINT blends by coverage; other mixes apply where the
    // coverage is at least half.
    void mask(LONG x, LONG top, LONG w, LONG rows, const uint8_t* alpha, int pitch, uint32_t rgb, MixTable mix,
              bool halftone);

    // Copies the source rectangle `src` (exclusive upper right) into the
    // target rectangle `dst` (exclusive), stretching by nearest pel when the
    // sizes differ, combined by the raster operation with the pattern paint.
    void blit(const RECTL& dst, const PelSource& source, const RECTL& src, uint8_t rop, const AreaPaint& pattern);

private:
    template <typename F>
    void forClippedRows(const RECTL& r, F&& f);
    // A plain copy from a source of the surface's width whose columns line
    // up with the target's: each clip rectangle spanning whole rows is one
    // move. False (nothing done) when the shapes do not allow it.
    bool copyWholeRows(const RECTL& dst, const PelSource& source, const RECTL& src);

    Surface& surface_;
    const std::vector<RECTL>& clip_;
};

} // namespace plat
