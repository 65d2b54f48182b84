// Scroll bars.
#pragma once

#include "platform/api/base.h"

// Scroll-bar styles.
constexpr ULONG SBS_HORZ = 0x0000;
constexpr ULONG SBS_VERT = 0x0001;

// Scroll-bar messages.
constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
constexpr ULONG SBM_SETPOS = 0x01A1;
constexpr ULONG SBM_QUERYPOS = 0x01A2;
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// Scroll codes (high word of the second parameter of WM_HSCROLL/WM_VSCROLL).
constexpr USHORT SB_LINEUP = 1;
constexpr USHORT SB_LINELEFT = 1;
constexpr USHORT SB_LINEDOWN = 2;
constexpr USHORT SB_LINERIGHT = 2;
constexpr USHORT SB_PAGEUP = 3;
constexpr USHORT SB_PAGELEFT = 3;
constexpr USHORT SB_PAGEDOWN = 4;
constexpr USHORT SB_PAGERIGHT = 4;
constexpr USHORT SB_SLIDERTRACK = 5;
constexpr USHORT SB_SLIDERPOSITION = 6;
constexpr USHORT SB_ENDSCROLL = 7;
