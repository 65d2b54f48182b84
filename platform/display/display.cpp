// Choosing and starting the display backend, and the hooks through which
// the window manager, the graphics layer and the kernel's beeps reach it.
#include "platform/display/display.h"

#include "platform/graphics/toplevelsurfaces.h"
#include "platform/kernel/beep.h"
#include "platform/window/wm.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace plat::display {

namespace {

// Set by registerNativeBackend and read when the backend starts; null means no native backend is
// linked in.
std::atomic<BackendFactory> g_nativeFactory{nullptr};
// Stored only once startup is complete, so until then every hook sees null and does nothing.
std::atomic<Backend*> g_running{nullptr};
// Set once the process has begun to exit: what exit handlers and static
// destructors still do to windows no longer reaches the backend.
std::atomic<bool> g_exiting{false};

bool hostHasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

std::unique_ptr<Backend> startNative(bool warn)
{
    BackendFactory factory = g_nativeFactory.load(std::memory_order_acquire);
    if (!factory) {
        if (warn)
            std::fprintf(stderr, "ZL_DISPLAY=native: this program has no native display; running headless\n");
        return nullptr;
    }
    std::unique_ptr<Backend> b = factory();
    // A backend whose start() fails is dropped here and null is returned, so the caller falls back
    // to headless.
    if (b && b->start())
        return b;
    if (warn)
        std::fprintf(stderr, "ZL_DISPLAY=native: the native display did not start; running headless\n");
    return nullptr;
}

// Auto tries native without printing warnings; headless is started whenever native was not chosen
// or did not start.
Backend* startBackend()
{
    std::unique_ptr<Backend> b;
    switch (requestedKind()) {
    case Kind::Native:
        b = startNative(true);
        break;
    case Kind::Auto:
        if (hostHasDisplay())
            b = startNative(false);
        break;
    case Kind::Headless:
        break;
    }
    if (!b) {
        b = makeHeadlessBackend();
        b->start();
    }
    // The beep sink looks up runningBackend on every beep, so beeps made after exit has begun are
    // dropped.
    if (b->soundsBeeps())
        kernel::setBeepSink([](ULONG frequency, ULONG ms) {
            if (Backend* running = runningBackend())
                running->beep(frequency, ms);
        });
    std::atexit([] { g_exiting.store(true, std::memory_order_release); });
    Backend* running = b.release();  // lives as long as the process
    g_running.store(running, std::memory_order_release);
    return running;
}

// ---------------------------------------------------------------------------
// Hooks: each forwards to the backend once it runs.

void firstInitialize()
{
    // Only starts the backend; later calls find it already made by the function-local static in
    // backend().
    backend();
}

void topLevelChanged(HWND top, ULONG tlc)
{
    if (Backend* b = runningBackend())
        b->topLevelChanged(top, tlc);
}

void pointerChanged(HPOINTER hptr)
{
    if (Backend* b = runningBackend())
        b->pointerChanged(hptr);
}

void pointerMoved(POINTL ptl)
{
    if (Backend* b = runningBackend())
        b->pointerMoved(ptl);
}

void captureChanged(HWND hwnd)
{
    if (Backend* b = runningBackend())
        b->captureChanged(hwnd);
}

void pixelsChanged(HWND top, const RECTL& area)
{
    if (Backend* b = runningBackend())
        b->pixelsChanged(top, area);
}

// The order must match the fields of wm::DisplayHooks, which this aggregate initialisation fills
// in order.
const wm::DisplayHooks kHooks{firstInitialize, topLevelChanged, pointerChanged,
                              pointerMoved,    captureChanged,  pixelsChanged};

// Runs during static initialisation; damage to top-level surfaces is reported through the same
// pixelsChanged hook as the window manager's.
const bool kInstalled = [] {
    wm::setDisplayHooks(&kHooks);
    TopLevelSurfaces::instance().setDamageListener(pixelsChanged);
    return true;
}();

} // namespace

Kind requestedKind()
{
    const char* v = std::getenv("ZL_DISPLAY");
    // Unset, empty and "auto" all mean Auto; any unknown value is also Auto, with its warning
    // printed only once per process.
    if (!v || !*v || std::strcmp(v, "auto") == 0)
        return Kind::Auto;
    if (std::strcmp(v, "headless") == 0)
        return Kind::Headless;
    if (std::strcmp(v, "native") == 0)
        return Kind::Native;
    static std::once_flag warned;
    std::call_once(warned, [v] {
        std::fprintf(stderr, "ZL_DISPLAY=%s is not headless, native or auto; taking auto\n", v);
    });
    return Kind::Auto;
}

Backend& backend()
{
    (void)kInstalled;
    // A function-local static starts the backend exactly once, even when several threads call this
    // at the same time.
    static Backend* b = startBackend();
    return *b;
}

Backend* runningBackend()
{
    // Once exit has begun every hook sees null, so late window activity no longer reaches the
    // backend.
    if (g_exiting.load(std::memory_order_acquire))
        return nullptr;
    return g_running.load(std::memory_order_acquire);
}

void registerNativeBackend(BackendFactory factory)
{
    g_nativeFactory.store(factory, std::memory_order_release);
}

} // namespace plat::display
