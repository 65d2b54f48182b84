// Anchor blocks, message queues, posting, sending and the message loop.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

#include <algorithm>
#include <chrono>

namespace plat::wm {

namespace {

// WinCreateMsgQueue uses this ring size for a count of 0 and refuses counts outside
// 0..kMaxQueueSize.
constexpr LONG kDefaultQueueSize = 64;
constexpr LONG kMaxQueueSize = 65536;

// Serves the oldest send waiting for `me`. Called with lk held; returns
// with it held again.
void serveOne(ThreadState* me, Lock& lk)
{
    // The lock is released while the handler runs because it may call back into this layer, even
    // send in turn. inSendDepth is what WinInSendMsg reports.
    SendRecord* rec = me->incoming.front();
    me->incoming.pop_front();
    lk.unlock();
    ++me->inSendDepth;
    MRESULT result = nullptr;
    if (rec->action) {
        result = rec->action(rec->hwnd, rec->msg, rec->mp1, rec->mp2);
    } else {
        // A window that has gone, or is no longer owned by this thread, yields a null result.
        Window* w = findWindow(rec->hwnd);
        if (w && ownedByCaller(w))
            result = deliver(w, rec->hwnd, rec->msg, rec->mp1, rec->mp2, SPY_SENT);
    }
    --me->inSendDepth;
    // The result and done are written under the lock, which is where the sender checks them.
    lk.lock();
    rec->result = result;
    rec->done = true;
    rec->sender->wake.signal();
}

bool inRange(ULONG msg, ULONG first, ULONG last)
{
    // 0 and 0 match everything. When first is greater than last, the range wraps. For example,
    // 0xFFF0..0x10 matches values at or above 0xFFF0 and values at or below 0x10.
    if (first == 0 && last == 0)
        return true;
    if (first <= last)
        return msg >= first && msg <= last;
    return msg >= first || msg <= last;
}

} // namespace

bool messageMatches(HWND hwnd, ULONG msg, HWND filter, ULONG first, ULONG last)
{
    if (!inRange(msg, first, last))
        return false;
    if (!filter)
        return true;
    if (hwnd == filter)
        return true;
    Window* w = findWindow(hwnd);
    Window* f = findWindow(filter);
    // Besides the filter window itself, a message matches when isDescendant holds for its window
    // and the filter. Both windows must still exist.
    return w && f && isDescendant(w, f);
}

namespace {

inline bool matches(HWND hwnd, ULONG msg, HWND filter, ULONG first, ULONG last)
{
    return messageMatches(hwnd, msg, filter, first, last);
}

QMSG& ringAt(Queue* q, size_t i)
{
    // Maps a logical index to the physical slot. For example, with a ring of 8 and head 6, index 3
    // gives slot 9 - 8 = 1.
    size_t at = q->head + i;  // i < ring size: one wrap at most
    if (at >= q->ring.size())
        at -= q->ring.size();
    return q->ring[at];
}

void ringErase(Queue* q, size_t i)
{
    // Removing the oldest entry only advances head. Removing from the middle shifts the later
    // entries down one place, keeping their order.
    if (i == 0) {
        if (++q->head == q->ring.size())
            q->head = 0;
    } else {
        for (size_t k = i; k + 1 < q->count; ++k)
            ringAt(q, k) = ringAt(q, k + 1);
    }
    --q->count;
}

bool pushPosted(Queue* q, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A full ring refuses the post, and the message is lost to the caller's FALSE.
    if (q->count == q->ring.size())
        return false;
    QMSG& m = ringAt(q, q->count);
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = coarseNowMs();
    m.ptl = g_pointerPos;
    m.reserved = 0;
    ++q->count;
    wakeQueue(q);
    return true;
}

// The window of the queue to paint next: parents before their children.
Window* pickPaint(Queue* q, HWND filter)
{
    // The first listed window that needs paint and passes the filter is found. Then its highest
    // ancestor on the same queue that is also waiting and passes the filter is taken instead. For
    // example, a child listed before its waiting parent yields the parent.
    for (Window* w : q->paintPending) {
        if (!needsPaint(w) || !matches(w->hwnd.load(std::memory_order_relaxed), WM_PAINT, filter, 0, 0))
            continue;
        Window* pick = w;
        for (Window* a = w->parent; a; a = a->parent)
            if (a->queue == q && a->paintQueued && needsPaint(a) &&
                matches(a->hwnd.load(std::memory_order_relaxed), WM_PAINT, filter, 0, 0))
                pick = a;
        return pick;
    }
    return nullptr;
}

Timer* pickTimer(Queue* q, HWND filter, uint64_t now)
{
    Timer* best = nullptr;
    // Among timers already due, the earliest due one wins.
    for (Timer& t : q->timers)
        if (t.due <= now && (!best || t.due < best->due) && matches(t.hwnd, WM_TIMER, filter, 0, 0))
            best = &t;
    return best;
}

// Takes the next message for the queue: posted first, then WM_PAINT, then
// WM_TIMER. Under lock.
[[gnu::noinline]] bool takeFiltered(Queue* q, PQMSG out, HWND filter, ULONG first, ULONG last, bool remove)
{
    for (size_t i = 0; i < q->count;) {
        QMSG& m = ringAt(q, i);
        // Entries for destroyed windows are dropped while scanning, even when only peeking.
        if (m.hwnd && !findWindow(m.hwnd)) {  // its window is gone
            ringErase(q, i);
            continue;
        }
        if (matches(m.hwnd, m.msg, filter, first, last)) {
            *out = m;
            if (remove)
                ringErase(q, i);
            return true;
        }
        ++i;
    }
    // Posted messages come before input, and input comes before paint and timers.
    switch (takeInput(q, out, filter, first, last, remove)) {
    case InputTake::Message:
        return true;
    case InputTake::Consumed:
        return false;  // the caller carries out the activation and looks again
    case InputTake::None:
        break;
    }
    // WM_PAINT is made up fresh each time and never removed. It stays available until the window's
    // update is cleared.
    if (inRange(WM_PAINT, first, last)) {
        if (Window* w = pickPaint(q, filter)) {
            *out = QMSG{w->hwnd.load(std::memory_order_relaxed), WM_PAINT, nullptr, nullptr, coarseNowMs(),
                        g_pointerPos, 0};
            return true;
        }
    }
    if (inRange(WM_TIMER, first, last) && !q->timers.empty()) {
        uint64_t now = nowMs();
        if (Timer* t = pickTimer(q, filter, now)) {
            *out = QMSG{t->hwnd, WM_TIMER, MPFROMSHORT(static_cast<USHORT>(t->id)), nullptr,
                        static_cast<ULONG>(now), g_pointerPos, 0};
            // Peeking leaves the timer due. Removing schedules the next period from now, not from
            // the old due time.
            if (remove)
                t->due = now + t->period;  // one message however late it is: no flooding
            return true;
        }
    }
    return false;
}

inline bool takeMessage(Queue* q, PQMSG out, HWND filter, ULONG first, ULONG last, bool remove)
{
    // The common case: no filter, the oldest message is for a live window.
    if (q->count && !filter && !first && !last) [[likely]] {
        QMSG& m = ringAt(q, 0);
        // A head entry for a dead window falls through to takeFiltered, which drops it.
        if (!m.hwnd || findWindow(m.hwnd)) {
            *out = m;
            if (remove)
                ringErase(q, 0);
            return true;
        }
    }
    return takeFiltered(q, out, filter, first, last, remove);
}

uint64_t nextTimerDue(const Queue* q)
{
    // UINT64_MAX means the queue has no timers.
    uint64_t due = UINT64_MAX;
    for (const Timer& t : q->timers)
        due = std::min(due, t.due);
    return due;
}

void serveAll(ThreadState* me, Lock& lk)
{
    // Sends that arrive while others are being served are served too, because the loop checks
    // again each time.
    while (!me->incoming.empty())
        serveOne(me, lk);
}

// A mouse press taken from the input queue activates its top-level window
// before its message is returned; files dropped from the host are delivered
// to their window. Gives up the lock meanwhile; true when it did something.
bool activatePending(ThreadState* me, Lock& lk)
{
    // The pending work is taken under the lock and the fields are reset first, so work queued
    // meanwhile waits for the next call. The activation and drops then run without the lock.
    HWND top = me->pendingActivate;
    if (!top && me->pendingDrops.empty())
        return false;
    me->pendingActivate = 0;
    std::vector<FileDrop> drops = std::move(me->pendingDrops);
    me->pendingDrops.clear();
    lk.unlock();
    if (top)
        activateOnClick(top);
    for (const FileDrop& d : drops)
        deliverFileDrop(d);
    lk.lock();
    return true;
}

bool allQueuesIdleLocked()
{
    // The whole system is idle only when no input is waiting and every queue has no sends, posted
    // messages, paints or due timers, and its thread is waiting in its loop.
    if (inputWaiting())
        return false;
    for (auto& [hmq, q] : globals().queues) {
        ThreadState* ts = q->thread;
        // The caller cannot be waiting in its own loop; its queue only needs to be empty.
        bool waiting = ts == t_state || (ts && ts->idleWait);
        if (!waiting || !ts->incoming.empty() || q->count)
            return false;
        for (Window* w : q->paintPending)
            if (needsPaint(w))
                return false;
        if (nextTimerDue(q) <= nowMs())
            return false;
    }
    return true;
}

// Threads in waitAllQueuesIdle look again whenever a thread goes idle.
void wakeIdleWatchers()
{
    // Each watcher checks the whole state again, so waking one that has nothing new to see costs
    // only a loop.
    for (ThreadState* w : globals().idleWatchers)
        w->wake.signal();
}

} // namespace

void failIncomingSends(ThreadState* ts)
{
    // Each waiting sender gets a null result, so none waits forever on a thread whose queue is
    // going.
    for (SendRecord* rec : ts->incoming) {
        rec->result = nullptr;
        rec->done = true;
        rec->sender->wake.signal();
    }
    ts->incoming.clear();
}

MRESULT sendToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, SendAction action)
{
    ThreadState* me = currentThread();
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    // Special windows and the caller's own windows are called directly, without the lock.
    if (isSpecial(w) || ownedByCaller(w)) {
        lk.unlock();
        return action ? action(hwnd, msg, mp1, mp2) : deliver(w, hwnd, msg, mp1, mp2, SPY_SENT);
    }
    // A window with no queue, or a queue with no thread, yields null.
    ThreadState* target = w->queue ? w->queue->thread : nullptr;
    if (!target)
        return nullptr;
    // The record lives on the sender's stack. The sender does not return before done is set, which
    // happens under the lock.
    SendRecord rec{hwnd, msg, mp1, mp2, action, me};
    target->incoming.push_back(&rec);
    target->wake.signal();
    while (!rec.done) {
        if (!me->incoming.empty())
            serveOne(me, lk);  // keeps two threads sending to each other alive
        else
            me->wake.wait(lk);
    }
    return rec.result;
}

bool allQueuesIdle()
{
    Lock lk(lock());
    return allQueuesIdleLocked();
}

bool waitAllQueuesIdle(uint32_t timeoutMs)
{
    ThreadState* me = currentThread();
    const uint64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        // The caller's own messages are drained first, so a caller with a queue never waits on
        // itself.
        if (me->queue) {
            // Everything but WM_QUIT, which stays for the caller's own loop.
            QMSG m;
            // The two ranges skip WM_QUIT: 0..WM_QUIT-1 and WM_QUIT+1..0xFFFFFFFF.
            while (WinPeekMsg(me->hab, &m, 0, 0, WM_QUIT - 1, PM_REMOVE) ||
                   WinPeekMsg(me->hab, &m, 0, WM_QUIT + 1, 0xFFFFFFFF, PM_REMOVE))
                WinDispatchMsg(me->hab, &m);
        }
        Lock lk(lock());
        serveAll(me, lk);
        if (allQueuesIdleLocked())
            return true;
        uint64_t now = nowMs();
        if (now >= deadline)
            return false;
        uint64_t until = deadline;
        if (me->queue)
            until = std::min(until, std::max(nextTimerDue(me->queue), now + 1));
        globals().idleWatchers.push_back(me);
        me->idleWait = true;  // posts and input for the caller wake it too
        me->wake.wait(lk, static_cast<int64_t>(until - now));
        me->idleWait = false;
        std::erase(globals().idleWatchers, me);
    }
}

bool acquireClipboard(HAB hab)
{
    ThreadState* me = currentThread();
    Lock lk(lock());
    // Only the caller's own anchor block can take the clipboard. Taking it again while already
    // holding it succeeds.
    if (!hab || me->hab != hab)
        return false;
    Globals& g = globals();
    while (g.clipboardOwner && g.clipboardOwner != hab) {
        if (!me->incoming.empty()) {
            // Serving sends while waiting keeps a holder that is sending to this thread from
            // deadlocking.
            serveOne(me, lk);  // the holder may be waiting for us
            continue;
        }
        g.clipboardWaiters.push_back(me);
        me->wake.wait(lk);
        std::erase(g.clipboardWaiters, me);
    }
    g.clipboardOwner = hab;
    return true;
}

namespace {

// Under lock.
void releaseClipboardLocked()
{
    Globals& g = globals();
    g.clipboardOwner = 0;
    // Every waiter is woken. Each checks the owner again, and only one takes the clipboard.
    for (ThreadState* w : g.clipboardWaiters)
        w->wake.signal();
}

} // namespace

bool releaseClipboard(HAB hab)
{
    Lock lk(lock());
    // Only the holder can release.
    if (!hab || globals().clipboardOwner != hab)
        return false;
    releaseClipboardLocked();
    return true;
}

bool holdsClipboard(HAB hab)
{
    Lock lk(lock());
    return hab && globals().clipboardOwner == hab;
}

HAB clipboardHolder()
{
    Lock lk(lock());
    return globals().clipboardOwner;
}

ULONG pendingSends(HMQ hmq)
{
    Lock lk(lock());
    auto it = globals().queues.find(hmq);
    // Counts the sends waiting for the thread of the queue. An unknown queue, or one without a
    // thread, gives 0.
    if (it == globals().queues.end() || !it->second->thread)
        return 0;
    return static_cast<ULONG>(it->second->thread->incoming.size());
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

// ---------------------------------------------------------------------------
// Anchor blocks.

HAB WinInitialize(ULONG /*flOptions*/)
{
    // The display starts with the first program that uses windows.
    static const bool displayStarted = [] {
        // Runs once per process, for the first call from any thread.
        const DisplayHooks* h = displayHooks();
        if (h && h->firstInitialize)
            h->firstInitialize();
        return true;
    }();
    (void)displayStarted;
    ThreadState* me = currentThread();
    Lock lk(lock());
    // Each thread gets one anchor block. Later calls return the same one.
    if (!me->hab) {
        me->hab = globals().nextHab++;
        globals().anchors[me->hab] = me;
    }
    return me->hab;
}

BOOL WinTerminate(HAB hab)
{
    ThreadState* me = currentThread();
    {
        Lock lk(lock());
        if (!hab || me->hab != hab)
            return FALSE;
    }
    // The queue is destroyed outside the lock, since WinDestroyMsgQueue takes the lock itself.
    if (me->queue)
        WinDestroyMsgQueue(me->queue->hmq);
    Lock lk(lock());
    if (globals().clipboardOwner == me->hab)
        releaseClipboardLocked();  // a thread that ends with the clipboard open gives it up
    globals().anchors.erase(me->hab);
    me->hab = 0;
    return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    // Special windows report the caller's anchor block.
    if (isSpecial(w))
        return t_state ? t_state->hab : 0;
    return w->queue && w->queue->thread ? w->queue->thread->hab : 0;
}

ULONG WinGetCurrentTime(HAB /*hab*/)
{
    // Cut to 32 bits, so the value wraps.
    return static_cast<ULONG>(nowMs());
}

// ---------------------------------------------------------------------------
// Queues.

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg)
{
    ThreadState* me = currentThread();
    if (cmsg < 0 || cmsg > kMaxQueueSize)
        return 0;
    Lock lk(lock());
    // A thread may create only one queue, and only with its own anchor block.
    if (!hab || me->hab != hab || me->queue)
        return 0;
    auto* q = new Queue;
    q->hmq = globals().nextHmq++;
    q->thread = me;
    q->ring.resize(cmsg ? cmsg : kDefaultQueueSize);
    me->queue = q;
    globals().queues[q->hmq] = q;
    return q->hmq;
}

BOOL WinDestroyMsgQueue(HMQ hmq)
{
    ThreadState* me = currentThread();
    {
        Lock lk(lock());
        if (!hmq || !me->queue || me->queue->hmq != hmq)
            return FALSE;
    }
    // The thread's windows are destroyed before the queue goes, outside the lock.
    destroyWindowsOfThread();
    Lock lk(lock());
    Queue* q = me->queue;
    failIncomingSends(me);
    globals().queues.erase(q->hmq);
    me->queue = nullptr;
    // Windows still listed lose their flag, so a later setUpdateRegion does not remove them from a
    // deleted list.
    for (Window* w : q->paintPending)
        w->paintQueued = false;
    delete q;
    // A queue that goes may be the last one an idle wait was waiting for.
    wakeIdleWatchers();
    return TRUE;
}

HMQ WinQueryQueueOfThread()
{
    ThreadState* me = t_state;
    Lock lk(lock());
    return me && me->queue ? me->queue->hmq : 0;
}

BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways)
{
    Lock lk(lock());
    auto it = globals().queues.find(hmq);
    if (it == globals().queues.end())
        return FALSE;
    // FALSE clears an earlier request to cancel.
    it->second->cancelShutdown = fCancelAlways != FALSE;
    return TRUE;
}

BOOL WinShutdownSystem(HAB /*hab*/, HMQ /*hmq*/)
{
    Lock lk(lock());
    // Queues that cancel get nothing. A full queue drops its WM_QUIT without notice.
    for (auto& [h, q] : globals().queues)
        if (!q->cancelShutdown)
            pushPosted(q, 0, WM_QUIT, nullptr, nullptr);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Posting and sending.

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Lock lk(lock());
    Queue* q;
    // A null handle posts to the caller's own queue, with no window in the message.
    if (!hwnd) {
        q = t_state ? t_state->queue : nullptr;
    } else {
        Window* w = findWindow(hwnd);
        q = w ? w->queue : nullptr;
    }
    return q && pushPosted(q, hwnd, msg, mp1, mp2) ? TRUE : FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Lock lk(lock());
    auto it = globals().queues.find(hmq);
    return it != globals().queues.end() && pushPosted(it->second, 0, msg, mp1, mp2) ? TRUE : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The same-thread path is a lookup and a tail call; all else is out of line.
    Window* w = findWindow(hwnd);
    // The caller's own window is called directly, without the lock and without spy reporting,
    // unless a spy is active.
    if (w && ownedByCaller(w) && !g_spyActive.load(std::memory_order_relaxed)) [[likely]]
        return w->proc.load(std::memory_order_relaxed)(hwnd, msg, mp1, mp2);
    return sendToOwner(hwnd, msg, mp1, mp2, nullptr);
}

BOOL WinInSendMsg(HAB /*hab*/)
{
    // Counts only sends served for other threads. A direct same-thread send does not raise the
    // depth.
    return t_state && t_state->inSendDepth > 0 ? TRUE : FALSE;
}

void WinServeSentMsgs()
{
    ThreadState* me = currentThread();
    Lock lk(lock());
    serveAll(me, lk);
}

// ---------------------------------------------------------------------------
// The message loop.

BOOL WinGetMsg(HAB /*hab*/, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast)
{
    ThreadState* me = currentThread();
    if (!pqmsg)
        return FALSE;
    Lock lk(lock());
    for (;;) {
        // Without a queue, the loop ends as if WM_QUIT had arrived.
        if (!me->queue) {
            *pqmsg = QMSG{0, WM_QUIT, nullptr, nullptr, 0, {0, 0}, 0};
            return FALSE;
        }
        // Sends from other threads are served before any queued message.
        if (!me->incoming.empty()) {
            serveOne(me, lk);
            continue;
        }
        bool taken = takeMessage(me->queue, pqmsg, hwndFilter, msgFirst, msgLast, true);
        // A pending activation runs before the message is returned. If nothing was taken, the
        // activation can change what is there, so the loop looks again.
        if (activatePending(me, lk) && !taken)
            continue;
        if (taken)
            return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
        uint64_t due = nextTimerDue(me->queue);
        me->idleWait = true;
        // The thread is idle now, which may be what a waitAllQueuesIdle caller is waiting for.
        if (!globals().idleWatchers.empty())
            wakeIdleWatchers();
        if (due == UINT64_MAX) {
            me->wake.wait(lk);
        } else {
            uint64_t now = nowMs();
            // A timer already due skips the wait and goes straight back to take it.
            if (due > now)
                me->wake.wait(lk, static_cast<int64_t>(due - now));
        }
        me->idleWait = false;
    }
}

BOOL WinPeekMsg(HAB /*hab*/, PQMSG pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl)
{
    ThreadState* me = currentThread();
    if (!pqmsg)
        return FALSE;
    Lock lk(lock());
    for (;;) {
        serveAll(me, lk);
        if (!me->queue)
            return FALSE;
        // Never waits. Without PM_REMOVE, posted messages stay and due timers keep their due time.
        bool taken = takeMessage(me->queue, pqmsg, hwndFilter, msgFirst, msgLast, (fl & PM_REMOVE) != 0);
        if (activatePending(me, lk) && !taken)
            continue;
        return taken ? TRUE : FALSE;
    }
}

MRESULT WinDispatchMsg(HAB /*hab*/, PQMSG pqmsg)
{
    // A message without a window is not dispatched.
    if (!pqmsg || !pqmsg->hwnd)
        return nullptr;
    HWND hwnd = pqmsg->hwnd;
    Window* w = findWindow(hwnd);
    // Messages for other threads' windows are sent to their owner.
    if (!w || !ownedByCaller(w))
        return WinSendMsg(hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
    if (pqmsg->msg != WM_PAINT) {
        if (pqmsg->msg == WM_TIMER && LONGFROMMP(pqmsg->mp1) == TID_CURSOR) [[unlikely]] {
            blinkCaret(hwnd);  // the layer's own timer: the window never sees it
            return nullptr;
        }
        return deliver(w, hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2, SPY_POSTED);
    }
    // The serial is read before the handler runs, so finishPaint can tell whether the handler
    // began painting.
    uint32_t serial = paintSerialOf(hwnd);
    MRESULT r = deliver(w, hwnd, WM_PAINT, pqmsg->mp1, pqmsg->mp2, SPY_POSTED);
    finishPaint(hwnd, serial);
    return r;
}

// ---------------------------------------------------------------------------
// Timers.

ULONG WinStartTimer(HAB /*hab*/, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
    ThreadState* me = currentThread();
    Lock lk(lock());
    Queue* q;
    if (hwnd) {
        Window* w = findWindow(hwnd);
        // Window timers need an id from 1 up to, but not including, TID_CURSOR. Dying and special
        // windows get none.
        if (!w || isSpecial(w) || w->dying || idTimer == 0 || idTimer >= TID_CURSOR)
            return 0;
        q = w->queue;
    } else {
        q = me->queue;
    }
    if (!q)
        return 0;
    if (!hwnd) {
        // Timers without a window get an id of the queue's own.
        do {
            idTimer = q->nextQueueTimerId;
            // Windowless ids cycle through 0x8000..0xFFFE, so 0xFFFE is followed by 0x8000. Ids
            // already used by windowless timers are skipped.
            q->nextQueueTimerId = q->nextQueueTimerId >= 0xFFFE ? 0x8000 : q->nextQueueTimerId + 1;
        } while (std::any_of(q->timers.begin(), q->timers.end(),
                             [&](const Timer& t) { return !t.hwnd && t.id == idTimer; }));
    }
    startTimerLocked(q, hwnd, idTimer, dtTimeout);
    return idTimer;
}

BOOL WinStopTimer(HAB /*hab*/, HWND hwnd, ULONG idTimer)
{
    Lock lk(lock());
    Queue* q;
    if (hwnd) {
        Window* w = findWindow(hwnd);
        q = w ? w->queue : nullptr;
    } else {
        q = t_state ? t_state->queue : nullptr;
    }
    // The caret timer of a window cannot be stopped here.
    if (!q || (hwnd && idTimer == TID_CURSOR))
        return FALSE;
    return stopTimerLocked(q, hwnd, idTimer) ? TRUE : FALSE;
}

namespace plat::wm {

void startTimerLocked(Queue* q, HWND hwnd, ULONG id, ULONG period)
{
    // The first tick is due one period from now. Starting a timer that already exists for this
    // window and id replaces its period and restarts it.
    uint64_t due = nowMs() + period;
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != q->timers.end()) {
        it->period = period;
        it->due = due;
    } else {
        q->timers.push_back(Timer{hwnd, id, period, due});
    }
    // Wakes the queue's thread so a wait already in progress picks up the new due time.
    wakeQueue(q);
}

bool stopTimerLocked(Queue* q, HWND hwnd, ULONG id)
{
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end())
        return false;
    q->timers.erase(it);
    return true;
}

void forgetWindowInQueue(Window* w)
{
    Queue* q = w->queue;
    if (!q)
        return;
    HWND h = w->hwnd.load(std::memory_order_relaxed);
    // A window's timers, its paint entry and its posted messages all go, so nothing later names a
    // handle that is gone.
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == h; });
    if (w->paintQueued) {
        std::erase(q->paintPending, w);
        w->paintQueued = false;
    }
    for (size_t i = 0; i < q->count;) {
        if (ringAt(q, i).hwnd == h)
            ringErase(q, i);
        else
            ++i;
    }
}

} // namespace plat::wm
