#include "framework/core/OUserEventHandler.h"

#include "platform/api/win.h"

ULONG OUserEventHandler::evUser(const OMsg&)
{
    return 0;
}

OMsgResult OUserEventHandler::event(LONG index, OWindow*, const OMsg& msg)
{
    // WM_USER itself is not one of ours.
    if (isEnabled(index) && msg.msg() > WM_USER && evUser(msg))
        return OMsgResult();
    return chain(index, msg);
}
