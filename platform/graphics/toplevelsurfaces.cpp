/*
 * Keeps one white-initialised Surface per top-level window, keyed by handle, and acts as the
 * graphics layer's window system. Loading the library runs installWindowGraphics, which registers
 * the singleton and routes the window manager's paint, scroll and colour-index calls here.
 * queryTarget resolves a window to its top-level surface, offset and visible region, creating or
 * resizing the surface through surfaceOf. Creating a surface also sweeps out the surfaces and
 * device contexts of windows that are gone. lock_ guards the map and the graphics lock guards
 * pels, and no path here holds both at once.
 */
#include "platform/graphics/toplevelsurfaces.h"

#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/pngfile.h"
#include "platform/window/wm.h"

#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr ULONG kFontBuffer = 256;

HPS beginPaintHook(HWND hwnd, HPS hps, const Region& paint)
{
    return beginWindowPaint(hwnd, hps, paint);
}

BOOL endPaintHook(HPS hps)
{
    return endWindowPaint(hps);
}

void scrollHook(HWND hwnd, const RECTL& area, LONG dx, LONG dy)
{
    TopLevelSurfaces::instance().scrollWindow(hwnd, area, dx, dy);
}

// Called by the window manager under its lock: a table lookup only.
LONG indexToRgb(LONG index)
{
    LONG rgb = WinQuerySysColor(HWND_DESKTOP, index, 0);
    // An index that is not a system colour is returned unchanged.
    return rgb == CLR_ERROR ? index : rgb;
}

const wm::PaintHooks kHooks{beginPaintHook, endPaintHook, scrollHook};

// Installs everything when the library loads, so that every program draws.
const bool kInstalled = (installWindowGraphics(), true);

} // namespace

void installWindowGraphics()
{
    setWindowSystem(&TopLevelSurfaces::instance());
    wm::setPaintHooks(&kHooks);
    wm::setColorIndexMapper(indexToRgb);
}

TopLevelSurfaces& TopLevelSurfaces::instance()
{
    static TopLevelSurfaces* surfaces = new TopLevelSurfaces;  // lives as long as the process
    return *surfaces;
}

ULONG TopLevelSurfaces::geometryGeneration()
{
    // fetch_add returns a different value on every call until the counter wraps, so a cached
    // target never matches; relaxed order is enough because only the change matters.
    return generation_.fetch_add(1, std::memory_order_relaxed);
}

bool TopLevelSurfaces::queryTarget(HWND hwnd, WindowTarget& target)
{
    const HWND top = wm::topLevelWindow(hwnd);
    RECTL rect;
    if (!top || !wm::windowRectInTopLevel(hwnd, &rect) || !wm::visibleRegion(hwnd, &target.visible))
        return false;
    target.surface = surfaceOf(top);
    if (!target.surface)
        return false;
    target.origin = POINTL{rect.xLeft, rect.yBottom};
    target.size = SIZEL{rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
    if (DamageListener listener = damage_.load(std::memory_order_acquire))
        listener(top, rect);
    return true;
}

bool TopLevelSurfaces::queryFontNameSize(HWND hwnd, std::string& fontNameSize)
{
    char buffer[kFontBuffer];
    ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buffer, buffer, 0);
    if (n == 0)
        return false;
    // Bounding strnlen by the returned count stops at the end of the value even when it has no
    // terminator inside it; an empty value counts as none.
    fontNameSize.assign(buffer, strnlen(buffer, n));
    return !fontNameSize.empty();
}

std::shared_ptr<Surface> TopLevelSurfaces::surfaceOf(HWND topLevel)
{
    RECTL rect;
    // A window that is not its own top-level window gets no surface.
    if (wm::topLevelWindow(topLevel) != topLevel || !WinQueryWindowRect(topLevel, &rect))
        return nullptr;
    const LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
    bool made = false;
    std::shared_ptr<Surface> surface;
    {
        std::lock_guard<std::mutex> lock(lock_);
        std::shared_ptr<Surface>& slot = surfaces_[topLevel];
        if (!slot) {
            slot = std::make_shared<Surface>(cx, cy, 0xFFFFFF);
            made = true;
        }
        surface = slot;
    }
    if (surface->width() != cx || surface->height() != cy) {
        // The resize happens outside lock_ but under the graphics lock, so a display backend never
        // reads a surface while its buffer is being swapped.
        auto lock = lockGraphics();
        surface->resize(cx, cy, 0xFFFFFF);
    }
    // The window manager tells nobody when a window goes; a new top-level
    // window is the moment to let go of the surfaces of dead ones.
    if (made)
        forgetDeadWindows();
    return surface;
}

bool TopLevelSurfaces::writePng(HWND hwnd, const std::string& path)
{
    RECTL rect;
    const HWND top = wm::topLevelWindow(hwnd);
    if (!top || !wm::windowRectInTopLevel(hwnd, &rect))
        return false;
    std::shared_ptr<Surface> surface = surfaceOf(top);
    if (!surface)
        return false;
    auto lock = lockGraphics();
    // The graphics lock keeps the pels steady while the file is written.
    return plat::writePng(*surface, &rect, path);
}

void TopLevelSurfaces::forgetDeadWindows()
{
    // Handles are copied out under each lock in turn, so the window manager is asked with neither
    // lock held.
    std::vector<HWND> tops;
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (const auto& [hwnd, surface] : surfaces_)
            tops.push_back(hwnd);
    }
    std::vector<HWND> contexts;
    {
        auto lock = lockGraphics();
        for (const auto& [hwnd, hdc] : GraphicsState::instance().windowContexts)
            contexts.push_back(hwnd);
    }
    for (HWND hwnd : tops)
        if (wm::topLevelWindow(hwnd) != hwnd) {
            std::lock_guard<std::mutex> lock(lock_);
            // A handle that is no longer its own top-level window loses its map entry; anyone
            // still holding the shared_ptr keeps the surface until they let go of it.
            surfaces_.erase(hwnd);
        }
    for (HWND hwnd : contexts)
        if (!wm::topLevelWindow(hwnd))
            windowDestroyed(hwnd);
}

void TopLevelSurfaces::scrollWindow(HWND hwnd, const RECTL& area, LONG dx, LONG dy)
{
    WindowTarget t;
    if (!queryTarget(hwnd, t))
        return;
    // Only pels of the window that can be seen move, and only from places
    // that can be seen: others belong to windows above it.
    Region allowed = t.visible;
    // visible and area are both in window coordinates, so they are intersected before the offset
    // into surface coordinates.
    allowed.intersect(area);
    allowed.offset(t.origin.x, t.origin.y);
    auto lock = lockGraphics();
    allowed.intersect(t.surface->bounds());
    if (allowed.isEmpty())
        return;
    Surface& s = *t.surface;
    if (allowed.rects().size() == 1) {
        s.scroll(allowed.rects().front(), dx, dy);
        return;
    }
    const RECTL b = allowed.bounds();
    // With several rectangles, the bounding box is copied first, because moving them one by one in
    // place could read pels that another rectangle has already overwritten.
    Surface before(b.xRight - b.xLeft, b.yTop - b.yBottom);
    for (LONG y = b.yBottom; y < b.yTop; ++y)
        std::memcpy(before.row(y - b.yBottom), s.row(y) + b.xLeft, before.width() * sizeof(uint32_t));
    // A pel moves only if its source (x - dx, y - dy) is also allowed; other pels keep their old
    // values. With dy = 5, pel (x, 20) takes the old (x, 15) when that spot is allowed.
    for (const RECTL& r : allowed.rects())
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x)
                if (allowed.contains(x - dx, y - dy))
                    s.row(y)[x] = before.row(y - dy - b.yBottom)[x - dx - b.xLeft];
}

} // namespace plat
