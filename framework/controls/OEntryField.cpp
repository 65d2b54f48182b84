/*
 * Creates entry fields and turns their WM_CONTROL notifications into calls on
 * OEntryFieldEventHandler. event classifies each message through OControlNotification and consumes
 * or passes on any notice that is not an entry field's. For its own notices it dispatches by code
 * to one overridable hook and ignores the hook's return value.
 */
#include "framework/controls/OEntryField.h"

#include "framework/controls/OControlNotification.h"
#include "platform/api/ctl.h"

OEntryField::OEntryField(ULONG id, OWindow* parent, const char* text) : OEntryField(id, parent, OStyle(), text) {}

OEntryField::OEntryField(ULONG id, OWindow* parent, const OStyle& style, const char* text)
    : OWindow(id, parent, parent, WC_ENTRYFIELD)
{
    // STYLE_AUTOSIZE is ORed into every style, so a caller cannot create a field without it.
    create(id, text, OPoint(0, 0), OSize(-1, -1), style | STYLE_AUTOSIZE, nullptr, nullptr);
}

ULONG OEntryFieldEventHandler::evEFChange(OEntryField*)
{
    return 0;
}

ULONG OEntryFieldEventHandler::evEFKillFocus(OEntryField*)
{
    return 0;
}

ULONG OEntryFieldEventHandler::evEFMemFull(OEntryField*)
{
    return 0;
}

ULONG OEntryFieldEventHandler::evEFOverflow(OEntryField*)
{
    return 0;
}

ULONG OEntryFieldEventHandler::evEFScroll(OEntryField*)
{
    return 0;
}

ULONG OEntryFieldEventHandler::evEFSetFocus(OEntryField*)
{
    return 0;
}

OMsgResult OEntryFieldEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    // Other messages, and any message while isEnabled(index) is false, go down the chain
    // untouched.
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_ENTRYFIELD & 0xFFFF);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    // The cast yields null when the control object is not an OEntryField, and the hooks then
    // receive null.
    OEntryField* field = dynamic_cast<OEntryField*>(n.control());
    switch (n.code()) {
    case EN_CHANGE:
        evEFChange(field);
        break;
    case EN_KILLFOCUS:
        evEFKillFocus(field);
        break;
    case EN_MEMFULL:
        evEFMemFull(field);
        break;
    case EN_OVERFLOW:
        evEFOverflow(field);
        break;
    case EN_SCROLL:
        evEFScroll(field);
        break;
    case EN_SETFOCUS:
        evEFSetFocus(field);
        break;
    // Unlisted codes still end in the empty result below, so they are consumed, not chained.
    default:
        break;
    }
    return OMsgResult();
}
