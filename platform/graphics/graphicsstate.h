// The process-wide state of the graphics layer: the handle tables of
// presentation spaces, device contexts, bitmaps and palettes, the window
// device contexts, and the one lock that guards them and every surface
// while something draws.
#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/devicecontext.h"
#include "platform/graphics/handletable.h"
#include "platform/graphics/palette.h"
#include "platform/graphics/presentationspace.h"
#include "platform/graphics/windowsystem.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace plat {

class GraphicsState {
public:
    static GraphicsState& instance();

    std::mutex lock;
    HandleTable<PresentationSpace> spaces{0x10000000};
    HandleTable<DeviceContext> contexts{0x20000000};
    HandleTable<Bitmap> bitmaps{0x30000000};
    HandleTable<Palette> palettes{0x40000000};
    std::unordered_map<HWND, HDC> windowContexts;
    std::atomic<WindowSystem*> windowSystem{nullptr};

    // The following run with the lock held.
    HPS createSpace(HDC hdc, ULONG options, SIZEL page);
    bool destroySpace(HPS hps);
    bool associate(HPS hps, PresentationSpace& ps, HDC hdc);  // hdc 0 dissociates
    HDC windowContext(HWND hwnd);                               // made on first use
    HPS createWindowSpace(HWND hwnd);  // a space on a context of its own, released with it
    bool closeContext(HDC hdc);
    void resolveTarget(PresentationSpace& ps);

private:
    GraphicsState() = default;
};

// A call that only reads or sets attributes of a presentation space: holds
// the lock and finds the space.
class SpaceAccess {
public:
    explicit SpaceAccess(HPS hps)
        : lock_(GraphicsState::instance().lock), ps_(GraphicsState::instance().spaces.find(hps))
    {
    }
    explicit operator bool() const { return ps_ != nullptr; }
    PresentationSpace* operator->() { return ps_; }
    PresentationSpace& operator*() { return *ps_; }

private:
    std::lock_guard<std::mutex> lock_;
    PresentationSpace* ps_;
};

// One graphics call on a presentation space: holds the lock and keeps the
// space's target up to date (window geometry and the window's font are
// fetched from the window system without the lock).
class Drawing {
public:
    explicit Drawing(HPS hps);

    explicit operator bool() const { return ps_ != nullptr; }
    PresentationSpace& ps() { return *ps_; }
    GraphicsState& state() { return GraphicsState::instance(); }
    bool canDraw() const { return ps_ && ps_->canDraw(); }
    Raster raster() { return Raster(*ps_->surface, ps_->clip); }
    // The page of a printer context while its job draws; null otherwise.
    PrintSurface* printer() const { return printer_; }

private:
    std::unique_lock<std::mutex> lock_;
    PresentationSpace* ps_ = nullptr;
    PrintSurface* printer_ = nullptr;
};

// On a printer page: while it lives, the space draws through our
// rasterizer into a patch holding the page's pels inside `area` (space
// coordinates); the pels that changed go onto the page when it ends. Does
// nothing for other targets.
class RasterPatch {
public:
    RasterPatch(Drawing& d, const RECTL& area);
    ~RasterPatch();
    RasterPatch(const RasterPatch&) = delete;
    RasterPatch& operator=(const RasterPatch&) = delete;

private:
    PresentationSpace* ps_ = nullptr;
    PrintSurface* page_ = nullptr;
    RECTL area_{0, 0, 0, 0};
    std::shared_ptr<Surface> before_;
    std::shared_ptr<Surface> after_;
};

// The default font of a space at the device's resolution.
FontRef defaultFontAt(LONG dpi);

} // namespace plat
