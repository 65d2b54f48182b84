// Frame windows: title bar, system menu, min/max buttons, border, menu bar and client.
#pragma once

#include "platform/api/base.h"

// Frame-creation flags.
constexpr ULONG FCF_TITLEBAR = 0x0001;
constexpr ULONG FCF_SYSMENU = 0x0002;
constexpr ULONG FCF_MENU = 0x0004;
constexpr ULONG FCF_SIZEBORDER = 0x0008;
constexpr ULONG FCF_MINBUTTON = 0x0010;
constexpr ULONG FCF_MAXBUTTON = 0x0020;
constexpr ULONG FCF_MINMAX = 0x0030;
constexpr ULONG FCF_VERTSCROLL = 0x0040;
constexpr ULONG FCF_HORZSCROLL = 0x0080;
constexpr ULONG FCF_DLGBORDER = 0x0100;
constexpr ULONG FCF_BORDER = 0x0200;
constexpr ULONG FCF_SHELLPOSITION = 0x0400;
constexpr ULONG FCF_TASKLIST = 0x0800;
constexpr ULONG FCF_ICON = 0x4000;
constexpr ULONG FCF_ACCELTABLE = 0x8000;

// Frame styles.
constexpr ULONG FS_NOBYTEALIGN = 0x0010;

// Ids of the frame's controls.
constexpr ULONG FID_SYSMENU = 0x8002;
constexpr ULONG FID_TITLEBAR = 0x8003;
constexpr ULONG FID_MINMAX = 0x8004;
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_VERTSCROLL = 0x8006;
constexpr ULONG FID_HORZSCROLL = 0x8007;
constexpr ULONG FID_CLIENT = 0x8008;

// Control data of WinCreateWindow for the frame class: which frame controls
// to make and where a menu (FCF_MENU) comes from. The record is packed to
// ten bytes, as callers pass it; longer records are read as far as these
// fields go.
#pragma pack(push, 2)
struct FRAMECDATA {
    USHORT cb;             // size of the record: at least 10
    ULONG flCreateFlags;   // FCF_* bits
    USHORT hmodResources;  // module of the menu resource (0: the program's own)
    USHORT idResources;    // resource id of the menu
};
#pragma pack(pop)
using PFRAMECDATA = FRAMECDATA*;
static_assert(sizeof(FRAMECDATA) == 10);

// Frame messages of our own (0x0050 to 0x005F are the frame's and the
// dialog manager's).
// Lays out the frame controls and the client again (after one was added,
// removed or resized): mp1 the FCF_* bits of the controls that changed (the
// frame takes its children as they are, so any value will do).
constexpr ULONG WM_UPDATEFRAME = 0x0050;
// Answers the frame's icon (the pointer handle set with WM_SETICON).
constexpr ULONG WM_QUERYICON = 0x0051;
// Starts moving or sizing the frame with the mouse: mp1 TF_* bits. The
// pointer position at the time is the anchor; the move ends when button 1
// goes up.
constexpr ULONG WM_TRACKFRAME = 0x0052;
// Answers the FCF_* bits the frame was created with.
constexpr ULONG WM_QUERYFRAMEINFO = 0x0053;

// Edges of WM_TRACKFRAME: TF_MOVE moves, the others size that edge.
constexpr ULONG TF_LEFT = 0x0001;
constexpr ULONG TF_TOP = 0x0002;
constexpr ULONG TF_RIGHT = 0x0004;
constexpr ULONG TF_BOTTOM = 0x0008;
constexpr ULONG TF_MOVE = 0x000F;

// WM_SYSCOMMAND commands (low word of mp1; mp2 low word the CMDSRC_*).
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_SYSMENU = 0x800A;  // opens the system menu

// Title bar messages: the frame tells its title bar whether it is active.
constexpr ULONG TBM_SETHILITE = 0x01E3;
constexpr ULONG TBM_QUERYHILITE = 0x01E4;

// Client rectangle from frame rectangle (fClient TRUE) or the other way
// round (FALSE), for the frame controls hwndFrame has now. The rectangle
// is in the frame's parent's coordinates; returns FALSE for a window that
// is not a frame.
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);
