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
