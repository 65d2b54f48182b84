// Drawing primitives: lines, boxes, full arcs, single pels, and the window
// calls that fill, invert and frame rectangles.
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using plat::Drawing;
using plat::PresentationSpace;
using plat::Raster;

namespace {

uint16_t dashesOf(LONG lineType)
{
    switch (lineType) {
    case LINETYPE_DOT:
        return 0x1111;
    case LINETYPE_SHORTDASH:
        return 0x0F0F;
    case LINETYPE_DASHDOT:
        return 0x08FF;
    case LINETYPE_DOUBLEDOT:
        return 0x0505;
    case LINETYPE_LONGDASH:
        return 0x0FFF;
    case LINETYPE_DASHDOUBLEDOT:
        return 0x28FF;
    case LINETYPE_INVISIBLE:
        return 0x0000;
    case LINETYPE_ALTERNATE:
        return 0x5555;
    default:
        return 0xFFFF;
    }
}

bool vectorMix(plat::MixTable mix)
{
    return mix == plat::MIX_OVERPAINT || mix == plat::MIX_LEAVEALONE;
}

// The pels of a line from a to b as runs of the dash mask, each run one
// vector line on a printer page; the phase moves on as the rasterizer's does.
void printLine(plat::PrintSurface& page, POINTL a, POINTL b, uint32_t rgb, uint16_t dashes, unsigned& phase,
               bool draw, const std::vector<RECTL>& clip)
{
    // A line covers steps + 1 pels, where steps is the larger axis distance. Example: (0,0) to
    // (7,3) covers 8 pels.
    const LONG steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    // at(k) is the k-th pel along the line, rounded from linear interpolation.
    auto at = [&](LONG k) {
        if (steps == 0)
            return a;
        auto along = [&](LONG from, LONG to) {
            return from + static_cast<LONG>(std::lround(static_cast<double>(to - from) * k / steps));
        };
        return POINTL{along(a.x, b.x), along(a.y, b.y)};
    };
    // The phase advances even when nothing is drawn, so dashes continue across later segments.
    if (!draw || dashes == 0) {
        phase += static_cast<unsigned>(steps + 1);
        return;
    }
    if (dashes == 0xFFFF) {
        page.line(a, b, rgb, clip);
        phase += static_cast<unsigned>(steps + 1);
        return;
    }
    // Each run of set mask bits becomes one page line. Example: mask 0x0F0F from phase 0 over 11
    // pels gives runs 0 to 3 and 8 to 10; the last run closes at k == steps.
    LONG runStart = -1;
    for (LONG k = 0; k <= steps; ++k) {
        const bool on = dashes & (1u << (phase++ & 15));
        if (on && runStart < 0)
            runStart = k;
        if ((!on || k == steps) && runStart >= 0) {
            page.line(at(runStart), at(on ? k : k - 1), rgb, clip);
            runStart = -1;
        }
    }
}

void drawLine(Drawing& d, POINTL to)
{
    PresentationSpace& ps = d.ps();
    POINTL from = ps.position;
    // The current position moves before any drawing, so it advances even when nothing can be
    // drawn.
    ps.position = to;
    const plat::MixTable mix = plat::mixTableOf(ps.line.mix);
    if (plat::PrintSurface* page = d.printer(); page && vectorMix(mix)) {
        // On a page, a leave-alone mix draws nothing but still advances the dash phase.
        printLine(*page, from, to, ps.rgb(ps.line.color, false), dashesOf(ps.lineType), ps.dashPhase,
                  mix == plat::MIX_OVERPAINT, ps.clip);
        return;
    }
    plat::RasterPatch patch(d, RECTL{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                                     std::max(from.y, to.y) + 1});
    if (!d.canDraw())
        return;
    d.raster().line(ps.toSurface(from), ps.toSurface(to), ps.rgb(ps.line.color, false), mix, dashesOf(ps.lineType),
                    ps.dashPhase);
}

// A solid fill with a mix; on a printer page as a vector area when the mix
// overpaints.
void fillSolid(Drawing& d, const RECTL& r, uint32_t rgb, plat::MixTable mix)
{
    if (plat::PrintSurface* page = d.printer(); page && vectorMix(mix)) {
        // A leave-alone mix on a page paints nothing.
        if (mix == plat::MIX_OVERPAINT)
            page->fillArea(r, plat::AreaPaint{rgb}, d.ps().clip);
        return;
    }
    plat::RasterPatch patch(d, r);
    if (d.canDraw())
        d.raster().fillSolid(d.ps().toSurface(r), rgb, mix);
}

bool vectorArea(const plat::AreaPaint& p)
{
    return vectorMix(p.fgMix) && vectorMix(p.bgMix);
}

// Largest x >= 0 with x*x*den <= num (num, den >= 0).
int64_t floorSqrtRatio(__int128 num, __int128 den)
{
    // The floating estimate may be off by one either way, so both loops correct it against exact
    // 128-bit products.
    int64_t x = static_cast<int64_t>(std::sqrt(static_cast<long double>(num) / static_cast<long double>(den)));
    while (x > 0 && static_cast<__int128>(x) * x * den > num)
        --x;
    while (static_cast<__int128>(x + 1) * (x + 1) * den <= num)
        ++x;
    return x;
}

// Rows of an axis-parallel ellipse with radii a and b around (cx, cy): the
// pels whose centres lie inside the ellipse with radii a + 1/2 and b + 1/2,
// so that the extreme pels sit exactly a and b from the centre.
std::vector<Raster::Row> axisEllipseRows(LONG cx, LONG a, LONG b, LONG y0, LONG y1, LONG cy)
{
    std::vector<Raster::Row> rows;
    // A pel centre with offsets dx and dy lies inside when 4dx²/A² + 4dy²/B² <= 1, with A = 2a+1
    // and B = 2b+1, so the half-width w is the floor of sqrt(A²(B²-4dy²)/(4B²)).
    const __int128 A = 2 * static_cast<__int128>(a) + 1, B = 2 * static_cast<__int128>(b) + 1;
    for (LONG y = y0; y <= y1; ++y) {
        __int128 dy = y - cy;
        __int128 rest = B * B - 4 * dy * dy;
        if (rest < 0) {
            // {1, 0} has its left above its right and stands for an empty row.
            rows.push_back({1, 0});
            continue;
        }
        // Example: a = b = 2 gives A = B = 5. dy 0 gives w = floor(sqrt(6.25)) = 2, dy 2 gives
        // floor(sqrt(2.25)) = 1, and dy 3 is empty.
        LONG w = static_cast<LONG>(floorSqrtRatio(A * A * rest, 4 * B * B));
        rows.push_back({cx - w, cx + w});
    }
    return rows;
}

// Figures larger than this are cut: no surface comes near it, and
// coordinates stay far from overflowing.
constexpr LONG kMaxExtent = 1 << 24;

LONG toPels(double v)
{
    return static_cast<LONG>(std::clamp(v, double(-kMaxExtent), double(kMaxExtent)));
}

// Rows of the ellipse {c + M u : |u| <= 1} for a general (sheared or
// rotated) arc transform M.
std::vector<Raster::Row> generalEllipseRows(POINTL c, double m11, double m12, double m21, double m22, LONG y0,
                                            LONG y1)
{
    std::vector<Raster::Row> rows;
    double det = m11 * m22 - m12 * m21;
    // N is the inverse of M. A determinant of 0 must be rejected before the call, as GpiFullArc
    // does.
    double n11 = m22 / det, n12 = -m12 / det, n21 = -m21 / det, n22 = m11 / det;
    double qa = n11 * n11 + n21 * n21;
    for (LONG y = y0; y <= y1; ++y) {
        double dy = y - c.y;
        double qb = 2 * (n11 * n12 + n21 * n22) * dy;
        double qc = (n12 * n12 + n22 * n22) * dy * dy - 1;
        // For each row, points with |N(p - c)| <= 1 solve qa·dx² + qb·dx + qc <= 0; the roots,
        // rounded inward, bound the row.
        double disc = qb * qb - 4 * qa * qc;
        if (disc < 0) {
            rows.push_back({1, 0});
            continue;
        }
        double s = std::sqrt(disc);
        rows.push_back({c.x + toPels(std::ceil((-qb - s) / (2 * qa))), c.x + toPels(std::floor((-qb + s) / (2 * qa)))});
    }
    return rows;
}

bool validControl(LONG lControl)
{
    return lControl == DRO_FILL || lControl == DRO_OUTLINE || lControl == DRO_OUTLINEFILL;
}

} // namespace

LONG GpiLine(HPS hps, PPOINTL pptlEndPoint)
{
    if (!pptlEndPoint)
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    drawLine(d, *pptlEndPoint);
    return GPI_OK;
}

LONG GpiPolyLine(HPS hps, LONG lCount, PPOINTL aptlPoints)
{
    if (lCount < 0 || (lCount > 0 && !aptlPoints))
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    for (LONG i = 0; i < lCount; ++i)
        drawLine(d, aptlPoints[i]);
    return GPI_OK;
}

LONG GpiBox(HPS hps, LONG lControl, PPOINTL pptlPoint, LONG /*lHRound*/, LONG /*lVRound*/)
{
    if (!pptlPoint || !validControl(lControl))
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    PresentationSpace& ps = d.ps();
    const POINTL p = ps.position, q = *pptlPoint;
    // The box runs from the current position to the given point, and both corners are painted.
    const RECTL corners{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};  // inclusive
    const RECTL whole{corners.xLeft, corners.yBottom, corners.xRight + 1, corners.yTop + 1};
    const RECTL inner{corners.xLeft + 1, corners.yBottom + 1, corners.xRight, corners.yTop};
    const plat::MixTable lineMix = plat::mixTableOf(ps.line.mix);
    if (plat::PrintSurface* page = d.printer(); page && vectorArea(ps.areaPaint()) && vectorMix(lineMix)) {
        if (lControl == DRO_FILL) {
            page->fillArea(whole, ps.areaPaint(), ps.clip);
            return GPI_OK;
        }
        if (lControl == DRO_OUTLINEFILL)
            page->fillArea(inner, ps.areaPaint(), ps.clip);
        if (lineMix == plat::MIX_OVERPAINT) {
            // The same four strips the rasterizer paints.
            const plat::AreaPaint line{ps.rgb(ps.line.color, false)};
            const RECTL& b = corners;
            // Example: corners (0,0) to (4,2) give bottom {0,0,5,1}, top {0,2,5,3}, left {0,1,1,2}
            // and right {4,1,5,2}. A one-row box draws only the bottom strip.
            page->fillArea(RECTL{b.xLeft, b.yBottom, b.xRight + 1, b.yBottom + 1}, line, ps.clip);
            if (b.yTop != b.yBottom) {
                page->fillArea(RECTL{b.xLeft, b.yTop, b.xRight + 1, b.yTop + 1}, line, ps.clip);
                page->fillArea(RECTL{b.xLeft, b.yBottom + 1, b.xLeft + 1, b.yTop}, line, ps.clip);
                page->fillArea(RECTL{b.xRight, b.yBottom + 1, b.xRight + 1, b.yTop}, line, ps.clip);
            }
        }
        return GPI_OK;
    }
    plat::RasterPatch patch(d, whole);
    if (!d.canDraw())
        return GPI_OK;
    POINTL a = ps.toSurface(p), b = ps.toSurface(q);
    RECTL box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};  // inclusive
    Raster r = d.raster();
    if (lControl == DRO_FILL) {
        r.fillRect(RECTL{box.xLeft, box.yBottom, box.xRight + 1, box.yTop + 1}, ps.areaPaint());
        return GPI_OK;
    }
    r.boxOutline(box, ps.rgb(ps.line.color, false), lineMix);
    if (lControl == DRO_OUTLINEFILL)
        r.fillRect(RECTL{box.xLeft + 1, box.yBottom + 1, box.xRight, box.yTop}, ps.areaPaint());
    return GPI_OK;
}

LONG GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier)
{
    if (!validControl(lControl) || fxMultiplier < 0)
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    PresentationSpace& ps = d.ps();
    const ARCPARAMS& arc = ps.arc;
    // The multiplier is 16.16 fixed point, so 0x18000 scales by 1.5.
    const double m = fxMultiplier / 65536.0;
    // With no shear terms the arc is axis-parallel, its radii are rounded to whole pels, and the
    // exact integer row builder is used.
    const bool axis = arc.lR == 0 && arc.lS == 0;
    auto radius = [&](LONG v) { return toPels(std::round(std::abs(static_cast<double>(v)) * m)); };
    double shape[4] = {arc.lP * m, arc.lR * m, arc.lS * m, arc.lQ * m};
    if (axis) {
        shape[0] = radius(arc.lP);
        shape[3] = radius(arc.lQ);
    }
    if (plat::PrintSurface* page = d.printer()) {
        const plat::MixTable lineMix = plat::mixTableOf(ps.line.mix);
        // A transform with determinant 0 has no area, so a page draws nothing.
        if (!axis && shape[0] * shape[3] - shape[1] * shape[2] == 0)
            return GPI_OK;
        if (vectorArea(ps.areaPaint()) && vectorMix(lineMix)) {
            page->ellipse(ps.position, shape, lControl != DRO_OUTLINE,
                          lControl != DRO_FILL && lineMix == plat::MIX_OVERPAINT, ps.areaPaint(),
                          ps.rgb(ps.line.color, false), ps.clip);
            return GPI_OK;
        }
    }
    // hypot of a row of the transform is the figure's greatest reach along that axis, plus one pel
    // for the outline.
    const LONG extX = toPels(std::ceil(std::hypot(shape[0], shape[1]))) + 1;
    const LONG extY = toPels(std::ceil(std::hypot(shape[2], shape[3]))) + 1;
    plat::RasterPatch patch(d, RECTL{ps.position.x - extX, ps.position.y - extY, ps.position.x + extX + 1,
                                     ps.position.y + extY + 1});
    if (!d.canDraw())
        return GPI_OK;
    const POINTL c = ps.toSurface(ps.position);
    // Rows outside the surface are not needed, except one on each side so
    // that the outline along the edge stays right.
    const LONG low = -1, high = ps.surface->height();
    std::vector<Raster::Row> rows;
    LONG y0;
    if (axis) {
        // The casts are exact, because the radii were rounded whole numbers above.
        LONG a = static_cast<LONG>(shape[0]), b = static_cast<LONG>(shape[3]);
        y0 = std::max(c.y - b, low);
        LONG y1 = std::min(c.y + b, high);
        if (y0 > y1)
            return GPI_OK;
        rows = axisEllipseRows(c.x, a, b, y0, y1, c.y);
    } else {
        double m11 = shape[0], m12 = shape[1], m21 = shape[2], m22 = shape[3];
        if (m11 * m22 - m12 * m21 == 0)
            return GPI_OK;  // a degenerate transform draws nothing
        LONG ext = toPels(std::ceil(std::hypot(m21, m22)));
        y0 = std::max(c.y - ext, low);
        LONG y1 = std::min(c.y + ext, high);
        if (y0 > y1)
            return GPI_OK;
        rows = generalEllipseRows(c, m11, m12, m21, m22, y0, y1);
    }
    d.raster().shape(y0, rows, lControl != DRO_OUTLINE, lControl != DRO_FILL, ps.areaPaint(),
                     ps.rgb(ps.line.color, false), plat::mixTableOf(ps.line.mix));
    return GPI_OK;
}

LONG GpiSetPel(HPS hps, PPOINTL pptlPoint)
{
    if (!pptlPoint)
        return GPI_ERROR;
    Drawing d(hps);
    if (!d)
        return GPI_ERROR;
    PresentationSpace& ps = d.ps();
    const POINTL p = *pptlPoint;
    // A pel is drawn in the line colour with the line mix.
    fillSolid(d, RECTL{p.x, p.y, p.x + 1, p.y + 1}, ps.rgb(ps.line.color, false), plat::mixTableOf(ps.line.mix));
    return GPI_OK;
}

LONG GpiQueryPel(HPS hps, PPOINTL pptlPoint)
{
    if (!pptlPoint)
        return CLR_ERROR;
    Drawing d(hps);
    if (!d || !d.canDraw())
        return CLR_ERROR;
    PresentationSpace& ps = d.ps();
    POINTL p = ps.toSurface(*pptlPoint);
    // Only pels inside the clip region are read; any other point returns CLR_ERROR.
    for (const RECTL& r : ps.clip)
        if (plat::rectContainsPoint(r, p.x, p.y))
            return ps.colourValueOf(ps.surface->pixel(p.x, p.y));
    return CLR_ERROR;
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor)
{
    if (!prcl)
        return FALSE;
    Drawing d(hps);
    if (!d)
        return FALSE;
    fillSolid(d, *prcl, d.ps().rgb(lColor, false), plat::MIX_OVERPAINT);
    return TRUE;
}

BOOL WinInvertRect(HPS hps, const RECTL* prcl)
{
    if (!prcl)
        return FALSE;
    Drawing d(hps);
    if (!d)
        return FALSE;
    // XOR with white flips all 24 colour bits, so a second call restores the rectangle.
    fillSolid(d, *prcl, 0xFFFFFF, plat::MIX_XOR);
    return TRUE;
}

BOOL WinDrawBorder(HPS hps, const RECTL* prcl, LONG cx, LONG cy, LONG clrFore, LONG clrBack, ULONG flCmd)
{
    if (!prcl || cx < 0 || cy < 0)
        return FALSE;
    Drawing d(hps);
    if (!d)
        return FALSE;
    PresentationSpace& ps = d.ps();
    const RECTL b = *prcl;
    if (flCmd & DB_INTERIOR)
        fillSolid(d, RECTL{b.xLeft + cx, b.yBottom + cy, b.xRight - cx, b.yTop - cy}, ps.rgb(clrBack, true),
                    plat::MIX_OVERPAINT);
    uint32_t light = ps.rgb(clrFore, false), dark = light;
    if (flCmd & (DB_RAISED | DB_DEPRESSED)) {
        plat::systemColour(SYSCLR_BUTTONLIGHT, light);
        plat::systemColour(SYSCLR_BUTTONDARK, dark);
        if (flCmd & DB_DEPRESSED)
            std::swap(light, dark);
    }
    plat::MixTable mix = plat::MIX_OVERPAINT;
    // The low two bits of flCmd select the mode. A destination invert XORs with white, so it
    // ignores the colours.
    if ((flCmd & 0x3) == DB_PATINVERT)
        mix = plat::MIX_XOR;
    else if ((flCmd & 0x3) == DB_DESTINVERT) {
        mix = plat::MIX_XOR;
        light = dark = 0xFFFFFF;
    }
    // Light along the top and left, dark along the bottom and right; the
    // dark edges own the top-right and bottom-left corners.
    fillSolid(d, RECTL{b.xLeft, b.yTop - cy, b.xRight - cx, b.yTop}, light, mix);
    fillSolid(d, RECTL{b.xLeft, b.yBottom + cy, b.xLeft + cx, b.yTop - cy}, light, mix);
    fillSolid(d, RECTL{b.xLeft, b.yBottom, b.xRight, b.yBottom + cy}, dark, mix);
    fillSolid(d, RECTL{b.xRight - cx, b.yBottom + cy, b.xRight, b.yTop}, dark, mix);
    return TRUE;
}
