// Test helpers: a memory presentation space drawing into a small bitmap,
// and a window system stand-in for window presentation spaces.
#pragma once

#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/windowsystem.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace gfxtest {

// A memory device context, its presentation space and a selected bitmap.
class Canvas {
public:
    // Opens a memory context and gives it a pel-unit space, then selects a fresh 24-bit bitmap of
    // cx by cy into it. Switching the colour table to LCOLF_RGB makes each colour argument a
    // 0xRRGGBB value. The background defaults to white.
    Canvas(LONG cx, LONG cy, uint32_t background = 0xFFFFFF)
    {
        dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL page{0, 0};
        ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 h{};
        h.cbFix = sizeof h;
        h.cx = static_cast<ULONG>(cx);
        h.cy = static_cast<ULONG>(cy);
        h.cPlanes = 1;
        h.cBitCount = 24;
        bitmap = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
        GpiSetBitmap(ps, bitmap);
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        fill(background);
    }
    // Deselects the bitmap before deleting it, and destroys the space before closing its context:
    // construction in reverse.
    ~Canvas()
    {
        GpiSetBitmap(ps, 0);
        GpiDeleteBitmap(bitmap);
        GpiDestroyPS(ps);
        DevCloseDC(dc);
    }
    // Copying would let two Canvas objects free the same handles.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void fill(uint32_t rgb)
    {
        // Each accessor holds the graphics lock for as long as it touches the surface.
        auto lock = plat::lockGraphics();
        surface().fill(rgb);
    }
    uint32_t pel(LONG x, LONG y)
    {
        auto lock = plat::lockGraphics();
        return surface().pixel(x, y);
    }
    void setPel(LONG x, LONG y, uint32_t rgb)
    {
        auto lock = plat::lockGraphics();
        surface().setPixel(x, y, rgb);
    }
    std::vector<uint32_t> pels()
    {
        auto lock = plat::lockGraphics();
        // Copies stride times height values straight from the surface storage in stored order, so
        // two equally sized canvases compare equal only if every stored value matches.
        return std::vector<uint32_t>(surface().data(), surface().data() + surface().stride() * surface().height());
    }
    // Rows top first: `ink` where the pel equals the colour, '.' elsewhere.
    std::vector<std::string> picture(uint32_t rgb, char ink = '#')
    {
        auto lock = plat::lockGraphics();
        std::vector<std::string> rows;
        // Walks y from the top row down, so the first string is the top row, the way the expected
        // pictures are written.
        for (LONG y = surface().height() - 1; y >= 0; --y) {
            std::string row;
            for (LONG x = 0; x < surface().width(); ++x)
                row += surface().pixel(x, y) == rgb ? ink : '.';
            rows.push_back(row);
        }
        return rows;
    }
    // The smallest rectangle holding every pel that differs from `rgb`.
    RECTL inkBounds(uint32_t background)
    {
        auto lock = plat::lockGraphics();
        // Starts inverted, right of and above any pel, so the first differing pel sets all four
        // edges; with no such pel the result keeps left greater than right. Right and top are
        // exclusive, hence x + 1 and y + 1.
        RECTL b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (LONG y = 0; y < surface().height(); ++y)
            for (LONG x = 0; x < surface().width(); ++x)
                if (surface().pixel(x, y) != background) {
                    b.xLeft = std::min(b.xLeft, x);
                    b.yBottom = std::min(b.yBottom, y);
                    b.xRight = std::max(b.xRight, x + 1);
                    b.yTop = std::max(b.yTop, y + 1);
                }
        return b;
    }
    // Looks the bitmap handle up in the shared graphics state on every call rather than keeping a
    // reference.
    plat::Surface& surface() { return plat::GraphicsState::instance().bitmaps.find(bitmap)->surface(); }

    HDC dc = 0;
    HPS ps = 0;
    HBITMAP bitmap = 0;
};

// Windows with a place in one shared surface; tests move them and change
// their visible regions.
class FakeWindows : public plat::WindowSystem {
public:
    // Where a window sits on the shared surface, its size, the part of it left uncovered, and an
    // optional font name reported to spaces.
    struct Window {
        POINTL origin;
        SIZEL size;
        plat::Region visible;
        std::string font;
    };

    // Installs itself as the window system and remembers the one before, which the destructor puts
    // back. Nested instances must therefore be destroyed in reverse order of creation.
    FakeWindows(LONG cx, LONG cy)
        : surface(std::make_shared<plat::Surface>(cx, cy, 0xFFFFFF)), previous_(plat::windowSystem())
    {
        plat::setWindowSystem(this);
    }
    ~FakeWindows() override { plat::setWindowSystem(previous_); }

    void place(HWND hwnd, POINTL origin, SIZEL size, std::string font = "")
    {
        // Each placement resets the visible region to the whole window and bumps the generation
        // that geometryGeneration reports.
        windows[hwnd] = Window{origin, size, plat::Region(RECTL{0, 0, size.cx, size.cy}), std::move(font)};
        ++generation;
    }
    // Bumps the generation after edits made straight to windows, such as a changed visible region.
    void changed() { ++generation; }

    // Every window draws into the one shared surface; an unknown handle reports false.
    bool queryTarget(HWND hwnd, plat::WindowTarget& target) override
    {
        auto it = windows.find(hwnd);
        if (it == windows.end())
            return false;
        target.surface = surface;
        target.origin = it->second.origin;
        target.size = it->second.size;
        target.visible = it->second.visible;
        return true;
    }
    ULONG geometryGeneration() override { return generation; }
    bool queryFontNameSize(HWND hwnd, std::string& font) override
    {
        auto it = windows.find(hwnd);
        // An empty font name counts as none.
        if (it == windows.end() || it->second.font.empty())
            return false;
        font = it->second.font;
        return true;
    }

    uint32_t pel(LONG x, LONG y)
    {
        auto lock = plat::lockGraphics();
        return surface->pixel(x, y);
    }

    std::shared_ptr<plat::Surface> surface;
    std::map<HWND, Window> windows;
    // Starts at 1 and is only ever incremented.
    std::atomic<ULONG> generation{1};

private:
    plat::WindowSystem* previous_;
};

} // namespace gfxtest
