// The test automation interface. Not part of the original API: tests and
// tools use it to observe and drive the layer.
#pragma once

#include "platform/api/base.h"

#include <vector>

// ---------------------------------------------------------------------------
// Beeps. Every DosBeep is recorded, in order, whether or not it sounds; the
// log keeps the most recent 4096.
struct AUTOBEEP {
    ULONG frequency;  // Hz
    ULONG duration;   // ms
    bool operator==(const AUTOBEEP&) const = default;
};

std::vector<AUTOBEEP> AutoQueryBeeps();
void AutoClearBeeps();

// ---------------------------------------------------------------------------
// Threads. The stack size a thread was created with (as DosCreateThread got
// it) and the size its host thread really has. Fails with
// ERROR_INVALID_THREADID for a thread not made by DosCreateThread or already
// waited for.
APIRET AutoQueryThreadStack(TID tid, PULONG pcbRequested, PULONG pcbActual);

// ---------------------------------------------------------------------------
// Semaphores. The number of threads blocked on that very semaphore (for a
// multiple-wait semaphore: in a wait on it), so a test can tell that a thread
// has reached its wait.
APIRET AutoQuerySemWaiters(HSEM hsem, PULONG pcWaiters);

// ---------------------------------------------------------------------------
// Input. Injected input takes the same road as the display's: it queues in
// the layer's input queue and reaches the window under the pointer (or the
// capture window, or for keys the focus window) when that window's thread
// reads its messages. Points are desktop coordinates; buttons are 1 to 3.
// Each call returns FALSE when the input queue is full or an argument is
// out of range.

// Moves the pointer.
BOOL AutoMouseMove(LONG x, LONG y);
// Presses or releases a button at a point (moving there first when the
// pointer is elsewhere).
BOOL AutoMouseButton(ULONG button, BOOL fDown, LONG x, LONG y);
// Move, press and release.
BOOL AutoClick(ULONG button, LONG x, LONG y);
// Two clicks within the double-click time.
BOOL AutoDoubleClick(ULONG button, LONG x, LONG y);
// The same at a point of a window (window coordinates).
BOOL AutoClickWindow(HWND hwnd, ULONG button, LONG x, LONG y);

// Shift states for AutoTypeKey: any of KC_SHIFT, KC_CTRL, KC_ALT.
// Presses the shift keys, then the key (a virtual key, or 0 with the
// character it types), releases it and the shift keys: a user typing it.
// Shift+Tab arrives as VK_BACKTAB.
BOOL AutoTypeKey(USHORT vk, UCHAR ch, USHORT fsShift);
// Types each character of a code page 850 text; upper-case letters with
// Shift, '\r' as Enter, '\t' as Tab, '\b' as Backspace, '\x1b' as Esc.
BOOL AutoTypeText(PCSZ pszText);
// One key transition, for tests of their own order: vk and/or ch, down or
// up; fRepeat marks an automatic repeat of a held key.
BOOL AutoKey(USHORT vk, UCHAR ch, BOOL fDown, BOOL fRepeat);

// Input timestamps run this many ms ahead from now on: as if the user had
// waited (double-click timing) without the test sleeping.
void AutoAdvanceInputClock(ULONG ms);

// ---------------------------------------------------------------------------
// Waiting. TRUE once no queue has work waiting (posted or input messages,
// sends, paints, due timers) and every thread with a queue is blocked in
// its message loop; the caller's own queue is served meanwhile. FALSE when
// msTimeout passes first.
BOOL AutoWaitIdle(ULONG msTimeout);

// ---------------------------------------------------------------------------
// Finding windows. Searches the windows below hwndBelow (0: every window,
// the object window's included), depth first, top of the z-order first.
// id AUTO_ANYID matches any id; pszClass null any class (a name, "#n", or
// WC_ID(...)).
constexpr ULONG AUTO_ANYID = 0xFFFFFFFF;
HWND AutoFindWindow(HWND hwndBelow, ULONG id, PCSZ pszClass);

// ---------------------------------------------------------------------------
// Pictures. A window's pels as shown (the cursor included), or with
// HWND_DESKTOP the whole desktop composed from the top-level windows, as an
// RGB PNG file.
BOOL AutoWritePng(HWND hwnd, PCSZ pszPath);
// One pel as shown (window coordinates; HWND_DESKTOP: desktop), 0x00RRGGBB.
BOOL AutoQueryPel(HWND hwnd, LONG x, LONG y, PULONG pulRgb);

// ---------------------------------------------------------------------------
// The cursor (caret) of a window's thread: where it is and whether it is
// drawn right now (shown, its window showing, and in the visible phase of
// its blinking).
struct AUTOCARET {
    HWND hwnd;
    RECTL rcl;     // window coordinates
    ULONG fs;
    BOOL fShown;
    BOOL fDrawn;
    ULONG cBlinks; // blink phases so far
};
// The cursor on hwnd (0: the calling thread's cursor). FALSE when none.
BOOL AutoQueryCaret(HWND hwnd, AUTOCARET* pcaret);
