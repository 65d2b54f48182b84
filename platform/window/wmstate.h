// Internal state of the window manager, shared by its sources. Nothing
// outside platform/window includes this header; other parts of the layer use
// platform/window/wm.h.
//
// Locking: one global mutex (lock()) guards the window tree, the classes, the
// queues, timers, focus and the handle tables. It is never held while a window
// procedure runs. A few fields of a window record are atomics so that the
// owning thread can send messages and read window words without the lock:
// only the owner thread destroys its windows, so a record it finds in the
// handle table cannot be recycled under its feet.
#pragma once

#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/window/futexlock.h"
#include "platform/window/region.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>  // std::unique_lock
#include <string>
#include <unordered_map>
#include <vector>

#define ZL_TLS __attribute__((tls_model("initial-exec")))

namespace plat::wm {

struct Queue;
struct ThreadState;
struct Window;

struct WindowClass {
    std::string name;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG cbWindowData = 0;
};

struct PresParam {
    ULONG id;
    std::vector<BYTE> value;
};

// Work handed to another thread: a message for one of its windows, or an
// internal action that must run on the owner thread (a forwarded destroy).
using SendAction = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);
struct SendRecord {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    SendAction action;  // nullptr: deliver to the window procedure
    ThreadState* sender;
    MRESULT result = nullptr;
    bool done = false;
};

// Files the host dropped on a window of the thread, to be delivered there.
struct FileDrop {
    HWND hwnd;
    POINTL pt;  // desktop
    std::vector<std::string> files;
};

struct ThreadState {
    uint64_t serial = 0;
    HWND pendingActivate = 0;           // a mouse press asks to activate this top-level window
    std::vector<FileDrop> pendingDrops; // taken from the input queue, delivered outside the lock
    HAB hab = 0;
    Queue* queue = nullptr;
    WakeSignal wake;                    // waits of this thread, always with lock()
    std::deque<SendRecord*> incoming;   // sends to serve, oldest first
    int inSendDepth = 0;                // nesting of sends from other threads being served
    bool idleWait = false;              // blocked in WinGetMsg with nothing to do
};

struct Timer {
    HWND hwnd;
    ULONG id;
    ULONG period;
    uint64_t due;
};

// The cursor (caret) of a queue's thread.
struct Caret {
    HWND hwnd = 0;  // 0: none
    LONG x = 0, y = 0, cx = 0, cy = 0;
    ULONG fs = 0;
    bool hasClip = false;
    RECTL clip{0, 0, 0, 0};
    bool shown = false;
    bool phaseOn = true;  // the visible half of a blink
    ULONG blinks = 0;
};

// The band of a rectangle tracking loop of a queue's thread, inverted on
// top of the window like the cursor.
struct TrackBand {
    HWND hwnd = 0;  // 0: none
    Region area;    // window coordinates
};

struct Queue {
    HMQ hmq = 0;
    Caret caret;
    TrackBand track;
    ThreadState* thread = nullptr;
    std::vector<QMSG> ring;  // capacity fixed at creation
    size_t head = 0;
    size_t count = 0;
    bool cancelShutdown = false;
    std::vector<Timer> timers;
    std::vector<Window*> paintPending;  // windows of this queue with a non-empty update region
    ULONG nextQueueTimerId = 0x8000;
};

constexpr uint64_t kNoOwner = UINT64_MAX;  // a free record: matches no thread

struct Window {
    // Read without the lock (see the header comment).
    std::atomic<HWND> hwnd{0};
    std::atomic<uint64_t> owner{kNoOwner};  // serial of the owning thread; 0 for desktop and object window
    std::atomic<PFNWP> proc{nullptr};
    std::atomic<ULONG> style{0};
    std::atomic<USHORT> id{0};
    std::unique_ptr<std::atomic<uint64_t>[]> words;  // window data in 8-byte cells
    ULONG cbWords = 0;
    bool special = false;  // the desktop or the object window

    // Guarded by lock().
    WindowClass* cls = nullptr;
    Queue* queue = nullptr;
    Window* parent = nullptr;
    HWND ownerHwnd = 0;           // checked for staleness when read
    Window* firstChild = nullptr; // top of the z-order
    Window* lastChild = nullptr;  // bottom
    Window* above = nullptr;      // previous sibling (higher in z-order)
    Window* below = nullptr;      // next sibling
    LONG x = 0, y = 0, cx = 0, cy = 0;
    bool dying = false;
    bool updateDisabled = false;
    bool paintQueued = false;     // listed in queue->paintPending
    uint32_t paintSerial = 0;     // bumped when the update region is validated
    Region update;                // in window coordinates
    std::string text;
    std::vector<PresParam> presParams;
    HWND lastFocus = 0;           // top-level windows: focus to give back on activation
};

// ---------------------------------------------------------------------------
// Global state.
extern FutexLock g_lock;  // constant-initialised and trivially destroyed: threads ending late still find it
inline FutexLock& lock()
{
    return g_lock;
}
using Lock = std::unique_lock<FutexLock>;

struct Globals {
    std::unordered_map<std::string, WindowClass*> classes;
    std::unordered_map<HMQ, Queue*> queues;
    std::unordered_map<HAB, ThreadState*> anchors;
    HAB nextHab = 1;
    HMQ nextHmq = 1;
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    HWND keyCapture = 0;                 // takes the keys while a drag runs
    HAB clipboardOwner = 0;              // the anchor block that has the clipboard open
    std::vector<ThreadState*> clipboardWaiters;
    uint64_t focusGeneration = 0;
    LONG screenCx = 1024;
    LONG screenCy = 768;
    std::vector<Window*> freeWindows;
    std::vector<ThreadState*> idleWatchers;  // threads in waitAllQueuesIdle
};
Globals& globals();  // under lock()

Window* desktopWindow();
Window* objectWindow();

// Window handles: 1 and 2 are the desktop and the object window; real windows
// count up from kFirstWindowHandle and are never reused.
constexpr HWND kFirstWindowHandle = 0x00010000;
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 4096;
extern std::atomic<std::atomic<Window*>*> g_windowChunks[kMaxChunks];

// Finds a live window record; safe without the lock only for windows of the
// calling thread (compare owner with currentSerial()).
Window* findSpecialWindow(HWND hwnd);  // the desktop, the object window or null

inline Window* findWindow(HWND hwnd)
{
    if (hwnd < kFirstWindowHandle) [[unlikely]]
        return findSpecialWindow(hwnd);
    uint32_t index = hwnd - kFirstWindowHandle;
    if ((index >> kChunkBits) >= kMaxChunks)
        return nullptr;
    std::atomic<Window*>* chunk = g_windowChunks[index >> kChunkBits].load(std::memory_order_acquire);
    if (!chunk)
        return nullptr;
    return chunk[index & (kChunkSize - 1)].load(std::memory_order_acquire);
}

// Runs f(window) for a handle: without the lock when the caller owns the
// window (f may then touch only the atomic fields and the window words),
// otherwise under the lock. f receives null for a stale handle.
template <class F>
auto withWindow(HWND hwnd, F&& f) -> decltype(f(static_cast<Window*>(nullptr)));

// Allocates a record and a handle for a new window (under lock; 0 handle when
// the handle space is exhausted). releaseWindow takes it out of the table.
Window* allocateWindow(uint64_t ownerSerial);
void releaseWindow(Window* w);

// ---------------------------------------------------------------------------
// Threads.
extern thread_local constinit uint64_t t_serial ZL_TLS;
extern thread_local constinit ThreadState* t_state ZL_TLS;
ThreadState* createThreadState();
inline ThreadState* currentThread()  // creates the state on first use
{
    return t_state ? t_state : createThreadState();
}
inline uint64_t currentSerial() { return t_serial; }
inline bool ownedByCaller(const Window* w) { return w->owner.load(std::memory_order_relaxed) == t_serial; }
inline bool isSpecial(const Window* w) { return w->special; }

template <class F>
auto withWindow(HWND hwnd, F&& f) -> decltype(f(static_cast<Window*>(nullptr)))
{
    Window* w = findWindow(hwnd);
    if (w && ownedByCaller(w))
        return f(w);
    Lock lk(lock());
    return f(findWindow(hwnd));
}

// For queries: stores f(window) in *out under the lock. FALSE for a stale
// handle or a null out.
template <class T, class F>
BOOL queryLocked(HWND hwnd, T* out, F&& f)
{
    if (!out)
        return FALSE;
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return FALSE;
    *out = f(w);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Message delivery.
extern std::atomic<bool> g_spyActive;
void spyRecord(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG fl);

inline MRESULT deliver(Window* w, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG spyKind)
{
    PFNWP proc = w->proc.load(std::memory_order_relaxed);
    if (g_spyActive.load(std::memory_order_relaxed))
        spyRecord(hwnd, msg, mp1, mp2, spyKind);
    return proc(hwnd, msg, mp1, mp2);
}

// Runs `action` (or delivers the message when null) on the thread owning
// hwnd and waits for it, serving sends to the caller meanwhile. Returns 0
// when the window or its thread goes away.
MRESULT sendToOwner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, SendAction action);

// Fails every send waiting for `ts` (its queue is going away). Under lock.
void failIncomingSends(ThreadState* ts);

// Wakes the thread owning `q` if it waits in WinGetMsg: only such a thread
// cares about posts, paints and timers. Under lock.
inline void wakeQueue(Queue* q)
{
    if (q && q->thread && q->thread->idleWait)
        q->thread->wake.signal();
}

// Pointer position stamped into queued messages. Under lock.
extern constinit POINTL g_pointerPos;

// Milliseconds since the layer started.
uint64_t nowMs();
ULONG coarseNowMs();

// Whether a queued message passes a WinGetMsg/WinPeekMsg filter. Under lock.
bool messageMatches(HWND hwnd, ULONG msg, HWND filter, ULONG first, ULONG last);

// Timers of a queue, under lock (no check of the id range).
void startTimerLocked(Queue* q, HWND hwnd, ULONG id, ULONG period);
bool stopTimerLocked(Queue* q, HWND hwnd, ULONG id);

// System values the layer itself works with.
constexpr LONG kDoubleClickTime = 500;   // ms
constexpr LONG kDoubleClickDistance = 4; // pels either way
constexpr LONG kCursorRate = 500;        // ms per blink phase
constexpr LONG kDragThreshold = 4;       // pels button 2 moves before WM_BEGINDRAG (more than this)

// ---------------------------------------------------------------------------
// Input (input.cpp).
enum class InputTake { None, Message, Consumed };
// Takes the input event at the head of the input queue when it is for `q`
// and passes the filter. Consumed: an event that only activates a window
// (a press on a disabled window), left in t_state->pendingActivate, or a
// drop of host files, left in t_state->pendingDrops. A press that activates
// leaves the window there too. Under lock.
InputTake takeInput(Queue* q, PQMSG out, HWND filter, ULONG first, ULONG last, bool remove);
// True when input is waiting for some thread. Under lock.
bool inputWaiting();
// Activates and raises a top-level window after a mouse press. No lock.
void activateOnClick(HWND top);
// Delivers a drop of host files through the installed handler. No lock.
void deliverFileDrop(const FileDrop& drop);
// Tells the display about a top-level window. No lock.
void notifyTopLevel(HWND hwnd, ULONG tlc);

// The cursor (cursor.cpp). One blink of hwnd's flashing cursor. No lock.
void blinkCaret(HWND hwnd);

// ---------------------------------------------------------------------------
// Tree helpers, all under lock.
bool isDescendant(const Window* w, const Window* ancestor);   // strict
Window* topLevelOf(Window* w);          // the ancestor whose parent is the desktop, or null
bool visibleChain(const Window* w);     // WS_VISIBLE on w and every ancestor up to the desktop
bool enabledChain(const Window* w);
bool updatesEnabledChain(const Window* w);
bool hasFrameWords(const Window* w);
RECTL windowRect(const Window* w);      // (0, 0, cx, cy)
RECTL rectInParent(const Window* w);    // (x, y, x + cx, y + cy)
POINTL originOnDesktop(const Window* w);
std::vector<HWND> childHandles(const Window* w);  // top first
void unlinkFromParent(Window* w);
void linkIntoParent(Window* w, Window* parent, HWND insertBehind);

// ---------------------------------------------------------------------------
// Paint bookkeeping, under lock.
// Adds `area` (window coordinates) to the window's update region, clipped
// to what is visible of it, and to its children where the rules say so.
// Windows with WS_SYNCPAINT that got new invalid area are appended to syncPaint.
void invalidateLocked(Window* w, const Region& area, bool includeChildren, std::vector<HWND>* syncPaint);
void validateLocked(Window* w, const Region* area, bool includeChildren);
void setUpdateRegion(Window* w, Region region);
// Without clipChildren the window's children do not cut the region.
Region visibleRegionLocked(const Window* w, bool honourUpdateDisabled, bool clipChildren = true);
// Non-empty update region, shown and updates enabled.
bool needsPaint(const Window* w);
// Sends WM_PAINT now to each listed window that still needs painting.
void paintSynchronously(const std::vector<HWND>& windows);
// After a WM_PAINT was delivered: validates a region the procedure left
// untouched, so that an unpainted window does not spin the queue.
void finishPaint(HWND hwnd, uint32_t serialBefore);
uint32_t paintSerialOf(HWND hwnd);

// ---------------------------------------------------------------------------
// Focus, under no lock (sends messages).
BOOL changeFocus(HWND newFocus);
// Moves focus and activation out of a subtree that is about to disappear.
void moveFocusOutOf(HWND hwnd);

// Timers and queue cleanup of one window, under lock.
void forgetWindowInQueue(Window* w);

// Window data access for the layer's own words (frame words); callers have
// checked the range.
uint64_t readWindowData(const Window* w, ULONG off, ULONG n);
void writeWindowData(Window* w, ULONG off, ULONG n, uint64_t value);

// Text storage behind WinDefWindowProc.
MRESULT defaultSetWindowParams(HWND hwnd, const WNDPARAMS* p);
MRESULT defaultQueryWindowParams(HWND hwnd, WNDPARAMS* p);

// Destroys the windows of the calling thread (queue going away).
void destroyWindowsOfThread();

// Resolves a class given by name or by 0xFFFF00nn id into its registry name.
bool className(PCSZ pszClass, std::string& out);

} // namespace plat::wm
