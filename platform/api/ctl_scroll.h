// Scroll bars.
#pragma once

#include "platform/api/base.h"

// Scroll-bar styles.
constexpr ULONG SBS_HORZ = 0x0000;
constexpr ULONG SBS_VERT = 0x0001;

// Scroll-bar messages. Positions are signed 16-bit values.
// mp1 the position; mp2 MPFROM2SHORT(first, last). A range with
// first >= last is empty: the bar shows no thumb and does not scroll.
constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
constexpr ULONG SBM_SETPOS = 0x01A1;        // mp1 the position, kept inside the range
constexpr ULONG SBM_QUERYPOS = 0x01A2;
constexpr ULONG SBM_QUERYRANGE = 0x01A3;    // MRFROM2SHORT(first, last)
// mp1 MPFROM2SHORT(visible, total): the thumb shows visible out of total.
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// Scroll codes (high word of the second parameter of WM_HSCROLL/WM_VSCROLL;
// the low word is the position, mp1 the bar's id). Each mouse or keyboard
// action ends with SB_ENDSCROLL. Home and End report SB_SLIDERPOSITION
// with the first or last position.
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

// Timing of the repeat while an arrow or the shaft is held (milliseconds).
constexpr ULONG SB_REPEATDELAY = 400;
constexpr ULONG SB_REPEATRATE = 50;
