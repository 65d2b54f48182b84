// GpiBitBlt of a 1024 x 768 bitmap into a window, in one run against
//  - cairo painting the same pels from an image surface into another
//    (goal: at most 1.0x), and
//  - memcpy of the same bytes (goal: at most 1.5x).
// Each pair is timed alternately in every round (paired.h); the ratio is
// the median of the rounds' ratios.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;

// Each picture is 1024 x 768 pels of 4 bytes, 3,145,728 bytes in all, which is the amount every
// compared operation moves.
constexpr LONG kWidth = 1024, kHeight = 768;
// Operations per timed call on each side of a pair; the byte counts below are multiplied by it.
constexpr long kBatch = 10;

// The bits of a picture: a gradient, so that nothing is uniform.
std::vector<uint32_t> picture()
{
    std::vector<uint32_t> pels(static_cast<size_t>(kWidth) * kHeight);
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x)
            pels[static_cast<size_t>(y) * kWidth + x] = static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40);
    return pels;
}

// A shown top-level window of the bitmap's size, and the bitmap in a memory
// space, made from the picture's bits.
struct WindowAndBitmap {
    WindowAndBitmap()
    {
        // The steps depend on each other: the queue needs the anchor, the window needs its
        // registered class, and the memory space must be associated with the memory DC before the
        // bitmap is created in it and selected.
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "BitBltBench", WinDefWindowProc, 0, 8);
        hwnd = WinCreateWindow(HWND_DESKTOP, "BitBltBench", "", WS_VISIBLE, 0, 0, kWidth, kHeight, 0, HWND_TOP, 1,
                               nullptr, nullptr);
        window = WinGetPS(hwnd);
        dc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL page{0, 0};
        memory = GpiCreatePS(hab, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFO2 info{};
        info.cbFix = sizeof(BITMAPINFOHEADER2);
        info.cx = kWidth;
        info.cy = kHeight;
        info.cPlanes = 1;
        info.cBitCount = 32;
        std::vector<uint32_t> bits = picture();
        // CBM_INIT fills the 32-bit bitmap from the picture's bits when it is created.
        bitmap = GpiCreateBitmap(memory, &info, CBM_INIT, reinterpret_cast<const BYTE*>(bits.data()), &info);
        GpiSetBitmap(memory, bitmap);
    }
    ~WindowAndBitmap()
    {
        // Teardown runs in reverse order: the bitmap is deselected before it is deleted, the
        // memory space is destroyed before its DC closes, and the window's space is released
        // before the window is destroyed.
        GpiSetBitmap(memory, 0);
        GpiDeleteBitmap(bitmap);
        GpiDestroyPS(memory);
        DevCloseDC(dc);
        WinReleasePS(window);
        WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    void blit()
    {
        // The target's lower-left and upper-right corners come first, then the source's
        // lower-left, so the whole bitmap lands at the window's origin unscaled.
        POINTL pts[3] = {{0, 0}, {kWidth - 1, kHeight - 1}, {0, 0}};
        GpiBitBlt(window, memory, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    }
    HAB hab;
    HMQ hmq;
    HWND hwnd;
    HPS window;
    HDC dc;
    HPS memory;
    HBITMAP bitmap;
};

struct CairoPair {
    CairoPair()
    {
        // Both surfaces use cairo's 32-bit layout with an unused top byte, so they hold the same
        // bytes per pel as the bitmap.
        source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        std::vector<uint32_t> pels = picture();
        // Cairo requires a flush before its pixel data is written directly and mark_dirty
        // afterwards.
        cairo_surface_flush(source);
        unsigned char* data = cairo_image_surface_get_data(source);
        const int stride = cairo_image_surface_get_stride(source);
        // Rows are copied one at a time at cairo's stride, which may be wider than kWidth * 4
        // bytes.
        for (LONG y = 0; y < kHeight; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, &pels[static_cast<size_t>(y) * kWidth], kWidth * 4);
        cairo_surface_mark_dirty(source);
        cr = cairo_create(target);
        // SOURCE replaces the target's pels instead of blending, matching ROP_SRCCOPY in blit.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    }
    ~CairoPair()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(target);
        cairo_surface_destroy(source);
    }
    void paint()
    {
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        // The flush makes the painting finish inside the timed call.
        cairo_surface_flush(target);
    }
    cairo_surface_t* source;
    cairo_surface_t* target;
    cairo_t* cr;
};

void BitBltAgainstCairo(benchmark::State& state)
{
    WindowAndBitmap ours;
    CairoPair cairo;
    // compare receives the batch size, the counter name and two callables, cairo's first and the
    // blit second; each callable runs kBatch operations.
    compare<CpuClock>(
        state, kBatch, "bitblt_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i)
                cairo.paint();
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                ours.blit();
        });
    // Bytes of both sides of each round are counted: per iteration 3,145,728 * 10 * 2 = 62,914,560
    // bytes.
    state.SetBytesProcessed(state.iterations() * kBatch * 2 * kWidth * kHeight * 4);
}

void BitBltAgainstMemcpy(benchmark::State& state)
{
    WindowAndBitmap ours;
    std::vector<uint32_t> from = picture(), to(from.size());
    compare<CpuClock>(
        state, kBatch, "bitblt_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
                // Keeps the compiler from dropping or merging copies whose results are never read.
                benchmark::ClobberMemory();
            }
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                ours.blit();
        });
    state.SetBytesProcessed(state.iterations() * kBatch * 2 * kWidth * kHeight * 4);
}

BENCHMARK(BitBltAgainstCairo)->Iterations(100);
BENCHMARK(BitBltAgainstMemcpy)->Iterations(100);

// Keeps each run's ratio counter so the goals can be checked at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("ratio");
            // Only runs without an error that carry a ratio counter are kept, under the full run
            // name; the normal console output follows.
            if (!r.error_occurred && it != r.counters.end())
                ratios[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ratios;
};

void printRatio(const RatioReporter& rep, const std::string& name, const char* what, double goal)
{
    auto it = rep.ratios.find(name);
    // A benchmark that was filtered out or failed prints no line.
    if (it == rep.ratios.end())
        return;
    std::printf("GpiBitBlt / %-8s %6.2fx  (goal <= %.2fx) %s\n", what, it->second, goal,
                it->second <= goal ? "ok" : "MISSED");
}

} // namespace

// setenv with an overwrite flag of 0 keeps any ZL_DISPLAY already set in the environment, and it
// runs before Initialize so nothing is opened before the variable is in place.
int main(int argc, char** argv)
{
    // The rasterizer is measured, not a display.
    setenv("ZL_DISPLAY", "headless", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (median of paired rounds, CPU time):\n");
    // The names carry the "/iterations:100" suffix that Iterations(100) appends to each
    // benchmark's name.
    printRatio(reporter, "BitBltAgainstCairo/iterations:100", "cairo", 1.0);
    printRatio(reporter, "BitBltAgainstMemcpy/iterations:100", "memcpy", 1.5);
    benchmark::Shutdown();
    return 0;
}
