// Update regions, WM_PAINT bookkeeping, scrolling and the visible region.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

namespace plat::wm {

namespace {

// Paint tokens handed out by WinBeginPaint while no graphics hooks are set.
constexpr HPS kPaintTokenBase = 0x7E000000;

// Describes the paint that one WinBeginPaint handed out while no paint hooks were set.
// paintTokenInfo reads it, and WinEndPaint erases it.
struct PaintToken {
    HWND hwnd;
    Region paint;
};

// haveHooks decides how WinBeginPaint and WinEndPaint behave. With hooks set, they call the copied
// hooks. Without hooks, they hand out and check entries in tokens. nextToken starts one above the
// base value and only counts up.
struct PaintState {
    bool haveHooks = false;
    PaintHooks hooks{};
    std::unordered_map<HPS, PaintToken> tokens;
    HPS nextToken = kPaintTokenBase + 1;
};

// Allocated once and never freed, so a caller still reaches valid state while static objects are
// being destroyed.
PaintState& paintState()  // under lock
{
    static auto* s = new PaintState;
    return *s;
}

// Tests only the window's own WS_VISIBLE bit. Hidden ancestors are left to visibleChain.
bool shown(const Window* w)
{
    return w->style.load(std::memory_order_relaxed) & WS_VISIBLE;
}

// Applies `op` to the window and, where invalidation reaches them, to its
// children with the area in their coordinates. Children are included when
// asked for, and always when the window draws over them (no WS_CLIPCHILDREN).
template <class Op>
void forAreaAndChildren(Window* w, const Region* area, bool includeChildren, Op op)
{
    // The window itself is handled before any child, so parents always come first. A null area
    // means the whole window and is passed down unchanged.
    op(w, area);
    // Children are skipped only when the caller did not ask for them and the window clips them
    // away anyway.
    if (!includeChildren && (w->style.load(std::memory_order_relaxed) & WS_CLIPCHILDREN))
        return;
    for (Window* c = w->firstChild; c; c = c->below) {
        if (!shown(c))
            continue;
        if (!area) {
            forAreaAndChildren(c, nullptr, includeChildren, op);
            continue;
        }
        // The area moves into the child's coordinates and is clipped to the child. For example, an
        // area spanning x 10..50 over a child at x=20 becomes -10..30, and then 0..30 after
        // clipping. A child the area misses is not visited, and neither are its descendants.
        Region rc = *area;
        rc.offset(-c->x, -c->y);
        rc.intersect(windowRect(c));
        if (!rc.isEmpty())
            forAreaAndChildren(c, &rc, includeChildren, op);
    }
}

// The walk is pre-order, so parents are listed before their children. It recurses into every
// child, hidden ones included; needsPaint filters out windows that are not visible through their
// ancestors.
void collectNeedingPaint(Window* w, std::vector<HWND>& out)
{
    if (needsPaint(w))
        out.push_back(w->hwnd.load(std::memory_order_relaxed));
    for (Window* c = w->firstChild; c; c = c->below)
        collectNeedingPaint(c, out);
}

} // namespace

// A pending update alone is not enough. The window must also be visible through all its ancestors
// and have updates enabled along the chain.
bool needsPaint(const Window* w)
{
    return !w->update.isEmpty() && visibleChain(w) && updatesEnabledChain(w);
}

// Keeps the queue's paintPending list in step with the update region. A window with a queue is
// listed exactly once while its update is non-empty, and paintQueued guards against duplicates.
// wakeQueue lets a thread sleeping in its message loop notice the new WM_PAINT. A window without a
// queue still keeps its region but is never listed.
void setUpdateRegion(Window* w, Region region)
{
    w->update = std::move(region);
    Queue* q = w->queue;
    if (!q)
        return;
    if (!w->update.isEmpty() && !w->paintQueued) {
        q->paintPending.push_back(w);
        w->paintQueued = true;
        wakeQueue(q);
    } else if (w->update.isEmpty() && w->paintQueued) {
        std::erase(q->paintPending, w);
        w->paintQueued = false;
    }
}

// With honourUpdateDisabled set, a window that has updates disabled somewhere up its chain counts
// as showing nothing. The desktop is always its whole rectangle.
Region visibleRegionLocked(const Window* w, bool honourUpdateDisabled, bool clipChildren)
{
    if (w == desktopWindow())
        return Region(windowRect(w));
    if (!visibleChain(w) || (honourUpdateDisabled && !updatesEnabledChain(w)))
        return Region();
    Region r(windowRect(w));
    // Walk up to the top-level window: each level clips to its parent and,
    // with WS_CLIPSIBLINGS, loses the siblings above it. Top-level windows
    // have surfaces of their own, so the desktop clips nothing.
    LONG ox = 0, oy = 0;  // origin of c in w's coordinates
    for (const Window* c = w; c->parent && c->parent != desktopWindow(); c = c->parent) {
        const Window* p = c->parent;
        // This is the parent's origin in w's coordinates. For example, w at (5,5) inside a 20x20
        // parent gives px = py = -5, so r is clipped to -5..15 on each axis.
        LONG px = ox - c->x, py = oy - c->y;
        r.intersect(RECTL{px, py, px + p->cx, py + p->cy});
        // Siblings are listed from the top down, starting at firstChild, so those met before c lie
        // above it. Only the visible ones are cut out.
        if (c->style.load(std::memory_order_relaxed) & WS_CLIPSIBLINGS)
            for (const Window* s = p->firstChild; s && s != c; s = s->below)
                if (shown(s))
                    r.subtract(RECTL{px + s->x, py + s->y, px + s->x + s->cx, py + s->y + s->cy});
        ox = px;
        oy = py;
        // Once nothing is left, no higher level can add anything back.
        if (r.isEmpty())
            break;
    }
    // Visible children are cut out only when the caller asks for it and the window itself has
    // WS_CLIPCHILDREN.
    if (clipChildren && (w->style.load(std::memory_order_relaxed) & WS_CLIPCHILDREN))
        for (const Window* c = w->firstChild; c; c = c->below)
            if (shown(c))
                r.subtract(rectInParent(c));
    return r;
}

void invalidateLocked(Window* w, const Region& area, bool includeChildren, std::vector<HWND>* syncPaint)
{
    // The object window never collects updates.
    if (w == objectWindow())
        return;
    if (w == desktopWindow()) {
        // The desktop itself paints nothing; its top-level windows are asked to.
        for (Window* c = w->firstChild; c; c = c->below) {
            Region rc = area;
            rc.offset(-c->x, -c->y);
            rc.intersect(windowRect(c));
            if (shown(c) && !rc.isEmpty())
                invalidateLocked(c, rc, true, syncPaint);
        }
        return;
    }
    // Each reached window gains only the part of the area it can show. Updates are still collected
    // while a window has updates disabled, and needsPaint holds them back until updates are
    // enabled again. WS_SYNCPAINT windows are listed so that the caller can paint them once the
    // lock is released.
    forAreaAndChildren(w, &area, includeChildren, [&](Window* x, const Region* a) {
        Region add = *a;
        add.intersect(visibleRegionLocked(x, false));
        if (add.isEmpty())
            return;
        Region u = x->update;
        u.unite(add);
        setUpdateRegion(x, std::move(u));
        if (syncPaint && (x->style.load(std::memory_order_relaxed) & WS_SYNCPAINT))
            syncPaint->push_back(x->hwnd.load(std::memory_order_relaxed));
    });
}

// A null area empties the whole update of each reached window. Otherwise only the area is removed.
// Windows with nothing pending are left alone and keep their serial.
void validateLocked(Window* w, const Region* area, bool includeChildren)
{
    forAreaAndChildren(w, area, includeChildren, [](Window* x, const Region* a) {
        if (x->update.isEmpty())
            return;
        Region u;
        if (a) {
            u = x->update;
            u.subtract(*a);
        }
        // The serial changes so that a finishPaint already in progress leaves the remaining update
        // alone.
        ++x->paintSerial;
        setUpdateRegion(x, std::move(u));
    });
}

// An unknown window reports 0.
uint32_t paintSerialOf(HWND hwnd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    return w ? w->paintSerial : 0;
}

// The update is cleared only if the serial is unchanged, that is, the handler neither called
// WinBeginPaint nor validated. Without this, a window that ignores WM_PAINT would be picked again
// at once. If the handler did begin painting, anything invalidated since then stays pending.
void finishPaint(HWND hwnd, uint32_t serialBefore)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (w && w->paintSerial == serialBefore && !w->update.isEmpty()) {
        ++w->paintSerial;
        setUpdateRegion(w, Region());
    }
}

void paintSynchronously(const std::vector<HWND>& windows)
{
    // Each window is looked up again under the lock and skipped if it has gone or no longer needs
    // paint. The send happens outside the lock because a paint handler calls back into this layer.
    for (HWND h : windows) {
        uint32_t serial;
        {
            Lock lk(lock());
            Window* w = findWindow(h);
            if (!w || !needsPaint(w))
                continue;
            serial = w->paintSerial;
        }
        WinSendMsg(h, WM_PAINT, nullptr, nullptr);
        finishPaint(h, serial);
    }
}

BOOL visibleRegion(HWND hwnd, Region* region)
{
    // Honours disabled updates, so a window with updates disabled reports an empty region.
    return queryLocked(hwnd, region, [](const Window* w) { return visibleRegionLocked(w, true); });
}

BOOL updateRegion(HWND hwnd, Region* region)
{
    return queryLocked(hwnd, region, [](const Window* w) { return w->update; });
}

// Passing null clears the hooks and returns to token-based paints.
void setPaintHooks(const PaintHooks* hooks)
{
    Lock lk(lock());
    PaintState& s = paintState();
    s.haveHooks = hooks != nullptr;
    s.hooks = hooks ? *hooks : PaintHooks{};
}

// Only finds tokens handed out while no hooks were set. Either output pointer may be null.
BOOL paintTokenInfo(HPS hps, HWND* phwnd, Region* paint)
{
    Lock lk(lock());
    auto& tokens = paintState().tokens;
    auto it = tokens.find(hps);
    if (it == tokens.end())
        return FALSE;
    if (phwnd)
        *phwnd = it->second.hwnd;
    if (paint)
        *paint = it->second.paint;
    return TRUE;
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    std::vector<HWND> syncPaint;
    {
        Lock lk(lock());
        // A null handle means the desktop, and a null rectangle means the whole window.
        Window* w = findWindow(hwnd ? hwnd : HWND_DESKTOP);
        if (!w)
            return FALSE;
        invalidateLocked(w, Region(prcl ? *prcl : windowRect(w)), fIncludeChildren != FALSE, &syncPaint);
    }
    // WS_SYNCPAINT windows are painted only after the lock is dropped.
    paintSynchronously(syncPaint);
    return TRUE;
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w))
        return FALSE;
    Region area(prcl ? *prcl : windowRect(w));
    // A null rectangle clears each reached update completely rather than subtracting the window
    // rectangle.
    validateLocked(w, prcl ? &area : nullptr, fIncludeChildren != FALSE);
    return TRUE;
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    // The rectangle is written even when nothing is pending (the bounds of an empty region). The
    // return value tells whether anything is waiting.
    if (prcl)
        *prcl = w->update.bounds();
    return w->update.isEmpty() ? FALSE : TRUE;
}

BOOL WinUpdateWindow(HWND hwnd)
{
    std::vector<HWND> windows;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w)
            return FALSE;
        // The window and its descendants are painted at once, parents before children, outside the
        // lock.
        collectNeedingPaint(w, windows);  // parents before children
    }
    paintSynchronously(windows);
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint)
{
    Region paint;
    PaintHooks hooks{};
    bool haveHooks;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w)
            return 0;
        // The desktop, object and other special windows get an empty paint region and keep their
        // update state.
        if (!isSpecial(w)) {
            paint = w->update;
            paint.intersect(visibleRegionLocked(w, false));
            // Bumping the serial makes finishPaint keep anything invalidated while the handler
            // draws.
            ++w->paintSerial;
            setUpdateRegion(w, Region());
        }
        PaintState& s = paintState();
        haveHooks = s.haveHooks;
        if (haveHooks) {
            hooks = s.hooks;
        } else {
            // A zero handle gets a fresh token. A handle passed in is recorded as given.
            if (!hps)
                hps = s.nextToken++;
            s.tokens[hps] = PaintToken{hwnd, paint};
        }
    }
    if (prclPaint)
        *prclPaint = paint.bounds();
    if (!haveHooks)
        return hps;
    // The hook runs outside the lock. With hooks set but no beginPaint hook, the result is 0.
    return hooks.beginPaint ? hooks.beginPaint(hwnd, hps, paint) : 0;
}

BOOL WinEndPaint(HPS hps)
{
    PaintHooks hooks;
    {
        Lock lk(lock());
        PaintState& s = paintState();
        // Token handles are checked first. Any other handle goes to the endPaint hook, or fails
        // when no hooks are set.
        if (s.tokens.erase(hps))
            return TRUE;
        if (!s.haveHooks)
            return FALSE;
        hooks = s.hooks;
    }
    return hooks.endPaint ? hooks.endPaint(hps) : FALSE;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* prclScroll, const RECTL* prclClip, HRGN /*hrgnUpdate*/,
                     PRECTL prclUpdate, ULONG flOptions)
{
    // Region complexity results.
    constexpr LONG kError = 0, kNull = 1, kRect = 2, kComplex = 3;
    std::vector<HWND> syncPaint;
    RECTL source;
    PaintHooks hooks{};
    Region uncovered;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return kError;
        RECTL win = windowRect(w);
        RECTL area = prclScroll ? rectIntersection(*prclScroll, win) : win;
        RECTL clip = prclClip ? rectIntersection(*prclClip, win) : win;
        // source is the scroll area clipped to the clip rectangle and the window.
        source = rectIntersection(area, clip);
        // Corners are listed left, bottom, right, top. For example, with source 0,0,100,100 and
        // dy=10, the shifted rectangle clipped to the source is 0,10,100,100, so the strip
        // 0,0,100,10 is uncovered.
        RECTL target = rectIntersection(RECTL{source.xLeft + dx, source.yBottom + dy, source.xRight + dx,
                                              source.yTop + dy},
                                        source);
        uncovered = Region(source);
        uncovered.subtract(target);

        // The pending update moves with the contents it belongs to.
        Region moved = w->update;
        // Pending update inside the scroll area is shifted by dx, dy and clipped to the source.
        // Update outside the area stays where it is. The serial changes only when the region
        // really changes.
        moved.intersect(area);
        moved.offset(dx, dy);
        moved.intersect(source);
        Region kept = w->update;
        kept.subtract(area);
        kept.unite(moved);
        if (!(kept == w->update)) {
            ++w->paintSerial;
            setUpdateRegion(w, std::move(kept));
        }
        // Only children overlapping the scroll area move. Their new places are not repainted here.
        if (flOptions & SW_SCROLLCHILDREN)
            for (Window* c = w->firstChild; c; c = c->below)
                if (!rectIsEmpty(rectIntersection(rectInParent(c), area))) {
                    c->x += dx;
                    c->y += dy;
                }
        // The uncovered strip becomes update only when asked for. Children take part only when
        // they scrolled too.
        if (flOptions & SW_INVALIDATERGN)
            invalidateLocked(w, uncovered, (flOptions & SW_SCROLLCHILDREN) != 0, &syncPaint);
        if (paintState().haveHooks)
            hooks = paintState().hooks;
    }
    // The hook copies the pixels outside the lock.
    if (hooks.scrollBits && !rectIsEmpty(source))
        hooks.scrollBits(hwnd, source, dx, dy);
    if (prclUpdate)
        *prclUpdate = uncovered.bounds();
    paintSynchronously(syncPaint);
    // The result is 1 for nothing uncovered, 2 for a single rectangle and 3 for several.
    // prclUpdate receives the bounds whether or not the strip was invalidated.
    if (uncovered.isEmpty())
        return kNull;
    return uncovered.rects().size() == 1 ? kRect : kComplex;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable)
{
    std::vector<HWND> syncPaint;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return FALSE;
        // Disabling only sets the flag. Updates keep collecting but are not painted.
        if (!fEnable) {
            w->updateDisabled = true;
            return TRUE;
        }
        // Enabling a window whose updates were not disabled changes nothing.
        if (!w->updateDisabled)
            return TRUE;
        w->updateDisabled = false;
        // What was drawn meanwhile never reached the screen.
        if (visibleChain(w))
            invalidateLocked(w, Region(windowRect(w)), true, &syncPaint);
        // Wakes the owner so it sees paints that needsPaint held back while updates were disabled.
        wakeQueue(w->queue);
    }
    paintSynchronously(syncPaint);
    return TRUE;
}
