// Keyboard input, the pointer and the cursor (caret).
#pragma once

#include "platform/api/base.h"

// WM_CHAR flags (low word of the first parameter).
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;
constexpr USHORT KC_LONEKEY = 0x0100;
constexpr USHORT KC_DEADKEY = 0x0200;
constexpr USHORT KC_COMPOSITE = 0x0400;
constexpr USHORT KC_INVALIDCOMP = 0x0800;
constexpr USHORT KC_TOGGLE = 0x1000;
constexpr USHORT KC_INVALIDCHAR = 0x2000;

// WM_CHAR parameters:
//   mp1: low word KC_* flags, third byte repeat count, fourth byte scan code;
//   mp2: low word character (code page 850), high word virtual key (VK_*).
inline USHORT charFlags(MPARAM mp1) { return SHORT1FROMMP(mp1); }
inline UCHAR charRepeat(MPARAM mp1) { return CHAR3FROMMP(mp1); }
inline UCHAR charScanCode(MPARAM mp1) { return CHAR4FROMMP(mp1); }
inline USHORT charCode(MPARAM mp2) { return SHORT1FROMMP(mp2); }
inline USHORT charVirtualKey(MPARAM mp2) { return SHORT2FROMMP(mp2); }

// Mouse messages (WM_MOUSEMOVE, WM_BUTTONn*): mp1 x (low) and y (high) in
// window coordinates, signed; mp2 low word hit-test result, high word KC_*
// flags of the shift keys.

// Virtual keys.
constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BUTTON2 = 0x02;
constexpr USHORT VK_BUTTON3 = 0x03;
constexpr USHORT VK_BREAK = 0x04;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ALTGRAF = 0x0C;
constexpr USHORT VK_PAUSE = 0x0D;
constexpr USHORT VK_CAPSLOCK = 0x0E;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_PRINTSCRN = 0x19;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_SCRLLOCK = 0x1C;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENTER = 0x1E;      // the keypad's Enter
constexpr USHORT VK_SYSRQ = 0x1F;
constexpr USHORT VK_F1 = 0x20;         // VK_F1 + n - 1 for F1 to F24
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F24 = 0x37;
constexpr USHORT VK_ENDDRAG = 0x38;
constexpr USHORT VK_MENU = VK_F10;

// Cursor (caret) flags.
constexpr ULONG CURSOR_FLASH = 0x0004;
constexpr ULONG CURSOR_SETPOS = 0x8000;
constexpr ULONG CURSOR_SOLID = 0x0000;
constexpr ULONG CURSOR_HALFTONE = 0x0001;
constexpr ULONG CURSOR_FRAME = 0x0002;

// The timer that makes a flashing cursor blink: a WM_TIMER with this id on
// the cursor's window. The layer consumes it in WinDispatchMsg (and in
// WinDefWindowProc, should it be sent), so window procedures never see it.
constexpr ULONG TID_CURSOR = 0xFFFF;

// Hit-test results: the low word of the second parameter of mouse messages.
constexpr SHORT HT_NORMAL = 0;

// ---------------------------------------------------------------------------
// The pointer. Mouse messages go to the window under the pointer (the
// topmost visible window there, descending into children), or to the
// capture window while there is one. Positions are desktop coordinates.

// Shows `hptr` (0 hides the pointer); FALSE for a handle that names no
// pointer. Window procedures that pass WM_MOUSEMOVE to WinDefWindowProc get
// the pointer their owner answers to WM_CONTROLPOINTER, the arrow by default.
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
HPOINTER WinQueryPointer(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
// Moves the pointer (cut to the screen); the window under it gets WM_MOUSEMOVE.
BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);
// A pointer from the pointer (or icon) resource `idres` of the module (0:
// the program's own resources), shown in colour with the resource's hot
// spot; 0 when there is no such resource. WinDestroyPointer frees it (FALSE
// for system pointers and unknown handles); destroying the pointer on show
// puts the arrow back.
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);

// The state of a key as of the input message being processed: 0x8000 while
// it is down, 0x0001 when its toggle (caps, num, scroll lock) is on. Takes
// VK_* values.
LONG WinGetKeyState(HWND hwndDesktop, LONG vkey);

// ---------------------------------------------------------------------------
// The cursor (caret). Each thread has at most one cursor, on one of its
// windows. It starts hidden; WinShowCursor shows it. It is drawn inverted
// over the window (cut to the window's visible area and to the clip
// rectangle), blinking every SV_CURSORRATE ms when created with CURSOR_FLASH.
// Programs create it when their window gets the focus and destroy it when
// the window loses it.
struct CURSORINFO {
    HWND hwnd;
    LONG x;
    LONG y;
    LONG cx;
    LONG cy;
    ULONG fs;
    RECTL rclClip;  // window coordinates
};
using PCURSORINFO = CURSORINFO*;

// Creates the calling thread's cursor on hwnd (a window of the thread), in
// window coordinates; cx or cy 0 means the border width or height. A cursor
// the thread had before goes. With CURSOR_SETPOS only x and y matter: the
// existing cursor of hwnd moves there (FALSE when hwnd has none).
// prclClip null: the whole window.
BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, PRECTL prclClip);
BOOL WinShowCursor(HWND hwnd, BOOL fShow);
BOOL WinDestroyCursor(HWND hwnd);
// The calling thread's cursor; FALSE when it has none.
BOOL WinQueryCursorInfo(HWND hwndDesktop, PCURSORINFO pCursorInfo);
