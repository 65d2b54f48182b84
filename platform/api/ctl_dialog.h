// Dialogs and message boxes: loading dialogs from templates, the modal
// loop, the default dialog procedure and its keyboard interface.
#pragma once

#include "platform/api/base.h"

// Dialog results and the ids of the standard buttons.
constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr USHORT DID_ERROR = 0xFFFF;  // the run ended without WinDismissDlg

// Dialog messages of our own (see ctl_frame.h for the block).
// Asks a control whether the character (mp1 low word) is its mnemonic, the
// "~" letter of its text, compared without regard to case. TRUE or FALSE.
constexpr ULONG WM_MATCHMNEMONIC = 0x0058;

// WM_QUERYDLGCODE answers: what kind of control the dialog manager deals with.
constexpr ULONG DLGC_ENTRYFIELD = 0x0001;   // takes typed characters itself
constexpr ULONG DLGC_BUTTON = 0x0002;
constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
constexpr ULONG DLGC_STATIC = 0x0008;       // never takes the focus
constexpr ULONG DLGC_DEFAULT = 0x0010;      // the default push button
constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
constexpr ULONG DLGC_CHECKBOX = 0x0040;
constexpr ULONG DLGC_SCROLLBAR = 0x0080;
constexpr ULONG DLGC_MENU = 0x0100;
constexpr ULONG DLGC_MLE = 0x0400;

// Loads dialog template idDlg of module hmod (0: the program's own) as a
// frame below hwndParent, owned by hwndOwner, subclassed with pfnDlgProc
// (null: WinDefDlgProc). The controls are created in template order, which
// is the Tab order; then WM_INITDLG (mp1 the control proposed for the focus,
// mp2 pCreateParams) goes to the dialog procedure, and the dialog is shown
// when its template says WS_VISIBLE. Returns 0 when the template is missing
// or a control cannot be created.
//
// Template coordinates are dialog units of the dialog's font (its
// PP_FONTNAMESIZE, else its owner's, else the controls' default): x units
// are a quarter of the average character width, y units an eighth of the
// character height (ascent plus descent), rounded to the nearest pel. The
// template's size is the dialog's working area: the frame grows by its
// border, title bar and menu, and the controls' positions count from the
// working area's lower left corner. The dialog's position is its frame's
// lower left corner in the parent.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
// Runs the dialog modally: disables the owner's window, shows and activates
// the dialog and dispatches messages (serving sends from other threads)
// until the dialog is dismissed or destroyed. Returns the WinDismissDlg
// result; DID_ERROR when the dialog was destroyed without one, was no
// dialog, or WM_QUIT came (which is posted again for the outer loop).
ULONG WinProcessDlg(HWND hwndDlg);
// Sets FF_DLGDISMISSED in QWS_FLAGS, keeps the result for WinProcessDlg and
// hides the dialog.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow in one.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
// The dialog manager's behaviour: Tab and Shift+Tab over WS_TABSTOP
// controls, arrows within a WS_GROUP, Enter presses the default push
// button, Esc and WM_CLOSE send WM_COMMAND DID_CANCEL, mnemonics,
// WM_COMMAND dismisses the dialog with the command id.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialog items.
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
LONG WinQueryDlgItemTextLength(HWND hwndDlg, ULONG idItem);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, SHORT* pResult, BOOL fSigned);
// The next (or, with fPrevious, the previous) control after hwnd that can
// take the focus: in Tab order with WS_TABSTOP (fGroup FALSE), or within
// hwnd's WS_GROUP group (fGroup TRUE), wrapping around. 0 when none.
HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, BOOL fPrevious, BOOL fGroup);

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
