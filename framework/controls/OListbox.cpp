/*
 * Creates or adopts list boxes and turns their WM_CONTROL notifications into calls on
 * OListboxEventHandler. The shorter constructors delegate to the full one with origin and zero
 * size. event follows the same route as the other families: it chains other messages, drops
 * private-class notices, passes foreign ones on with the control as source and dispatches its own
 * codes to a hook.
 */
#include "framework/controls/OListbox.h"

#include "framework/controls/OControlNotification.h"
#include "platform/api/ctl.h"

OListbox::OListbox(const OWindowHandle& listbox) : OWindow(listbox)
{
    // The class name is recorded before subclassing, so it is already set when
    // subclassMainWindowProc runs.
    setClassName(CLASS_LISTBOX);
    subclassMainWindowProc();
}

OListbox::OListbox(ULONG id, OWindow* parent) : OListbox(id, parent, OPoint(0, 0), OSize(0, 0), OStyle()) {}

OListbox::OListbox(ULONG id, OWindow* parent, const OStyle& style)
    : OListbox(id, parent, OPoint(0, 0), OSize(0, 0), style)
{
}

OListbox::OListbox(ULONG id, OWindow* parent, const OPoint& pos, const OSize& size, const OStyle& style)
    : OWindow(id, parent, parent, WC_LISTBOX)
{
    // STYLE_NOADJUSTPOS is ORed into every style passed here.
    create(id, nullptr, pos, size, style | STYLE_NOADJUSTPOS, nullptr, nullptr);
}

ULONG OListboxEventHandler::evLBEnter(OListbox*)
{
    return 0;
}

ULONG OListboxEventHandler::evLBKillFocus(OListbox*)
{
    return 0;
}

ULONG OListboxEventHandler::evLBScroll(OListbox*)
{
    return 0;
}

ULONG OListboxEventHandler::evLBSetFocus(OListbox*)
{
    return 0;
}

ULONG OListboxEventHandler::evLBSelect(OListbox*)
{
    return 0;
}

OMsgResult OListboxEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_LISTBOX & 0xFFFF);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    // This is null when the control object is not an OListbox, so the hooks must accept a null
    // argument.
    OListbox* listbox = dynamic_cast<OListbox*>(n.control());
    switch (n.code()) {
    case LN_ENTER:
        evLBEnter(listbox);
        break;
    case LN_KILLFOCUS:
        evLBKillFocus(listbox);
        break;
    case LN_SCROLL:
        evLBScroll(listbox);
        break;
    case LN_SETFOCUS:
        evLBSetFocus(listbox);
        break;
    case LN_SELECT:
        evLBSelect(listbox);
        break;
    default:
        break;
    }
    return OMsgResult();
}
