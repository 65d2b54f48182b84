// What SDL does not pass on from X11: the root-window point of a pointer
// event. Window-relative points go stale while a window moves under the
// pointer (dragging a frame); the root point does not. Kept in a file of its
// own so that Xlib's macros stay out of the rest of the backend.
#pragma once

struct SDL_SysWMmsg;

namespace plat::display {

// The root-window point of a pointer move, button press or release, or
// crossing; false for any other event and for other window systems.
bool hostPointerOf(const SDL_SysWMmsg* msg, int* x, int* y);

// A key press of the layout's third-level shift (AltGr): SDL reports it as
// the right Alt key either way.
bool isThirdLevelShiftPress(const SDL_SysWMmsg* msg);

} // namespace plat::display
