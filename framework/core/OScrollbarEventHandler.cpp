/*
 * Turns scroll-bar notifications into one call per command. event reads the notifying child's id
 * from mp1, looks the child up in the served window and, when it is an OScrollbar, maps the raw
 * slider position into world units. The command word then selects one horizontal or vertical
 * virtual, whose result is ignored. Each default virtual does nothing and returns 0.
 */
#include "framework/core/OScrollbarEventHandler.h"

#include "framework/controls/OScrollbar.h"
#include "platform/api/ctl.h"

ULONG OScrollbarEventHandler::evHScrollLineLeft(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollLineRight(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollPageLeft(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollPageRight(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollSliderPosition(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollSliderTrack(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evHScrollEndScroll(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollLineUp(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollLineDown(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollPageUp(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollPageDown(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollSliderPosition(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollSliderTrack(OScrollbar*, LONG) { return 0; }
ULONG OScrollbarEventHandler::evVScrollEndScroll(OScrollbar*, LONG) { return 0; }

OMsgResult OScrollbarEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    bool horizontal = msg.msg() == WM_HSCROLL;
    // Other messages, and every message to a disabled entry, are passed on together with their
    // source window.
    if ((!horizontal && msg.msg() != WM_VSCROLL) || !isEnabled(index))
        return chainWithSource(index, source, msg);
    // Only an OScrollbar knows the world units; any other child counts as
    // no scroll bar.
    OWindow* child = windowAt(index)->windowFromID(SHORT1FROMMP(msg.mp1()));
    OScrollbar* bar = dynamic_cast<OScrollbar*>(child);
    // The position is the signed low word of mp2; without an OScrollbar it reaches the virtuals
    // unmapped.
    LONG pos = static_cast<SHORT>(SHORT1FROMMP(msg.mp2()));
    if (bar)
        pos = bar->mapHumbToWorld(pos);
    switch (SHORT2FROMMP(msg.mp2())) {
    // The command values are shared by both directions: for a vertical bar, LINELEFT and LINERIGHT
    // arrive as line up and line down, and PAGELEFT and PAGERIGHT as page up and down.
    case SB_LINELEFT:
        horizontal ? evHScrollLineLeft(bar, pos) : evVScrollLineUp(bar, pos);
        break;
    case SB_LINERIGHT:
        horizontal ? evHScrollLineRight(bar, pos) : evVScrollLineDown(bar, pos);
        break;
    case SB_PAGELEFT:
        horizontal ? evHScrollPageLeft(bar, pos) : evVScrollPageUp(bar, pos);
        break;
    case SB_PAGERIGHT:
        horizontal ? evHScrollPageRight(bar, pos) : evVScrollPageDown(bar, pos);
        break;
    case SB_SLIDERPOSITION:
        horizontal ? evHScrollSliderPosition(bar, pos) : evVScrollSliderPosition(bar, pos);
        break;
    case SB_SLIDERTRACK:
        horizontal ? evHScrollSliderTrack(bar, pos) : evVScrollSliderTrack(bar, pos);
        break;
    case SB_ENDSCROLL:
        horizontal ? evHScrollEndScroll(bar, pos) : evVScrollEndScroll(bar, pos);
        break;
    // An unknown command still ends the message with result 0, without calling any virtual.
    default:
        break;
    }
    return OMsgResult();
}
