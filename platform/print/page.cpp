/*
 * Each drawing call builds a Drawing closure that onPage runs at once on the shared PDF context
 * cr_ and then queues in unrecorded_. cairo streams the PDF through writeSpool into the spool
 * file. beginPatch calls record, which replays the queue onto a recording surface made on first
 * need, then empties the queue and the glyph pool. It then paints that recording into a white
 * Surface. endPatch queues only the pels that differ from that Surface. endPage shows the page and
 * drops the recording, so each page starts with an empty queue, pool and recording.
 */
#include "platform/print/page.h"

#include "platform/graphics/font.h"
#include "platform/print/cairofonts.h"
#include "platform/print/job.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>

namespace plat::print {

namespace {

cairo_status_t writeSpool(void* closure, const unsigned char* data, unsigned int length)
{
    // A false write becomes a cairo write error, which sticks in the surface status that finish()
    // reports.
    return static_cast<SpoolFile*>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void setRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0)
{
    // rgb is 0xRRGGBB and its top byte is ignored; 0x336699 gives red 0x33/255 = 0.2, green 0.4
    // and blue 0.6.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

// A save/restore pair around one operation.
class Saved {
public:
    explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~Saved() { cairo_restore(cr_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    cairo_t* cr_;
};

bool emptyRect(const RECTL& r)
{
    // Rectangles are y up and exclusive at xRight and yTop, so zero width or height counts as
    // empty: {0,0,0,5} is empty.
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

// An area's paint with its own copy of the pattern, for drawing later.
class KeptPaint {
public:
    // The closure may run again in record() long after the call, so it holds its own copy of the
    // pattern rather than the caller's pointer.
    explicit KeptPaint(const AreaPaint& paint) : paint_(paint)
    {
        if (paint.pattern)
            pattern_ = *paint.pattern;
    }
    // The pointer is rebound on each call because the KeptPaint is copied into the closure and
    // std::function copies; a pointer set in the constructor would point into the first copy.
    AreaPaint get() const
    {
        AreaPaint p = paint_;
        if (p.pattern)
            p.pattern = &pattern_;
        return p;
    }

private:
    AreaPaint paint_;
    Pattern pattern_{};
};

using SurfaceRef = std::shared_ptr<cairo_surface_t>;

SurfaceRef keepSurface(cairo_surface_t* s)
{
    // The std::function copies share one surface, and cairo_surface_destroy runs when the last
    // closure goes, in record() or dropPage().
    return SurfaceRef(s, cairo_surface_destroy);
}

// A new image surface and where its pels are; null when none can be made.
cairo_surface_t* newImage(cairo_format_t format, int w, int h, unsigned char*& data, int& stride)
{
    cairo_surface_t* img = cairo_image_surface_create(format, w, h);
    // cairo returns an error surface, not null, when creation fails, so it is destroyed here.
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return nullptr;
    }
    // cairo requires a flush before the pels are written directly, and mark_dirty after.
    cairo_surface_flush(img);
    data = cairo_image_surface_get_data(img);
    stride = cairo_image_surface_get_stride(img);
    return img;
}

// The unit circle under `shape`.
void circlePath(cairo_t* cr, const cairo_matrix_t& shape)
{
    // The path is kept in device space, so after the restore the shape stays on the path while the
    // stroke uses the restored matrix; the line stays 1 pel wide instead of scaling with the
    // ellipse.
    cairo_save(cr);
    cairo_transform(cr, &shape);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

} // namespace

PdfPages::PdfPages(SpoolFile& out, const Geometry& geometry, const std::string& title) : geometry_(geometry)
{
    // The surface size is in points.
    pdf_ = cairo_pdf_surface_create_for_stream(writeSpool, &out, geometry.pageWidth, geometry.pageHeight);
    if (!title.empty())
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "zelmar");
    // One context for all pages: device pels to points, the printable area
    // where it lies on the paper.
    const double w = geometry_.pels.cx, h = geometry_.pels.cy;
    // There are 72 points per inch: at 300 dpi one pel is 0.24 point.
    const double sx = 72.0 / geometry_.dpiX, sy = 72.0 / geometry_.dpiY;
    cr_ = cairo_create(pdf_);
    // The origin is y up from the paper's bottom, while PDF is y down. With pageHeight 792,
    // origin.y 50 and 3000 pels at 300 dpi, the area's top is 792 - (50 + 3000) × 0.24 = 60 points
    // down.
    cairo_translate(cr_, geometry_.origin.x * sx, geometry_.pageHeight - (geometry_.origin.y + h) * sy);
    cairo_scale(cr_, sx, sy);
    cairo_rectangle(cr_, 0, 0, w, h);
    // onPage wraps each operation in a save/restore, so this clip stays on cr_ for every page.
    cairo_clip(cr_);
    setUp(cr_);
}

PdfPages::~PdfPages()
{
    // The recording and its context go first, then the PDF context and surface.
    dropPage();
    cairo_destroy(cr_);
    cairo_surface_destroy(pdf_);
}

void PdfPages::dropPage()
{
    if (recordingCr_)
        cairo_destroy(recordingCr_);
    if (recording_)
        cairo_surface_destroy(recording_);
    recordingCr_ = nullptr;
    recording_ = nullptr;
    // Clearing the queue and the pool together is required, since queued text closures index into
    // the pool; clear keeps the pool's capacity.
    unrecorded_.clear();
    glyphPool_.clear();
}

void PdfPages::setUp(cairo_t* cr)
{
    // Both contexts get the same settings so the PDF and the recording draw lines alike; the width
    // is one pel, as both are in pels.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_width(cr, 1.0);
}

void PdfPages::onPage(Drawing draw)
{
    // Marks the page as drawn on, so endPage(false) keeps it.
    touched_ = true;
    {
        Saved saved(cr_);
        draw(cr_);
    }
    // The same closure is replayed later by record(), so all it needs must be captured by value.
    unrecorded_.push_back(std::move(draw));
}

void PdfPages::record()
{
    // No transform: the recording is in pels, y down, with its extents the printable area.
    if (!recording_) {
        const cairo_rectangle_t extents{0, 0, static_cast<double>(geometry_.pels.cx),
                                        static_cast<double>(geometry_.pels.cy)};
        recording_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
        recordingCr_ = cairo_create(recording_);
        setUp(recordingCr_);
    }
    for (const Drawing& draw : unrecorded_) {
        Saved saved(recordingCr_);
        draw(recordingCr_);
    }
    // The replay is incremental: the next beginPatch plays only what was drawn since.
    unrecorded_.clear();
    // Only the closures just cleared pointed into the pool.
    glyphPool_.clear();
}

void PdfPages::endPage(bool blank)
{
    // An untouched page is kept only when blank is true; otherwise nothing is emitted and pages_
    // stays.
    if (!touched_ && !blank)
        return;
    cairo_show_page(cr_);
    // With the recording dropped and the queue empty, the next page's beginPatch starts from white
    // paper.
    dropPage();
    touched_ = false;
    ++pages_;
}

bool PdfPages::finish()
{
    // This pushes the rest of the output through writeSpool; an earlier write failure also shows
    // in the status.
    cairo_surface_finish(pdf_);
    return cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
}

void PdfPages::rectPath(cairo_t* cr, const RECTL& r) const
{
    // Device pels (y up) to the page's (y down).
    cairo_rectangle(cr, r.xLeft, geometry_.pels.cy - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

bool PdfPages::clipTo(cairo_t* cr, const std::vector<RECTL>& clip)
{
    // Callers skip drawing on false.
    if (clip.empty())
        return false;
    // The page clips to its printable area anyway.
    if (clip.size() == 1 && clip[0].xLeft <= 0 && clip[0].yBottom <= 0 && clip[0].xRight >= geometry_.pels.cx &&
        clip[0].yTop >= geometry_.pels.cy)
        return true;
    // All rectangles go into one path with the same orientation, so the default winding rule clips
    // to their union.
    for (const RECTL& r : clip)
        rectPath(cr, r);
    cairo_clip(cr);
    return true;
}

bool PdfPages::setAreaSource(cairo_t* cr, const AreaPaint& paint)
{
    // Only MIX_OVERPAINT paints; any other mix leaves the pels alone.
    const bool fg = paint.fgMix == MIX_OVERPAINT, bg = paint.bgMix == MIX_OVERPAINT;
    if (!paint.pattern || paint.pattern->solid) {
        if (!fg)
            return false;
        setRgb(cr, paint.fg);
        return true;
    }
    if (!fg && !bg)
        return false;
    // The 8x8 pattern, repeated from the reference point; pels a mix
    // leaves alone are transparent.
    unsigned char* data = nullptr;
    int stride = 0;
    cairo_surface_t* tile = newImage(CAIRO_FORMAT_ARGB32, 8, 8, data, stride);
    if (!tile)
        return false;
    for (int j = 0; j < 8; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + j * stride);
        // Image rows run top first, so pattern row k ends up k pels above the reference row.
        const uint8_t bits = paint.pattern->rows[7 - j];
        for (int i = 0; i < 8; ++i) {
            // Bit 7 is the leftmost pel: bits 0x81 set pels 0 and 7.
            const bool set = bits & (0x80u >> i);
            // The ARGB32 format is premultiplied, so pels are either fully opaque colour or
            // all-zero transparent.
            row[i] = set ? (fg ? 0xFF000000u | paint.fg : 0) : (bg ? 0xFF000000u | paint.bg : 0);
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    // With cy 1000 and ref (16,40), the tile's top left is at page (16,952), and its bottom row,
    // page y 959, is device pel row 40.
    cairo_matrix_init_translate(&m, -paint.ref.x, -(geometry_.pels.cy - paint.ref.y - 8));
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // cairo_set_source holds its own reference, so the pattern and tile are released here.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
    return true;
}

void PdfPages::fillArea(const RECTL& r, const AreaPaint& paint, const std::vector<RECTL>& clip)
{
    if (emptyRect(r) || clip.empty())
        return;
    // The clip and the paint checks run inside the closure because it runs on both contexts.
    onPage([this, r, kept = KeptPaint(paint), clip](cairo_t* cr) {
        if (!clipTo(cr, clip) || !setAreaSource(cr, kept.get()))
            return;
        rectPath(cr, r);
        cairo_fill(cr);
    });
}

void PdfPages::line(POINTL a, POINTL b, uint32_t rgb, const std::vector<RECTL>& clip)
{
    // Inclusive endpoints become an exclusive rectangle: (5,10) to (5,20) gives {5,10,6,21}, one
    // pel wide and 11 tall.
    if (a.x == b.x || a.y == b.y) {
        // Along an axis the pels are a rectangle.
        fillArea(RECTL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1},
                 AreaPaint{rgb}, clip);
        return;
    }
    if (clip.empty())
        return;
    const double h = geometry_.pels.cy;
    onPage([this, a, b, h, rgb, clip](cairo_t* cr) {
        clipTo(cr, clip);
        setRgb(cr, rgb);
        // The +0.5 puts the 1-pel stroke on the pel centres; device y maps to page y cy - y - 0.5.
        cairo_move_to(cr, a.x + 0.5, h - a.y - 0.5);
        cairo_line_to(cr, b.x + 0.5, h - b.y - 0.5);
        cairo_stroke(cr);
    });
}

void PdfPages::ellipse(POINTL c, const double m[4], bool fill, bool outline, const AreaPaint& area,
                       uint32_t lineRgb, const std::vector<RECTL>& clip)
{
    // m maps the unit circle onto the shape; a zero determinant leaves it a line or a point.
    const double det = m[0] * m[3] - m[1] * m[2];
    if (det == 0) {
        // Flat: the pels along its axis.
        const LONG ex = static_cast<LONG>(std::lround(std::hypot(m[0], m[1])));
        const LONG ey = static_cast<LONG>(std::lround(std::hypot(m[2], m[3])));
        const RECTL r{c.x - ex, c.y - ey, c.x + ex + 1, c.y + ey + 1};
        // On a flat shape the outline wins over the fill.
        if (outline)
            fillArea(r, AreaPaint{lineRgb}, clip);
        else if (fill)
            fillArea(r, area, clip);
        return;
    }
    if (clip.empty())
        return;
    const double h = geometry_.pels.cy;
    // The unit circle's matrix for the shape, y turned down, grown by
    // `grow` pels (exactly along the axes, else as a whole).
    auto shapeGrown = [&](double grow) {
        double xx = m[0], xy = m[1], yx = -m[2], yy = -m[3];
        // Axis-aligned shapes grow their radii directly: {10,0,0,6} grown by 0.5 has radii 10.5
        // and 6.5. Others scale as a whole, with sqrt|det| as the mean radius.
        if (m[1] == 0 && m[2] == 0) {
            xx = std::abs(m[0]) + grow;
            yy = -(std::abs(m[3]) + grow);
        } else {
            const double k = 1 + grow / std::sqrt(std::abs(det));
            xx *= k;
            xy *= k;
            yx *= k;
            yy *= k;
        }
        cairo_matrix_t shape;
        // The centre goes on the pel centre in page coordinates, as in line().
        cairo_matrix_init(&shape, xx, yx, xy, yy, c.x + 0.5, h - c.y - 0.5);
        return shape;
    };
    // A fill alone grows half a pel, as far out as the 1-pel stroke would reach; with an outline,
    // the stroke covers that half pel.
    const cairo_matrix_t fillShape = shapeGrown(outline ? 0 : 0.5), lineShape = shapeGrown(0);
    onPage([this, fill, outline, kept = KeptPaint(area), lineRgb, clip, fillShape, lineShape](cairo_t* cr) {
        clipTo(cr, clip);
        if (fill && setAreaSource(cr, kept.get())) {
            circlePath(cr, fillShape);
            cairo_fill(cr);
        }
        if (outline) {
            setRgb(cr, lineRgb);
            circlePath(cr, lineShape);
            cairo_stroke(cr);
        }
    });
}

void PdfPages::text(const Font& font, POINTL base, const char* s, size_t n, uint32_t rgb, double alpha,
                    const std::vector<RECTL>& clip)
{
    const CairoFace* face = cairoFaceOf(font);
    if (!face || n == 0 || clip.empty())
        return;
    // The glyphs go into the page's pool, which keeps its memory from page
    // to page: freeing a page's worth of small blocks at every page end has
    // the allocator hand memory back and fault it in again.
    const size_t first = glyphPool_.size();
    // The baseline flips to page y, with no half-pel offset.
    const double y = geometry_.pels.cy - base.y;
    LONG pen = base.x;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // Glyph 0 is left out but still advances the pen, so the following glyphs keep their
        // places.
        if (face->glyphs[b] != 0)
            glyphPool_.push_back(cairo_glyph_t{face->glyphs[b], static_cast<double>(pen), y});
        pen += font.glyph(b).advance;
    }
    const int count = static_cast<int>(glyphPool_.size() - first);
    if (count == 0)
        return;
    // The closure holds indices, not a pointer, because later push_backs may move the pool. It
    // reads the pool when it runs, before the pool is cleared. The size is em64 in 64ths: 1536
    // gives 24 pels.
    onPage([this, first, count, rgb, alpha, face, size = font.em64() / 64.0, clip](cairo_t* cr) {
        clipTo(cr, clip);
        setRgb(cr, rgb, alpha);
        cairo_set_font_face(cr, face->face);
        cairo_set_font_size(cr, size);
        cairo_show_glyphs(cr, glyphPool_.data() + first, count);
    });
}

void PdfPages::image(const RECTL& target, const PelSource& source, const RECTL& src, bool invert,
                     const std::vector<RECTL>& clip)
{
    // Only the part of the source that exists; the target shrinks with it.
    const RECTL part{std::max<LONG>(src.xLeft, 0), std::max<LONG>(src.yBottom, 0),
                     std::min<LONG>(src.xRight, source.width), std::min<LONG>(src.yTop, source.height)};
    // A source 100 wide with src {-10,0,90,50} leaves part {0,0,90,50}.
    if (emptyRect(part) || emptyRect(target) || emptyRect(src))
        return;
    // The scale is for the whole src: a target 200 wide for 100 source pels gives kx 2.
    const double kx = static_cast<double>(target.xRight - target.xLeft) / (src.xRight - src.xLeft);
    const double ky = static_cast<double>(target.yTop - target.yBottom) / (src.yTop - src.yBottom);
    const int w = part.xRight - part.xLeft, hgt = part.yTop - part.yBottom;
    unsigned char* data = nullptr;
    int stride = 0;
    cairo_surface_t* img = newImage(CAIRO_FORMAT_RGB24, w, hgt, data, stride);
    if (!img)
        return;
    for (int j = 0; j < hgt; ++j) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride);
        for (int i = 0; i < w; ++i) {
            // Image rows are top first, and the source is y up.
            const uint32_t v = source.at(part.xLeft + i, part.yTop - 1 - j);
            // Inverting flips the colour bits and keeps the top byte clear.
            row[i] = invert ? ~v & 0xFFFFFF : v;
        }
    }
    cairo_surface_mark_dirty(img);
    if (!clip.empty()) {
        // The target's left edge moves by the source pels cut off: 10 cut pels at kx 2 move it 20.
        const double x0 = target.xLeft + (part.xLeft - src.xLeft) * kx;
        const double top = target.yBottom + (part.yTop - src.yBottom) * ky;
        // The shared_ptr now owns img.
        onPage([this, x0, top, kx, ky, w, hgt, kept = keepSurface(img), clip](cairo_t* cr) {
            clipTo(cr, clip);
            cairo_translate(cr, x0, geometry_.pels.cy - top);
            // After this, one image pel covers kx by ky device pels; nearest filtering keeps them
            // sharp.
            cairo_scale(cr, kx, ky);
            cairo_set_source_surface(cr, kept.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, 0, 0, w, hgt);
            cairo_fill(cr);
        });
    } else {
        // With no clip nothing can show, so the image is released.
        cairo_surface_destroy(img);
    }
}

std::shared_ptr<Surface> PdfPages::beginPatch(const RECTL& area)
{
    if (emptyRect(area))
        return nullptr;
    // The patch starts white, matching paper with nothing drawn.
    auto pels = std::make_shared<Surface>(area.xRight - area.xLeft, area.yTop - area.yBottom, 0xFFFFFF);
    if (!recording_ && unrecorded_.empty())
        return pels;  // nothing drawn yet: white paper
    record();
    // Our surfaces are cairo's RGB24 layout: 32-bit pels, rows top first.
    cairo_surface_t* img = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pels->data()), CAIRO_FORMAT_RGB24, pels->width(), pels->height(),
        static_cast<int>(pels->stride() * sizeof(uint32_t)));
    cairo_t* cr = cairo_create(img);
    // The offset puts the area's top left, page y cy - yTop, at the image's origin.
    cairo_set_source_surface(cr, recording_, -area.xLeft, -(geometry_.pels.cy - area.yTop));
    cairo_paint(cr);
    cairo_destroy(cr);
    // After the finish, cairo no longer writes into the Surface's memory.
    cairo_surface_finish(img);
    cairo_surface_destroy(img);
    return pels;
}

void PdfPages::endPatch(const Surface& before, const Surface& after, const RECTL& area)
{
    // before must be at least as wide and tall as after, since its rows are read with after's
    // counts.
    const LONG w = after.width(), h = after.height();
    // Only the pels that changed go onto the page; the rest stays as drawn.
    unsigned char* data = nullptr;
    int stride = 0;
    cairo_surface_t* img = newImage(CAIRO_FORMAT_ARGB32, w, h, data, stride);
    if (!img)
        return;
    bool changed = false;
    for (LONG j = 0; j < h; ++j) {
        const uint32_t* was = before.data() + static_cast<size_t>(j) * before.stride();
        const uint32_t* now = after.data() + static_cast<size_t>(j) * after.stride();
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride);
        for (LONG i = 0; i < w; ++i) {
            // Only the colour bits are compared.
            const bool differs = (was[i] ^ now[i]) & 0xFFFFFF;
            // Unchanged pels stay transparent, so what the PDF already holds under them shows
            // through.
            row[i] = differs ? 0xFF000000u | now[i] : 0;
            changed = changed || differs;
        }
    }
    cairo_surface_mark_dirty(img);
    // Nothing is queued when nothing changed, and the page stays untouched.
    if (!changed) {
        cairo_surface_destroy(img);
        return;
    }
    onPage([this, x = area.xLeft, top = area.yTop, kept = keepSurface(img)](cairo_t* cr) {
        // The patch is not clipped; it is placed at the area's top left on the page.
        cairo_set_source_surface(cr, kept.get(), x, geometry_.pels.cy - top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    });
}

} // namespace plat::print
