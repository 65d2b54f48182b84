#include "platform/display/sdlx11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

#include <atomic>
#include <cstdio>

namespace plat::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

Display* g_display = nullptr;
std::atomic<bool> g_lost{false};
Atom g_dragPosition = None;  // XdndPosition on this connection

// Xlib's default handler prints the error and exits. An error here is a
// request that failed (a window that is already gone, say): worth a line,
// never the end of the program.
int logError(Display* display, XErrorEvent* e)
{
    char text[128] = "";
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "native display: X error %s (request %u.%u, resource 0x%lx); going on\n", text,
                 static_cast<unsigned>(e->request_code), static_cast<unsigned>(e->minor_code), e->resourceid);
    return 0;
}

int logConnectionLost(Display* display)
{
    if (display == g_display && !g_lost.exchange(true))
        std::fprintf(stderr, "native display: the connection to the X server is lost\n");
    return 0;
}

// Called after the handler above instead of Xlib's exit: the connection is
// marked broken, every later call on it fails, and the display thread stops
// using it.
void keepRunning(Display*, void*) {}

} // namespace
#endif

int watchHostConnection(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return -1;
    g_display = info.info.x11.display;
    g_dragPosition = XInternAtom(g_display, "XdndPosition", False);
    XSetErrorHandler(logError);
    XSetIOErrorHandler(logConnectionLost);
    XSetIOErrorExitHandler(g_display, keepRunning, nullptr);
    return ConnectionNumber(g_display);
#else
    (void)window;
    return -1;
#endif
}

bool hostEventsQueued()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    return g_display && !g_lost.load() && XEventsQueued(g_display, QueuedAfterFlush) > 0;
#else
    return false;
#endif
}

bool hostConnectionLost()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    return g_lost.load();
#else
    return false;
#endif
}

RootPoint rootPointOf(const SDL_SysWMmsg* msg, int* x, int* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11)
        return RootPoint::Absent;
    const XEvent& e = msg->msg.x11.event;
    switch (e.type) {
    case MotionNotify:
        *x = e.xmotion.x_root;
        *y = e.xmotion.y_root;
        return RootPoint::Pointer;
    case ButtonPress:
    case ButtonRelease:
        *x = e.xbutton.x_root;
        *y = e.xbutton.y_root;
        return RootPoint::Pointer;
    case EnterNotify:
    case LeaveNotify:
        *x = e.xcrossing.x_root;
        *y = e.xcrossing.y_root;
        return RootPoint::Pointer;
    case ClientMessage: {
        if (g_dragPosition == None || e.xclient.message_type != g_dragPosition || e.xclient.format != 32)
            return RootPoint::Absent;
        // Packed as x << 16 | y.
        const unsigned long packed = static_cast<unsigned long>(e.xclient.data.l[2]);
        *x = static_cast<int>((packed >> 16) & 0xFFFF);
        *y = static_cast<int>(packed & 0xFFFF);
        return RootPoint::Drag;
    }
    default:
        return RootPoint::Absent;
    }
#else
    (void)msg;
    (void)x;
    (void)y;
    return RootPoint::Absent;
#endif
}

bool isThirdLevelShiftPress(const SDL_SysWMmsg* msg)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11 || msg->msg.x11.event.type != KeyPress)
        return false;
    XKeyEvent key = msg->msg.x11.event.xkey;
    const KeySym sym = XLookupKeysym(&key, 0);
    return sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch;
#else
    (void)msg;
    return false;
#endif
}

} // namespace plat::display
