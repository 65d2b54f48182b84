// Printing 100 pages of text to PDF through a printer device context,
// against cairo drawing the same text straight onto a PDF surface, in one
// run:
//  - time: at most 1.2x cairo writing the same page (the glyphs where our
//    layout puts them, in whole device pels); for the record also against
//    cairo placing the text by its own advances, a smaller page;
//  - memory: the heap a job holds stays within one page, whatever the
//    number of pages (the peak for 100 pages against the peak for 10).
// The figures are the counters: "ratio" and "growth".
#include "../common/paired.h"

#include "platform/api/dev.h"
#include "platform/api/gpi.h"
#include "platform/graphics/extras.h"
#include "platform/graphics/font.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kLines = 60;
constexpr LONG kDpi = 300;
constexpr const char* kLine = "The quick brown fox jumps over the lazy dog, 0123456789 times; again and again.";

std::string outputPath(const char* what)
{
    return "/tmp/zlprintbench-" + std::to_string(getpid()) + "-" + what + ".pdf";
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Our side: a direct printer context into a file; `peak` gets the most
// heap in use at the end of any page, above what it was at the start.
void printThroughContext(int pages, size_t* peak = nullptr)
{
    const std::string out = outputPath("ours");
    JOBPROPS props{};
    props.cb = sizeof props;
    props.lVersion = JOBPROPS_VERSION;
    std::strcpy(props.szFormName, "iso_a4_210x297mm");
    props.lXResolution = props.lYResolution = kDpi;
    props.lCopies = 1;
    PSZ data[4] = {const_cast<PSZ>(out.c_str()), const_cast<PSZ>("CUPS"), reinterpret_cast<PSZ>(&props),
                   const_cast<PSZ>("PM_Q_STD")};
    const size_t before = heapInUse();
    HDC dc = DevOpenDC(0, OD_DIRECT, "*", 4, data, 0);
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    plat::setFontNameSize(ps, "10.Helv");
    LONG height = 0;
    DevQueryCaps(dc, CAPS_HEIGHT, 1, &height);
    const LONG n = static_cast<LONG>(std::strlen(kLine));
    DevEscape(dc, DEVESC_STARTDOC, 5, reinterpret_cast<PBYTE>(const_cast<char*>("bench")), nullptr, nullptr);
    for (int p = 0; p < pages; ++p) {
        for (int i = 0; i < kLines; ++i) {
            POINTL at{100, height - 100 - i * 50};
            GpiCharStringAt(ps, &at, n, kLine);
        }
        DevEscape(dc, DEVESC_NEWFRAME, 0, nullptr, nullptr, nullptr);
        if (peak)
            *peak = std::max(*peak, heapInUse() - std::min(before, heapInUse()));
    }
    DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, nullptr, nullptr);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    std::remove(out.c_str());
}

// Cairo's side, the same face at the same size.
struct CairoFace {
    CairoFace()
    {
        plat::FontRequest req;
        plat::parseFontNameSize("10.Helv", req, kDpi);
        font = plat::FontCatalog::instance().find(req);
        FT_Init_FreeType(&library);
        FT_New_Face(library, font->file().c_str(), font->faceIndex(), &face);
        cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
        points = font->em64() / 64.0 * 72.0 / kDpi;
        // The line as glyphs where our layout puts them, in pels.
        LONG pen = 0;
        for (const char* c = kLine; *c; ++c) {
            const auto b = static_cast<unsigned char>(*c);
            line.push_back(cairo_glyph_t{FT_Get_Char_Index(face, b), static_cast<double>(pen), 0});
            pen += font->glyph(b).advance;
        }
    }
    plat::FontRef font;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    double points = 10;
    std::vector<cairo_glyph_t> line;
};

// The text as cairo lays it out itself: a smaller page, since cairo's own
// advances need no adjustment between glyphs.
void printThroughCairoText(const CairoFace& f, int pages)
{
    const std::string out = outputPath("cairo");
    cairo_surface_t* pdf = cairo_pdf_surface_create(out.c_str(), 595.28, 841.89);
    cairo_t* cr = cairo_create(pdf);
    cairo_set_font_face(cr, f.cairoFace);
    cairo_set_font_size(cr, f.points);
    for (int p = 0; p < pages; ++p) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kLines; ++i) {
            cairo_move_to(cr, 30, 60 + i * 12);
            cairo_show_text(cr, kLine);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
    std::remove(out.c_str());
}

// The same page as the context writes: the glyphs at our layout's pels.
void printThroughCairoGlyphs(const CairoFace& f, int pages)
{
    const std::string out = outputPath("cairo");
    cairo_surface_t* pdf = cairo_pdf_surface_create(out.c_str(), 595.28, 841.89);
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, 72.0 / kDpi, 72.0 / kDpi);
    cairo_set_font_face(cr, f.cairoFace);
    cairo_set_font_size(cr, f.font->em64() / 64.0);
    std::vector<cairo_glyph_t> glyphs = f.line;
    for (int p = 0; p < pages; ++p) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int i = 0; i < kLines; ++i) {
            for (size_t g = 0; g < glyphs.size(); ++g) {
                glyphs[g].x = f.line[g].x + 100;
                glyphs[g].y = 200 + i * 50;
            }
            cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(pdf);
    std::remove(out.c_str());
}

CairoFace& face()
{
    static CairoFace f;
    return f;
}

// Fonts and faces made before the clock runs.
void warmUp()
{
    printThroughContext(1);
    printThroughCairoText(face(), 1);
    printThroughCairoGlyphs(face(), 1);
}

// The goal: against cairo writing the same page.
void BM_HundredPages(benchmark::State& state)
{
    warmUp();
    benchsupport::compare<benchsupport::CpuClock>(
        state, 1, "context_ns", [&] { printThroughCairoGlyphs(face(), kPages); },
        [&] { printThroughContext(kPages); });
}
BENCHMARK(BM_HundredPages)->Iterations(5)->Unit(benchmark::kMillisecond);

// For the record: against cairo placing the text by its own advances.
void BM_HundredPagesCairoLayout(benchmark::State& state)
{
    warmUp();
    benchsupport::compare<benchsupport::CpuClock>(
        state, 1, "context_ns", [&] { printThroughCairoText(face(), kPages); },
        [&] { printThroughContext(kPages); });
}
BENCHMARK(BM_HundredPagesCairoLayout)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HeapPerJob(benchmark::State& state)
{
    for (auto _ : state) {
        size_t ten = 0, hundred = 0;
        printThroughContext(10, &ten);
        printThroughContext(kPages, &hundred);
        state.counters["peak_10_pages_kib"] = ten / 1024.0;
        state.counters["peak_100_pages_kib"] = hundred / 1024.0;
        state.counters["growth"] = ten ? static_cast<double>(hundred) / ten : 0;
    }
}
BENCHMARK(BM_HeapPerJob)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
