// Window classes, creation and destruction, window words, subclassing,
// relations, enumeration, text and presentation parameters.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace plat::wm {

namespace {

// Upper bound on a class's window data in bytes; both registration paths reject anything larger.
constexpr ULONG kMaxWindowData = 0x10000;
constexpr size_t kMaxClassName = 255;
// Caps one WinSetPresParam value and also the number of bytes parsed from a creation parameter
// block.
constexpr ULONG kMaxPresParam = 0x10000;
// Window style bits that a class style passes on to its windows.
constexpr ULONG kInheritedClassStyles = CS_CLIPCHILDREN | CS_CLIPSIBLINGS | CS_PARENTCLIP | CS_SAVEBITS | CS_SYNCPAINT;

// The caller must hold the lock. Returns null for a name that was never registered.
WindowClass* findClass(const std::string& name)
{
    auto it = globals().classes.find(name);
    return it == globals().classes.end() ? nullptr : it->second;
}

// Registering a name again overwrites proc, style and size in the same record. Windows created
// earlier keep the proc and data size they copied at creation, while their cls pointer still names
// this record.
BOOL storeClass(const std::string& name, PFNWP proc, ULONG style, ULONG cb)
{
    Lock lk(lock());
    WindowClass*& c = globals().classes[name];
    if (!c) {
        // Never deleted, so Window::cls pointers stay valid however often the class is
        // re-registered.
        c = new WindowClass;  // classes live as long as the process
        c->name = name;
    }
    c->proc = proc;
    c->style = style;
    c->cbWindowData = cb;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window words: 8-byte cells read and written with atomic operations, so the
// owner thread reads them without the lock.

inline uint64_t byteMask(ULONG n)
{
    // Returns n low bytes of ones; for example, n = 2 gives 0xFFFF. For n >= 8 the full mask is
    // returned directly, because a shift by 64 bits is undefined.
    return n >= 8 ? ~0ull : (1ull << (n * 8)) - 1;
}

[[gnu::always_inline]] inline uint64_t readBytes(const Window* w, ULONG off, ULONG n)
{
    // Byte k of a cell sits at bits 8k. Example: off 6, n 4 gives cell 0 and shift 48, so bytes
    // 6–7 come from cell 0. Since 6 + 4 > 8, cell 1 is shifted left by 16 to supply bytes 2–3.
    // With n at most 8, an aligned offset never straddles, so the shift by 64 - 0 is never
    // reached.
    ULONG cell = off / 8, shift = (off % 8) * 8;
    uint64_t v = w->words[cell].load(std::memory_order_acquire) >> shift;
    if (off % 8 + n > 8)
        v |= w->words[cell + 1].load(std::memory_order_acquire) << (64 - shift);
    return v & byteMask(n);
}

void mergeCell(std::atomic<uint64_t>& cell, ULONG byteOff, ULONG n, uint64_t value)
{
    // A whole-cell write is a plain store. A partial write uses a compare-exchange loop, so a
    // concurrent write to other bytes of the same cell is not lost.
    uint64_t mask = byteMask(n) << (byteOff * 8);
    uint64_t bits = (value << (byteOff * 8)) & mask;
    if (mask == ~0ull) {
        cell.store(bits, std::memory_order_release);
        return;
    }
    uint64_t old = cell.load(std::memory_order_relaxed);
    // On failure, old is reloaded with the current cell value and the merge is retried.
    while (!cell.compare_exchange_weak(old, (old & ~mask) | bits, std::memory_order_release,
                                       std::memory_order_relaxed)) {
    }
}

void writeBytes(Window* w, ULONG off, ULONG n, uint64_t value)
{
    ULONG byteOff = off % 8;
    // Splits a write that crosses a cell boundary. Example: off 6, n 4 puts 2 bytes into bytes 6–7
    // of the first cell, then value >> 16 into bytes 0–1 of the next.
    ULONG first = std::min<ULONG>(n, 8 - byteOff);
    mergeCell(w->words[off / 8], byteOff, first, value);
    if (first < n)
        mergeCell(w->words[off / 8 + 1], 0, n - first, value >> (first * 8));
}

bool inWindowData(const Window* w, LONG index, ULONG size)
{
    // The sum is taken in 64 bits so a large index cannot wrap. With cbWords 8, index 4 and size 4
    // pass, but index 5 fails. Because the words array holds (cbWords+7)/8 cells, any read or
    // write passing this test finds its second cell present.
    return w && !isSpecial(w) && index >= 0 && static_cast<uint64_t>(index) + size <= w->cbWords;
}

// ---------------------------------------------------------------------------
// Presentation parameters.

void storePresParam(Window* w, ULONG id, const BYTE* value, ULONG cb)
{
    // Keeps one entry per id. A known id has its value replaced in place; a new id is appended.
    // The caller holds the lock.
    auto it = std::find_if(w->presParams.begin(), w->presParams.end(), [&](const PresParam& p) { return p.id == id; });
    std::vector<BYTE> bytes(value, value + cb);
    if (it != w->presParams.end())
        it->value = std::move(bytes);
    else
        w->presParams.push_back(PresParam{id, std::move(bytes)});
}

// The creation parameter block: a byte count, then records of id, count
// and bytes. A record that runs past the block ends the parsing.
void parsePresParams(Window* w, const void* block)
{
    if (!block)
        return;
    const BYTE* p = static_cast<const BYTE*>(block);
    ULONG cb;
    // memcpy reads fields that may be unaligned. The declared byte count is clamped to
    // kMaxPresParam before the end pointer is computed.
    std::memcpy(&cb, p, sizeof cb);
    p += sizeof cb;
    const BYTE* end = p + std::min(cb, kMaxPresParam);
    // Each record needs an 8-byte header. Example: cb 20 holding one record with n = 8 uses 16
    // bytes; the 4 bytes left are fewer than 8, so parsing stops.
    while (end - p >= 8) {
        ULONG id, n;
        std::memcpy(&id, p, 4);
        std::memcpy(&n, p + 4, 4);
        p += 8;
        // A record whose length runs past the end stops parsing; records stored before it are
        // kept.
        if (n > static_cast<size_t>(end - p))
            break;
        storePresParam(w, id, p, n);
        p += n;
    }
}

Window* ownerWindow(const Window* w)
{
    // Returns null when the owner handle no longer names a window, or names a special window.
    Window* o = findWindow(w->ownerHwnd);
    return o && !isSpecial(o) ? o : nullptr;
}

// ---------------------------------------------------------------------------
// Destruction.

MRESULT destroyTreeAction(HWND hwnd, ULONG, MPARAM, MPARAM);

void markDying(Window* w)
{
    // Marks the whole subtree, so isBeingDestroyed holds for every descendant, and WinCreateWindow
    // and WinSetParent refuse a dying parent.
    w->dying = true;
    for (Window* c = w->firstChild; c; c = c->below)
        markDying(c);
}

void clearDying(Window* w)
{
    w->dying = false;
    for (Window* c = w->firstChild; c; c = c->below)
        clearDying(c);
}

// WM_DESTROY to every window of the subtree, children first (top of the
// z-order first), each through its whole subclass chain. Windows of other
// threads are destroyed by their own threads.
void sendDestroyMessages(HWND hwnd)
{
    // The child list is taken under the lock, and the lock is released before any message is sent,
    // so window procedures run without it.
    std::vector<HWND> kids;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w)
            return;
        kids = childHandles(w);
    }
    for (HWND k : kids) {
        bool foreign;
        {
            Lock lk(lock());
            Window* c = findWindow(k);
            if (!c)
                continue;
            // A child of another thread is handed to that thread through destroyTreeAction, which
            // marks and destroys it there.
            foreign = !ownedByCaller(c);
        }
        if (foreign)
            sendToOwner(k, 0, nullptr, nullptr, destroyTreeAction);
        else
            sendDestroyMessages(k);
    }
    // The window itself hears WM_DESTROY only after all its children have.
    WinSendMsg(hwnd, WM_DESTROY, nullptr, nullptr);
}

void freeSubtree(Window* w)
{
    // Loops on firstChild because unlinkFromParent removes c, so the head moves on each pass. The
    // caller holds the lock.
    while (Window* c = w->firstChild) {
        unlinkFromParent(c);
        if (!ownedByCaller(c)) {
            // A window of another thread that outlived the forwarded destroy
            // (its thread is ending): keep the tree sound.
            clearDying(c);
            // The survivor is hidden and moved under the object window, so it no longer refers to
            // a parent about to be freed.
            c->style.fetch_and(~WS_VISIBLE, std::memory_order_relaxed);
            linkIntoParent(c, objectWindow(), HWND_BOTTOM);
            continue;
        }
        freeSubtree(c);
    }
    HWND h = w->hwnd.load(std::memory_order_relaxed);
    Globals& g = globals();
    // Clears focus, active and capture so that none of them keeps the handle of a freed window.
    if (g.focus == h)
        g.focus = 0;
    if (g.active == h)
        g.active = 0;
    if (g.capture == h)
        g.capture = 0;
    forgetWindowInQueue(w);
    unlinkFromParent(w);
    releaseWindow(w);
}

// Destroys a subtree whose root is already marked dying (messages, then the records).
void destroyMarkedTree(HWND hwnd)
{
    // Order matters: focus leaves the subtree first, then every window hears WM_DESTROY, then the
    // records are freed under the lock. Display notification and synchronous painting come last,
    // with the lock released.
    moveFocusOutOf(hwnd);
    sendDestroyMessages(hwnd);
    std::vector<HWND> syncPaint;
    bool topLevel;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w)
            return;
        Window* parent = w->parent;
        topLevel = parent == desktopWindow();
        // Visibility and rectangle are taken before unlinking, because both depend on the window
        // still being in its parent. The parent is repainted only when the window was actually
        // showing.
        bool exposes = parent && !isSpecial(parent) && visibleChain(w);
        RECTL area = rectInParent(w);
        unlinkFromParent(w);
        if (exposes)
            invalidateLocked(parent, Region(area), true, &syncPaint);
        freeSubtree(w);
    }
    if (topLevel)
        notifyTopLevel(hwnd, TLC_DESTROYED);
    paintSynchronously(syncPaint);
}

MRESULT destroyTreeAction(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        // Does nothing when the window is already gone or was not made by this thread.
        if (!w || !ownedByCaller(w))
            return nullptr;
        markDying(w);
    }
    destroyMarkedTree(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT destroyAction(HWND hwnd, ULONG, MPARAM, MPARAM)
{
    // Runs on the owner thread; the owner's WinDestroyWindow result travels back through
    // sendToOwner.
    return MRFROMLONG(WinDestroyWindow(hwnd));
}

void collectRoots(Window* w, uint64_t serial, std::vector<HWND>& out)
{
    for (Window* c = w->firstChild; c; c = c->below) {
        // Stops at the first window of the thread on each branch, since that window's subtree goes
        // with it.
        if (c->owner.load(std::memory_order_relaxed) == serial)
            out.push_back(c->hwnd.load(std::memory_order_relaxed));
        else
            collectRoots(c, serial, out);
    }
}

std::vector<HWND> rootsOfThread(uint64_t serial)
{
    std::vector<HWND> roots;
    collectRoots(desktopWindow(), serial, roots);
    collectRoots(objectWindow(), serial, roots);
    return roots;
}

struct EnumState {
    std::vector<HWND> children;
    size_t next = 0;
};
// Allocated once and never deleted. Callers hold the lock.
std::unordered_map<HENUM, EnumState>& enumerations()
{
    static auto* m = new std::unordered_map<HENUM, EnumState>;
    return *m;
}
// Starts at 1 because WinBeginEnumWindows returns 0 for failure.
HENUM g_nextEnum = 1;

// Set and read under the lock; while null, colour indices are returned as stored.
LONG (*g_colorMapper)(LONG) = nullptr;

} // namespace

uint64_t readWindowData(const Window* w, ULONG off, ULONG n)
{
    return readBytes(w, off, n);
}

void writeWindowData(Window* w, ULONG off, ULONG n, uint64_t value)
{
    writeBytes(w, off, n, value);
}

bool className(PCSZ pszClass, std::string& out)
{
    // A pointer whose high 16 bits are all ones is a class id; for example, 0xFFFF0001 becomes
    // "#1". Any other value below 0x10000 is rejected. A string name must be 1 to 255 characters
    // long.
    uintptr_t v = reinterpret_cast<uintptr_t>(pszClass);
    if ((v >> 16) == 0xFFFF) {
        out = "#" + std::to_string(v & 0xFFFF);
        return true;
    }
    if (v < 0x10000)  // no name and no class id
        return false;
    size_t n = strnlen(pszClass, kMaxClassName + 1);
    if (n == 0 || n > kMaxClassName)
        return false;
    out.assign(pszClass, n);
    return true;
}

BOOL registerSystemClass(PCSZ name, PFNWP proc, ULONG style, ULONG cbWindowData)
{
    std::string n;
    // Accepts a class id or a string beginning with '#'.
    if (!className(name, n) || n[0] != '#' || !proc || cbWindowData > kMaxWindowData)
        return FALSE;
    cbWindowData = std::max<ULONG>(cbWindowData, 8);
    if (n == "#1") {
        style |= CS_FRAME;
        cbWindowData = std::max<ULONG>(cbWindowData, 24);
    }
    return storeClass(n, proc, style, cbWindowData);
}

void destroyWindowsOfThread()
{
    uint64_t serial = currentSerial();
    // Each round destroys the thread's current roots; windows created meanwhile, for example by
    // WM_DESTROY handlers, are caught by the next round. WinDestroyWindow refuses windows already
    // dying further up the stack, so after 8 rounds whatever remains is freed directly.
    for (int round = 0; round < 8; ++round) {
        std::vector<HWND> roots;
        {
            Lock lk(lock());
            roots = rootsOfThread(serial);
        }
        if (roots.empty())
            return;
        for (HWND r : roots)
            WinDestroyWindow(r);
    }
    // Windows still being created or destroyed further up this thread's
    // stack: release them without messages.
    Lock lk(lock());
    // Released under the lock without any messages.
    for (HWND r : rootsOfThread(serial)) {
        Window* w = findWindow(r);
        unlinkFromParent(w);
        freeSubtree(w);
    }
}

MRESULT defaultSetWindowParams(HWND hwnd, const WNDPARAMS* p)
{
    if (!p)
        return MRFROMLONG(FALSE);
    // Only WPM_TEXT is applied; other bits are ignored and still answered with TRUE.
    if (p->fsStatus & WPM_TEXT) {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return MRFROMLONG(FALSE);
        if (p->pszText)
            w->text.assign(p->pszText, strnlen(p->pszText, p->cchText));
        else
            w->text.clear();
    }
    return MRFROMLONG(TRUE);
}

MRESULT defaultQueryWindowParams(HWND hwnd, WNDPARAMS* p)
{
    if (!p)
        return MRFROMLONG(FALSE);
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w))
        return MRFROMLONG(FALSE);
    if (p->fsStatus & WPM_TEXT) {
        // Needs room for at least the terminator. Example: text "Hello" with cchText 4 copies
        // "Hel", writes the terminator, and sets cchText to 3.
        if (!p->pszText || p->cchText == 0)
            return MRFROMLONG(FALSE);
        size_t n = std::min<size_t>(w->text.size(), p->cchText - 1);
        std::memcpy(p->pszText, w->text.data(), n);
        p->pszText[n] = '\0';
        p->cchText = static_cast<ULONG>(n);
    } else if (p->fsStatus & WPM_CCHTEXT) {
        p->cchText = static_cast<ULONG>(w->text.size());
    }
    // Windows here hold no presentation-parameter or control-data block to return, so both sizes
    // are 0.
    if (p->fsStatus & WPM_CBPRESPARAMS)
        p->cbPresParams = 0;
    if (p->fsStatus & WPM_CBCTLDATA)
        p->cbCtlData = 0;
    return MRFROMLONG(TRUE);
}

void setColorIndexMapper(LONG (*mapper)(LONG index))
{
    Lock lk(lock());
    g_colorMapper = mapper;
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

// ---------------------------------------------------------------------------
// Classes.

BOOL WinRegisterClass(HAB /*hab*/, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData)
{
    std::string name;
    // Class ids and names beginning with '#' belong to registerSystemClass. Here there is no
    // minimum data size.
    if (reinterpret_cast<uintptr_t>(pszClassName) >> 16 == 0xFFFF || !className(pszClassName, name) ||
        name[0] == '#' || !pfnWndProc || cbWindowData > kMaxWindowData)
        return FALSE;
    return storeClass(name, pfnWndProc, flStyle, cbWindowData);
}

BOOL WinQueryClassInfo(HAB /*hab*/, PCSZ pszClassName, PCLASSINFO pClassInfo)
{
    std::string name;
    if (!pClassInfo || !className(pszClassName, name))
        return FALSE;
    Lock lk(lock());
    WindowClass* c = findClass(name);
    if (!c)
        return FALSE;
    *pClassInfo = CLASSINFO{c->style, c->proc, c->cbWindowData};
    return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PSZ pch)
{
    if (!pch || cchMax <= 0)
        return 0;
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w || !w->cls) {
        pch[0] = '\0';
        return 0;
    }
    // cchMax counts the terminator, so at most cchMax - 1 characters are copied. The return value
    // excludes the terminator.
    size_t n = std::min<size_t>(w->cls->name.size(), static_cast<size_t>(cchMax) - 1);
    std::memcpy(pch, w->cls->name.data(), n);
    pch[n] = '\0';
    return static_cast<LONG>(n);
}

// ---------------------------------------------------------------------------
// Creation and destruction.

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams)
{
    ThreadState* me = currentThread();
    std::string name;
    if (!className(pszClass, name))
        return 0;
    HWND hwnd;
    // Negative sizes are clamped to 0.
    cx = std::max<LONG>(cx, 0);
    cy = std::max<LONG>(cy, 0);
    {
        Lock lk(lock());
        WindowClass* c = findClass(name);
        Window* parent = findWindow(hwndParent);
        // The caller must have a message queue. The parent must exist and not be dying, and a
        // given owner must exist.
        if (!me->queue || !c || !parent || parent->dying || (hwndOwner && !findWindow(hwndOwner)))
            return 0;
        Window* w = allocateWindow(me->serial);
        if (!w)
            return 0;
        hwnd = w->hwnd.load(std::memory_order_relaxed);
        w->proc.store(c->proc, std::memory_order_relaxed);
        // Only the class style bits in kInheritedClassStyles join the window style.
        w->style.store(flStyle | (c->style & kInheritedClassStyles), std::memory_order_relaxed);
        w->id.store(static_cast<USHORT>(id), std::memory_order_relaxed);
        w->cbWords = c->cbWindowData;
        if (w->cbWords)
            w->words.reset(new std::atomic<uint64_t>[(w->cbWords + 7) / 8]());
        w->cls = c;
        w->queue = me->queue;
        w->ownerHwnd = hwndOwner;
        w->x = x;
        w->y = y;
        w->cx = cx;
        w->cy = cy;
        w->text = pszName ? pszName : "";
        parsePresParams(w, pPresParams);
        // The window is linked before WM_CREATE, so its procedure already finds it in the tree.
        linkIntoParent(w, parent, hwndInsertBehind);
    }
    CREATESTRUCT cs{pPresParams, pCtlData, id, hwndInsertBehind, hwndOwner, cy, cx, y, x, flStyle, pszName,
                    pszClass, hwndParent};
    // A nonzero WM_CREATE result aborts creation. The window is destroyed, so it also hears
    // WM_DESTROY.
    if (WinSendMsg(hwnd, WM_CREATE, pCtlData, &cs)) {
        WinDestroyWindow(hwnd);
        return 0;
    }
    // WM_SIZE goes out only for a nonzero size and only if WM_CREATE left the window alive. The
    // sizes are truncated to 16 bits.
    if ((cx || cy) && WinIsWindow(0, hwnd))
        WinSendMsg(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
    std::vector<HWND> syncPaint;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w)
            return 0;
        if (visibleChain(w))
            invalidateLocked(w, Region(windowRect(w)), true, &syncPaint);
    }
    // Only windows created directly on HWND_DESKTOP are announced to the display.
    if (hwndParent == HWND_DESKTOP)
        notifyTopLevel(hwnd, TLC_CREATED);
    paintSynchronously(syncPaint);
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w))
        return FALSE;
    // The result is the owner thread's own WinDestroyWindow result.
    if (!ownedByCaller(w))  // the owner thread destroys its windows
        return LONGFROMMR(sendToOwner(hwnd, 0, nullptr, nullptr, destroyAction)) ? TRUE : FALSE;
    {
        Lock lk(lock());
        // A second destroy of a dying window, for example from inside a WM_DESTROY handler,
        // returns FALSE and runs nothing twice.
        if (w->dying)
            return FALSE;
        markDying(w);
    }
    destroyMarkedTree(hwnd);
    return TRUE;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd)
{
    return findWindow(hwnd) ? TRUE : FALSE;
}

namespace plat::wm {

bool isBeingDestroyed(HWND hwnd)
{
    return withWindow(hwnd, [](Window* w) { return w && w->dying; });
}

} // namespace plat::wm

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    if (!pfnwp)
        return nullptr;
    return withWindow(hwnd, [&](Window* w) -> PFNWP {
        if (!w || isSpecial(w))
            return nullptr;
        // Returns the previous procedure; the atomic exchange lets two subclassers each get the
        // procedure they replaced.
        return w->proc.exchange(pfnwp, std::memory_order_relaxed);
    });
}

HWND WinQueryDesktopWindow(HAB /*hab*/, HDC /*hdc*/)
{
    return HWND_DESKTOP;
}

HWND WinQueryObjectWindow(HWND /*hwndDesktop*/)
{
    return HWND_OBJECT;
}

// ---------------------------------------------------------------------------
// Window words.

PVOID WinQueryWindowPtr(HWND hwnd, LONG index)
{
    return withWindow(hwnd, [&](Window* w) -> PVOID {
        // QWP_PFNWP reads the procedure; every other index reads pointer-sized window data.
        if (index == QWP_PFNWP && w && !isSpecial(w))
            return reinterpret_cast<PVOID>(w->proc.load(std::memory_order_relaxed));
        if (!inWindowData(w, index, sizeof(PVOID)))
            return nullptr;
        return reinterpret_cast<PVOID>(static_cast<uintptr_t>(readBytes(w, index, sizeof(PVOID))));
    });
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    if (index == QWP_PFNWP)
        return p && WinSubclassWindow(hwnd, reinterpret_cast<PFNWP>(p)) ? TRUE : FALSE;
    return withWindow(hwnd, [&](Window* w) -> BOOL {
        if (!inWindowData(w, index, sizeof(PVOID)))
            return FALSE;
        writeBytes(w, index, sizeof(PVOID), reinterpret_cast<uintptr_t>(p));
        return TRUE;
    });
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    return withWindow(hwnd, [&](Window* w) -> ULONG {
        if (!w || isSpecial(w))
            return 0;
        switch (index) {
        // The reserved indices are handled before window data. QWL_HMQ can only be read here.
        case QWS_ID:
            return w->id.load(std::memory_order_relaxed);
        case QWL_STYLE:
            return w->style.load(std::memory_order_relaxed);
        case QWL_HMQ:
            return w->queue ? w->queue->hmq : 0;
        default:
            return inWindowData(w, index, 4) ? static_cast<ULONG>(readBytes(w, index, 4)) : 0;
        }
    });
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    return withWindow(hwnd, [&](Window* w) -> BOOL {
        if (!w || isSpecial(w))
            return FALSE;
        switch (index) {
        case QWS_ID:
            w->id.store(static_cast<USHORT>(ul), std::memory_order_relaxed);
            return TRUE;
        case QWL_STYLE:
            w->style.store(ul, std::memory_order_relaxed);
            return TRUE;
        default:
            if (!inWindowData(w, index, 4))
                return FALSE;
            writeBytes(w, index, 4, ul);
            return TRUE;
        }
    });
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    return withWindow(hwnd, [&](Window* w) -> USHORT {
        if (index == QWS_ID && w && !isSpecial(w))
            return w->id.load(std::memory_order_relaxed);
        return inWindowData(w, index, 2) ? static_cast<USHORT>(readBytes(w, index, 2)) : 0;
    });
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
    return withWindow(hwnd, [&](Window* w) -> BOOL {
        if (index == QWS_ID && w && !isSpecial(w)) {
            w->id.store(us, std::memory_order_relaxed);
            return TRUE;
        }
        if (!inWindowData(w, index, 2))
            return FALSE;
        writeBytes(w, index, 2, us);
        return TRUE;
    });
}

// ---------------------------------------------------------------------------
// Relations.

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    auto handle = [](const Window* x) { return x ? x->hwnd.load(std::memory_order_relaxed) : 0; };
    switch (cmd) {
    case QW_NEXT:
        return handle(w->below);
    case QW_PREV:
        return handle(w->above);
    case QW_TOP:
        return handle(w->firstChild);
    case QW_BOTTOM:
        return handle(w->lastChild);
    case QW_OWNER:
        return findWindow(w->ownerHwnd) ? w->ownerHwnd : 0;
    case QW_PARENT:
        return handle(w->parent);
    case QW_NEXTTOP:
    case QW_PREVTOP: {
        // Returns the top-level ancestor's neighbours in the desktop z-order.
        Window* top = topLevelOf(w);
        return top ? handle(cmd == QW_NEXTTOP ? top->below : top->above) : 0;
    }
    case QW_FRAMEOWNER: {
        // The owner, or the owner's ancestor that is a sibling of the window.
        for (Window* o = findWindow(w->ownerHwnd); o && !isSpecial(o); o = o->parent)
            if (o->parent == w->parent)
                return handle(o);
        return 0;
    }
    default:
        return 0;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    Lock lk(lock());
    Window* p = findWindow(hwndParent);
    if (!p)
        return 0;
    // Searches direct children only, top of the z-order first; the first match wins.
    for (Window* c = p->firstChild; c; c = c->below)
        if (c->id.load(std::memory_order_relaxed) == id)
            return c->hwnd.load(std::memory_order_relaxed);
    return 0;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw)
{
    std::vector<HWND> syncPaint;
    bool leavesScreen;
    ULONG tlc = 0;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        Window* np = findWindow(hwndNewParent);
        // Moving a window under itself or one of its descendants is refused, since it would cut a
        // loop out of the tree.
        if (!w || isSpecial(w) || !np || np->dying || np == w || isDescendant(np, w))
            return FALSE;
        // The same parent returns TRUE without changing the z-order.
        if (w->parent == np)
            return TRUE;
        Window* old = w->parent;
        bool wasVisible = visibleChain(w);
        RECTL area = rectInParent(w);
        unlinkFromParent(w);
        linkIntoParent(w, np, HWND_TOP);
        if (fRedraw) {
            if (wasVisible && !isSpecial(old))
                invalidateLocked(old, Region(area), true, &syncPaint);
            if (visibleChain(w))
                invalidateLocked(w, Region(windowRect(w)), true, &syncPaint);
        }
        // Focus is moved out only when the window was showing and no longer is.
        leavesScreen = wasVisible && !visibleChain(w);
        // For the display, leaving the desktop counts as destruction and joining it counts as
        // creation.
        if (old == desktopWindow())
            tlc = TLC_DESTROYED;
        else if (np == desktopWindow())
            tlc = TLC_CREATED;
    }
    if (tlc)
        notifyTopLevel(hwnd, tlc);
    if (leavesScreen)
        moveFocusOutOf(hwnd);
    paintSynchronously(syncPaint);
    return TRUE;
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w) || (hwndNewOwner && !findWindow(hwndNewOwner)))
        return FALSE;
    // An owner cycle would send unhandled keys and help requests round for ever.
    for (Window* o = findWindow(hwndNewOwner); o && !isSpecial(o); o = findWindow(o->ownerHwnd))
        if (o == w)
            return FALSE;
    w->ownerHwnd = hwndNewOwner;
    return TRUE;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    Window* p = findWindow(hwndParent);
    return w && p && isDescendant(w, p) ? TRUE : FALSE;
}

HENUM WinBeginEnumWindows(HWND hwnd)
{
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    HENUM h = g_nextEnum++;
    // Takes a snapshot: windows created later are never returned.
    enumerations()[h] = EnumState{childHandles(w), 0};
    return h;
}

HWND WinGetNextWindow(HENUM henum)
{
    Lock lk(lock());
    auto it = enumerations().find(henum);
    if (it == enumerations().end())
        return 0;
    EnumState& e = it->second;
    while (e.next < e.children.size()) {
        HWND h = e.children[e.next++];
        if (findWindow(h))  // destroyed since the snapshot: skipped
            return h;
    }
    return 0;
}

BOOL WinEndEnumWindows(HENUM henum)
{
    Lock lk(lock());
    return enumerations().erase(henum) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Text: through the window procedure, so that a control can own its text.

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    if (!pszText)
        pszText = "";
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    // Goes through WM_SETWINDOWPARAMS; defaultSetWindowParams stores the text for a procedure that
    // passes the message on.
    wp.cchText = static_cast<ULONG>(std::strlen(pszText));
    wp.pszText = const_cast<PSZ>(pszText);
    return LONGFROMMR(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr)) ? TRUE : FALSE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer)
{
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    // The buffer holds an empty string whenever the call fails.
    pchBuffer[0] = '\0';
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT;
    wp.cchText = static_cast<ULONG>(cchBufferMax);
    wp.pszText = pchBuffer;
    if (!LONGFROMMR(WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr))) {
        pchBuffer[0] = '\0';
        return 0;
    }
    // Cuts the count to cchBufferMax - 1 as well, so the result never exceeds what fits before the
    // terminator.
    pchBuffer[cchBufferMax - 1] = '\0';  // a procedure that forgot the terminator
    return static_cast<LONG>(std::min<ULONG>(wp.cchText, static_cast<ULONG>(cchBufferMax - 1)));
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    WNDPARAMS wp{};
    wp.fsStatus = WPM_CCHTEXT;
    // Returns the length without the terminator, or 0 when the procedure does not answer.
    if (!LONGFROMMR(WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, &wp, nullptr)))
        return 0;
    return static_cast<LONG>(wp.cchText);
}

// ---------------------------------------------------------------------------
// Presentation parameters.

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam)
{
    // Empty and oversized values are refused.
    if (!pbParam || cbParam == 0 || cbParam > kMaxPresParam)
        return FALSE;
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return FALSE;
        storePresParam(w, id, static_cast<const BYTE*>(pbParam), cbParam);
    }
    // Sent after the lock is released, with the id in mp1.
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
}

ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs)
{
    if (!pbBuf)
        return 0;
    Lock lk(lock());
    Window* w = findWindow(hwnd);
    if (!w || isSpecial(w))
        return 0;
    // Searches the window, then its owners, up to 64 levels, checking id1 before id2 at each
    // level. With QPF_NOINHERIT, only the window itself is searched. A zero id is skipped.
    for (int depth = 0; w && depth < 64; ++depth, w = ownerWindow(w)) {
        for (ULONG id : {id1, id2}) {
            if (!id)
                continue;
            auto it = std::find_if(w->presParams.begin(), w->presParams.end(),
                                   [&](const PresParam& p) { return p.id == id; });
            if (it == w->presParams.end())
                continue;
            // Nothing is copied when the value does not fit, and 0 is returned.
            if (it->value.size() > cbBuf)
                return 0;  // refused rather than cut
            std::memcpy(pbBuf, it->value.data(), it->value.size());
            bool isIndex = (id == id1 && (fs & QPF_ID1COLORINDEX)) || (id == id2 && (fs & QPF_ID2COLORINDEX));
            // Maps only a 4-byte value flagged as a colour index for its id. The RGB value
            // overwrites the copied index, and the returned size remains the stored size.
            if (isIndex && g_colorMapper && it->value.size() == sizeof(LONG)) {
                LONG index;
                std::memcpy(&index, it->value.data(), sizeof index);
                LONG rgb = g_colorMapper(index);
                std::memcpy(pbBuf, &rgb, sizeof rgb);
            }
            if (pulId)
                *pulId = id;
            return static_cast<ULONG>(it->value.size());
        }
        if (fs & QPF_NOINHERIT)
            break;
    }
    return 0;
}

BOOL WinRemovePresParam(HWND hwnd, ULONG id)
{
    {
        Lock lk(lock());
        Window* w = findWindow(hwnd);
        if (!w || isSpecial(w))
            return FALSE;
        // When nothing is removed, FALSE is returned and no WM_PRESPARAMCHANGED is sent.
        auto n = std::erase_if(w->presParams, [&](const PresParam& p) { return p.id == id; });
        if (!n)
            return FALSE;
    }
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), nullptr);
    return TRUE;
}
