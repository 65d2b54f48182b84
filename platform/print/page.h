// The pages of a job as PDF: cairo's PDF surface writing into a spool
// file. Every drawing operation goes onto the PDF page at once, placed on
// the paper where the printable area lies, and is kept with its arguments
// until the page ends. Only when the rasterizer needs the pels drawn so far
// are the kept operations played into a recording surface of the page in
// device pels (y down, origin at the top left of the printable area): most
// pages never need it, and drawing everything twice costs as much as the
// PDF itself. Only one page is held at a time.
#pragma once

#include "platform/graphics/raster.h"
#include "platform/graphics/surface.h"
#include "platform/print/forms.h"

#include <cairo.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class Font;
}

namespace plat::print {

class SpoolFile;

class PdfPages {
public:
    PdfPages(SpoolFile& out, const Geometry& geometry, const std::string& title);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Ends the page; a page nothing was drawn on is kept only when `blank`.
    void endPage(bool blank);
    // Writes the end of the document; false when anything failed.
    bool finish();
    int pages() const { return pages_; }

    void fillArea(const RECTL& r, const AreaPaint& paint, const std::vector<RECTL>& clip);
    void line(POINTL a, POINTL b, uint32_t rgb, const std::vector<RECTL>& clip);
    void ellipse(POINTL centre, const double m[4], bool fill, bool outline, const AreaPaint& area, uint32_t lineRgb,
                 const std::vector<RECTL>& clip);
    void text(const Font& font, POINTL base, const char* s, size_t n, uint32_t rgb, double alpha,
              const std::vector<RECTL>& clip);
    void image(const RECTL& target, const PelSource& source, const RECTL& src, bool invert,
               const std::vector<RECTL>& clip);
    std::shared_ptr<Surface> beginPatch(const RECTL& area);
    void endPatch(const Surface& before, const Surface& after, const RECTL& area);

private:
    // One drawing operation in pels, given the context to draw on.
    using Drawing = std::function<void(cairo_t*)>;

    // Runs the drawing on the PDF page, between a save and a restore, and
    // keeps it for the recording.
    void onPage(Drawing draw);
    // Brings the recording up to date with the page.
    void record();
    // Lets go of the page's contexts, recording and kept operations.
    void dropPage();
    static void setUp(cairo_t* cr);
    // Sets up the clip; false when nothing of the page is left to draw on.
    bool clipTo(cairo_t* cr, const std::vector<RECTL>& clip);
    // Sets the area's source; false when the paint leaves everything alone.
    bool setAreaSource(cairo_t* cr, const AreaPaint& paint);
    void rectPath(cairo_t* cr, const RECTL& r) const;

    Geometry geometry_;
    cairo_surface_t* pdf_ = nullptr;
    cairo_surface_t* recording_ = nullptr;
    cairo_t* cr_ = nullptr;  // on the PDF, for every page
    cairo_t* recordingCr_ = nullptr;
    std::vector<Drawing> unrecorded_;  // on the page, not yet on the recording
    std::vector<cairo_glyph_t> glyphPool_;  // the glyphs of the text among them
    bool touched_ = false;
    int pages_ = 0;
};

} // namespace plat::print
