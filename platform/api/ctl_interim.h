// Calls of the dialog manager, the frame, the menu and the input layer that
// the framework builds on while those parts are still being written. Each
// block goes away as soon as its part declares it in its own header; the
// definitions behind these declarations are weak placeholders that the real
// ones replace (platform/controls/interim.cpp).
#pragma once

#include "platform/api/base.h"

// ---------------------------------------------------------------------------
// Dialogs.
constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---------------------------------------------------------------------------
// Frames: creation data (10 bytes, as callers pass it) and the frame
// rectangle around a client rectangle.
#pragma pack(push, 2)
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
};
#pragma pack(pop)
static_assert(sizeof(FRAMECDATA) == 10);
using PFRAMECDATA = FRAMECDATA*;

BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);

// ---------------------------------------------------------------------------
// Menus.
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG_PTR hItem;  // for text and submenu items the text
};
using PMENUITEM = MENUITEM*;

constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr ULONG MM_QUERYITEM = 0x0182;

constexpr ULONG PU_POSITIONONITEM = 0x0001;
constexpr ULONG PU_HCONSTRAIN = 0x0002;
constexpr ULONG PU_VCONSTRAIN = 0x0004;
constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;
constexpr ULONG PU_KEYBOARD = 0x0200;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);

// ---------------------------------------------------------------------------
// Pointer and cursor.
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, PRECTL prclClip);
BOOL WinShowCursor(HWND hwnd, BOOL fShow);
BOOL WinDestroyCursor(HWND hwnd);
