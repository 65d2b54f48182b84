#include "platform/display/sdlx11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/keysym.h>
#endif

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
