// Predefined controls, dialogs, menus, message boxes, pointers and the
// cursor. The controls work fills in the rest; so far only message boxes.
#pragma once

#include "platform/api/base.h"

// ---------------------------------------------------------------------------
// Message boxes. The style combines one button set, one icon, the default
// button, the modality and the extra flags.

// Button sets.
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_RETRYCANCEL = 0x0006;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0007;
constexpr ULONG MB_CANCEL = 0x0008;
constexpr ULONG MB_BUTTONMASK = 0x000F;

// Icons.
constexpr ULONG MB_NOICON = 0x0000;
constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_ICONMASK = 0x00F0;

// Default button.
constexpr ULONG MB_DEFBUTTON1 = 0x0000;
constexpr ULONG MB_DEFBUTTON2 = 0x0100;
constexpr ULONG MB_DEFBUTTON3 = 0x0200;

// Modality and extras.
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_HELP = 0x2000;
constexpr ULONG MB_MOVEABLE = 0x4000;

// What WinMessageBox returns: the button pressed, or MBID_ERROR when no box
// could be shown.
constexpr ULONG MBID_ERROR = 0;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;

// A modal box over hwndParent, owned by hwndOwner; idWindow is the box's
// window id (and its help id). Returns the MBID_* of the button pressed.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);
