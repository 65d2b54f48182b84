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

// Virtual keys the framework relies on; the controls work adds the rest.
constexpr USHORT VK_CAPSLOCK = 0x0E;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENDDRAG = 0x38;

// Cursor (caret) flags.
constexpr ULONG CURSOR_FLASH = 0x0004;
constexpr ULONG CURSOR_SETPOS = 0x8000;
