/*
 * Wraps an anchor block handle. OAnchorBlockHandle registers and queries window classes, while
 * OAnchorBlock initializes the thread's anchor block in its constructor and terminates it in its
 * destructor.
 */
#include "framework/core/OAnchorBlock.h"

#include "framework/core/OApplication.h"
#include "platform/api/win.h"

OAnchorBlockHandle::OAnchorBlockHandle(const OWindowHandle& window) : hab_(WinQueryAnchorBlock(window.handle())) {}

BOOL OAnchorBlockHandle::registerClass(const char* className, const OStyle& classStyle) const
{
    return registerClass(className, classStyle, DEFAULT_WINDOW_DATA);
}

BOOL OAnchorBlockHandle::registerClass(const char* className, const OStyle& classStyle, ULONG cbWindowData) const
{
    // Every class gets the default window procedure, and only the first word of the class style is
    // passed.
    return WinRegisterClass(hab_, className, WinDefWindowProc, classStyle.first(), cbWindowData);
}

BOOL OAnchorBlockHandle::isClassRegistered(const char* className) const
{
    if (!className)
        return FALSE;
    CLASSINFO info;
    return WinQueryClassInfo(OApplication::applicationAnchorBlock(), className, &info);
}

OAnchorBlock::OAnchorBlock() : OAnchorBlockHandle(WinInitialize(0)) {}

OAnchorBlock::~OAnchorBlock()
{
    // A zero handle is never terminated. Clearing the handle after termination means a second
    // termination cannot happen.
    if (hab_ != 0) {
        WinTerminate(hab_);
        hab_ = 0;
    }
}
