// The window manager's interface to the rest of the platform layer: the
// controls register the predefined classes here, the graphics layer asks for
// window geometry and hooks the paint presentation space, display backends set
// the screen size and the pointer position. Not part of the original API.
#pragma once

#include "platform/api/win.h"
#include "platform/api/ctl_input.h"
#include "platform/window/region.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace resmod {
struct Image;
}

namespace plat::wm {

// Registers a predefined class "#n" (name given as "#n"). The window data is
// raised to at least 8 bytes so that QWL_USER holds a pointer; the frame
// class "#1" gets CS_FRAME and room for the frame words (24 bytes).
// Registering a name again replaces the class for windows created later.
BOOL registerSystemClass(PCSZ name, PFNWP proc, ULONG style, ULONG cbWindowData);

// True while the window is being destroyed: from WinDestroyWindow (of it
// or of one of its parents) until it is gone. Children hear WM_DESTROY
// first, so a child can tell whether its parent stays.
bool isBeingDestroyed(HWND hwnd);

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
// The picture of a pointer that WinLoadPointer made (pels 0xAARRGGBB, rows
// from the bottom, hot spot from the lower left); null for system pointers
// and handles that name no loaded pointer (any more).
std::shared_ptr<const resmod::Image> loadedPointerImage(HPOINTER hptr);

// True when no queue has posted messages, input, sends, paints or due
// timers waiting and every other thread with a queue is blocked in WinGetMsg.
bool allQueuesIdle();
// Waits until allQueuesIdle, serving the caller's queue meanwhile; false
// after timeoutMs. Wakes when threads go idle, never by polling.
bool waitAllQueuesIdle(uint32_t timeoutMs);
// Sends from other threads waiting to be served by the queue's thread.
ULONG pendingSends(HMQ hmq);

// ---------------------------------------------------------------------------
// Input. Display backends and the automation interface feed the layer's
// input queue through these calls, from any thread. An event reaches its
// window when that window's thread reads its messages, one event at a time
// in the order they came: mouse events the capture window or the window
// under the point, keys the focus window (or the active window). Each
// returns false when the input queue is full.

// A key transition. A key has a virtual key (VK_*), a character (code page
// 850) or both: Enter is VK_NEWLINE with '\r', a letter 'a' alone. The
// character is the one the key types with the shift keys held, Ctrl and Alt
// aside (Ctrl+A is 'a'). Shift keys themselves are keys (VK_SHIFT, VK_CTRL,
// VK_ALT, VK_ALTGRAF): the layer keeps their state and the lock toggles.
struct KeyInput {
    USHORT vk = 0;
    UCHAR ch = 0;
    UCHAR scan = 0;          // hardware scan code; 0 takes the layer's table
    bool up = false;
    bool repeat = false;     // automatic repeat of a held key (coalesced)
    bool textOnly = false;   // a character without a key (composed text): no release follows
    USHORT extraFlags = 0;   // KC_DEADKEY, KC_COMPOSITE, KC_INVALIDCOMP from the backend's composition
    ULONG time = 0;          // 0: now
};

bool injectMouseMove(POINTL desktop, ULONG time = 0);
bool injectMouseButton(int button, bool down, POINTL desktop, ULONG time = 0);
bool injectKey(const KeyInput& key);
// The host asks to close a top-level window: it gets WM_CLOSE (posted).
bool requestClose(HWND topLevel);
// The host activated a top-level window (its host window got the keyboard
// focus): it is activated and raised, in its turn among the input events,
// as a press on it would; nothing when it is disabled or gone by then.
bool injectActivate(HWND topLevel);
// The layer's input clock: WinGetCurrentTime plus the automation's advance.
ULONG inputClock();
void advanceInputClock(ULONG ms);
// The window the last press of a button (1..3) went to and its time on the
// input clock; false when the button was never pressed.
bool lastButtonPress(int button, HWND* window, ULONG* time);
// The scan code a key has on the usual PC keyboard, 0 when unknown.
UCHAR scanCodeOf(USHORT vk, UCHAR ch);

// Files dropped from the host at a desktop point (host names, as the file
// system takes them). They go to the deepest visible, enabled window under
// the point, whatever has the capture; its thread delivers them through the
// handler below when it takes the event.
bool injectFileDrop(POINTL desktop, std::vector<std::string> files);
using FileDropHandler = void (*)(HWND target, POINTL desktop, const std::vector<std::string>& files);
void setFileDropHandler(FileDropHandler handler);

// While set, keys go to this window instead of the focus window (a drag
// loop takes them). 0 gives them back to the focus.
void setKeyboardCapture(HWND hwnd);

// ---------------------------------------------------------------------------
// Who has the clipboard open: one anchor block at a time (the shell keeps
// the data). An anchor block that terminates gives it up.

// Opens it for the caller, whose anchor block `hab` must be: waits while
// another thread has it, serving the sends addressed to the caller
// meanwhile. True at once when the caller has it already.
bool acquireClipboard(HAB hab);
// False when `hab` does not have it open.
bool releaseClipboard(HAB hab);
bool holdsClipboard(HAB hab);
// The anchor block that has it open, 0 when none has.
HAB clipboardHolder();

// The pointer over a control: its owner may choose another than `proposed`
// in answer to WM_CONTROLPOINTER (mp1 the control's id, mp2 the proposal; an
// answer of 0 means the owner has set the pointer itself). Controls call it
// for WM_MOUSEMOVE; WinDefWindowProc does with the arrow.
void setPointerForControl(HWND hwnd, HPOINTER proposed);

// ---------------------------------------------------------------------------
// What the window manager tells the display. Called on the thread that made
// the change, with no lock of the layer held.
constexpr ULONG TLC_CREATED = 0x01;
constexpr ULONG TLC_DESTROYED = 0x02;
constexpr ULONG TLC_MOVED = 0x04;
constexpr ULONG TLC_SIZED = 0x08;
constexpr ULONG TLC_SHOWN = 0x10;
constexpr ULONG TLC_HIDDEN = 0x20;
constexpr ULONG TLC_ZORDER = 0x40;
struct DisplayHooks {
    void (*firstInitialize)();                      // the first WinInitialize of the process
    void (*topLevelChanged)(HWND top, ULONG tlc);   // TLC_* bits
    void (*pointerChanged)(HPOINTER hptr);          // WinSetPointer with another pointer
    void (*pointerMoved)(POINTL desktop);           // WinSetPointerPos
    void (*captureChanged)(HWND hwnd);              // 0: released
    void (*caretChanged)(HWND top, const RECTL& area);  // cursor pels to show anew, top-level coordinates
};
void setDisplayHooks(const DisplayHooks* hooks);  // null: none
const DisplayHooks* displayHooks();

// The cursors drawn right now, for whoever composes what is shown: the
// pels to invert, in the top-level window's coordinates.
struct CaretOverlay {
    HWND top;
    Region area;
    ULONG fs;  // CURSOR_HALFTONE inverts every other pel, CURSOR_FRAME the outline
};
std::vector<CaretOverlay> caretOverlays();

// The band of the calling thread's rectangle tracking (WinTrackRect): the
// area (window coordinates) is inverted on top of the window's pels and its
// children's, like the cursor, and comes with caretOverlays (fs 0). An
// empty area takes the band away. FALSE for a window not of the caller's
// thread.
BOOL setTrackBand(HWND hwnd, const Region& area);

// Where button 1 to 3 last went down (desktop coordinates), as of the input
// taken so far; FALSE while it is up.
BOOL buttonDownPoint(ULONG button, POINTL* pptl);

} // namespace plat::wm
