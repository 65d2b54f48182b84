// Scroll-bar notifications (WM_HSCROLL, WM_VSCROLL) decoded into one call
// per direction and command, with the position in the bar's world units.
#pragma once

#include "framework/core/OEventHandler.h"

class OScrollbar;

class OScrollbarEventHandler : public OEventHandler {
public:
    // Each gets the notifying scroll bar's object (null when the id names
    // no child holding an OScrollbar) and the position; results are ignored.
    virtual ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollLineRight(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollPageRight(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos);
    virtual ULONG evHScrollEndScroll(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollLineUp(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollLineDown(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollPageUp(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollPageDown(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos);
    virtual ULONG evVScrollEndScroll(OScrollbar* bar, LONG pos);

    // Scroll messages end here with result 0; others go on.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};
