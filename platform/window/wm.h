// The window manager's interface to the rest of the platform layer: the
// controls register the predefined classes here, the graphics layer asks for
// window geometry and hooks the paint presentation space, display backends set
// the screen size and the pointer position. Not part of the original API.
#pragma once

#include "platform/api/win.h"
#include "platform/window/region.h"

namespace plat::wm {

// Registers a predefined class "#n" (name given as "#n"). The window data is
// raised to at least 8 bytes so that QWL_USER holds a pointer; the frame
// class "#1" gets CS_FRAME and room for the frame words (24 bytes).
// Registering a name again replaces the class for windows created later.
BOOL registerSystemClass(PCSZ name, PFNWP proc, ULONG style, ULONG cbWindowData);

// Screen size reported by WinQuerySysValue and used as the desktop's size.
void setScreenSize(LONG cx, LONG cy);
// Pointer position (desktop coordinates) stamped into queued messages.
void setPointerPosition(POINTL ptl);

// Geometry for window presentation spaces. Each top-level window (a child
// of the desktop) has its own surface; child windows draw into it.
HWND topLevelWindow(HWND hwnd);  // hwnd itself when it is top-level; 0 if none
// The window's rectangle in its top-level window's coordinates.
BOOL windowRectInTopLevel(HWND hwnd, RECTL* prcl);
// What of the window can be drawn, in window coordinates: clipped by its
// ancestors up to its top-level window, by siblings above it when it (or an
// ancestor at that level) has WS_CLIPSIBLINGS, and by its children when it
// has WS_CLIPCHILDREN. Empty while the window is hidden or its updates are
// disabled.
BOOL visibleRegion(HWND hwnd, Region* region);
// The window's current update region (window coordinates).
BOOL updateRegion(HWND hwnd, Region* region);

// Presentation space of WinBeginPaint/WinEndPaint. Without hooks the window
// manager hands out paint tokens of its own; the graphics layer installs
// hooks that return real presentation spaces clipped to `paint` (window
// coordinates, already clipped to the visible region).
struct PaintHooks {
    HPS (*beginPaint)(HWND hwnd, HPS hpsGiven, const Region& paint);
    BOOL (*endPaint)(HPS hps);
    // Moves the pixels of `area` (window coordinates) by dx, dy.
    void (*scrollBits)(HWND hwnd, const RECTL& area, LONG dx, LONG dy);
};
void setPaintHooks(const PaintHooks* hooks);  // null: back to tokens
// The window and the paint region of a token handed out without hooks.
BOOL paintTokenInfo(HPS hps, HWND* phwnd, Region* paint);

// Maps a colour index to RGB for WinQueryPresParam with QPF_ID*COLORINDEX;
// the graphics layer installs its colour table. Without it the value is
// returned as stored.
void setColorIndexMapper(LONG (*mapper)(LONG index));

// System pointers: fixed handles kSysPointerBase + SPTR_* value.
constexpr HPOINTER kSysPointerBase = 0x7F000000;
inline bool isSystemPointer(HPOINTER hptr)
{
    return hptr > kSysPointerBase && hptr <= kSysPointerBase + static_cast<HPOINTER>(SPTR_CPTR);
}

// True when no queue has posted messages, sends, paints or due timers
// waiting and every other thread with a queue is blocked in WinGetMsg.
bool allQueuesIdle();
// Sends from other threads waiting to be served by the queue's thread.
ULONG pendingSends(HMQ hmq);

} // namespace plat::wm
