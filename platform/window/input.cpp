// Mouse and keyboard input: the layer's input queue, routing to windows,
// the click and double-click messages, mouse activation, the keyboard's
// shift and lock state, and the pointer's position.
//
// Input waits in one queue for the whole desktop, oldest first. The event
// at its head belongs to the thread of the window it is routed to (the
// capture window or the window under the pointer for mouse events, the
// focus window for keys); that thread takes it when it reads its messages,
// after its posted messages. Routing happens when the event is taken, so a
// key typed after a click reaches the window the click gave the focus to.
// An event no window can take (over the desktop, over a disabled window,
// a key with no focus) is dropped; the keyboard state still follows it.
//
// Moving the pointer with button 2 held more than the drag threshold from
// where it was pressed makes one WM_BEGINDRAG for the window of the press,
// right after that move. Files the host drops travel through the same
// queue and are delivered by the thread of the window under the point.
#include "platform/window/wm.h"
#include "platform/window/wmstate.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>

namespace plat::wm {

namespace {

constexpr size_t kMaxInput = 1024;

enum class Kind : uint8_t { Move, Button, Key, Click, Activate, BeginDrag, FileDrop };

struct RawInput {
    Kind kind = Kind::Move;
    bool down = false;
    int button = 0;       // 1..3
    POINTL pt{0, 0};      // desktop
    ULONG time = 0;
    KeyInput key;
    UCHAR repeat = 1;
    HWND fixedTarget = 0;  // clicks and drags: the window of the press; the window to activate
    std::shared_ptr<const std::vector<std::string>> files;  // a drop from the host
};

struct ButtonTrack {
    bool pressed = false;
    HWND window = 0;      // where the last press went
    POINTL pt{0, 0};
    ULONG time = 0;
    bool wasDouble = false;
    bool everPressed = false;
    bool dragStarted = false;  // WM_BEGINDRAG made for this press
};

struct DownKey {
    uint32_t id;
    USHORT vk;
};

struct KeyboardState {
    USHORT shift = 0;  // KC_SHIFT | KC_CTRL | KC_ALT
    bool caps = false, num = false, scroll = false;
    std::vector<DownKey> down;
    uint32_t lone = 0;  // the key pressed last, while nothing else was pressed after it
};

struct InputState {
    std::deque<RawInput> events;
    ButtonTrack buttons[3];
    KeyboardState keys;
};

InputState& state()  // under lock
{
    static InputState* s = new InputState;  // threads may still read input while statics go
    return *s;
}

std::atomic<ULONG> g_clockAdvance{0};
std::atomic<const DisplayHooks*> g_hooks{nullptr};
std::atomic<FileDropHandler> g_fileDropHandler{nullptr};

// ---------------------------------------------------------------------------
// Routing, under lock.

struct Target {
    Window* deliver = nullptr;   // the window that gets the message
    Window* activate = nullptr;  // the top-level window a press activates
};

bool alive(const Window* w)
{
    return w && !isSpecial(w) && !w->dying && w->queue;
}

// The topmost visible window under a desktop point, down to the deepest
// child, and its top-level window. A disabled window takes nothing, and
// neither does anything inside it.
struct PointHit {
    Window* window = nullptr;  // null over the desktop or a disabled window
    Window* top = nullptr;
};

PointHit windowUnder(POINTL pt)
{
    Window* w = desktopWindow();
    Window* top = nullptr;
    bool disabled = false;
    LONG x = pt.x, y = pt.y;
    for (;;) {
        Window* hit = nullptr;
        for (Window* c = w->firstChild; c; c = c->below)
            if ((c->style.load(std::memory_order_relaxed) & WS_VISIBLE) && !c->dying &&
                rectContainsPoint(rectInParent(c), x, y)) {
                hit = c;
                break;
            }
        if (!hit)
            break;
        if (!top)
            top = hit;
        x -= hit->x;
        y -= hit->y;
        w = hit;
        if (hit->style.load(std::memory_order_relaxed) & WS_DISABLED) {
            disabled = true;
            break;
        }
    }
    if (!top || disabled)
        return PointHit{nullptr, top};
    return PointHit{w, top};
}

Target mouseTarget(const RawInput& e)
{
    Target t;
    if (e.kind == Kind::Click || e.kind == Kind::BeginDrag) {
        Window* w = findWindow(e.fixedTarget);
        if (alive(w))
            t.deliver = w;
        return t;
    }
    if (e.kind == Kind::FileDrop) {
        PointHit hit = windowUnder(e.pt);
        if (alive(hit.window))
            t.deliver = hit.window;
        return t;
    }
    Window* capture = findWindow(globals().capture);
    if (alive(capture)) {
        t.deliver = capture;
        return t;
    }
    PointHit hit = windowUnder(e.pt);
    if (!hit.top)
        return t;
    t.deliver = hit.window;
    bool press = e.kind == Kind::Button && e.down;
    Window* top = hit.top;
    if (press && alive(top) && !(top->style.load(std::memory_order_relaxed) & WS_DISABLED))
        t.activate = top;
    return t;
}

Window* keyTarget()
{
    Globals& g = globals();
    if (Window* c = findWindow(g.keyCapture); alive(c))
        return c;
    Window* f = findWindow(g.focus);
    if (alive(f))
        return f;
    Window* a = findWindow(g.active);
    return alive(a) ? a : nullptr;
}

Target targetOf(const RawInput& e)
{
    if (e.kind == Kind::Activate) {
        Target t;
        Window* w = findWindow(e.fixedTarget);
        if (alive(w) && w->parent == desktopWindow() && !(w->style.load(std::memory_order_relaxed) & WS_DISABLED))
            t.activate = w;
        return t;
    }
    if (e.kind == Kind::Key) {
        Target t;
        t.deliver = keyTarget();
        return t;
    }
    return mouseTarget(e);
}

Queue* queueOf(const Target& t)
{
    Window* w = t.deliver ? t.deliver : t.activate;
    return w ? w->queue : nullptr;
}

// ---------------------------------------------------------------------------
// Keyboard.

uint32_t keyId(const KeyInput& k)
{
    if (k.scan)
        return k.scan;
    return k.vk ? 0x10000u | k.vk : 0x20000u | k.ch;
}

USHORT modifierOf(USHORT vk)
{
    switch (vk) {
    case VK_SHIFT:
        return KC_SHIFT;
    case VK_CTRL:
        return KC_CTRL;
    case VK_ALT:
        return KC_ALT;
    default:
        return 0;
    }
}

bool* lockOf(KeyboardState& s, USHORT vk)
{
    switch (vk) {
    case VK_CAPSLOCK:
        return &s.caps;
    case VK_NUMLOCK:
        return &s.num;
    case VK_SCRLLOCK:
        return &s.scroll;
    default:
        return nullptr;
    }
}

// The WM_CHAR of a key event and the keyboard state after it.
QMSG keyMessage(const RawInput& e, KeyboardState& s, HWND hwnd)
{
    const KeyInput& k = e.key;
    USHORT vk = k.vk;
    UCHAR ch = k.ch;
    USHORT fl = k.extraFlags;
    if (k.textOnly) {
        fl |= KC_CHAR | s.shift;
        return QMSG{hwnd, WM_CHAR, MPFROMSH2CH(fl, 1, 0), MPFROM2SHORT(ch, 0), e.time, POINTL{0, 0}, 0};
    }
    const uint32_t id = keyId(k);
    auto held = std::find_if(s.down.begin(), s.down.end(), [id](const DownKey& d) { return d.id == id; });
    const bool prevDown = held != s.down.end();
    const USHORT modifier = modifierOf(vk);
    if (!k.up) {
        s.shift |= modifier;
        if (bool* lk = lockOf(s, vk); lk && !prevDown)
            *lk = !*lk;
        if (prevDown) {
            fl |= KC_PREVDOWN;
        } else {
            s.down.push_back(DownKey{id, vk});
            s.lone = id;
        }
    } else {
        fl |= KC_KEYUP;
        if (s.lone == id)
            fl |= KC_LONEKEY;
        s.lone = 0;
        if (prevDown)
            s.down.erase(held);
    }
    fl |= s.shift;
    if (k.up)
        s.shift &= ~modifier;  // the release itself still carries its shift flag
    if (bool* lk = lockOf(s, vk); lk && *lk)
        fl |= KC_TOGGLE;
    if (vk == VK_TAB && (fl & KC_SHIFT)) {
        vk = VK_BACKTAB;
        ch = 0;
    }
    if (vk)
        fl |= KC_VIRTUALKEY;
    if (ch)
        fl |= KC_CHAR;
    if (k.scan)
        fl |= KC_SCANCODE;
    return QMSG{hwnd, WM_CHAR, MPFROMSH2CH(fl, k.up ? 1 : e.repeat, k.scan), MPFROM2SHORT(ch, vk), e.time,
                POINTL{0, 0}, 0};
}

// ---------------------------------------------------------------------------
// Mouse.

ULONG downMsg(int button) { return WM_BUTTON1DOWN + 3 * static_cast<ULONG>(button - 1); }
ULONG upMsg(int button) { return WM_BUTTON1UP + 3 * static_cast<ULONG>(button - 1); }
ULONG dblclkMsg(int button) { return WM_BUTTON1DBLCLK + 3 * static_cast<ULONG>(button - 1); }
ULONG clickMsg(int button) { return WM_BUTTON1CLICK + 3 * static_cast<ULONG>(button - 1); }

bool near(POINTL a, POINTL b)
{
    return std::abs(a.x - b.x) <= kDoubleClickDistance && std::abs(a.y - b.y) <= kDoubleClickDistance;
}

bool isDoubleClick(const ButtonTrack& t, HWND hwnd, const RawInput& e)
{
    return t.everPressed && !t.wasDouble && t.window == hwnd && e.time - t.time <= static_cast<ULONG>(kDoubleClickTime) &&
           near(t.pt, e.pt);
}

ULONG mouseMessage(const RawInput& e, HWND hwnd)
{
    switch (e.kind) {
    case Kind::Move:
        return WM_MOUSEMOVE;
    case Kind::Click:
        return clickMsg(e.button);
    case Kind::BeginDrag:
        return WM_BEGINDRAG;
    default:
        if (!e.down)
            return upMsg(e.button);
        return isDoubleClick(state().buttons[e.button - 1], hwnd, e) ? dblclkMsg(e.button) : downMsg(e.button);
    }
}

MPARAM pointParam(const Window* w, POINTL desktop)
{
    POINTL o = originOnDesktop(w);
    return MPFROM2SHORT(static_cast<USHORT>(static_cast<SHORT>(desktop.x - o.x)),
                        static_cast<USHORT>(static_cast<SHORT>(desktop.y - o.y)));
}

bool pastDragThreshold(POINTL a, POINTL b)
{
    return std::abs(a.x - b.x) > kDragThreshold || std::abs(a.y - b.y) > kDragThreshold;
}

// A move of button 2 past the drag threshold makes WM_BEGINDRAG for the
// window of the press, next in line; once per press.
void beginDragAfterMove(const RawInput& move, std::deque<RawInput>& events)
{
    ButtonTrack& drag = state().buttons[1];
    if (!drag.pressed || drag.dragStarted || !drag.window || !pastDragThreshold(drag.pt, move.pt))
        return;
    drag.dragStarted = true;
    RawInput b;
    b.kind = Kind::BeginDrag;
    b.button = 2;
    b.pt = drag.pt;
    b.time = move.time;
    b.fixedTarget = drag.window;
    events.push_front(b);
}

// Keeps the press and release bookkeeping of a taken mouse event; a release
// in the window of the press, near it and not ending a double click, makes
// the click message that comes next.
void commitMouse(const RawInput& e, ULONG msg, HWND hwnd, std::deque<RawInput>& events)
{
    if (e.kind == Kind::Move) {
        beginDragAfterMove(e, events);
        return;
    }
    if (e.kind != Kind::Button)
        return;
    ButtonTrack& t = state().buttons[e.button - 1];
    if (e.down) {
        t.wasDouble = msg == dblclkMsg(e.button);
        t.pressed = true;
        t.everPressed = true;
        t.dragStarted = false;
        t.window = hwnd;
        t.pt = e.pt;
        t.time = e.time;
        return;
    }
    bool click = t.pressed && hwnd && t.window == hwnd && !t.wasDouble && near(t.pt, e.pt);
    t.pressed = false;
    if (click) {
        RawInput c;
        c.kind = Kind::Click;
        c.button = e.button;
        c.pt = e.pt;
        c.time = e.time;
        c.fixedTarget = hwnd;
        events.push_front(c);
    }
}

// What a dropped event still changes: the keyboard state, the buttons.
void dropHead()
{
    InputState& in = state();
    RawInput e = in.events.front();
    in.events.pop_front();
    if (e.kind == Kind::Key)
        keyMessage(e, in.keys, 0);
    else if (e.kind == Kind::Button && !e.down)
        in.buttons[e.button - 1].pressed = false;
    else if (e.kind == Kind::Move)
        beginDragAfterMove(e, in.events);
}

// The queue the head event belongs to, dropping events nobody can take.
Queue* routeHead()
{
    InputState& in = state();
    while (!in.events.empty()) {
        if (Queue* q = queueOf(targetOf(in.events.front())))
            return q;
        dropHead();
    }
    return nullptr;
}

void wakeHead()
{
    if (Queue* q = routeHead())
        wakeQueue(q);
}

// After a thread took an event: the next one may depend on what handling
// this one does (a press that sets the capture, so that the release outside
// every window still reaches it). Only an event that has a queue now wakes
// it; one that has none waits for the taker's next look instead of being
// dropped before its turn.
void wakeNextAfterTake(Queue* taker)
{
    InputState& in = state();
    if (in.events.empty())
        return;
    Queue* q = queueOf(targetOf(in.events.front()));
    wakeQueue(q ? q : taker);
}

bool push(RawInput e)
{
    if (!e.time)
        e.time = inputClock();
    Lock lk(lock());
    InputState& in = state();
    Globals& g = globals();
    if (e.kind == Kind::Move || e.kind == Kind::Button || e.kind == Kind::FileDrop) {
        e.pt.x = std::clamp<LONG>(e.pt.x, 0, g.screenCx - 1);
        e.pt.y = std::clamp<LONG>(e.pt.y, 0, g.screenCy - 1);
        g_pointerPos = e.pt;
    }
    if (!in.events.empty()) {
        RawInput& last = in.events.back();
        // Moves not taken yet merge into the latest; so do repeats of a held key.
        if (e.kind == Kind::Move && last.kind == Kind::Move) {
            last = e;
            return true;
        }
        if (e.kind == Kind::Key && e.key.repeat && !e.key.up && last.kind == Kind::Key && last.key.repeat &&
            !last.key.up && keyId(last.key) == keyId(e.key) && last.repeat < 255) {
            ++last.repeat;
            last.time = e.time;
            return true;
        }
    }
    if (in.events.size() >= kMaxInput)
        return false;
    in.events.push_back(e);
    if (in.events.size() == 1)
        wakeHead();
    return true;
}

UCHAR defaultCharOf(USHORT vk)
{
    switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_BACKSPACE:
        return '\b';
    case VK_ESC:
        return 0x1B;
    case VK_SPACE:
        return ' ';
    default:
        return 0;
    }
}

const DisplayHooks* hooks()
{
    return g_hooks.load(std::memory_order_acquire);
}

} // namespace

// ---------------------------------------------------------------------------
// Taking input (under lock).

InputTake takeInput(Queue* q, PQMSG out, HWND filter, ULONG first, ULONG last, bool remove)
{
    InputState& in = state();
    if (in.events.empty())
        return InputTake::None;
    Queue* hq = routeHead();
    if (!hq)
        return InputTake::None;
    if (hq != q) {
        wakeQueue(hq);  // it may have been routed elsewhere since
        return InputTake::None;
    }
    const RawInput e = in.events.front();
    Target t = targetOf(e);
    ThreadState* me = currentThread();
    if (!t.deliver) {  // a press over a disabled window: activation only
        if (!remove)
            return InputTake::None;
        in.events.pop_front();
        me->pendingActivate = t.activate->hwnd.load(std::memory_order_relaxed);
        wakeNextAfterTake(q);
        return InputTake::Consumed;
    }
    HWND hwnd = t.deliver->hwnd.load(std::memory_order_relaxed);
    if (e.kind == Kind::FileDrop) {  // delivered by the caller, outside the lock
        if (!remove)
            return InputTake::None;
        in.events.pop_front();
        me->pendingDrops.push_back(FileDrop{hwnd, e.pt, *e.files});
        wakeNextAfterTake(q);
        return InputTake::Consumed;
    }
    QMSG m;
    KeyboardState keys;
    if (e.kind == Kind::Key) {
        keys = in.keys;
        m = keyMessage(e, keys, hwnd);
        m.ptl = g_pointerPos;
    } else {
        ULONG msg = mouseMessage(e, hwnd);
        // WM_BEGINDRAG: the point of the press; low word of mp2 TRUE, made by the pointer.
        USHORT low = e.kind == Kind::BeginDrag ? USHORT(TRUE) : static_cast<USHORT>(HT_NORMAL);
        m = QMSG{hwnd, msg, pointParam(t.deliver, e.pt), MPFROM2SHORT(low, in.keys.shift), e.time, e.pt, 0};
    }
    if (!messageMatches(hwnd, m.msg, filter, first, last))
        return InputTake::None;
    *out = m;
    if (!remove)
        return InputTake::Message;
    in.events.pop_front();
    if (e.kind == Kind::Key)
        in.keys = std::move(keys);
    else
        commitMouse(e, m.msg, hwnd, in.events);
    if (t.activate)
        me->pendingActivate = t.activate->hwnd.load(std::memory_order_relaxed);
    wakeNextAfterTake(q);
    return InputTake::Message;
}

bool inputWaiting()
{
    return routeHead() != nullptr;
}

void activateOnClick(HWND top)
{
    if (!top)
        return;
    if (WinQueryActiveWindow(HWND_DESKTOP) != top)
        WinSetActiveWindow(HWND_DESKTOP, top);
    // To the top, with the top-level windows it owns above it in their order.
    std::vector<HWND> order;
    {
        Lock lk(lock());
        Window* t = findWindow(top);
        if (!t || t->parent != desktopWindow())
            return;
        for (Window* c = desktopWindow()->firstChild; c; c = c->below) {
            bool owned = false;
            for (Window* o = findWindow(c->ownerHwnd); o && !isSpecial(o) && !owned; o = findWindow(o->ownerHwnd))
                owned = o == t;
            if (owned)
                order.push_back(c->hwnd.load(std::memory_order_relaxed));
        }
        if (order.empty() && desktopWindow()->firstChild == t)
            return;
    }
    WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        WinSetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
}

// ---------------------------------------------------------------------------
// Injection.

bool injectMouseMove(POINTL desktop, ULONG time)
{
    RawInput e;
    e.kind = Kind::Move;
    e.pt = desktop;
    e.time = time;
    return push(e);
}

bool injectMouseButton(int button, bool down, POINTL desktop, ULONG time)
{
    if (button < 1 || button > 3)
        return false;
    RawInput e;
    e.kind = Kind::Button;
    e.button = button;
    e.down = down;
    e.pt = desktop;
    e.time = time;
    return push(e);
}

bool injectKey(const KeyInput& key)
{
    RawInput e;
    e.kind = Kind::Key;
    e.key = key;
    if (!e.key.textOnly) {
        if (!e.key.ch)
            e.key.ch = defaultCharOf(e.key.vk);
        if (!e.key.scan)
            e.key.scan = scanCodeOf(e.key.vk, e.key.ch);
    }
    if (!e.key.vk && !e.key.ch && !e.key.scan)
        return false;
    e.time = key.time;
    return push(e);
}

bool injectFileDrop(POINTL desktop, std::vector<std::string> files)
{
    if (files.empty())
        return false;
    RawInput e;
    e.kind = Kind::FileDrop;
    e.pt = desktop;
    e.files = std::make_shared<const std::vector<std::string>>(std::move(files));
    return push(e);
}

void setFileDropHandler(FileDropHandler handler)
{
    g_fileDropHandler.store(handler, std::memory_order_release);
}

void deliverFileDrop(const FileDrop& drop)
{
    if (FileDropHandler h = g_fileDropHandler.load(std::memory_order_acquire))
        h(drop.hwnd, drop.pt, drop.files);
}

void setKeyboardCapture(HWND hwnd)
{
    Lock lk(lock());
    globals().keyCapture = hwnd;
}

bool requestClose(HWND topLevel)
{
    if (!topLevel || wm::topLevelWindow(topLevel) != topLevel)
        return false;
    return WinPostMsg(topLevel, WM_CLOSE, nullptr, nullptr) != FALSE;
}

bool injectActivate(HWND topLevel)
{
    if (!topLevel)
        return false;
    RawInput e;
    e.kind = Kind::Activate;
    e.fixedTarget = topLevel;
    return push(e);
}

ULONG inputClock()
{
    return static_cast<ULONG>(nowMs()) + g_clockAdvance.load(std::memory_order_relaxed);
}

void advanceInputClock(ULONG ms)
{
    g_clockAdvance.fetch_add(ms, std::memory_order_relaxed);
}

bool lastButtonPress(int button, HWND* window, ULONG* time)
{
    if (button < 1 || button > 3 || !window || !time)
        return false;
    Lock lk(lock());
    const ButtonTrack& t = state().buttons[button - 1];
    if (!t.everPressed)
        return false;
    *window = t.window;
    *time = t.time;
    return true;
}

UCHAR scanCodeOf(USHORT vk, UCHAR ch)
{
    switch (vk) {
    case VK_ESC: return 0x01;
    case VK_BACKSPACE: return 0x0E;
    case VK_TAB:
    case VK_BACKTAB: return 0x0F;
    case VK_NEWLINE: return 0x1C;
    case VK_CTRL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_ALT: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_CAPSLOCK: return 0x3A;
    case VK_NUMLOCK: return 0x45;
    case VK_SCRLLOCK: return 0x46;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PAGEUP: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_PAGEDOWN: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case VK_ENTER: return 0x5A;
    case VK_ALTGRAF: return 0x5E;
    case VK_PRINTSCRN: return 0x5D;
    case VK_PAUSE: return 0x5F;
    default: break;
    }
    if (vk >= VK_F1 && vk < VK_F1 + 10)
        return static_cast<UCHAR>(0x3B + (vk - VK_F1));
    if (vk == VK_F1 + 10 || vk == VK_F1 + 11)
        return static_cast<UCHAR>(0x57 + (vk - VK_F1 - 10));
    if (vk)
        return 0;
    // Character keys of the usual US layout, shifted or not.
    static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
    static const UCHAR starts[] = {0x02, 0x10, 0x1E, 0x2B};
    for (int r = 0; r < 4; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (ch == static_cast<UCHAR>(rows[r][i]) || ch == static_cast<UCHAR>(shifted[r][i]))
                return static_cast<UCHAR>(starts[r] + i);
    return 0;
}

// ---------------------------------------------------------------------------
// Display hooks.

void setDisplayHooks(const DisplayHooks* h)
{
    g_hooks.store(h, std::memory_order_release);
}

const DisplayHooks* displayHooks()
{
    return hooks();
}

void notifyTopLevel(HWND hwnd, ULONG tlc)
{
    const DisplayHooks* h = hooks();
    if (h && h->topLevelChanged)
        h->topLevelChanged(hwnd, tlc);
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

// ---------------------------------------------------------------------------
// The pointer's position (its shape: pointer.cpp).

namespace plat::wm {

BOOL buttonDownPoint(ULONG button, POINTL* pptl)
{
    if (button < 1 || button > 3 || !pptl)
        return FALSE;
    Lock lk(lock());
    const ButtonTrack& t = state().buttons[button - 1];
    if (!t.pressed)
        return FALSE;
    *pptl = t.pt;
    return TRUE;
}

} // namespace plat::wm

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, PPOINTL pptl)
{
    if (!pptl)
        return FALSE;
    Lock lk(lock());
    *pptl = g_pointerPos;
    return TRUE;
}

BOOL WinSetPointerPos(HWND /*hwndDesktop*/, LONG x, LONG y)
{
    if (!injectMouseMove(POINTL{x, y}))
        return FALSE;
    POINTL now;
    WinQueryPointerPos(HWND_DESKTOP, &now);
    const DisplayHooks* h = hooks();
    if (h && h->pointerMoved)
        h->pointerMoved(now);
    return TRUE;
}

LONG WinGetKeyState(HWND /*hwndDesktop*/, LONG vkey)
{
    Lock lk(lock());
    InputState& in = state();
    if (vkey >= VK_BUTTON1 && vkey <= VK_BUTTON3)
        return in.buttons[vkey - VK_BUTTON1].pressed ? 0x8000 : 0;
    LONG result = 0;
    const KeyboardState& s = in.keys;
    if (std::any_of(s.down.begin(), s.down.end(), [vkey](const DownKey& d) { return d.vk == vkey; }))
        result |= 0x8000;
    if ((vkey == VK_CAPSLOCK && s.caps) || (vkey == VK_NUMLOCK && s.num) || (vkey == VK_SCRLLOCK && s.scroll))
        result |= 0x0001;
    return result;
}
