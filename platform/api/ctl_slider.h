// Sliders.
//
// A slider moves an arm along a shaft over a scale of increments 0 to n - 1
// (the control data, SLDCDATA; without it 11 increments that fill the
// shaft). An arm position is given either in increments (SMA_INCREMENTVALUE)
// or in pels from the home end of the range (SMA_RANGEVALUE); the range runs
// from the arm's centre at the home end to its centre at the far end.
//
// Notifications go to the owner as WM_CONTROL (sent), mp1 = (id, code):
//   SLN_SLIDERTRACK  while the arm is dragged, mp2 = its position in pels;
//   SLN_CHANGE       the arm came to rest at a new place (released after a
//                    drag, moved by a key, a click on the shaft or a button,
//                    or set by SLM_SETSLIDERINFO), mp2 = its position in pels;
//   SLN_SETFOCUS, SLN_KILLFOCUS, mp2 = the slider's window.
//
// Keys: the arrow keys along the shaft move one increment, Home and End to
// the first and the last. SLS_READONLY keeps the user from moving the arm.
#pragma once

#include "platform/api/base.h"

// Slider styles.
constexpr ULONG SLS_HORIZONTAL = 0x0000;
constexpr ULONG SLS_VERTICAL = 0x0001;
constexpr ULONG SLS_CENTER = 0x0000;
constexpr ULONG SLS_BOTTOM = 0x0002;
constexpr ULONG SLS_LEFT = 0x0002;
constexpr ULONG SLS_TOP = 0x0004;
constexpr ULONG SLS_RIGHT = 0x0004;
constexpr ULONG SLS_SNAPTOINCREMENT = 0x0008;
constexpr ULONG SLS_BUTTONSLEFT = 0x0010;
constexpr ULONG SLS_BUTTONSBOTTOM = 0x0010;
constexpr ULONG SLS_BUTTONSRIGHT = 0x0020;
constexpr ULONG SLS_BUTTONSTOP = 0x0020;
constexpr ULONG SLS_OWNERDRAW = 0x0040;
constexpr ULONG SLS_READONLY = 0x0080;
constexpr ULONG SLS_RIBBONSTRIP = 0x0100;
constexpr ULONG SLS_HOMELEFT = 0x0000;
constexpr ULONG SLS_HOMEBOTTOM = 0x0000;
constexpr ULONG SLS_HOMERIGHT = 0x0200;
constexpr ULONG SLS_HOMETOP = 0x0200;
constexpr ULONG SLS_PRIMARYSCALE1 = 0x0000;
constexpr ULONG SLS_PRIMARYSCALE2 = 0x0400;

// Slider messages. mp1 of the slider-information messages holds the kind
// (SMA_SHAFTDIMENSIONS ...) in the low and the unit (SMA_RANGEVALUE or
// SMA_INCREMENTVALUE, arm positions only) in the high 16 bits.
//   SLM_QUERYSLIDERINFO -> shaft dimensions (length, breadth); shaft position
//       (x, y) of its lower left corner; arm dimensions (cx, cy); arm
//       position: (pels, range length in pels) or the increment.
//   SLM_SETSLIDERINFO mp2: shaft dimensions: the breadth; shaft position:
//       (x, y); arm dimensions (cx, cy); arm position in the unit. -> TRUE
//   SLM_SETTICKSIZE mp1 (tick or SMA_SETALLTICKS, length in pels) -> TRUE
//   SLM_QUERYTICKSIZE mp1 tick -> length
//   SLM_QUERYTICKPOS mp1 tick -> (x, y) where the tick meets the shaft
//   SLM_SETSCALETEXT mp1 tick, mp2 text (copied) -> TRUE
//   SLM_QUERYSCALETEXT mp1 (tick, buffer size), mp2 buffer -> characters
//       copied (cut to the buffer)
constexpr ULONG SLM_QUERYSCALETEXT = 0x036B;
constexpr ULONG SLM_QUERYSLIDERINFO = 0x036C;
constexpr ULONG SLM_QUERYTICKPOS = 0x036D;
constexpr ULONG SLM_QUERYTICKSIZE = 0x036E;
constexpr ULONG SLM_SETSCALETEXT = 0x0370;
constexpr ULONG SLM_SETSLIDERINFO = 0x0371;
constexpr ULONG SLM_SETTICKSIZE = 0x0372;

// Control data (WinCreateWindow's pCtlData): the increments of the two
// scales and the pels between them (0: spread over the shaft).
struct SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;
    USHORT usScale1Spacing;
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
};
using PSLDCDATA = SLDCDATA*;

// Kinds of slider information and units of an arm position.
constexpr USHORT SMA_SHAFTDIMENSIONS = 0;
constexpr USHORT SMA_SHAFTPOSITION = 1;
constexpr USHORT SMA_ARMDIMENSIONS = 2;
constexpr USHORT SMA_ARMPOSITION = 3;
constexpr USHORT SMA_RANGEVALUE = 0;
constexpr USHORT SMA_INCREMENTVALUE = 1;
constexpr USHORT SMA_SETALLTICKS = 0xFFFF;

// Slider notifications.
constexpr USHORT SLN_CHANGE = 1;
constexpr USHORT SLN_SLIDERTRACK = 2;
constexpr USHORT SLN_SETFOCUS = 3;
constexpr USHORT SLN_KILLFOCUS = 4;
