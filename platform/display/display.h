// Display backends: where the layer's windows are shown and where input
// comes from. Not part of the original API.
//
// The layer runs one backend per process, chosen by the environment
// variable ZL_DISPLAY:
//   headless  the desktop is a framebuffer composed from the top-level
//             windows' surfaces; nothing is shown on the host. Tests use it.
//   native    each top-level window is a host window (the SDL2 backend).
//             When it cannot start (no display), this falls back to
//             headless with a warning on standard error.
//   auto      (the default, also for unknown values, with a warning) native
//             when a native backend exists and the host has a display
//             (DISPLAY or WAYLAND_DISPLAY set) and it starts; else headless.
// The backend starts with the first WinInitialize of the process.
//
// What a backend gets from the layer: the virtual calls of Backend below,
// made on the thread that caused them, with no lock of the layer held; a
// backend that does its work on a thread of its own hands them over.
//
// What a backend gives the layer (from any thread; see platform/window/wm.h):
//   plat::wm::injectMouseMove, injectMouseButton  mouse input, desktop coordinates
//   plat::wm::injectKey                            keys and composed text
//   plat::wm::requestClose                         the host closes a top-level window
//   plat::wm::setScreenSize                        the screen (desktop) size
// Pels come from plat::TopLevelSurfaces::surfaceOf(top), read under
// plat::lockGraphics(); composeWindow adds the cursor on top.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"

#include <memory>
#include <string>

namespace plat::display {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Takes over the display and reports the screen size. False: this
    // backend cannot run here (the layer then runs headless).
    virtual bool start() = 0;

    // A top-level window was created, destroyed, moved, sized, shown, hidden
    // or restacked (plat::wm::TLC_* bits); the rest is for the backend to
    // ask (WinQueryWindowPos, WinIsWindowVisible, the desktop's children).
    virtual void topLevelChanged(HWND /*top*/, ULONG /*tlc*/) {}
    // Pels of a top-level window changed, or are about to: the area (its
    // coordinates) is reported when drawing on it starts, so show it a
    // little later (the next frame), never at once.
    virtual void pixelsChanged(HWND /*top*/, const RECTL& /*area*/) {}
    // The pointer shape (a system pointer handle, see plat::wm::isSystemPointer; 0 hides it).
    virtual void pointerChanged(HPOINTER /*hptr*/) {}
    // The program moved the pointer (WinSetPointerPos): move the host's.
    virtual void pointerMoved(POINTL /*desktop*/) {}
    // A window holds the mouse capture (0: released): keep getting the host's
    // mouse events while a button is held outside the window.
    virtual void captureChanged(HWND /*hwnd*/) {}
    // DosBeep's tones; only asked for when soundsBeeps() is true.
    virtual bool soundsBeeps() const { return false; }
    virtual void beep(ULONG /*frequency*/, ULONG /*ms*/) {}
    // The host clipboard's text, code page 850. False: no host clipboard.
    virtual bool setClipboardText(const std::string& /*text*/) { return false; }
    virtual bool queryClipboardText(std::string& /*text*/) { return false; }
};

enum class Kind { Headless, Native, Auto };
// What ZL_DISPLAY asks for.
Kind requestedKind();

// The running backend; starts it on first use.
Backend& backend();
// The backend running, or null before it has started.
Backend* runningBackend();

// A native backend linked into the program registers its factory here
// (from a static initialiser), before the first WinInitialize.
using BackendFactory = std::unique_ptr<Backend> (*)();
void registerNativeBackend(BackendFactory factory);

// The headless backend.
std::unique_ptr<Backend> makeHeadlessBackend();

// A window's pels as shown: its part of its top-level window's surface with
// the cursor inverted on top. False for a window that is not shown anywhere
// (no top-level window).
bool composeWindow(HWND hwnd, Surface& out);
// Part of a top-level window as shown: `area` (its coordinates, cut to the
// window) with the cursor on top; `out` gets the size of the cut area. False
// for a window that is not top-level or an area outside it.
bool composeTopLevelArea(HWND top, const RECTL& area, Surface& out);
// The whole desktop: the background, then every visible top-level window in
// z-order, bottom first, each with its cursor.
void composeDesktop(Surface& out);

// The desktop's background colour.
constexpr uint32_t kDesktopColor = 0x3A6EA5;

} // namespace plat::display
