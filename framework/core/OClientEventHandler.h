// The notifications a client area receives: paint, focus, activation,
// size, close, timer and help.
#pragma once

#include "framework/core/OEventHandler.h"
#include "framework/core/OSize.h"

class OClientEventHandler : public OEventHandler {
public:
    // Each returns non-zero when it handled the message, which then goes no
    // further (result 0).
    virtual ULONG evPaint();
    virtual ULONG evSetFocus(ULONG gaining);
    virtual ULONG evFocusChange(ULONG gaining);
    virtual ULONG evActivate(ULONG active);
    virtual ULONG evSize(OSize& newSize, OSize& oldSize);
    // WM_CLOSE never goes further. Non-zero (the default) ends the thread's
    // message loop: WM_QUIT is posted to the window.
    virtual ULONG evClose();
    virtual ULONG evTimer(USHORT id);
    virtual ULONG evHelp(USHORT id);

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
};
