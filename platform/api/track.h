// Rectangle tracking: the user moves or sizes a rectangle with the mouse or
// the keyboard while a modal loop runs, as when a split bar is dragged.
#pragma once

#include "platform/api/base.h"
#include "platform/api/ctl_frame.h"  // TF_LEFT, TF_TOP, TF_RIGHT, TF_BOTTOM, TF_MOVE

// What to track and within which limits. Rectangles are in the window's
// coordinates, right and top edges exclusive.
struct TRACKINFO {
    LONG cxBorder;          // width of the band's left and right sides
    LONG cyBorder;          // height of its bottom and top sides
    LONG cxGrid;            // above 1: moves go in steps of this many pels
    LONG cyGrid;
    LONG cxKeyboard;        // pels per arrow key
    LONG cyKeyboard;
    RECTL rclTrack;         // in: the start; out: where the user left it
    RECTL rclBoundary;      // the rectangle stays inside; inverted on an axis: no movement on it
    POINTL ptlMinTrackSize; // limits of the size while an edge is dragged (0: none)
    POINTL ptlMaxTrackSize;
    ULONG fs;               // TF_* edges that follow; TF_MOVE moves the whole rectangle
};
using PTRACKINFO = TRACKINFO*;

// Runs the tracking loop on a window of the calling thread and shows the
// rectangle as an inverted band over the window (its children included).
// Started while button 1 is down, the rectangle follows the pointer and
// the button's release accepts; otherwise the arrow keys move it by the
// keyboard steps. Enter accepts; Esc, the loss of the pointer capture, the
// window's end or WM_QUIT (which is posted again) cancel. Sends from other
// threads are served meanwhile. TRUE with rclTrack updated when accepted;
// FALSE with rclTrack unchanged when cancelled or refused. The band is
// drawn by the layer: hps is not used.
BOOL WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO pti);
