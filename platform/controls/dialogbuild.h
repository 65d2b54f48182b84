// Building dialogs inside the layer: the dialog manager's steps, shared with
// the message box, which builds its dialog without a template. Not part of
// the API.
#pragma once

#include "platform/api/base.h"
#include "platform/kernel/module.h"

namespace plat::dialog {

// A hidden frame of the frame class, marked as a dialog of module hmod.
HWND createFrame(HWND hwndParent, HWND hwndOwner, PCSZ title, ULONG style, ULONG frameFlags, HMODULE hmod, ULONG id,
                 PVOID presParams);
// Puts the frame's lower left corner at (x, y) and sizes it so that its
// working area is cxInner x cyInner.
void placeFrame(HWND hwnd, LONG x, LONG y, LONG cxInner, LONG cyInner);
// Where a box of cx x cy goes: centred on its owner's top-level window when
// that is showing, else on the screen, and kept on the screen.
POINTL centreOn(HWND owner, LONG cx, LONG cy);
// Shows the dialog when asked, sends WM_INITDLG and gives the proposed
// control the focus unless the dialog procedure took care of it. Returns
// the dialog, or 0 when WM_INITDLG destroyed it.
HWND finishDialog(HWND hwnd, PVOID pCreateParams, bool show);
// The whole of WinLoadDlg once the template is found.
HWND createDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                  const resmod::DialogTemplate& templ, PVOID pCreateParams);

} // namespace plat::dialog
