// The message spy: a test interface of the window manager, not part of the
// original API. It records the messages that reach window procedures from the
// window manager (sent, or posted and dispatched; WM_PAINT and WM_TIMER count
// as posted), with their parameters, so that tests can compare a window's
// message sequence with the expected one. Calls that a subclass procedure
// makes to the procedure it replaced are plain function calls and are not seen.
#pragma once

#include "platform/api/base.h"

constexpr ULONG SPY_SENT = 1;
constexpr ULONG SPY_POSTED = 2;

struct SPYMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG fl;  // SPY_SENT or SPY_POSTED
};
using PSPYMSG = SPYMSG*;

// Starts recording the messages of one window; 0 records every window,
// including windows not created yet.
BOOL SpyStart(HWND hwnd);
// Stops recording one window; 0 stops all recording. The log is kept.
BOOL SpyStop(HWND hwnd);
// Copies up to cMax recorded messages of one window (0: of all windows),
// oldest first, and returns how many there are in total.
ULONG SpyQueryMsgs(HWND hwnd, PSPYMSG pmsg, ULONG cMax);
// Empties the log (recording continues as set).
void SpyClear();
