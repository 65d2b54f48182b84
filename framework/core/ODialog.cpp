/*
 * Wraps a dialog window loaded from a template: load() passes this object as creation data, then
 * calls subclassMainWindowProc and initializeDialog. displayDialog shows the dialog modeless or
 * runs WinProcessDlg modally; a flag on its stack, reached through deletedDuringRun_, lets the
 * destructor report a deletion so the run returns without touching the object.
 */
#include "framework/core/ODialog.h"

#include "platform/api/ctl.h"
#include "platform/api/dos.h"

ODialog::ODialog() : OWindow(0, nullptr, nullptr, CLASS_DIALOG) {}

ODialog::ODialog(ULONG id, OWindow* parent, const OModuleHandle& module)
    : OWindow(id, parent, parent, CLASS_DIALOG)
{
    load(id, module);
}

ODialog::ODialog(ULONG id, OWindow* parent, const OModuleHandle& module, ULONG creationValue)
    : OWindow(id, parent, parent, CLASS_DIALOG), creationValue_(creationValue)
{
    load(id, module);
}

ODialog::ODialog(ULONG id, OWindow* parent, OWindow* owner) : OWindow(id, parent, owner, CLASS_DIALOG) {}

ODialog::ODialog(ULONG id, OWindow* parent, OWindow* owner, const OModuleHandle& module)
    : OWindow(id, parent, owner, CLASS_DIALOG)
{
    if (!load(id, module)) {
        // Two short beeps signal a failed load; hwnd_ stays null.
        DosBeep(880, 75);
        DosSleep(75);
        DosBeep(880, 75);
        DosSleep(75);
    }
}

ODialog::~ODialog()
{
    if (modal_)
        dismissDialog(0);
    if (deletedDuringRun_)
        *deletedDuringRun_ = true;
}

BOOL ODialog::load(ULONG id, const OModuleHandle& module)
{
    hwnd_ = WinLoadDlg(queryParentHandle(), queryOwnerHandle(), WinDefDlgProc, module.handle(), id, this);
    if (!hwnd_)
        return FALSE;
    subclassMainWindowProc();
    initializeDialog();
    return TRUE;
}

SHORT ODialog::displayDialog(ULONG modal)
{
    shown_ = 1;
    if (!modal) {
        if (!isVisible())
            show();
        activate();
        return 0;
    }
    modal_ = 1;
    activate();
    bool deleted = false;
    // Nested modal runs chain their flags; the outer one is restored after a normal return.
    bool* outer = deletedDuringRun_;
    deletedDuringRun_ = &deleted;
    ULONG result = WinProcessDlg(hwnd_);
    if (deleted) {
        // The object is gone; an enclosing run of the same dialog must not
        // touch it either.
        if (outer)
            *outer = true;
        return static_cast<SHORT>(result);
    }
    deletedDuringRun_ = outer;
    modal_ = 0;
    // Clears FF_DLGDISMISSED, which the dismissal left set, so a later modal run does not start
    // out dismissed.
    setWindowUShort(QWS_FLAGS, static_cast<USHORT>(queryWindowUShort(QWS_FLAGS) & ~FF_DLGDISMISSED));
    return static_cast<SHORT>(result);
}

BOOL ODialog::dismissDialog(SHORT result)
{
    modal_ = 0;
    // The result is sign-extended: -1 travels as 0xFFFFFFFF and displayDialog casts it back to -1.
    return WinDismissDlg(hwnd_, static_cast<ULONG>(static_cast<LONG>(result)));
}

BOOL ODialog::setIcon(const OPointerHandle& icon)
{
    return LONGFROMMR(sendMsg(OMsg(WM_SETICON, MPFROMLONG(icon.handle()))));
}
