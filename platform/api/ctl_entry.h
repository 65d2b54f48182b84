// Entry fields.
#pragma once

#include "platform/api/base.h"

// Entry-field styles.
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_AUTOTAB = 0x0010;
constexpr ULONG ES_READONLY = 0x0020;
constexpr ULONG ES_COMMAND = 0x0040;
constexpr ULONG ES_UNREADABLE = 0x0080;
constexpr ULONG ES_AUTOSIZE = 0x0200;

// Entry-field messages. Positions are character offsets; a selection is the
// pair (start, end) with start <= end, the cursor standing at one of them.
constexpr ULONG EM_QUERYCHANGED = 0x0140;   // TRUE when the text changed since the last query; resets
constexpr ULONG EM_QUERYSEL = 0x0141;       // MRFROM2SHORT(start, end)
constexpr ULONG EM_SETSEL = 0x0142;         // mp1 MPFROM2SHORT(anchor, cursor); cursor may be below anchor
// mp1 the most characters the field holds (terminator not counted). A new
// field holds EF_DEFAULTTEXTLIMIT; a text set by the program that is longer
// raises the limit instead of being cut. FALSE for 0.
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
constexpr ULONG EM_CUT = 0x0144;            // copy the selection to the clipboard, then delete it
constexpr ULONG EM_COPY = 0x0145;
constexpr ULONG EM_CLEAR = 0x0146;          // delete the selection
constexpr ULONG EM_PASTE = 0x0147;          // replace the selection by the clipboard text
constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148; // offset of the first character shown
constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
constexpr ULONG EM_QUERYREADONLY = 0x014A;
constexpr ULONG EM_SETREADONLY = 0x014B;    // mp1 TRUE/FALSE; returns the previous state
constexpr ULONG EM_SETINSERTMODE = 0x014C;  // mp1 TRUE insert, FALSE overwrite; returns the previous mode
constexpr ULONG EM_QUERYTEXTLIMIT = 0x014D;
// The text cursor (caret) as the field keeps it: MRFROM2SHORT(offset,
// visible) where visible is 1 while the field has the focus.
constexpr ULONG EM_QUERYCURSOR = 0x014E;

constexpr USHORT EF_DEFAULTTEXTLIMIT = 31;  // a 32-byte buffer with its terminator

// Control data of WinCreateWindow (optional).
struct ENTRYFDATA {
    USHORT cb;            // sizeof(ENTRYFDATA)
    USHORT cchEditLimit;  // text limit; 0: the default
    USHORT ichMinSel;
    USHORT ichMaxSel;
};
using PENTRYFDATA = ENTRYFDATA*;

// Entry-field notifications (WM_CONTROL to the owner, mp2 the field).
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_SCROLL = 0x0008;
constexpr USHORT EN_MEMFULL = 0x0010;
// A change would pass the text limit. An owner that raises the limit and
// returns TRUE gets the change retried once.
constexpr USHORT EN_OVERFLOW = 0x0020;
