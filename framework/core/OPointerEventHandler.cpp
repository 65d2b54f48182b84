/*
 * Decodes mouse messages into mouse events and keeps a pointer shape for each served window. event
 * picks a virtual slot by message number and builds an OMouseEvent from the packed position and
 * key flags. It passes unprocessed messages down the chain, and a processed pointer move also
 * shows the window's stored shape. Shapes live in shapes_, keyed by window pointer. storePointer
 * reuses the slot of a window no longer in the handler's table, and setPointer stores a shape and
 * shows it at once when the pointer is over the window.
 */
#include "framework/core/OPointerEventHandler.h"

#include "framework/core/OWindow.h"
#include "platform/api/ctl.h"

namespace {

// A stored 0 stands for the arrow.
HPOINTER shape(const OPointerHandle& pointer)
{
    return pointer.handle() ? pointer.handle() : OPointerHandle::arrow.handle();
}

} // namespace

void OPointerEventHandler::handleEventsFor(OWindow* window)
{
    OEventHandler::handleEventsFor(window);
    // Only a window the base actually took gets a slot; storing 0 also clears a shape left from an
    // earlier attachment of the same window.
    if (entryOf(window) >= 0)
        storePointer(window, OPointerHandle());
}

OPointerHandle OPointerEventHandler::pointerOf(const OWindow* window) const
{
    for (const Shape& s : shapes_)
        if (s.window == window && window)
            return s.pointer;
    return OPointerHandle();
}

void OPointerEventHandler::storePointer(const OWindow* window, const OPointerHandle& pointer)
{
    Shape* spare = nullptr;
    for (Shape& s : shapes_) {
        if (s.window == window) {
            s.pointer = pointer;
            return;
        }
        // The place of a window no longer served can be taken.
        if (!spare && (!s.window || entryOf(s.window) < 0))
            spare = &s;
    }
    // When every slot belongs to a served window, the shape is not stored.
    if (spare)
        *spare = Shape{window, pointer};
}

LONG OPointerEventHandler::entryOf(const OWindow* window) const
{
    for (LONG i = 0; i < queryWindowCount(); ++i)
        if (windowAt(i) == window)
            return i;
    return -1;
}

void OPointerEventHandler::evPointerMove(OMouseEvent&) {}
void OPointerEventHandler::evControlPointer(OMouseEvent&) {}
void OPointerEventHandler::evButton1Down(OMouseEvent&) {}
void OPointerEventHandler::evButton1Up(OMouseEvent&) {}
void OPointerEventHandler::evButton2Down(OMouseEvent&) {}
void OPointerEventHandler::evButton2Up(OMouseEvent&) {}
void OPointerEventHandler::evButton3Down(OMouseEvent&) {}
void OPointerEventHandler::evButton3Up(OMouseEvent&) {}
void OPointerEventHandler::evButton1Click(OMouseEvent&) {}
void OPointerEventHandler::evButton2Click(OMouseEvent&) {}
void OPointerEventHandler::evButton3Click(OMouseEvent&) {}
void OPointerEventHandler::evButton1DblClk(OMouseEvent&) {}
void OPointerEventHandler::evButton2DblClk(OMouseEvent&) {}
void OPointerEventHandler::evButton3DblClk(OMouseEvent&) {}

OMsgResult OPointerEventHandler::event(LONG index, OWindow*, const OMsg& msg)
{
    if (!isEnabled(index))
        return chain(index, msg);
    OWindow* window = windowAt(index);
    if (msg.msg() == WM_CONTROLPOINTER) {
        // The control id is the low word of mp1; the event names that child, with position 0, 0
        // and no key flags.
        OMouseEvent e(window->windowFromID(SHORT1FROMMP(msg.mp1())), OPoint(0, 0), 0);
        evControlPointer(e);
        return e.processed() ? OMsgResult() : chain(index, msg);
    }
    void (OPointerEventHandler::*slot)(OMouseEvent&) = nullptr;
    switch (msg.msg()) {
    case WM_MOUSEMOVE: slot = &OPointerEventHandler::evPointerMove; break;
    case WM_BUTTON1DOWN: slot = &OPointerEventHandler::evButton1Down; break;
    case WM_BUTTON1UP: slot = &OPointerEventHandler::evButton1Up; break;
    case WM_BUTTON2DOWN: slot = &OPointerEventHandler::evButton2Down; break;
    case WM_BUTTON2UP: slot = &OPointerEventHandler::evButton2Up; break;
    case WM_BUTTON3DOWN: slot = &OPointerEventHandler::evButton3Down; break;
    case WM_BUTTON3UP: slot = &OPointerEventHandler::evButton3Up; break;
    case WM_BUTTON1CLICK: slot = &OPointerEventHandler::evButton1Click; break;
    case WM_BUTTON2CLICK: slot = &OPointerEventHandler::evButton2Click; break;
    case WM_BUTTON3CLICK: slot = &OPointerEventHandler::evButton3Click; break;
    case WM_BUTTON1DBLCLK: slot = &OPointerEventHandler::evButton1DblClk; break;
    case WM_BUTTON2DBLCLK: slot = &OPointerEventHandler::evButton2DblClk; break;
    case WM_BUTTON3DBLCLK: slot = &OPointerEventHandler::evButton3DblClk; break;
    default: return chain(index, msg);
    }
    // Coordinates are the signed 16-bit halves of mp1, so a point left of or below the window
    // gives a negative value; a low word of 0xFFFB becomes x = -5.
    OPoint pos(static_cast<SHORT>(SHORT1FROMMP(msg.mp1())), static_cast<SHORT>(SHORT2FROMMP(msg.mp1())));
    // The high word of mp2 holds the key flags that isShiftKeyDown and the like test.
    OMouseEvent e(window, pos, SHORT2FROMMP(msg.mp2()));
    (this->*slot)(e);
    if (!e.processed())
        return chain(index, msg);
    if (msg.msg() == WM_MOUSEMOVE) {
        // A window that consumes its pointer moves always shows its own
        // pointer.
        HPOINTER wanted = shape(pointerOf(window));
        // Setting the pointer only when it differs keeps each move from resetting the same shape.
        if (wanted != WinQueryPointer(HWND_DESKTOP))
            WinSetPointer(HWND_DESKTOP, wanted);
    }
    // A non-zero result marks the mouse message as handled.
    return OMsgResult(MRFROMLONG(1));
}

void OPointerEventHandler::setPointer(int index, const OPointerHandle& pointer)
{
    if (!validEntry(index))
        return;
    OWindow* window = windowAt(index);
    storePointer(window, pointer);
    // A hidden window only keeps the shape, for use on later moves.
    if (!window->isVisible())
        return;
    ORect rect;
    window->queryRect(rect);
    OPoint pos;
    if (!queryPointerPos(pos) || !window->mapFromDesktop(pos))
        return;
    // The window counts from 0, 0 up to the rectangle's right and top edges, which are exclusive.
    bool inside = pos.x >= 0 && pos.x < rect.xRight && pos.y >= 0 && pos.y < rect.yTop;
    HPOINTER wanted = shape(pointer);
    if (inside && wanted != WinQueryPointer(HWND_DESKTOP))
        WinSetPointer(HWND_DESKTOP, wanted);
}

void OPointerEventHandler::setPointer(OWindow* window, const OPointerHandle& pointer)
{
    // A window that this handler does not serve is ignored.
    if (LONG i = entryOf(window); i >= 0)
        setPointer(i, pointer);
}

ULONG OPointerEventHandler::queryPointerPos(OPoint& pos)
{
    POINTL p;
    if (!WinQueryPointerPos(HWND_DESKTOP, &p))
        return 0;
    pos = OPoint(p.x, p.y);
    return 1;
}
