/*
 * Decodes WM_COMMAND for the handler chain; a command that evCommand answers with zero, and any
 * other message, goes on with its source window.
 */
#include "framework/core/OCommandEventHandler.h"

#include "platform/api/win.h"

ULONG OCommandEvent::source() const
{
    // The low word of mp2 carries the source code; unknown codes become SOURCE_OTHER.
    switch (static_cast<SHORT>(SHORT1FROMMP(mp2_))) {
    case CMDSRC_PUSHBUTTON:
        return SOURCE_PUSHBUTTON;
    case CMDSRC_MENU:
        return SOURCE_MENU;
    default:
        return SOURCE_OTHER;
    }
}

ULONG OCommandEventHandler::evCommand(OCommandEvent&)
{
    return 0;
}

ULONG OCommandEventHandler::evCommandReserved(OCommandEvent&)
{
    return 0;
}

OMsgResult OCommandEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() == WM_COMMAND && isEnabled(index)) {
        OCommandEvent command(msg);
        if (evCommand(command))
            return OMsgResult(MRFROMLONG(1));
    }
    return chainWithSource(index, source, msg);
}
