/*
 * Holds the window manager's process-wide state: a never-freed core with the globals and the
 * desktop and object windows, the two-level handle table, per-thread states with their exit hook,
 * a millisecond clock, and helpers that walk and relink the window tree. allocateWindow hands out
 * handle indexes that only grow, reuses freed records, and fills each record before publishing it
 * in its slot, so lock-free findWindow sees a complete record. releaseWindow empties the slot and
 * then resets the record onto the free list.
 */
#include "platform/window/wmstate.h"

#include "platform/window/wm.h"

#include <ctime>
#include <unistd.h>

namespace plat::wm {

// Chunk pointers; handle minus kFirstWindowHandle gives an index whose high bits pick the chunk
// and low kChunkBits the slot.
std::atomic<std::atomic<Window*>*> g_windowChunks[kMaxChunks];
constinit FutexLock g_lock;
constinit POINTL g_pointerPos{0, 0};
thread_local constinit uint64_t t_serial ZL_TLS = 0;
thread_local constinit ThreadState* t_state ZL_TLS = nullptr;

namespace {

// Never destroyed: threads may still end after static destructors ran.
struct Core {
    Globals globals;
    Window desktop;
    Window object;
    uint32_t nextWindowIndex = 0;
    // Starts at 1, so no thread gets the serial 0 owned by the desktop and object windows.
    uint64_t nextSerial = 1;
};

// Returns null for every message.
MRESULT specialWindowProc(HWND, ULONG, MPARAM, MPARAM)
{
    return nullptr;
}

Core& core()
{
    // Built once on first call; the desktop takes the default screen size from globals, and the
    // object window gets no WS_VISIBLE.
    static Core* c = [] {
        Core* k = new Core;
        k->desktop.hwnd = HWND_DESKTOP;
        k->desktop.owner = 0;
        k->desktop.special = true;
        k->desktop.proc = specialWindowProc;
        k->desktop.style = WS_VISIBLE | WS_CLIPCHILDREN;
        k->desktop.cx = k->globals.screenCx;
        k->desktop.cy = k->globals.screenCy;
        k->object.hwnd = HWND_OBJECT;
        k->object.owner = 0;
        k->object.special = true;
        k->object.proc = specialWindowProc;
        return k;
    }();
    return *c;
}

timespec startTime()
{
    // Fixed by the first call, so the first nowMs or coarseNowMs reads about 0.
    static const timespec start = [] {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return ts;
    }();
    return start;
}

uint64_t msSinceStart(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    timespec s = startTime();
    // Example: start 10.900 s, now 12.100 s gives 2000 + (100000000 - 900000000) / 1000000 = 1200
    // ms. The coarse clock can lag the start read from the fine clock, giving a negative value
    // that is clamped to 0.
    int64_t ms = (static_cast<int64_t>(now.tv_sec) - s.tv_sec) * 1000 + (now.tv_nsec - s.tv_nsec) / 1000000;
    return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

// Ends a thread's part in the window manager when the thread exits: its
// queue and windows go as if it had called WinTerminate. The main thread's
// hook runs only inside exit(), among the exit handlers, while other threads
// may still run: its windows are left to the end of the process, since
// tearing them down there would reach the display and wait for threads that
// may wait for this one. Threads waiting in sends to it are let go.
struct ThreadReaper {
    ~ThreadReaper()
    {
        if (!t_state)
            return;
        // The thread whose id equals the process id is the main thread.
        if (gettid() == getpid()) {
            Lock lk(lock());
            failIncomingSends(t_state);
            return;
        }
        // WinTerminate runs before lock() is taken here.
        if (t_state->hab)
            WinTerminate(t_state->hab);
        Lock lk(lock());
        failIncomingSends(t_state);
        delete t_state;
        t_state = nullptr;
    }
};
thread_local ThreadReaper t_reaper;

} // namespace

Globals& globals()
{
    return core().globals;
}

Window* desktopWindow()
{
    return &core().desktop;
}

Window* objectWindow()
{
    return &core().object;
}

Window* findSpecialWindow(HWND hwnd)
{
    if (hwnd == HWND_DESKTOP)
        return desktopWindow();
    if (hwnd == HWND_OBJECT)
        return objectWindow();
    return nullptr;
}

ThreadState* createThreadState()
{
    (void)&t_reaper;  // registers the exit hook of this thread
    auto* ts = new ThreadState;
    {
        Lock lk(lock());
        // nextSerial is shared, so it is bumped under the lock.
        ts->serial = core().nextSerial++;
    }
    t_state = ts;
    t_serial = ts->serial;
    return ts;
}

Window* allocateWindow(uint64_t ownerSerial)
{
    Core& c = core();
    // Room for 4096 * 4096 = 16777216 handles; the index never goes back, so once they are used up
    // every call returns null.
    if (c.nextWindowIndex >= kMaxChunks * kChunkSize)
        return nullptr;
    uint32_t index = c.nextWindowIndex++;
    // Example: index 5000 lands in chunk 1 (5000 >> 12), slot 904 (5000 & 4095), handle 0x10000 +
    // 5000.
    std::atomic<std::atomic<Window*>*>& chunkSlot = g_windowChunks[index >> kChunkBits];
    std::atomic<Window*>* chunk = chunkSlot.load(std::memory_order_relaxed);
    if (!chunk) {
        chunk = new std::atomic<Window*>[kChunkSize]();
        // Release store pairs with the acquire load in findWindow, so a reader seeing the chunk
        // sees its zeroed slots.
        chunkSlot.store(chunk, std::memory_order_release);
    }
    Window* w;
    if (!c.globals.freeWindows.empty()) {
        w = c.globals.freeWindows.back();
        c.globals.freeWindows.pop_back();
    } else {
        w = new Window;
    }
    // owner and hwnd are stored before the slot store publishes the record.
    w->owner.store(ownerSerial, std::memory_order_relaxed);
    w->hwnd.store(kFirstWindowHandle + index, std::memory_order_release);
    chunk[index & (kChunkSize - 1)].store(w, std::memory_order_release);
    return w;
}

void releaseWindow(Window* w)
{
    HWND h = w->hwnd.load(std::memory_order_relaxed);
    // Recovers the index from the handle, so w must still hold the handle allocateWindow gave it.
    uint32_t index = h - kFirstWindowHandle;
    // Emptying the slot first stops findWindow from returning the record while its fields are
    // reset.
    g_windowChunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)].store(
        nullptr, std::memory_order_release);
    w->hwnd.store(0, std::memory_order_release);
    // kNoOwner makes ownedByCaller false for every thread.
    w->owner.store(kNoOwner, std::memory_order_release);
    w->proc.store(nullptr, std::memory_order_relaxed);
    w->style.store(0, std::memory_order_relaxed);
    w->id.store(0, std::memory_order_relaxed);
    w->words.reset();
    w->cbWords = 0;
    w->cls = nullptr;
    w->queue = nullptr;
    w->parent = w->firstChild = w->lastChild = w->above = w->below = nullptr;
    w->ownerHwnd = 0;
    w->x = w->y = w->cx = w->cy = 0;
    w->dying = w->updateDisabled = w->paintQueued = false;
    w->paintSerial = 0;
    w->update.clear();
    w->text.clear();
    w->text.shrink_to_fit();
    w->presParams.clear();
    w->lastFocus = 0;
    // Records are kept for reuse by allocateWindow, never deleted.
    globals().freeWindows.push_back(w);
}

uint64_t nowMs()
{
    return msSinceStart(CLOCK_MONOTONIC);
}

ULONG coarseNowMs()
{
    return static_cast<ULONG>(msSinceStart(CLOCK_MONOTONIC_COARSE));
}

// ---------------------------------------------------------------------------
// Tree helpers.

bool isDescendant(const Window* w, const Window* ancestor)
{
    // Starts at the parent, so w is not its own descendant; a null w gives false.
    for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

Window* topLevelOf(Window* w)
{
    // Returns w itself when its parent is the desktop; the desktop, the object window and windows
    // under the object window give null.
    for (; w; w = w->parent)
        if (w->parent == desktopWindow())
            return w;
    return nullptr;
}

bool visibleChain(const Window* w)
{
    for (; w; w = w->parent) {
        // The desktop is tested before the style check, so its own style never matters.
        if (w == desktopWindow())
            return true;
        if (!(w->style.load(std::memory_order_relaxed) & WS_VISIBLE))
            return false;
    }
    return false;  // below the object window: never visible
}

bool enabledChain(const Window* w)
{
    // Stops at a special window, so only real windows' WS_DISABLED counts; null gives true.
    for (; w && !isSpecial(w); w = w->parent)
        if (w->style.load(std::memory_order_relaxed) & WS_DISABLED)
            return false;
    return true;
}

bool updatesEnabledChain(const Window* w)
{
    for (; w; w = w->parent)
        if (w->updateDisabled)
            return false;
    return true;
}

bool hasFrameWords(const Window* w)
{
    // Frame words need at least 24 bytes of window data.
    return w->cls && (w->cls->style & CS_FRAME) && w->cbWords >= 24;
}

RECTL windowRect(const Window* w)
{
    return RECTL{0, 0, w->cx, w->cy};
}

RECTL rectInParent(const Window* w)
{
    return RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
}

POINTL originOnDesktop(const Window* w)
{
    POINTL p{0, 0};
    // Example: a child at (5, 5) in a frame at (100, 200) on the desktop gives (105, 205).
    for (; w && !isSpecial(w); w = w->parent) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

std::vector<HWND> childHandles(const Window* w)
{
    std::vector<HWND> out;
    for (Window* c = w->firstChild; c; c = c->below)
        out.push_back(c->hwnd.load(std::memory_order_relaxed));
    return out;
}

void unlinkFromParent(Window* w)
{
    Window* p = w->parent;
    if (!p)
        return;
    (w->above ? w->above->below : p->firstChild) = w->below;
    (w->below ? w->below->above : p->lastChild) = w->above;
    w->above = w->below = nullptr;
    w->parent = nullptr;
}

void linkIntoParent(Window* w, Window* parent, HWND insertBehind)
{
    w->parent = parent;
    Window* after = nullptr;  // the sibling w goes below; null: top
    if (insertBehind == HWND_BOTTOM) {
        after = parent->lastChild;
    } else if (insertBehind != HWND_TOP) {
        // A handle that is stale, is w, or names no sibling leaves after null, so w goes to the
        // top.
        Window* s = findWindow(insertBehind);
        if (s && s != w && s->parent == parent)
            after = s;
    }
    w->above = after;
    // w must be unlinked already; it ends up directly below `after`.
    w->below = after ? after->below : parent->firstChild;
    (w->above ? w->above->below : parent->firstChild) = w;
    (w->below ? w->below->above : parent->lastChild) = w;
}

// ---------------------------------------------------------------------------
// wm.h

void setScreenSize(LONG cx, LONG cy)
{
    // Non-positive sizes are ignored; the desktop window's size is kept equal to the screen.
    if (cx <= 0 || cy <= 0)
        return;
    Lock lk(lock());
    globals().screenCx = cx;
    globals().screenCy = cy;
    desktopWindow()->cx = cx;
    desktopWindow()->cy = cy;
}

void setPointerPosition(POINTL ptl)
{
    Lock lk(lock());
    g_pointerPos = ptl;
}

HWND topLevelWindow(HWND hwnd)
{
    Lock lk(lock());
    Window* top = topLevelOf(findWindow(hwnd));
    // A stale handle gives null from findWindow, then from topLevelOf, so 0 is returned.
    return top ? top->hwnd.load(std::memory_order_relaxed) : 0;
}

BOOL windowRectInTopLevel(HWND hwnd, RECTL* prcl)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    Window* top = topLevelOf(w);
    if (!top || !prcl)
        return FALSE;
    LONG x = 0, y = 0;
    // Sums offsets from w up to but not including top, giving top's coordinates; w equal to top
    // gives (0, 0, cx, cy).
    for (Window* p = w; p != top; p = p->parent) {
        x += p->x;
        y += p->y;
    }
    *prcl = RECTL{x, y, x + w->cx, y + w->cy};
    return TRUE;
}

} // namespace plat::wm
