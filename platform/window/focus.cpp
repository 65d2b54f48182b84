// Focus, activation and capture. There is one focus window and one active
// top-level window for the whole desktop.
//
// A focus change sends, in this order:
//   1. WM_FOCUSCHANGE to the window losing the focus (mp1 the new focus
//      window, mp2 FALSE in its low word), then WM_SETFOCUS (mp1 the new focus
//      window, mp2 FALSE);
//   2. when the top-level window changes: WM_ACTIVATE (mp1 FALSE, mp2 the
//      window) to the one being deactivated, then WM_ACTIVATE (mp1 TRUE) to
//      the one being activated;
//   3. WM_FOCUSCHANGE (mp2 TRUE) and WM_SETFOCUS (mp2 TRUE) to the window
//      gaining the focus, mp1 the window that lost it.
// The state changes before the first message, so WinQueryFocus answers the
// new window throughout. A handler that moves the focus again ends the
// sequence of the change it interrupted.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

namespace plat::wm {

namespace {

bool canTakeFocus(const Window* w)
{
    return w && !isSpecial(w) && !w->dying && visibleChain(w) && enabledChain(w);
}

HWND handleOf(const Window* w)
{
    return w ? w->hwnd.load(std::memory_order_relaxed) : 0;
}

// Where the focus goes when a top-level window is activated.
Window* focusTargetIn(Window* top)
{
    Window* last = findWindow(top->lastFocus);
    if (last && (last == top || isDescendant(last, top)) && canTakeFocus(last))
        return last;
    return top;
}

} // namespace

BOOL changeFocus(HWND newFocus)
{
    HWND old, oldTop, newTop;
    uint64_t generation;
    {
        Lock lk(lock());
        Globals& g = globals();
        Window* n = findWindow(newFocus);
        Window* nt = topLevelOf(n);
        old = findWindow(g.focus) ? g.focus : 0;
        oldTop = findWindow(g.active) ? g.active : 0;
        newTop = handleOf(nt);
        if (old == newFocus && oldTop == newTop)
            return TRUE;
        g.focus = newFocus;
        g.active = newTop;
        if (nt)
            nt->lastFocus = newFocus;
        generation = ++g.focusGeneration;
    }
    auto stillCurrent = [generation] {
        Lock lk(lock());
        return globals().focusGeneration == generation;
    };
    if (old && old != newFocus) {
        WinSendMsg(old, WM_FOCUSCHANGE, MPFROMHWND(newFocus), MPFROM2SHORT(FALSE, 0));
        if (!stillCurrent())
            return TRUE;
        WinSendMsg(old, WM_SETFOCUS, MPFROMHWND(newFocus), MPFROMSHORT(FALSE));
        if (!stillCurrent())
            return TRUE;
    }
    if (oldTop != newTop) {
        if (oldTop) {
            WinSendMsg(oldTop, WM_ACTIVATE, MPFROMSHORT(FALSE), MPFROMHWND(oldTop));
            if (!stillCurrent())
                return TRUE;
        }
        if (newTop) {
            WinSendMsg(newTop, WM_ACTIVATE, MPFROMSHORT(TRUE), MPFROMHWND(newTop));
            if (!stillCurrent())
                return TRUE;
        }
    }
    if (newFocus && old != newFocus) {
        WinSendMsg(newFocus, WM_FOCUSCHANGE, MPFROMHWND(old), MPFROM2SHORT(TRUE, 0));
        if (!stillCurrent())
            return TRUE;
        WinSendMsg(newFocus, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    }
    return TRUE;
}

void moveFocusOutOf(HWND hwnd)
{
    HWND target = 0;
    {
        Lock lk(lock());
        Globals& g = globals();
        Window* w = findWindow(hwnd);
        if (!w)
            return;
        Window* f = findWindow(g.focus);
        Window* a = findWindow(g.active);
        bool holdsFocus = f && (f == w || isDescendant(f, w));
        bool holdsActive = a && (a == w || isDescendant(a, w));
        if (!holdsFocus && !holdsActive)
            return;
        for (Window* p = w->parent; holdsFocus && p && !isSpecial(p); p = p->parent)
            if (canTakeFocus(p)) {
                target = handleOf(p);
                break;
            }
        if (!target && w->parent == desktopWindow()) {
            // A top-level window goes: its owner's top-level window takes over.
            Window* ot = topLevelOf(findWindow(w->ownerHwnd));
            if (ot && ot != w && canTakeFocus(ot))
                target = handleOf(focusTargetIn(ot));
        }
    }
    changeFocus(target);
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwndFocus)
{
    if (hwndFocus && hwndFocus != HWND_DESKTOP) {
        Lock lk(lock());
        if (!canTakeFocus(findWindow(hwndFocus)))
            return FALSE;
    } else {
        hwndFocus = 0;
    }
    return changeFocus(hwndFocus);
}

HWND WinQueryFocus(HWND /*hwndDesktop*/)
{
    Lock lk(lock());
    return findWindow(globals().focus) ? globals().focus : 0;
}

BOOL WinSetActiveWindow(HWND /*hwndDesktop*/, HWND hwnd)
{
    HWND target;
    {
        Lock lk(lock());
        Window* top = topLevelOf(findWindow(hwnd));
        if (!canTakeFocus(top))
            return FALSE;
        if (globals().active == handleOf(top))
            return TRUE;
        target = handleOf(focusTargetIn(top));
    }
    return changeFocus(target);
}

HWND WinQueryActiveWindow(HWND /*hwndDesktop*/)
{
    Lock lk(lock());
    return findWindow(globals().active) ? globals().active : 0;
}

BOOL WinSetCapture(HWND /*hwndDesktop*/, HWND hwnd)
{
    if (hwnd == HWND_DESKTOP)
        hwnd = 0;
    HWND wakeTracking = 0;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (hwnd && (!w || isSpecial(w) || w->dying))
            return FALSE;
        if (globals().capture == hwnd)
            return TRUE;
        // A rectangle tracking loop on the window that loses the capture
        // ends; it may be waiting for a message.
        Window* old = findWindow(globals().capture);
        if (old && old->queue && old->queue->track.hwnd == globals().capture)
            wakeTracking = globals().capture;
        globals().capture = hwnd;
    }
    if (wakeTracking)
        WinPostMsg(wakeTracking, WM_NULL, nullptr, nullptr);
    const DisplayHooks* h = displayHooks();
    if (h && h->captureChanged)
        h->captureChanged(hwnd);
    return TRUE;
}

HWND WinQueryCapture(HWND /*hwndDesktop*/)
{
    Lock lk(lock());
    return findWindow(globals().capture) ? globals().capture : 0;
}
