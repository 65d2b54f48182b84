#include "platform/display/sdlx11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat::display {

bool hostPointerOf(const SDL_SysWMmsg* msg, int* x, int* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& e = msg->msg.x11.event;
    switch (e.type) {
    case MotionNotify:
        *x = e.xmotion.x_root;
        *y = e.xmotion.y_root;
        return true;
    case ButtonPress:
    case ButtonRelease:
        *x = e.xbutton.x_root;
        *y = e.xbutton.y_root;
        return true;
    case EnterNotify:
    case LeaveNotify:
        *x = e.xcrossing.x_root;
        *y = e.xcrossing.y_root;
        return true;
    default:
        return false;
    }
#else
    (void)msg;
    (void)x;
    (void)y;
    return false;
#endif
}

} // namespace plat::display
