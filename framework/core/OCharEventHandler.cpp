/*
 * Turns WM_CHAR messages into OCharEvent objects and offers each one to the hooks in turn,
 * stopping once a hook marks it processed. key sees every message; for presses, keyDown comes
 * next, then virtualKeyDown or charKeyDown. The lock states are kept in the handler across
 * messages and copied into each event.
 */
#include "framework/core/OCharEventHandler.h"

void OCharEventHandler::key(OCharEvent&) {}

void OCharEventHandler::keyDown(OCharEvent&) {}

OMsgResult OCharEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() != WM_CHAR || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OCharEvent e(charFlags(msg.mp1()), charRepeat(msg.mp1()), charScanCode(msg.mp1()), charCode(msg.mp2()),
                 charVirtualKey(msg.mp2()));
    if (e.isVirtualKey()) {
        // The toggle bit of a Num Lock or Caps Lock message becomes the stored state. Until such a
        // message arrives, the state is 0.
        ULONG toggled = (e.flags() & KC_TOGGLE) ? 1 : 0;
        if (e.virtualKey() == VK_NUMLOCK)
            numLock_ = toggled;
        else if (e.virtualKey() == VK_CAPSLOCK)
            capsLock_ = toggled;
    }
    e.numLock_ = numLock_;
    e.capsLock_ = capsLock_;
    key(e);
    // Key releases reach only key().
    if (!e.processed() && !e.isKeyUp()) {
        keyDown(e);
        if (!e.processed()) {
            // A key with both a virtual key and a character, such as Enter, goes to virtualKeyDown
            // only.
            if (e.isVirtualKey())
                virtualKeyDown(e);
            else if (e.isChar())
                charKeyDown(e);
        }
    }
    return e.processed() ? OMsgResult(MRFROMLONG(1)) : chainWithSource(index, source, msg);
}
