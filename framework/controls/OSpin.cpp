/*
 * Wraps a spin button window. Each query or command method packs its arguments into the two
 * message parameters and sends one SPBM_ message through send, which returns the reply as a
 * number. Signed values go through longParam and pointers through MPFROMP. OSpinEventHandler takes
 * WM_CONTROL messages and lets an OControlNotification decide whether they belong to it. For its
 * own notifications it calls one overridable hook per code; the default hooks do nothing.
 */
#include "framework/controls/OSpin.h"

#include "framework/controls/OControlNotification.h"
#include "framework/controls/OPresParams.h"
#include "platform/api/ctl.h"

namespace {

// The LONG is reinterpreted as ULONG with its bits kept, so -1 travels as 0xFFFFFFFF and is read
// back as -1.
MPARAM longParam(LONG value)
{
    return MPFROMLONG(static_cast<ULONG>(value));
}

} // namespace

OSpin::OSpin(ULONG id, OWindow* parent, const OStyle& style, const OPoint& pos, const OSize& size,
             const OColor& foreground, const OColor& background, const char* font)
    : OWindow(id, parent, parent, WC_SPINBUTTON)
{
    OPresParams params;
    params.color(PP_FOREGROUNDCOLORINDEX, foreground).color(PP_BACKGROUNDCOLORINDEX, background).font(font);
    // Colours and font reach the control only as presentation parameters at creation, and the
    // control gets no window text.
    create(id, nullptr, pos, size, style, nullptr, params.data());
}

ULONG OSpin::send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The reply is read as a LONG and returned as ULONG, so a negative reply arrives as a large
    // number.
    return LONGFROMMR(WinSendMsg(hwnd_, msg, mp1, mp2));
}

ULONG OSpin::overrideSetLimits(LONG upper, LONG lower)
{
    return send(SPBM_OVERRIDESETLIMITS, longParam(upper), longParam(lower));
}

ULONG OSpin::queryLimits(LONG* upper, LONG* lower)
{
    return send(SPBM_QUERYLIMITS, MPFROMP(upper), MPFROMP(lower));
}

ULONG OSpin::setTextLimit(LONG limit)
{
    return send(SPBM_SETTEXTLIMIT, longParam(limit), nullptr);
}

ULONG OSpin::spinDown()
{
    return spinDown(1);
}

ULONG OSpin::spinDown(LONG count)
{
    return send(SPBM_SPINUP, longParam(count), nullptr);
}

ULONG OSpin::spinUp()
{
    return spinUp(1);
}

ULONG OSpin::spinUp(LONG count)
{
    return send(SPBM_SPINDOWN, longParam(count), nullptr);
}

ULONG OSpin::queryValue(LONG size, void* buffer)
{
    // The message carries the size in 16 bits, and size 0 asks for the value
    // as a number: a larger buffer is offered as 0xFFFF bytes, and a negative
    // size is refused rather than read as a large one.
    if (size < 0)
        return 0;
    USHORT carried = size > 0xFFFF ? 0xFFFF : static_cast<USHORT>(size);
    return send(SPBM_QUERYVALUE, MPFROMP(buffer), MPFROM2SHORT(carried, 0));
}

ULONG OSpin::querySelection(LONG* value)
{
    // A zero mp2 means size 0, so the value is stored as a LONG into *value, just as queryValue(0,
    // value) would do.
    return send(SPBM_QUERYVALUE, MPFROMP(value), nullptr);
}

ULONG OSpin::setArray(LONG count, char** array)
{
    // The count travels in the low 16 bits of mp2, and mp1 points at the caller's array of
    // strings.
    return send(SPBM_SETARRAY, MPFROMP(array), MPFROMSHORT(static_cast<USHORT>(count)));
}

ULONG OSpin::setLimits(LONG upper, LONG lower)
{
    return send(SPBM_SETLIMITS, longParam(upper), longParam(lower));
}

ULONG OSpin::setCurrentValue(LONG value)
{
    return send(SPBM_SETCURRENTVALUE, longParam(value), nullptr);
}

ULONG OSpin::setMaster(OSpin& master)
{
    // The master is named by its window handle.
    return send(SPBM_SETMASTER, MPFROMLONG(master.handle()), nullptr);
}

ULONG OSpinEventHandler::evSpinUpArrow(OSpin*)
{
    return 0;
}

ULONG OSpinEventHandler::evSpinDownArrow(OSpin*)
{
    return 0;
}

ULONG OSpinEventHandler::evSpinSetFocus(OSpin*)
{
    return 0;
}

ULONG OSpinEventHandler::evSpinKillFocus(OSpin*)
{
    return 0;
}

ULONG OSpinEventHandler::evSpinEndSpin(OSpin*)
{
    return 0;
}

ULONG OSpinEventHandler::evSpinChange(OSpin*)
{
    return 0;
}

OMsgResult OSpinEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    // Messages other than WM_CONTROL go on down the chain unchanged, and so does every message
    // while this handler is disabled for the window at index.
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_SPINBUTTON & 0xFFFF);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    // This is null when the notifying control is not an OSpin object, and the hooks then receive
    // null.
    OSpin* spin = dynamic_cast<OSpin*>(n.control());
    switch (n.code()) {
    case SPBN_UPARROW:
        evSpinUpArrow(spin);
        break;
    case SPBN_DOWNARROW:
        evSpinDownArrow(spin);
        break;
    case SPBN_SETFOCUS:
        evSpinSetFocus(spin);
        break;
    case SPBN_KILLFOCUS:
        evSpinKillFocus(spin);
        break;
    case SPBN_ENDSPIN:
        evSpinEndSpin(spin);
        break;
    case SPBN_CHANGE:
        evSpinChange(spin);
        break;
    default:
        break;
    }
    // The hooks' return values are ignored. Every own notification, known code or not, ends here
    // with the default result.
    return OMsgResult();
}
