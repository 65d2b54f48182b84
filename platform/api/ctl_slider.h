// Sliders.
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

// Slider messages.
constexpr ULONG SLM_QUERYSLIDERINFO = 0x036C;
constexpr ULONG SLM_SETSCALETEXT = 0x0370;
constexpr ULONG SLM_SETSLIDERINFO = 0x0371;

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
