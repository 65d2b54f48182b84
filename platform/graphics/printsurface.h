// The seam between the graphics calls and a printer's page. A printer
// context draws no pels of its own: each call that a PDF page can express
// (overpainting lines, areas, ellipses, text and images) becomes vector
// operations on the page; everything else (XOR and the other mixes, raster
// operations) is drawn by our rasterizer into a patch of the page at the
// device's resolution, which then goes back onto the page as an image.
//
// Coordinates are device pels with the origin at the lower left of the
// printable area. `clip` holds disjoint rectangles in the same pels; the
// page itself clips to its printable area. The caller holds the graphics
// lock; a page has its own lock for the job's calls.
#pragma once

#include "platform/api/base.h"
#include "platform/api/dev.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/surface.h"

#include <memory>
#include <vector>

namespace plat {

class Font;

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    LONG dpiX() const { return dpiX_; }
    LONG dpiY() const { return dpiY_; }
    SIZEL size() const { return size_; }  // the printable area in pels

    // True while a job has a page to draw on.
    virtual bool drawing() = 0;
    // The context closes: a job still running is cancelled.
    virtual void close() = 0;

    // Overpainting figures. Areas take AreaPaint with the foreground and
    // background mixes each overpaint or leave alone.
    virtual void fillArea(const RECTL& r, const AreaPaint& paint, const std::vector<RECTL>& clip) = 0;
    // A line one pel wide over the pels from a to b, both included.
    virtual void line(POINTL a, POINTL b, uint32_t rgb, const std::vector<RECTL>& clip) = 0;
    // The ellipse {centre + M u : |u| <= 1} (M = m11 m12 / m21 m22 in pels),
    // its fill taking the pels whose centres lie inside the ellipse grown by
    // half a pel, its outline one pel wide along the edge.
    virtual void ellipse(POINTL centre, const double m[4], bool fill, bool outline, const AreaPaint& area,
                         uint32_t lineRgb, const std::vector<RECTL>& clip) = 0;
    // Glyphs of the font's face at the font's size, at the layout's whole-pel
    // advances; `alpha` below 1 draws them faded.
    virtual void text(const Font& font, POINTL base, const char* s, size_t n, uint32_t rgb, double alpha,
                      const std::vector<RECTL>& clip) = 0;
    // The source rectangle of the pels (exclusive upper right) stretched
    // into the target rectangle; `invert` takes the inverted pels.
    virtual void image(const RECTL& target, const PelSource& source, const RECTL& src, bool invert,
                       const std::vector<RECTL>& clip) = 0;

    // The raster fallback: the pels of the page so far inside `area`, on
    // white paper; then the pels that changed go back onto the page.
    virtual std::shared_ptr<Surface> beginPatch(const RECTL& area) = 0;
    virtual void endPatch(const Surface& before, const Surface& after, const RECTL& area) = 0;

protected:
    LONG dpiX_ = 300;
    LONG dpiY_ = 300;
    SIZEL size_{0, 0};
};

// A printer for DevOpenDC's printer types (OD_QUEUED, OD_DIRECT, OD_INFO)
// and its open data; null when it cannot be opened. Made by the print
// module; called without the graphics lock.
std::shared_ptr<PrintSurface> openPrinter(LONG type, LONG count, const PDEVOPENDATA data);

} // namespace plat
