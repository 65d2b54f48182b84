// Our rasterizer against cairo on the same operations, in one run:
//  - solid rectangle fills: within 1.25x of cairo and within 1.5x of a
//    memset over the same bytes;
//  - text with cached glyphs: at least as fast as cairo.
// The ratios are printed after the individual figures.
#include "platform/api/gpi.h"
#include "platform/graphics/extras.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphicsstate.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr LONG kWidth = 1024, kHeight = 768;
constexpr const char* kText = "The quick brown fox jumps over the lazy dog";
constexpr const char* kFont = "10.Helv";

// A memory presentation space on a bitmap of the benchmark's size.
struct OurCanvas {
    OurCanvas()
    {
        // A memory DC opened with an anchor of 0; the presentation space is associated with it
        // before a bitmap is selected.
        dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL page{0, 0};
        ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 h{};
        h.cbFix = sizeof h;
        h.cx = kWidth;
        h.cy = kHeight;
        h.cPlanes = 1;
        h.cBitCount = 24;
        // The bitmap is created without initial bits and then selected, so drawing into ps writes
        // into it.
        bitmap = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
        GpiSetBitmap(ps, bitmap);
        // LCOLF_RGB makes color values plain RGB, so 0x336699 in the fills and 0x000000 for the
        // text are colors rather than table indices.
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    }
    ~OurCanvas()
    {
        GpiSetBitmap(ps, 0);
        GpiDeleteBitmap(bitmap);
        GpiDestroyPS(ps);
        DevCloseDC(dc);
    }
    HDC dc;
    HPS ps;
    HBITMAP bitmap;
};

struct CairoCanvas {
    CairoCanvas()
    {
        // Cairo draws into a 32-bit surface of the same size, with an unused top byte per pel.
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cr = cairo_create(surface);
    }
    ~CairoCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Square fills of the given side, moving over the surface.
RECTL fillRect(LONG side, int64_t i)
{
    // The moduli keep the square inside the surface: x stays within 0 to kWidth - side. For side
    // 700 and i = 10, x = 370 % 325 = 45 and y = 530 % 69 = 47, giving a square from (45, 47) to
    // (745, 747).
    LONG x = static_cast<LONG>((i * 37) % (kWidth - side + 1));
    LONG y = static_cast<LONG>((i * 53) % (kHeight - side + 1));
    return RECTL{x, y, x + side, y + side};
}

void BM_Fill_Ours(benchmark::State& state)
{
    OurCanvas c;
    const LONG side = static_cast<LONG>(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        RECTL r = fillRect(side, i);
        // The color's low byte steps with i, as the cairo and memset runs vary theirs.
        WinFillRect(c.ps, &r, static_cast<LONG>(0x336699 + (i++ & 0xFF)));
    }
    // All three fill runs count 4 bytes per pel, so their byte rates line up even though this
    // bitmap is 24-bit.
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}

void BM_Fill_Cairo(benchmark::State& state)
{
    CairoCanvas c;
    const LONG side = static_cast<LONG>(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        RECTL r = fillRect(side, i);
        cairo_set_source_rgb(c.cr, 0.2, 0.4, (0x99 + (i++ & 0xFF)) / 512.0);
        // Our y grows upward and cairo's rows grow downward, so the square's top edge maps to
        // cairo row kHeight - r.yTop; yTop 747 gives row 21.
        cairo_rectangle(c.cr, r.xLeft, kHeight - r.yTop, side, side);
        cairo_fill(c.cr);
    }
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}

void BM_Fill_Memset(benchmark::State& state)
{
    std::vector<uint32_t> pels(static_cast<size_t>(kWidth) * kHeight);
    const LONG side = static_cast<LONG>(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        RECTL r = fillRect(side, i);
        // memset writes this one byte into every byte of the square, a value from 0x33 to 0xB2.
        int value = static_cast<int>(0x33 + (i++ & 0x7F));
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            std::memset(&pels[static_cast<size_t>(y) * kWidth + r.xLeft], value, side * 4);
        // Keeps the compiler from discarding stores to a buffer that is never read.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * side * side * 4);
}

void BM_Text_Ours(benchmark::State& state)
{
    OurCanvas c;
    plat::setFontNameSize(c.ps, kFont);
    GpiSetColor(c.ps, 0x000000);
    const LONG n = static_cast<LONG>(std::strlen(kText));
    int64_t i = 0;
    for (auto _ : state) {
        // Start points cycle over x 10 to 59 and y 20 to 719; the cairo run uses the same
        // sequence, flipped vertically.
        POINTL at{static_cast<LONG>(10 + (i % 50)), static_cast<LONG>(20 + (i * 7) % 700)};
        ++i;
        GpiCharStringAt(c.ps, &at, n, kText);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Text_Cairo(benchmark::State& state)
{
    plat::FontRequest req;
    plat::parseFontNameSize(kFont, req);
    // The cairo run loads the file the catalog resolves for kFont, so both sides draw the same
    // face at the same size.
    plat::FontRef font = plat::FontCatalog::instance().find(req);
    FT_Library lib;
    FT_Face face;
    // On failure the run is marked as errored; the reporter skips errored runs, so the text ratio
    // then prints nothing.
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, font->file().c_str(), 0, &face) != 0) {
        state.SkipWithError("no font face");
        return;
    }
    {
        // The inner scope destroys the canvas and the context holding the cairo font face before
        // the FreeType face and library are released.
        CairoCanvas c;
        cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(c.cr, ff);
        // The size is em64 divided by 64, taken from the same request our side parses.
        cairo_set_font_size(c.cr, req.em64 / 64.0);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
        cairo_set_font_options(c.cr, opts);
        cairo_set_source_rgb(c.cr, 0, 0, 0);
        const int64_t n = static_cast<int64_t>(std::strlen(kText));
        int64_t i = 0;
        for (auto _ : state) {
            cairo_move_to(c.cr, 10 + (i % 50), kHeight - (20 + (i * 7) % 700));
            ++i;
            cairo_show_text(c.cr, kText);
        }
        state.SetItemsProcessed(state.iterations() * n);
        cairo_font_options_destroy(opts);
        // The context drops the font face before the face is destroyed.
        cairo_set_font_face(c.cr, nullptr);
        cairo_font_face_destroy(ff);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Each side becomes a benchmark argument and a suffix such as "/16" in the run names that main
// rebuilds.
constexpr int kSides[] = {16, 64, 256, 700};

void fillSizes(benchmark::internal::Benchmark* b)
{
    for (int s : kSides)
        b->Arg(s);
}

BENCHMARK(BM_Fill_Ours)->Apply(fillSizes);
BENCHMARK(BM_Fill_Cairo)->Apply(fillSizes);
BENCHMARK(BM_Fill_Memset)->Apply(fillSizes);
BENCHMARK(BM_Text_Ours);
BENCHMARK(BM_Text_Cairo);

// Keeps every run's time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colored output only when standard output is a terminal.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printRatio(const RatioReporter& rep, const std::string& ours, const std::string& other, double goal)
{
    // Medians of interleaved repetitions: the machine is shared, single
    // runs are noisy.
    auto a = rep.times.find(ours + "_median"), b = rep.times.find(other + "_median");
    // A name is missing when its run was filtered out or errored; then no line is printed.
    if (a == rep.times.end() || b == rep.times.end())
        return;
    // For example, 1.3 over 1.0 gives 1.30x, which misses a 1.25 goal.
    double ratio = a->second / b->second;
    std::printf("%-28s / %-28s %6.2fx  (goal <= %.2fx) %s\n", ours.c_str(), other.c_str(), ratio, goal,
                ratio <= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults that a command-line flag given later overrides.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=9"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    // The user's flags follow the defaults, so a flag given again on the command line wins.
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    // Initialize reads, and may shorten, count and the vector's array, both of which live until
    // main returns.
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (median CPU time per operation, ours against the other):\n");
    // Each square size yields two ratios, one against cairo and one against memset.
    for (int s : kSides) {
        std::string arg = "/" + std::to_string(s);
        printRatio(reporter, "BM_Fill_Ours" + arg, "BM_Fill_Cairo" + arg, 1.25);
        printRatio(reporter, "BM_Fill_Ours" + arg, "BM_Fill_Memset" + arg, 1.5);
    }
    printRatio(reporter, "BM_Text_Ours", "BM_Text_Cairo", 1.0);
    benchmark::Shutdown();
    return 0;
}
