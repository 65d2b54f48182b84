// Weak placeholders for the calls of platform/api/ctl_interim.h: each fails
// the way the real call fails when it cannot do its work, and is replaced
// by the real definition as soon as that is linked in.
#include "platform/api/ctl_interim.h"
#include "platform/api/win.h"

#define ZL_WEAK __attribute__((weak))

ZL_WEAK HWND WinLoadDlg(HWND, HWND, PFNWP, HMODULE, ULONG, PVOID)
{
    return 0;
}

ZL_WEAK ULONG WinProcessDlg(HWND)
{
    return DID_ERROR;
}

ZL_WEAK BOOL WinDismissDlg(HWND, ULONG)
{
    return FALSE;
}

ZL_WEAK MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

ZL_WEAK BOOL WinCalcFrameRect(HWND, PRECTL, BOOL)
{
    return FALSE;
}

ZL_WEAK HWND WinLoadMenu(HWND, HMODULE, ULONG)
{
    return 0;
}

ZL_WEAK BOOL WinPopupMenu(HWND, HWND, HWND, LONG, LONG, LONG, ULONG)
{
    return FALSE;
}

ZL_WEAK BOOL WinSetPointer(HWND, HPOINTER)
{
    return FALSE;
}

ZL_WEAK HPOINTER WinQueryPointer(HWND)
{
    return 0;
}

ZL_WEAK BOOL WinQueryPointerPos(HWND, PPOINTL)
{
    return FALSE;
}

ZL_WEAK BOOL WinCreateCursor(HWND, LONG, LONG, LONG, LONG, ULONG, PRECTL)
{
    return FALSE;
}

ZL_WEAK BOOL WinShowCursor(HWND, BOOL)
{
    return FALSE;
}

ZL_WEAK BOOL WinDestroyCursor(HWND)
{
    return FALSE;
}
