// The cursor (caret): one per thread, on one of its windows; and the band
// of a thread's rectangle tracking, shown the same way.
//
// The cursor is not drawn into the window's pels: whoever shows pels (the
// display, screenshots) inverts the cursor's area on top, so painting and
// scrolling never have to hide it first. A flashing cursor blinks by a
// WM_TIMER (TID_CURSOR) on its window that the layer consumes itself.
#include "platform/api/automation.h"
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

namespace plat::wm {

namespace {

// The window's lower-left corner in its top-level window. Under lock.
POINTL offsetInTop(const Window* w, Window* top)
{
    POINTL p{0, 0};
    for (const Window* c = w; c && c != top; c = c->parent) {
        p.x += c->x;
        p.y += c->y;
    }
    return p;
}

bool drawn(const Caret& c, const Window* w)
{
    return c.hwnd && w && c.shown && visibleChain(w) && (c.phaseOn || !(c.fs & CURSOR_FLASH));
}

// What the cursor covers, in window coordinates, cut to its clip rectangle
// and to what is visible of the window. Under lock.
Region caretRegion(const Caret& c, const Window* w)
{
    Region r(RECTL{c.x, c.y, c.x + c.cx, c.y + c.cy});
    r.intersect(c.hasClip ? c.clip : windowRect(w));
    r.intersect(visibleRegionLocked(w, true));
    return r;
}

struct CaretDamage {
    HWND top = 0;
    RECTL area{0, 0, 0, 0};
};

// The pels a change of the cursor shows anew, in top-level coordinates.
// Under lock.
CaretDamage damageOf(const Caret& c)
{
    Window* w = findWindow(c.hwnd);
    Window* top = topLevelOf(w);
    if (!w || !top)
        return {};
    POINTL o = offsetInTop(w, top);
    RECTL r{c.x + o.x, c.y + o.y, c.x + c.cx + o.x, c.y + c.cy + o.y};
    return CaretDamage{top->hwnd.load(std::memory_order_relaxed), r};
}

// The band over the window and its children, cut to what is visible of
// the window. Under lock.
Region trackBandRegion(const TrackBand& t, const Window* w)
{
    Region r = t.area;
    r.intersect(windowRect(w));
    r.intersect(visibleRegionLocked(w, true, false));
    return r;
}

CaretDamage trackDamageOf(const TrackBand& t)
{
    Window* w = findWindow(t.hwnd);
    Window* top = topLevelOf(w);
    if (!w || !top || t.area.isEmpty())
        return {};
    POINTL o = offsetInTop(w, top);
    RECTL b = t.area.bounds();
    return CaretDamage{top->hwnd.load(std::memory_order_relaxed),
                       RECTL{b.xLeft + o.x, b.yBottom + o.y, b.xRight + o.x, b.yTop + o.y}};
}

void tellDisplay(const CaretDamage& d)
{
    const DisplayHooks* h = displayHooks();
    if (d.top && h && h->caretChanged)
        h->caretChanged(d.top, d.area);
}

// The calling thread's queue when hwnd is one of its windows. Under lock.
Queue* callerQueueFor(HWND hwnd, Window** pw)
{
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w) || w->dying || !ownedByCaller(w))
        return nullptr;
    *pw = w;
    return w->queue;
}

} // namespace

void blinkCaret(HWND hwnd)
{
    CaretDamage d;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        Queue* q = w ? w->queue : nullptr;
        if (!q || q->caret.hwnd != hwnd || !(q->caret.fs & CURSOR_FLASH))
            return;
        q->caret.phaseOn = !q->caret.phaseOn;
        ++q->caret.blinks;
        if (q->caret.shown)
            d = damageOf(q->caret);
    }
    tellDisplay(d);
}

std::vector<CaretOverlay> caretOverlays()
{
    std::vector<CaretOverlay> out;
    Lock lk(lock());
    for (auto& [hmq, q] : globals().queues) {
        const Caret& c = q->caret;
        Window* w = findWindow(c.hwnd);
        Window* top = topLevelOf(w);
        if (!top || !drawn(c, w))
            continue;
        Region r = caretRegion(c, w);
        if (r.isEmpty())
            continue;
        POINTL o = offsetInTop(w, top);
        r.offset(o.x, o.y);
        out.push_back(CaretOverlay{top->hwnd.load(std::memory_order_relaxed), std::move(r), c.fs});
    }
    for (auto& [hmq, q] : globals().queues) {
        Window* w = findWindow(q->track.hwnd);
        Window* top = topLevelOf(w);
        if (!top)
            continue;
        Region r = trackBandRegion(q->track, w);
        if (r.isEmpty())
            continue;
        POINTL o = offsetInTop(w, top);
        r.offset(o.x, o.y);
        out.push_back(CaretOverlay{top->hwnd.load(std::memory_order_relaxed), std::move(r), 0});
    }
    return out;
}

BOOL setTrackBand(HWND hwnd, const Region& area)
{
    CaretDamage before, after;
    {
        Lock lk(lock());
        Window* w = nullptr;
        Queue* q = callerQueueFor(hwnd, &w);
        if (!q)
            return FALSE;
        before = trackDamageOf(q->track);
        q->track = area.isEmpty() ? TrackBand{} : TrackBand{hwnd, area};
        after = trackDamageOf(q->track);
    }
    tellDisplay(before);
    tellDisplay(after);
    return TRUE;
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL WinCreateCursor(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, ULONG fs, PRECTL prclClip)
{
    CaretDamage before, after;
    {
        Lock lk(lock());
        Window* w = nullptr;
        Queue* q = callerQueueFor(hwnd, &w);
        if (!q)
            return FALSE;
        Caret& c = q->caret;
        if (c.hwnd && !findWindow(c.hwnd))
            c = Caret{};
        before = damageOf(c);
        if (fs & CURSOR_SETPOS) {
            if (c.hwnd != hwnd)
                return FALSE;
            c.x = x;
            c.y = y;
        } else {
            if (c.hwnd && c.hwnd != hwnd)
                stopTimerLocked(q, c.hwnd, TID_CURSOR);
            c = Caret{};
            c.hwnd = hwnd;
            c.x = x;
            c.y = y;
            c.cx = cx > 0 ? cx : 1;  // the border width and height
            c.cy = cy > 0 ? cy : 1;
            c.fs = fs;
            c.hasClip = prclClip != nullptr;
            if (prclClip)
                c.clip = *prclClip;
        }
        // A moved or new cursor shows at once and blinks from there.
        c.phaseOn = true;
        if (c.fs & CURSOR_FLASH)
            startTimerLocked(q, hwnd, TID_CURSOR, kCursorRate);
        else
            stopTimerLocked(q, hwnd, TID_CURSOR);
        after = damageOf(c);
    }
    tellDisplay(before);
    tellDisplay(after);
    return TRUE;
}

BOOL WinShowCursor(HWND hwnd, BOOL fShow)
{
    CaretDamage d;
    {
        Lock lk(lock());
        Window* w = nullptr;
        Queue* q = callerQueueFor(hwnd, &w);
        if (!q || q->caret.hwnd != hwnd)
            return FALSE;
        Caret& c = q->caret;
        bool show = fShow != FALSE;
        if (c.shown == show)
            return TRUE;
        c.shown = show;
        c.phaseOn = true;
        if (c.fs & CURSOR_FLASH)
            startTimerLocked(q, hwnd, TID_CURSOR, kCursorRate);
        d = damageOf(c);
    }
    tellDisplay(d);
    return TRUE;
}

BOOL WinDestroyCursor(HWND hwnd)
{
    CaretDamage d;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        Queue* q = w && !isSpecial(w) ? w->queue : nullptr;
        if (!q || q->caret.hwnd != hwnd)
            return FALSE;
        d = damageOf(q->caret);
        stopTimerLocked(q, hwnd, TID_CURSOR);
        q->caret = Caret{};
    }
    tellDisplay(d);
    return TRUE;
}

BOOL WinQueryCursorInfo(HWND /*hwndDesktop*/, PCURSORINFO pci)
{
    if (!pci)
        return FALSE;
    ThreadState* me = currentThread();
    Lock lk(lock());
    if (!me->queue)
        return FALSE;
    const Caret& c = me->queue->caret;
    Window* w = findWindow(c.hwnd);
    if (!w)
        return FALSE;
    *pci = CURSORINFO{c.hwnd, c.x, c.y, c.cx, c.cy, c.fs, c.hasClip ? c.clip : windowRect(w)};
    return TRUE;
}

BOOL AutoQueryCaret(HWND hwnd, AUTOCARET* pcaret)
{
    if (!pcaret)
        return FALSE;
    ThreadState* me = currentThread();
    Lock lk(lock());
    for (auto& [hmq, q] : globals().queues) {
        const Caret& c = q->caret;
        Window* w = findWindow(c.hwnd);
        if (!w || (hwnd ? c.hwnd != hwnd : q != me->queue))
            continue;
        *pcaret = AUTOCARET{c.hwnd, RECTL{c.x, c.y, c.x + c.cx, c.y + c.cy}, c.fs, BOOL{c.shown},
                            BOOL{drawn(c, w)}, c.blinks};
        return TRUE;
    }
    return FALSE;
}
