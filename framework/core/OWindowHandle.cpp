/*
 * Posts a message to the wrapped window handle through WinPostMsg.
 */
#include "framework/core/OWindowHandle.h"

#include "platform/api/win.h"

BOOL OWindowHandle::postMsg(const OMsg& msg) const
{
    return WinPostMsg(hwnd_, msg.msg(), msg.mp1(), msg.mp2());
}
