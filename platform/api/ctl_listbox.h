// List boxes.
#pragma once

#include "platform/api/base.h"

// List-box styles.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_OWNERDRAW = 0x0002;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LS_EXTENDEDSEL = 0x0010;

// List-box messages.
constexpr ULONG LM_QUERYITEMCOUNT = 352;
constexpr ULONG LM_INSERTITEM = 353;
constexpr ULONG LM_SETTOPINDEX = 354;
constexpr ULONG LM_SELECTITEM = 356;
constexpr ULONG LM_QUERYSELECTION = 357;
constexpr ULONG LM_DELETEALL = 366;

// Item indices with a meaning of their own.
constexpr SHORT LIT_FIRST = -1;

// List-box notifications.
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;
