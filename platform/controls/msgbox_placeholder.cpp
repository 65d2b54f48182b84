// Stands in for the message box window until the controls provide it: no
// box is shown and the caller sees MBID_ERROR.
#include "platform/api/ctl.h"

ULONG WinMessageBox(HWND, HWND, PCSZ, PCSZ, ULONG, ULONG)
{
    return MBID_ERROR;
}
