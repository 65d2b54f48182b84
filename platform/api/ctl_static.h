// Static controls: text, group boxes, icons, bitmaps.
#pragma once

#include "platform/api/base.h"

// Static styles; the low three bits are the kind. Text alignment uses the
// DT_* bits of gpi.h.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_GROUPBOX = 0x0005;
constexpr ULONG SS_AUTOSIZE = 0x0040;

// Text alignment and drawing bits of SS_TEXT statics (the DT_* values):
// DT_LEFT 0, DT_CENTER 0x100, DT_RIGHT 0x200, DT_VCENTER 0x400, DT_BOTTOM
// 0x800, DT_HALFTONE 0x1000, DT_MNEMONIC 0x2000, DT_WORDBREAK 0x4000.
constexpr ULONG SS_KINDMASK = 0x0007;

// Static messages: the bitmap (SS_BITMAP) or pointer (SS_ICON) shown.
// SM_SETHANDLE mp1 the handle (the static does not take it over; 0 shows
// nothing) and returns the previous one; SM_QUERYHANDLE returns it.
constexpr ULONG SM_SETHANDLE = 0x0100;
constexpr ULONG SM_QUERYHANDLE = 0x0101;
