/*
 * Computes where a tracked rectangle goes and the band that draws it, keeping no state of its own.
 * movedRect splits the rectangle into a horizontal and a vertical span, truncates each offset to
 * whole grid steps, and moves each span with moveAxis. bandOf turns the result into a frame-shaped
 * region.
 */
#include "platform/controls/trackrect.h"

#include <algorithm>

namespace plat::track {

namespace {

struct Span {
    LONG lo;
    LONG hi;
};

LONG inGridSteps(LONG d, LONG grid)
{
    // Truncates toward zero: with a grid of 8, d = 13 gives 8 and d = -13 gives -8, while a grid
    // of 0 or 1 leaves d as it is.
    return grid > 1 ? d / grid * grid : d;
}

Span moveAxis(Span r, bool moveLo, bool moveHi, LONG d, LONG minSize, LONG maxSize, Span bound)
{
    if (bound.lo > bound.hi || (!moveLo && !moveHi))
        return r;
    if (moveLo && moveHi) {
        const LONG size = r.hi - r.lo;
        // Moving both edges keeps the size, and a span wider than the boundary cannot fit, so it
        // stays where it is. Otherwise the low edge is clamped so the whole span lies inside: span
        // 10..30 in bound 0..100 with d = 80 gives lo = clamp(90, 0, 80) = 80, so the span becomes
        // 80..100.
        if (size > bound.hi - bound.lo)
            return r;
        const LONG lo = std::clamp(r.lo + d, bound.lo, bound.hi - size);
        return Span{lo, lo + size};
    }
    if (moveHi) {
        LONG hi = r.hi + d;
        if (minSize > 0)
            hi = std::max(hi, r.lo + minSize);
        if (maxSize > 0)
            hi = std::min(hi, r.lo + maxSize);
        hi = std::max(std::min(hi, bound.hi), r.lo);
        return Span{r.lo, hi};
    }
    LONG lo = r.lo + d;
    if (minSize > 0)
        lo = std::min(lo, r.hi - minSize);
    if (maxSize > 0)
        lo = std::max(lo, r.hi - maxSize);
    lo = std::min(std::max(lo, bound.lo), r.hi);
    return Span{lo, r.hi};
}

} // namespace

RECTL movedRect(const TRACKINFO& ti, const RECTL& start, LONG dx, LONG dy)
{
    const Span x = moveAxis(Span{start.xLeft, start.xRight}, ti.fs & TF_LEFT, ti.fs & TF_RIGHT,
                            inGridSteps(dx, ti.cxGrid), ti.ptlMinTrackSize.x, ti.ptlMaxTrackSize.x,
                            Span{ti.rclBoundary.xLeft, ti.rclBoundary.xRight});
    const Span y = moveAxis(Span{start.yBottom, start.yTop}, ti.fs & TF_BOTTOM, ti.fs & TF_TOP,
                            inGridSteps(dy, ti.cyGrid), ti.ptlMinTrackSize.y, ti.ptlMaxTrackSize.y,
                            Span{ti.rclBoundary.yBottom, ti.rclBoundary.yTop});
    return RECTL{x.lo, y.lo, x.hi, y.hi};
}

Region bandOf(const TRACKINFO& ti, const RECTL& r)
{
    LONG cx = std::max<LONG>(ti.cxBorder, 0), cy = std::max<LONG>(ti.cyBorder, 0);
    if (cx == 0 && cy == 0)
        cx = cy = 1;
    Region band(r);
    const RECTL inner{r.xLeft + cx, r.yBottom + cy, r.xRight - cx, r.yTop - cy};
    if (inner.xLeft < inner.xRight && inner.yBottom < inner.yTop)
        band.subtract(inner);
    return band;
}

} // namespace plat::track
