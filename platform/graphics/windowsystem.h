// The seam between the graphics layer and the window manager.
//
// Window presentation spaces draw into the pixel surface of their window's
// top-level window, offset to the window's place in it and clipped to the
// window's visible region. The graphics layer asks for that through
// WindowSystem (in a program: TopLevelSurfaces, over the window manager);
// WinBeginPaint, WinEndPaint and the window's end reach the hooks below.
//
// Locking: the graphics layer calls queryTarget and queryFontNameSize
// without holding its own lock; geometryGeneration must be cheap and may be
// called with it held.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"
#include "platform/window/region.h"

#include <memory>
#include <mutex>
#include <string>

namespace plat {

struct WindowTarget {
    std::shared_ptr<Surface> surface;  // the top-level window's pels
    POINTL origin{0, 0};               // the window's lower-left corner in the surface
    SIZEL size{0, 0};                  // the window's size
    Region visible;                    // what of the window may be drawn, window coordinates
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // False for an unknown window (drawing on its presentation spaces then
    // does nothing).
    virtual bool queryTarget(HWND hwnd, WindowTarget& target) = 0;
    // A number that changes whenever any window's target may have changed
    // (position, size, visibility, z-order, surfaces); presentation spaces
    // keep their target until it does.
    virtual ULONG geometryGeneration() = 0;
    // The window's font presentation parameter ("8.Helv"), inherited as the
    // window manager defines it. False when it has none.
    virtual bool queryFontNameSize(HWND hwnd, std::string& fontNameSize) = 0;
};

// The installed window system (null: window presentation spaces fail).
void setWindowSystem(WindowSystem* system);
WindowSystem* windowSystem();

// Paint hooks for WinBeginPaint/WinEndPaint. beginWindowPaint returns the
// presentation space for painting `hwnd`, clipped to `update` (window
// coordinates): `hps` itself when it is not 0, else a new one that
// endWindowPaint releases.
HPS beginWindowPaint(HWND hwnd, HPS hps, const Region& update);
bool endWindowPaint(HPS hps);

// The window is gone: its device context closes and its presentation spaces
// stop drawing.
void windowDestroyed(HWND hwnd);

// Held by the graphics calls while they draw; a display backend holds it
// while it reads surfaces.
std::unique_lock<std::mutex> lockGraphics();

} // namespace plat
