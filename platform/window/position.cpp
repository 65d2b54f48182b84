// Positions, z-order, showing and enabling, coordinate mapping.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

#include <algorithm>

namespace plat::wm {

namespace {

// Minimised frames are sized to this square.
constexpr LONG kIconSize = 32;

// Keeps the low 16 bits through a signed short. For example, 70000 becomes 4464 and -1 becomes
// 0xFFFF.
USHORT word16(LONG v)
{
    return static_cast<USHORT>(static_cast<SHORT>(v));
}

LONG frameWord(const Window* w, LONG index)
{
    // Sign-extends the stored 16 bits, so 0xFFFF reads back as -1.
    return static_cast<SHORT>(readWindowData(w, index, 2));
}

void setFrameWord(Window* w, LONG index, LONG value)
{
    writeWindowData(w, index, 2, word16(value));
}

// Minimise, maximise and restore of frames: turns the request into a plain
// position and size and keeps the restore words. Under lock.
void applyFrameState(Window* w, SWP& swp)
{
    ULONG style = w->style.load(std::memory_order_relaxed);
    bool normal = !(style & (WS_MINIMIZED | WS_MAXIMIZED));
    // The restore words are saved only from the normal state. Going from minimised to maximised
    // therefore keeps the size from before minimising.
    auto saveRestore = [&] {
        if (!normal)
            return;
        setFrameWord(w, QWS_XRESTORE, w->x);
        setFrameWord(w, QWS_YRESTORE, w->y);
        setFrameWord(w, QWS_CXRESTORE, w->cx);
        setFrameWord(w, QWS_CYRESTORE, w->cy);
    };
    // An already maximised frame keeps the caller's swp unchanged. Otherwise it fills its parent,
    // or becomes 0x0 without a parent.
    if (swp.fl & SWP_MAXIMIZE) {
        if (style & WS_MAXIMIZED)
            return;
        saveRestore();
        Window* p = w->parent;
        swp.x = 0;
        swp.y = 0;
        swp.cx = p ? p->cx : 0;
        swp.cy = p ? p->cy : 0;
        swp.fl |= SWP_MOVE | SWP_SIZE;
        w->style.store((style | WS_MAXIMIZED) & ~WS_MINIMIZED, std::memory_order_relaxed);
    } else if (swp.fl & SWP_MINIMIZE) {
        if (style & WS_MINIMIZED)
            return;
        saveRestore();
        // Without SWP_MOVE, the frame returns to its stored icon place. The place used is stored
        // again for next time.
        if (!(swp.fl & SWP_MOVE)) {
            swp.x = frameWord(w, QWS_XMINIMIZE);
            swp.y = frameWord(w, QWS_YMINIMIZE);
        }
        setFrameWord(w, QWS_XMINIMIZE, swp.x);
        setFrameWord(w, QWS_YMINIMIZE, swp.y);
        swp.cx = kIconSize;
        swp.cy = kIconSize;
        swp.fl |= SWP_MOVE | SWP_SIZE;
        w->style.store((style | WS_MINIMIZED) & ~WS_MAXIMIZED, std::memory_order_relaxed);
    } else if (swp.fl & SWP_RESTORE) {
        // Restoring a normal frame does nothing. Otherwise the saved words supply the place and
        // size.
        if (normal)
            return;
        swp.x = frameWord(w, QWS_XRESTORE);
        swp.y = frameWord(w, QWS_YRESTORE);
        swp.cx = frameWord(w, QWS_CXRESTORE);
        swp.cy = frameWord(w, QWS_CYRESTORE);
        swp.fl |= SWP_MOVE | SWP_SIZE;
        w->style.store(style & ~(WS_MINIMIZED | WS_MAXIMIZED), std::memory_order_relaxed);
    }
}

// What a change of place, size, z-order or visibility leaves to repaint.
// Child windows draw into their top-level window's surface, so a moved
// child is painted anew and the area it leaves goes back to the parent;
// a top-level window keeps its surface. Under lock.
void invalidateAfterChange(Window* w, bool wasVisible, bool isVisible, const RECTL& oldRect, bool zorderChanged,
                           std::vector<HWND>& syncPaint)
{
    Window* p = w->parent;
    // Nothing happens for windows without a parent, windows under the object window, or windows
    // invisible both before and after.
    if (!p || p == objectWindow() || (!wasVisible && !isVisible))
        return;
    RECTL newRect = rectInParent(w);
    bool moved = oldRect.xLeft != newRect.xLeft || oldRect.yBottom != newRect.yBottom;
    bool sized = oldRect.xRight - oldRect.xLeft != w->cx || oldRect.yTop - oldRect.yBottom != w->cy;
    bool topLevel = p == desktopWindow();
    // A window that becomes visible is painted whole, with its children.
    if (!wasVisible) {
        invalidateLocked(w, Region(windowRect(w)), true, &syncPaint);
        return;
    }
    // Child windows hand back to their parent the part of the old rectangle they left. For
    // example, moving from 0..50 to 20..70 in x exposes 0..20. When the z-order changed, the new
    // rectangle goes to the parent too, so overlapping siblings repaint in order.
    if (!topLevel) {
        Region exposed(oldRect);
        if (isVisible)
            exposed.subtract(newRect);
        if (zorderChanged && isVisible)
            exposed.unite(newRect);
        if (!exposed.isEmpty())
            invalidateLocked(p, exposed, true, &syncPaint);
    }
    if (!isVisible)
        return;
    // A moved child, or a resized window whose class has CS_SIZEREDRAW, is repainted whole.
    if ((moved && !topLevel) || (sized && w->cls && (w->cls->style & CS_SIZEREDRAW))) {
        invalidateLocked(w, Region(windowRect(w)), true, &syncPaint);
    } else if (sized) {
        Region grown(windowRect(w));
        grown.subtract(RECTL{0, 0, oldRect.xRight - oldRect.xLeft, oldRect.yTop - oldRect.yBottom});
        if (!grown.isEmpty())
            invalidateLocked(w, grown, true, &syncPaint);
    }
}

// Returns true only if the order actually changed. A target that is unknown, is w itself, belongs
// to another parent, or already sits directly above w changes nothing.
bool restack(Window* w, HWND behind)
{
    Window* p = w->parent;
    if (behind == HWND_TOP) {
        if (p->firstChild == w)
            return false;
    } else if (behind == HWND_BOTTOM) {
        if (p->lastChild == w)
            return false;
    } else {
        Window* s = findWindow(behind);
        if (!s || s == w || s->parent != p || w->above == s)
            return false;
    }
    unlinkFromParent(w);
    linkIntoParent(w, p, behind);
    return true;
}

} // namespace

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    // Positional initialisation in SWP's field order, from fl first to hwnd.
    SWP swp{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0};
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return FALSE;
        // Frame state is settled before WM_ADJUSTWINDOWPOS, so the owner sees the final place and
        // size of a minimise, maximise or restore.
        if (hasFrameWords(w))
            applyFrameState(w, swp);
    }
    if ((swp.fl & (SWP_MOVE | SWP_SIZE)) && !(swp.fl & SWP_NOADJUST))
        WinSendMsg(hwnd, WM_ADJUSTWINDOWPOS, &swp, nullptr);

    bool wasVisible, isVisible, sized, moved, shownChanged, nowShown, zorderChanged, topLevel;
    LONG oldCx, oldCy, newCx, newCy;
    std::vector<HWND> syncPaint;
    {
        Lock lk(lock());
        // The window is looked up again because it may have been destroyed while the lock was
        // released.
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        RECTL oldRect = rectInParent(w);
        topLevel = w->parent == desktopWindow();
        oldCx = w->cx;
        oldCy = w->cy;
        wasVisible = visibleChain(w);
        bool wasShown = w->style.load(std::memory_order_relaxed) & WS_VISIBLE;
        if (swp.fl & SWP_SIZE) {
            // Negative sizes become 0.
            w->cx = std::max<LONG>(swp.cx, 0);
            w->cy = std::max<LONG>(swp.cy, 0);
        }
        if (swp.fl & SWP_MOVE) {
            w->x = swp.x;
            w->y = swp.y;
        }
        zorderChanged = (swp.fl & SWP_ZORDER) && restack(w, swp.hwndInsertBehind);
        // SWP_SHOW wins when both show and hide are given.
        if (swp.fl & SWP_SHOW)
            w->style.fetch_or(WS_VISIBLE, std::memory_order_relaxed);
        else if (swp.fl & SWP_HIDE)
            w->style.fetch_and(~WS_VISIBLE, std::memory_order_relaxed);
        nowShown = w->style.load(std::memory_order_relaxed) & WS_VISIBLE;
        newCx = w->cx;
        newCy = w->cy;
        shownChanged = wasShown != nowShown;
        isVisible = visibleChain(w);
        sized = w->cx != oldCx || w->cy != oldCy;
        moved = w->x != oldRect.xLeft || w->y != oldRect.yBottom;
        // Nothing hidden waits to be painted, children included: showing
        // invalidates all of it again, and a stale entry would paint a
        // child before the siblings above it.
        if (!isVisible)
            validateLocked(w, nullptr, true);
        // With SWP_NOREDRAW, nothing is invalidated, not even the area a child left.
        if (!(swp.fl & SWP_NOREDRAW))
            invalidateAfterChange(w, wasVisible, isVisible, oldRect, zorderChanged, syncPaint);
    }
    // Notifications go out after the lock is dropped. WM_SIZE carries the old size in mp1 and the
    // new size in mp2, each cut to 16 bits.
    if (sized)
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(static_cast<USHORT>(oldCx), static_cast<USHORT>(oldCy)),
                   MPFROM2SHORT(static_cast<USHORT>(newCx), static_cast<USHORT>(newCy)));
    if (moved)
        WinSendMsg(hwnd, WM_MOVE, nullptr, nullptr);
    if (shownChanged)
        WinSendMsg(hwnd, WM_SHOW, MPFROMSHORT(nowShown ? TRUE : FALSE), nullptr);
    if (wasVisible && !isVisible)
        moveFocusOutOf(hwnd);
    // Top-level windows report what changed only when at least one bit is set.
    if (topLevel)
        if (ULONG tlc = (moved ? TLC_MOVED : 0) | (sized ? TLC_SIZED : 0) | (zorderChanged ? TLC_ZORDER : 0) |
                        (shownChanged ? (nowShown ? TLC_SHOWN : TLC_HIDDEN) : 0))
            notifyTopLevel(hwnd, tlc);
    if (swp.fl & SWP_ACTIVATE)
        WinSetActiveWindow(HWND_DESKTOP, hwnd);
    else if (swp.fl & SWP_DEACTIVATE) {
        // Focus is dropped only if the window's top-level window is the active one.
        if (topLevelWindow(hwnd) && WinQueryActiveWindow(HWND_DESKTOP) == topLevelWindow(hwnd))
            changeFocus(0);
    }
    paintSynchronously(syncPaint);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    return queryLocked(hwnd, pswp, [hwnd](const Window* w) {
        ULONG style = w->style.load(std::memory_order_relaxed);
        ULONG fl = 0;
        if (style & WS_MINIMIZED)
            fl |= SWP_MINIMIZE;
        if (style & WS_MAXIMIZED)
            fl |= SWP_MAXIMIZE;
        // The window above is reported as the one this window sits behind. The topmost window
        // reports HWND_TOP.
        HWND behind = w->above ? w->above->hwnd.load(std::memory_order_relaxed) : HWND_TOP;
        return SWP{fl, w->cy, w->cx, w->y, w->x, behind, hwnd, 0, 0};
    });
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl)
{
    return queryLocked(hwnd, prcl, windowRect);
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    // A null array or a count of zero or less fails.
    if (!prgptl || cwpt <= 0)
        return FALSE;
    Lock lk(lock());
    Window* from = findWindow(hwndFrom ? hwndFrom : HWND_DESKTOP);
    Window* to = findWindow(hwndTo ? hwndTo : HWND_DESKTOP);
    if (!from || !to)
        return FALSE;
    // Points shift by the difference of the two desktop origins. For example, from (10,20) to
    // (5,5), the point (1,1) becomes (6,16). Null handles mean the desktop.
    POINTL a = originOnDesktop(from), b = originOnDesktop(to);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    // Only the show or hide flag is given, so place, size and z-order stay as they are.
    return WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    return w && visibleChain(w) ? TRUE : FALSE;
}

BOOL WinIsWindowShowing(HWND hwnd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    // Unlike WinIsWindowVisible, a window covered by siblings, clipped away by ancestors or with
    // updates disabled is not showing.
    return w && !visibleRegionLocked(w, true).isEmpty() ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    bool changed;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return FALSE;
        ULONG old = fEnable ? w->style.fetch_and(~WS_DISABLED, std::memory_order_relaxed)
                            : w->style.fetch_or(WS_DISABLED, std::memory_order_relaxed);
        // True when the old disabled bit differs from the new state. For example, enabling a
        // disabled window gives true == true.
        changed = ((old & WS_DISABLED) != 0) == (fEnable != FALSE);
    }
    if (changed)
        WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    return withWindow(hwnd, [](Window* x) -> BOOL {
        return x && !(x->style.load(std::memory_order_relaxed) & WS_DISABLED) ? TRUE : FALSE;
    });
}

HWND WinWindowFromPoint(HWND hwndParent, PPOINTL pptl, BOOL fChildren)
{
    if (!pptl)
        return 0;
    Lock lk(lock());
    Window* w = findWindow(hwndParent);
    if (!w)
        return 0;
    LONG x = pptl->x, y = pptl->y;
    // The point is in hwndParent's coordinates and must lie inside it. Otherwise the result is 0.
    if (!rectContainsPoint(windowRect(w), x, y))
        return 0;
    for (;;) {
        Window* hit = nullptr;
        // The topmost child comes first, so it wins where children overlap. Only the child's own
        // WS_VISIBLE bit is tested.
        for (Window* c = w->firstChild; c; c = c->below)
            if ((c->style.load(std::memory_order_relaxed) & WS_VISIBLE) && rectContainsPoint(rectInParent(c), x, y)) {
                hit = c;
                break;
            }
        if (!hit)
            return w->hwnd.load(std::memory_order_relaxed);
        // The point moves into the hit child's coordinates before the search goes one level
        // deeper.
        x -= hit->x;
        y -= hit->y;
        w = hit;
        if (!fChildren)
            return w->hwnd.load(std::memory_order_relaxed);
    }
}
