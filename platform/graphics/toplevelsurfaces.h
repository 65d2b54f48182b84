// The pixel surfaces of the top-level windows, and the window system the
// graphics layer uses in a running program: geometry, visible regions and
// fonts from the window manager. Installed when the library loads.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"
#include "platform/graphics/windowsystem.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace plat {

class TopLevelSurfaces : public WindowSystem {
public:
    static TopLevelSurfaces& instance();

    bool queryTarget(HWND hwnd, WindowTarget& target) override;
    // The window manager has no change counter, so every call counts as a
    // change and window spaces ask again each time they draw.
    ULONG geometryGeneration() override;
    bool queryFontNameSize(HWND hwnd, std::string& fontNameSize) override;

    // The surface of a top-level window, made or resized to the window's
    // size; null for anything that is not a top-level window.
    std::shared_ptr<Surface> surfaceOf(HWND topLevel);

    // Writes the window's pels (its rectangle in its top-level surface) to a
    // PNG file: the screenshot of the automation interface.
    bool writePng(HWND hwnd, const std::string& path);

    // Moves the pels of `area` (window coordinates) by (dx, dy) within what
    // is visible of the window; WinScrollWindow's pixel half.
    void scrollWindow(HWND hwnd, const RECTL& area, LONG dx, LONG dy);

    // Told whenever a window space is about to draw: its window's rectangle
    // in its top-level window. The display hooks in here; null: nobody.
    using DamageListener = void (*)(HWND top, const RECTL& area);
    void setDamageListener(DamageListener listener) { damage_.store(listener, std::memory_order_release); }

private:
    TopLevelSurfaces() = default;
    void forgetDeadWindows();

    std::mutex lock_;  // guards the map; taken before the graphics lock
    std::map<HWND, std::shared_ptr<Surface>> surfaces_;
    std::atomic<ULONG> generation_{0};
    std::atomic<DamageListener> damage_{nullptr};
};

// Makes the window manager's paint and scroll calls and its colour-index
// presentation parameters go through the graphics layer, and window spaces
// draw into the top-level surfaces. Done when the library loads; tests that
// need the window manager on its own undo it with plat::wm::setPaintHooks(nullptr).
void installWindowGraphics();

} // namespace plat
