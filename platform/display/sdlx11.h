// What the native display does with X11 below SDL: the connection it waits
// on, how X errors are taken, and what SDL does not pass on from X11 events.
// Kept in a file of its own so that Xlib's macros stay out of the rest of the
// backend. Every call here is for the display thread only.
#pragma once

struct SDL_SysWMmsg;
struct SDL_Window;

namespace plat::display {

// Takes over SDL's X11 connection, found through `window`: X errors are
// logged and never end the program (Xlib's default is to exit), and a lost
// connection is logged and marked (hostConnectionLost). Returns the
// connection's descriptor, for the display thread to poll; -1 when the video
// driver is not X11.
int watchHostConnection(SDL_Window* window);
// Whether events wait in Xlib's queue already, after sending what waits to
// be sent: the descriptor then shows nothing new. False off X11.
bool hostEventsQueued();
// The connection to the X server is gone: nothing more may be asked of SDL.
bool hostConnectionLost();

// The root-window point an X11 event carries, which SDL does not pass on:
// the pointer's in a move, button press or release, or crossing (window-
// relative points go stale while a window moves under the pointer, as when
// a frame is dragged); a drag's from another program over one of our
// windows (XdndPosition: SDL takes the drop itself but keeps the point).
// Absent for any other event and for other window systems.
enum class RootPoint { Absent, Pointer, Drag };
RootPoint rootPointOf(const SDL_SysWMmsg* msg, int* x, int* y);

// A key press of the layout's third-level shift (AltGr): SDL reports it as
// the right Alt key either way.
bool isThirdLevelShiftPress(const SDL_SysWMmsg* msg);

} // namespace plat::display
