// What the frame control keeps per window, shared with the dialog manager
// and the message box inside the layer. Not part of the API.
#pragma once

#include "platform/api/ctl.h"
#include "platform/api/win.h"

#include <vector>

namespace plat::frame {

// One WinProcessDlg run of a dialog. The run lives on the modal loop's
// stack, so it outlives the dialog window when the dialog is destroyed
// during the run.
struct ModalRun {
    ULONG result = DID_ERROR;
    bool dismissed = false;
    bool destroyed = false;
    ModalRun* outer = nullptr;  // an earlier run of the same dialog, if nested
};

// A frame's own record (window data offset kStateOffset, after the frame
// words). Touched only on the frame's thread.
struct State {
    ULONG flags = 0;        // FCF_* it was created with
    HMODULE hmod = 0;       // where its resources (menu) come from
    USHORT idResources = 0;
    HPOINTER icon = 0;      // WM_SETICON
    bool dialog = false;    // made by the dialog manager
    HWND dialogFocus = 0;   // the control a dialog gives the focus to
    ULONG dialogResult = DID_ERROR;
    ModalRun* run = nullptr;  // innermost WinProcessDlg run, if any
    ULONG boxStyle = 0;       // MB_* of a message box
    bool forwarding = false;  // a command or close is on its way to the client
    // Mouse tracking (moving or sizing): edges TF_*, anchor pointer and
    // the rectangle at the start, both in the parent's coordinates.
    ULONG trackEdges = 0;
    POINTL trackAnchor{0, 0};
    RECTL trackStart{0, 0, 0, 0};
    // Children hidden while the frame is minimised.
    std::vector<HWND> hiddenWhileMinimized;
};

constexpr LONG kStateOffset = 24;
// WinDismissDlg from another thread: the dialog's thread dismisses it
// (mp1 the result).
constexpr ULONG WM_DISMISSDLGFROMTHREAD = 0x005F;
// Dismisses on the frame's thread; FALSE for a window that is no frame.
BOOL dismissDialog(HWND hwnd, ULONG result);
constexpr ULONG kWindowData = 32;

// The record of a frame window of our class; null for anything else.
State* stateOf(HWND hwnd);

// The frame class's window procedure; WinDefDlgProc ends in it.
MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Distances of the client area from the frame's edges, for the frame
// controls it has now.
struct Insets {
    LONG left = 0;
    LONG bottom = 0;
    LONG right = 0;
    LONG top = 0;
};
Insets frameInsets(HWND hwnd);

// The system menu's pop-up: installed by the menu control. Without it the
// system-menu button only closes the frame on a double click.
using SystemMenuHook = void (*)(HWND hwndFrame, HWND hwndSysMenu);
void setSystemMenuHook(SystemMenuHook hook);

} // namespace plat::frame
