// The drawing plane showing an 8000 x 8000 picture in a 1024 x 768 window
// on the headless desktop, each figure a ratio taken in one run:
//   ScrollStep   one step of 20 pels (the window's pels scrolled, the
//                uncovered strip painted from the picture) against a memcpy
//                of the window's pels: at most 1.5x;
//   FullRepaint  the whole window painted from the plane (invalidate and
//                paint) against cairo painting the same region of the same
//                picture: at most 1.0x.
#include "framework/core/OApplication.h"
#include "framework/graphics/OPlane.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using benchsupport::compare;
using benchsupport::CpuClock;

// The plane is far larger than the window, so scrolling has room in every direction.
constexpr LONG kPicture = 8000;
constexpr LONG kWindowCx = 1024, kWindowCy = 768;
constexpr LONG kStep = 20;
constexpr const char* kTopClass = "PlaneBenchTop";

uint32_t pictureAt(LONG x, LONG y)
{
    // The picture is computed from coordinates alone, so the bitmap and the cairo copy agree pel
    // for pel; x = 40, y = 3 gives 0x180F2B.
    return static_cast<uint32_t>(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

// A plane that draws a device bitmap, as the bitmap plane does.
class PicturePlane : public OPlane {
public:
    // The plane keeps the bitmap handle, and Scene deletes the bitmap only after the plane is
    // gone.
    PicturePlane(OWindow* parent, HBITMAP bitmap) : OPlane(7, parent, FLAG_NOSCROLLBARS), bitmap_(bitmap) {}
    void mDraw(OPaintPS& ps, ORect& target, ORect& source) override
    {
        // The part of the bitmap named by source is drawn unscaled with its lower-left at target's
        // lower-left.
        ps.drawBitmap(bitmap_, source, OPoint(target.xLeft, target.yBottom));
    }

private:
    OBitmapHandle bitmap_;
};

class TopWindow : public OWindow {
public:
    TopWindow() : OWindow(1, nullptr, nullptr, kTopClass)
    {
        // The window is created visible at (0, 0) at the window size; its class must already be
        // registered, as Scene does first.
        create(1, "", OPoint(0, 0), OSize(kWindowCx, kWindowCy), OStyle(WS_VISIBLE), nullptr, nullptr);
    }
};

// The picture as a device bitmap, written in bands through a memory space.
HBITMAP makeBitmap(HAB hab)
{
    HDC dc = DevOpenDC(hab, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(hab, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    BITMAPINFOHEADER2 h{};
    h.cbFix = sizeof h;
    h.cx = kPicture;
    h.cy = kPicture;
    h.cPlanes = 1;
    h.cBitCount = 24;
    // The 8000 x 8000, 24-bit bitmap starts without bits and is filled band by band below.
    HBITMAP bitmap = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
    GpiSetBitmap(ps, bitmap);
    // Bands of 256 rows keep the staging buffer at 24,000 * 256 = 6,144,000 bytes, instead of the
    // 192,000,000 the whole picture would need.
    constexpr LONG kBand = 256;
    const LONG stride = kPicture * 3;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * kBand);
    BITMAPINFO2 info{};
    info.cbFix = 64;
    info.cx = kPicture;
    info.cPlanes = 1;
    info.cBitCount = 24;
    for (LONG y0 = 0; y0 < kPicture; y0 += kBand) {
        // The last band is shorter: 31 bands end at row 7936, leaving n = 64.
        const LONG n = std::min(kBand, kPicture - y0);
        for (LONG y = 0; y < n; ++y)
            for (LONG x = 0; x < kPicture; ++x) {
                uint32_t c = pictureAt(x, y0 + y);
                BYTE* p = &bits[static_cast<size_t>(y) * stride + x * 3];
                // Bytes go lowest first: p[0] gets the x ^ y byte, p[1] the y byte and p[2] the x
                // byte.
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
            }
        info.cy = static_cast<ULONG>(n);
        // The target is rows y0 to y0 + n - 1 across the full width, and the source is the whole
        // band from its origin.
        POINTL pts[4] = {{0, y0}, {kPicture - 1, y0 + n - 1}, {0, 0}, {kPicture, n}};
        GpiDrawBits(ps, bits.data(), &info, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
    }
    // Deselecting lets the space be destroyed while the bitmap survives; the caller owns it from
    // here on.
    GpiSetBitmap(ps, 0);
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    return bitmap;
}

// The window, its plane on the picture, and the same picture for cairo.
struct Scene {
    Scene()
    {
        // The class is registered before TopWindow, which names it, is constructed.
        app.registerClass(kTopClass, OStyle(0));
        bitmap = makeBitmap(app);
        top = std::make_unique<TopWindow>();
        plane = std::make_unique<PicturePlane>(top.get(), bitmap);
        // The plane covers the whole window and shows an 8000 x 8000 plane.
        plane->setRect(ORect(0, 0, kWindowCx, kWindowCy));
        plane->show();
        plane->setPlaneSize(OSize(kPicture, kPicture), 1, OAttr());
        // The first paint happens here, outside any timing.
        WinUpdateWindow(top->handle());

        picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPicture, kPicture);
        cairo_surface_flush(picture);
        unsigned char* data = cairo_image_surface_get_data(picture);
        const int stride = cairo_image_surface_get_stride(picture);
        // Cairo row 0 is the top while plane y 0 is the bottom, so row 0 takes y = 7999.
        for (LONG row = 0; row < kPicture; ++row) {
            auto* p = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
            for (LONG x = 0; x < kPicture; ++x)
                p[x] = pictureAt(x, kPicture - 1 - row);
        }
        cairo_surface_mark_dirty(picture);
        window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWindowCx, kWindowCy);
        cr = cairo_create(window);
    }
    ~Scene()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(window);
        cairo_surface_destroy(picture);
        plane.reset();
        top.reset();
        GpiDeleteBitmap(bitmap);
    }
    OPlaneClient& client() { return plane->queryClient(); }

    // Cairo paints the region the plane shows now.
    void cairoPaint()
    {
        const ORect& r = client().queryPlaneRect();
        // Plane point (x, y) shows at window (x + left, y + bottom); cairo's
        // rows run from the top.
        cairo_set_source_surface(cr, picture, r.xLeft, kWindowCy - r.yTop);
        // SOURCE replaces the window surface's pels instead of blending with what the previous
        // paint left.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_surface_flush(window);
    }
    // Whether the window shows what cairo painted, at a few points.
    bool samePicture()
    {
        cairoPaint();
        HPS ps = WinGetPS(client().handle());
        // In RGB mode GpiQueryPel returns a value comparable to cairo's pel once the top byte is
        // masked off.
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        const unsigned char* data = cairo_image_surface_get_data(window);
        const int stride = cairo_image_surface_get_stride(window);
        bool same = true;
        // Two opposite corners and two inner points are checked.
        for (POINTL p : {POINTL{0, 0}, POINTL{1023, 767}, POINTL{500, 300}, POINTL{17, 700}}) {
            uint32_t ours = static_cast<uint32_t>(GpiQueryPel(ps, &p));
            // The row is flipped again: p.y = 0 reads cairo row 767.
            uint32_t theirs = reinterpret_cast<const uint32_t*>(data + (kWindowCy - 1 - p.y) * stride)[p.x] & 0xFFFFFF;
            same = same && ours == theirs;
        }
        WinReleasePS(ps);
        return same;
    }

    OApplication app;
    HBITMAP bitmap = 0;
    std::unique_ptr<TopWindow> top;
    std::unique_ptr<PicturePlane> plane;
    cairo_surface_t* picture = nullptr;
    cairo_surface_t* window = nullptr;
    cairo_t* cr = nullptr;
};

Scene& scene()
{
    // The scene is built on first use, by whichever benchmark runs first.
    static Scene* s = new Scene;  // once for the whole run
    return *s;
}

void ScrollStep(benchmark::State& state)
{
    Scene& s = scene();
    constexpr long kBatch = 20;
    // A window-sized buffer of 3,145,728 bytes, the same pels a scroll moves.
    std::vector<uint32_t> from(static_cast<size_t>(kWindowCx) * kWindowCy, 1), to(from.size());
    // The direction starts at -20 pels and, captured by reference, carries over between rounds.
    LONG direction = -kStep;
    compare<CpuClock>(
        state, kBatch, "plane_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
                benchmark::ClobberMemory();
            }
        },
        [&] {
            for (long i = 0; i < kBatch; ++i)
                if (!s.client().movePlane(0, direction, 0)) {
                    direction = -direction;  // at an end: back the other way
                    s.client().movePlane(0, direction, 0);
                }
        });
    // The check runs after timing; an errored run's ratio is ignored by the reporter, so no goal
    // line appears.
    if (!s.samePicture())
        state.SkipWithError("the plane does not show the picture");
}

void FullRepaint(benchmark::State& state)
{
    Scene& s = scene();
    const ORect& at = s.client().queryPlaneRect();
    // The offset is relative, so subtracting the current corner lands it at (-3000, -3000); from
    // an xLeft of -40 the move is -2960.
    s.client().movePlane(-3000 - at.xLeft, -3000 - at.yBottom, 0);
    constexpr long kBatch = 5;
    const HWND hwnd = s.client().handle();
    compare<CpuClock>(
        state, kBatch, "plane_ns",
        [&] {
            for (long i = 0; i < kBatch; ++i)
                s.cairoPaint();
        },
        [&] {
            for (long i = 0; i < kBatch; ++i) {
                // A null rectangle invalidates the whole window; FALSE leaves its children out.
                WinInvalidateRect(hwnd, nullptr, FALSE);
                // WinUpdateWindow paints at once, so each pass includes the painting itself.
                WinUpdateWindow(hwnd);
            }
        });
    if (!s.samePicture())
        state.SkipWithError("the plane does not show the picture");
}

BENCHMARK(ScrollStep)->Iterations(60);
BENCHMARK(FullRepaint)->Iterations(60);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colored output only when standard output is a terminal.
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("ratio");
            if (!r.error_occurred && it != r.counters.end())
                ratios[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ratios;
};

} // namespace

int main(int argc, char** argv)
{
    // An existing ZL_DISPLAY is left as it is, because the overwrite flag is 0.
    setenv("ZL_DISPLAY", "headless", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (median per round, the plane against the other):\n");
    const std::pair<const char*, double> goals[] = {{"ScrollStep/iterations:60", 1.5},
                                                    {"FullRepaint/iterations:60", 1.0}};
    // The names include the "/iterations:60" suffix that Iterations(60) adds; a missing entry
    // means the run was filtered out or errored.
    for (auto [name, goal] : goals) {
        auto it = reporter.ratios.find(name);
        if (it == reporter.ratios.end())
            continue;
        std::printf("%-28s %6.2fx  (goal <= %.2fx) %s\n", name, it->second, goal,
                    it->second <= goal ? "ok" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
