/*
 * Dispatches client-area messages to one overridable hook each, decoding the message parameters
 * first. A non-zero hook result ends the message with the default result, and zero passes it down
 * the chain. WM_CLOSE is the exception: it always ends here, and evClose decides whether the
 * thread's message loop is asked to stop.
 */
#include "framework/core/OClientEventHandler.h"

#include "framework/core/OWindow.h"
#include "platform/api/win.h"

namespace {

ULONG signedLow(MPARAM mp)
{
    // Sign-extends the low 16 bits, so 0xFFFF gives 0xFFFFFFFF and 1 gives 1.
    return static_cast<ULONG>(static_cast<LONG>(static_cast<SHORT>(SHORT1FROMMP(mp))));
}

OSize sizeFrom(MPARAM mp)
{
    // Both dimensions are signed 16-bit values, with the width in the low half.
    return OSize(static_cast<SHORT>(SHORT1FROMMP(mp)), static_cast<SHORT>(SHORT2FROMMP(mp)));
}

} // namespace

ULONG OClientEventHandler::evPaint()
{
    return 0;
}

ULONG OClientEventHandler::evSetFocus(ULONG)
{
    return 0;
}

ULONG OClientEventHandler::evFocusChange(ULONG)
{
    return 0;
}

ULONG OClientEventHandler::evActivate(ULONG)
{
    return 0;
}

ULONG OClientEventHandler::evSize(OSize&, OSize&)
{
    return 0;
}

ULONG OClientEventHandler::evClose()
{
    return 1;
}

ULONG OClientEventHandler::evTimer(USHORT)
{
    return 0;
}

ULONG OClientEventHandler::evHelp(USHORT)
{
    return 0;
}

OMsgResult OClientEventHandler::event(LONG index, OWindow*, const OMsg& msg)
{
    // A disabled handler passes every message on without looking at it.
    if (!isEnabled(index))
        return chain(index, msg);
    ULONG handled = 0;
    switch (msg.msg()) {
    case WM_PAINT:
        handled = evPaint();
        break;
    case WM_SETFOCUS:
        handled = evSetFocus(signedLow(msg.mp2()));
        break;
    case WM_FOCUSCHANGE:
        handled = evFocusChange(signedLow(msg.mp2()));
        break;
    case WM_ACTIVATE:
        handled = evActivate(signedLow(msg.mp1()));
        break;
    case WM_SIZE: {
        OSize newSize = sizeFrom(msg.mp2());
        // mp1 carries the old size and mp2 the new one, but evSize takes the new size first.
        OSize oldSize = sizeFrom(msg.mp1());
        handled = evSize(newSize, oldSize);
        break;
    }
    case WM_CLOSE: {
        // The hook may detach this handler or delete the window: the quit
        // goes by handle, to the window's queue once the window is gone.
        HWND hwnd = windowAt(index)->handle();
        // Both values are read before evClose runs, because afterwards the object may be gone.
        HMQ queue = static_cast<HMQ>(WinQueryWindowULong(hwnd, QWL_HMQ));
        // If posting to the window fails, the quit goes to the queue read earlier, provided that
        // queue is known.
        if (evClose() && !WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr) && queue)
            WinPostQueueMsg(queue, WM_QUIT, nullptr, nullptr);
        return OMsgResult();
    }
    case WM_TIMER:
        handled = evTimer(SHORT1FROMMP(msg.mp1()));
        break;
    case WM_HELP:
        handled = evHelp(SHORT1FROMMP(msg.mp1()));
        break;
    default:
        break;
    }
    return handled ? OMsgResult() : chain(index, msg);
}
