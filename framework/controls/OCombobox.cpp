#include "framework/controls/OCombobox.h"

#include "framework/controls/OControlNotification.h"
#include "framework/controls/OListbox.h"
#include "platform/api/ctl.h"

OCombobox::OCombobox(const OWindowHandle& combobox) : OWindow(combobox)
{
    subclassMainWindowProc();
}

OCombobox::OCombobox(ULONG id, OWindow* parent) : OCombobox(id, parent, STYLE_SIMPLE) {}

// The list-box bit 0x4 is added as the list boxes add it; for a combination
// box the same bit reads as the drop-down-list kind, and the layer decides
// which kind wins when several are set.
OCombobox::OCombobox(ULONG id, OWindow* parent, const OStyle& style) : OWindow(id, parent, parent, WC_COMBOBOX)
{
    create(id, nullptr, style | OListbox::STYLE_NOADJUSTPOS, nullptr, nullptr);
}

ULONG OComboboxEventHandler::evCBEnter(OCombobox*)
{
    return 0;
}

ULONG OComboboxEventHandler::evCBSelect(OCombobox*)
{
    return 0;
}

OMsgResult OComboboxEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_COMBOBOX & 0xFFFF);
    if (!n.isOwn())
        return n.isConsumed() ? OMsgResult() : chainWithSource(index, n.passOnSource(source), msg);
    OCombobox* combobox = dynamic_cast<OCombobox*>(n.control());
    switch (n.code()) {
    case CBN_ENTER:
        evCBEnter(combobox);
        break;
    case CBN_LBSELECT:
        evCBSelect(combobox);
        break;
    default:
        break;
    }
    return OMsgResult();
}
