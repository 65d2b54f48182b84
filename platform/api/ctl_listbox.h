// List boxes.
#pragma once

#include "platform/api/base.h"

// List-box styles. A vertical scroll bar is always there.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_OWNERDRAW = 0x0002;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LS_EXTENDEDSEL = 0x0010;
// The list of a combination box: it never takes the focus, so that the
// focus stays in the box's entry field while the list is open.
constexpr ULONG LS_COMBOLIST = 0x0100;

// List-box messages. Item indices count from 0; results that are no index
// are the LIT_* values below.
constexpr ULONG LM_QUERYITEMCOUNT = 352;
// mp1 the index (or LIT_END, LIT_SORTASCENDING, LIT_SORTDESCENDING), mp2 the
// text. An index beyond the end appends. Returns the index the item got, or
// LIT_ERROR.
constexpr ULONG LM_INSERTITEM = 353;
// mp1 the index to show at the top. The view never scrolls past the point
// where the last item is the last row shown, so asking for the last item
// scrolls to the end of the list. FALSE for an index out of range.
constexpr ULONG LM_SETTOPINDEX = 354;
constexpr ULONG LM_SELECTITEM = 356;       // mp1 index (LIT_NONE: deselect all), mp2 TRUE/FALSE
// mp1 LIT_FIRST for the first selected item, else the index after which to
// look (walking a multiple selection). Returns the index or LIT_NONE.
constexpr ULONG LM_QUERYSELECTION = 357;
constexpr ULONG LM_DELETEALL = 366;
constexpr ULONG LM_DELETEITEM = 367;       // mp1 index; returns the items left, or LIT_ERROR
constexpr ULONG LM_SETITEMTEXT = 368;      // mp1 index, mp2 the text
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 369;  // mp1 index; LIT_ERROR when there is none
// mp1 MPFROM2SHORT(index, buffer size), mp2 the buffer. Copies at most
// size - 1 characters and the terminator; returns the characters copied.
constexpr ULONG LM_QUERYITEMTEXT = 370;
constexpr ULONG LM_SETITEMHANDLE = 371;    // mp1 index, mp2 a pointer-sized value kept with the item
constexpr ULONG LM_QUERYITEMHANDLE = 372;  // mp1 index
// mp1 MPFROM2SHORT(LSS_* flags, index after which to start, or LIT_FIRST),
// mp2 the text. Searches to the end and wraps; returns the index or LIT_NONE.
constexpr ULONG LM_SEARCHSTRING = 373;
constexpr ULONG LM_QUERYTOPINDEX = 374;
constexpr ULONG LM_SETITEMHEIGHT = 375;    // mp1 the row height in pels (0: from the font)
constexpr ULONG LM_QUERYITEMHEIGHT = 376;
// The item with the cursor (the focus rectangle), LIT_NONE for an empty list.
constexpr ULONG LM_QUERYCURSOR = 377;

// Item indices with a meaning of their own.
constexpr SHORT LIT_FIRST = -1;            // LM_QUERYSELECTION, LM_SEARCHSTRING: from the start
constexpr SHORT LIT_NONE = -1;             // result: no such item
constexpr SHORT LIT_MEMERROR = -2;
constexpr SHORT LIT_ERROR = -3;
constexpr SHORT LIT_END = -4;              // LM_INSERTITEM: append
constexpr SHORT LIT_SORTASCENDING = -5;    // LM_INSERTITEM: in order, ignoring ASCII case
constexpr SHORT LIT_SORTDESCENDING = -6;

// LM_SEARCHSTRING flags. Without LSS_PREFIX or LSS_SUBSTRING the whole text
// must match.
constexpr USHORT LSS_CASESENSITIVE = 0x0001;
constexpr USHORT LSS_PREFIX = 0x0002;
constexpr USHORT LSS_SUBSTRING = 0x0004;

// List-box notifications (WM_CONTROL to the owner, mp2 the list box).
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;
