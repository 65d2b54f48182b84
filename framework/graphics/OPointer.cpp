/*
 * Loads a pointer resource by id from a module for the desktop and destroys it when the object is
 * destroyed.
 */
#include "framework/graphics/OPointer.h"

#include "platform/api/ctl.h"
#include "platform/api/win.h"

OPointer::OPointer(ULONG id, const OModuleHandle& module)
    : OPointerHandle(WinLoadPointer(HWND_DESKTOP, module.handle(), id))
{
}

OPointer::~OPointer()
{
    if (hptr_ != 0) {
        WinDestroyPointer(hptr_);
        hptr_ = 0;
    }
}
