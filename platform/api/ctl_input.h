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
