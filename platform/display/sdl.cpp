// The native display: every top-level window is a borderless SDL window, and
// the host's input comes back as the layer's input.
//
// SDL's video calls all happen on the display thread, which this backend
// owns. The layer's calls (windows changed, pels changed, pointer, capture,
// beeps, clipboard) are queued for it and wake it. It reads the window
// manager's state itself (geometry, visibility, z-order; pels under the
// graphics lock) and hands input back through plat::wm::inject*, which only
// queue. It never sends a message, so no thread of the window manager ever
// waits for it, except for a clipboard query, which gives up after a while.
#include "platform/display/sdl.h"

#include "platform/api/ctl_input.h"
#include "platform/api/win.h"
#include "platform/display/dirtyrects.h"
#include "platform/display/display.h"
#include "platform/display/hostkeys.h"
#include "platform/display/hosttext.h"
#include "platform/display/sdlx11.h"
#include "platform/display/tone.h"
#include "platform/kernel/codepage.h"
#include "platform/window/wm.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat::display {

namespace {

constexpr Uint32 kFrameMs = 16;
// Focus changes this soon after we raised windows are the host's echo of it.
constexpr Uint32 kRaiseEchoMs = 300;
constexpr uint32_t kCallTimeoutMs = 3000;
constexpr int kSampleRate = 48000;
constexpr Uint32 kMaxQueuedToneMs = 5000;

// A caller waiting for work done on the display thread.
struct Completion {
    std::mutex lock;
    std::condition_variable cv;
    bool done = false;

    void finish()
    {
        {
            std::lock_guard<std::mutex> lk(lock);
            done = true;
        }
        cv.notify_all();
    }
    bool wait(uint32_t ms)
    {
        std::unique_lock<std::mutex> lk(lock);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return done; });
    }
};

struct Task {
    std::function<void()> run;
    std::shared_ptr<Completion> completion;  // null: nobody waits
    bool settle = false;  // first take the host's events and show every change
};

struct NativeWindow {
    SDL_Window* window = nullptr;
    SWP placed{};  // the geometry the host window was given (desktop coordinates)
    bool shown = false;
};

// A key that types a character, waiting for the host's text for it.
struct PendingKey {
    HostKey key;
    int32_t scancode = 0;
    bool repeat = false;
};

// What a key's press was reported as, so that its release matches.
struct HeldKey {
    USHORT vk = 0;
    UCHAR ch = 0;
    UCHAR scan = 0;
};

SDL_SystemCursor systemCursorOf(LONG sptr)
{
    switch (sptr) {
    case SPTR_TEXT: return SDL_SYSTEM_CURSOR_IBEAM;
    case SPTR_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case SPTR_SIZE:
    case SPTR_MOVE: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SPTR_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SPTR_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case SPTR_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SPTR_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case SPTR_ILLEGAL: return SDL_SYSTEM_CURSOR_NO;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

int layerButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

bool isClass(HWND hwnd, const char* name)
{
    char cls[16];
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::strcmp(cls, name) == 0;
}

class SdlBackend final : public Backend {
public:
    const char* name() const override { return "native"; }
    bool start() override;

    void topLevelChanged(HWND top, ULONG tlc) override;
    void pixelsChanged(HWND top, const RECTL& area) override;
    void pointerChanged(HPOINTER hptr) override;
    void pointerMoved(POINTL desktop) override;
    void captureChanged(HWND hwnd) override;
    bool soundsBeeps() const override { return true; }
    void beep(ULONG frequency, ULONG ms) override;
    bool setClipboardText(const std::string& text) override;
    bool queryClipboardText(std::string& text) override;

    // Runs fn on the display thread and waits for it; settle: after the
    // host's events so far have been handled and every change shown.
    bool call(std::function<void()> fn, bool settle, uint32_t timeoutMs = kCallTimeoutMs);
    bool hostWindow(HWND top, sdl::HostWindow* info);
    bool shownPels(HWND top, Surface& out);

private:
    void post(std::function<void()> fn);
    void wakeLocked();

    // The display thread.
    void run(std::promise<bool>* ready);
    void loop();
    void runTasks();
    void handle(const SDL_Event& e);
    void drainEvents();
    void endOfEvents();

    void syncWindow(HWND hwnd, ULONG tlc, const std::string& title);
    NativeWindow* createWindow(HWND hwnd, const SWP& swp, const std::string& title);
    void placeWindow(HWND hwnd, NativeWindow& nw, const SWP& swp);
    void dropWindow(HWND hwnd);
    void restack();
    void keepKeyboardFocus();
    HWND hwndOf(Uint32 windowId) const;

    void damageAll(HWND hwnd);
    bool frameWanted();
    void presentFrame(bool carry);
    void presentWindow(HWND hwnd, const std::vector<RECTL>& rects);

    POINTL toDesktop(int hostX, int hostY) const;
    SDL_Point toHost(POINTL desktop) const;
    POINTL pointerPoint(Uint32 windowId, int x, int y);
    void updateScreen();
    void activateFromHost(HWND hwnd);

    void keyDown(const SDL_KeyboardEvent& k);
    void keyUp(const SDL_KeyboardEvent& k);
    void textInput(const char* utf8);
    void sendKeyDown(int32_t scancode, USHORT vk, UCHAR ch, UCHAR scan, bool repeat, USHORT extraFlags);
    void flushPendingKey();
    void releaseHeldKeys();

    void setPointer(HPOINTER hptr);
    void playTone(ULONG frequency, ULONG ms);

    // Shared with the layer's threads, under lock_.
    std::mutex lock_;
    std::vector<Task> tasks_;
    std::map<HWND, DirtyRects> damage_;
    bool wakePending_ = false;
    Uint32 wakeEvent_ = 0;  // set before start() returns
    std::thread thread_;

    // The display thread's own.
    std::map<HWND, NativeWindow> windows_;
    std::unordered_map<Uint32, HWND> byId_;
    std::vector<HWND> stacked_;  // shown host windows, top first, as we last ordered them
    bool restackWanted_ = false;
    std::optional<Uint32> raisedAt_;
    std::map<HWND, DirtyRects> carry_;  // shown last frame, shown once more
    bool frameScheduled_ = false;
    Uint32 frameAt_ = 0;
    Surface scratch_;
    SDL_Rect screen_{0, 0, 1024, 768};
    std::optional<SDL_Point> hostPointer_;  // the root point of the X event being handled
    Uint32 focusWindow_ = 0;
    std::optional<PendingKey> pending_;
    bool thirdLevelPress_ = false;  // the key press SDL reports next is AltGr
    int32_t altGrScancode_ = SDL_SCANCODE_UNKNOWN;  // the AltGr key held
    bool swallowText_ = false;
    bool afterDeadKey_ = false;
    std::unordered_map<int32_t, HeldKey> held_;
    SDL_Cursor* cursors_[SPTR_CPTR + 1] = {};
    SDL_AudioDeviceID audio_ = 0;
    bool audioTried_ = false;
};

std::atomic<SdlBackend*> g_instance{nullptr};

// ---------------------------------------------------------------------------
// The layer's side.

bool SdlBackend::start()
{
    std::promise<bool> ready;
    std::future<bool> started = ready.get_future();
    thread_ = std::thread([this, &ready] { run(&ready); });
    pthread_setname_np(thread_.native_handle(), "zl-display");
    if (!started.get()) {
        thread_.join();
        return false;
    }
    g_instance.store(this, std::memory_order_release);
    return true;
}

void SdlBackend::wakeLocked()
{
    if (wakePending_)
        return;
    wakePending_ = true;
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

void SdlBackend::post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lk(lock_);
    tasks_.push_back(Task{std::move(fn), nullptr, false});
    wakeLocked();
}

bool SdlBackend::call(std::function<void()> fn, bool settle, uint32_t timeoutMs)
{
    auto completion = std::make_shared<Completion>();
    {
        std::lock_guard<std::mutex> lk(lock_);
        tasks_.push_back(Task{std::move(fn), completion, settle});
        wakeLocked();
    }
    return completion->wait(timeoutMs);
}

void SdlBackend::topLevelChanged(HWND top, ULONG tlc)
{
    // The title goes through the window procedure: ask only on the window's
    // own thread, never from the display thread.
    std::string title;
    if ((tlc & wm::TLC_SHOWN) && WinQueryWindowULong(top, QWL_HMQ) == WinQueryQueueOfThread()) {
        char text[256];
        if (WinQueryWindowText(top, sizeof text, text) > 0)
            title = cp850::toUtf8(text);
    }
    post([this, top, tlc, title] { syncWindow(top, tlc, title); });
}

void SdlBackend::pixelsChanged(HWND top, const RECTL& area)
{
    std::lock_guard<std::mutex> lk(lock_);
    if (damage_.empty())
        wakeLocked();
    damage_[top].add(area);
}

void SdlBackend::pointerChanged(HPOINTER hptr)
{
    post([this, hptr] { setPointer(hptr); });
}

void SdlBackend::pointerMoved(POINTL desktop)
{
    post([this, desktop] {
        SDL_Point p = toHost(desktop);
        SDL_WarpMouseGlobal(p.x, p.y);
    });
}

void SdlBackend::captureChanged(HWND hwnd)
{
    // Without the host's keyboard focus SDL refuses; a held button still
    // reports outside the window then.
    post([hwnd] { SDL_CaptureMouse(hwnd ? SDL_TRUE : SDL_FALSE); });
}

void SdlBackend::beep(ULONG frequency, ULONG ms)
{
    post([this, frequency, ms] { playTone(frequency, ms); });
}

bool SdlBackend::setClipboardText(const std::string& text)
{
    std::string host = clipboardTextToHost(text);
    post([host] { SDL_SetClipboardText(host.c_str()); });
    return true;
}

bool SdlBackend::queryClipboardText(std::string& text)
{
    auto result = std::make_shared<std::string>();
    if (!call(
            [result] {
                if (!SDL_HasClipboardText())
                    return;
                if (char* host = SDL_GetClipboardText()) {
                    *result = clipboardTextFromHost(host);
                    SDL_free(host);
                }
            },
            false))
        return false;
    text = *result;
    return true;
}

bool SdlBackend::hostWindow(HWND top, sdl::HostWindow* info)
{
    auto result = std::make_shared<std::optional<sdl::HostWindow>>();
    if (!call(
            [this, top, result] {
                auto it = windows_.find(top);
                if (it == windows_.end())
                    return;
                sdl::HostWindow w;
                int x, y, cx, cy;
                SDL_GetWindowPosition(it->second.window, &x, &y);
                SDL_GetWindowSize(it->second.window, &cx, &cy);
                POINTL upperLeft = toDesktop(x, y);
                w.sdlWindowId = SDL_GetWindowID(it->second.window);
                w.rcl = RECTL{upperLeft.x, upperLeft.y + 1 - cy, upperLeft.x + cx, upperLeft.y + 1};
                w.shown = it->second.shown;
                *result = w;
            },
            true) ||
        !result->has_value())
        return false;
    *info = **result;
    return true;
}

bool SdlBackend::shownPels(HWND top, Surface& out)
{
    auto result = std::make_shared<std::optional<Surface>>();
    if (!call(
            [this, top, result] {
                auto it = windows_.find(top);
                if (it == windows_.end() || !it->second.shown)
                    return;
                SDL_Surface* s = SDL_GetWindowSurface(it->second.window);
                if (!s)
                    return;
                Surface pels(s->w, s->h);
                if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888,
                                      pels.data(), static_cast<int>(pels.stride() * sizeof(uint32_t))) == 0)
                    *result = std::move(pels);
            },
            true) ||
        !result->has_value())
        return false;
    out = std::move(**result);
    return true;
}

// ---------------------------------------------------------------------------
// The display thread.

void SdlBackend::run(std::promise<bool>* ready)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");           // Ctrl+C and SIGTERM stay the program's
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");     // the click that focuses a window counts
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");     // partial updates go to the host as they are
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ready->set_value(false);
        return;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    updateScreen();
    ready->set_value(true);
    loop();
}

void SdlBackend::loop()
{
    for (;;) {
        int timeout = -1;
        if (frameWanted()) {
            if (!frameScheduled_) {
                frameScheduled_ = true;
                frameAt_ = SDL_GetTicks() + kFrameMs;
            }
            Uint32 now = SDL_GetTicks();
            timeout = SDL_TICKS_PASSED(now, frameAt_) ? 0 : static_cast<int>(frameAt_ - now);
        }
        SDL_Event e;
        if (timeout == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, timeout)) {
            handle(e);
            drainEvents();
        }
        endOfEvents();
        runTasks();
        if (restackWanted_)
            restack();
        if (frameScheduled_ && SDL_TICKS_PASSED(SDL_GetTicks(), frameAt_)) {
            frameScheduled_ = false;
            presentFrame(true);
        }
    }
}

void SdlBackend::drainEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
}

// After a batch of host events: a key that got no text types none, and keys
// still held when the keyboard left our windows are released.
void SdlBackend::endOfEvents()
{
    flushPendingKey();
    swallowText_ = false;
    if (!focusWindow_ && !held_.empty())
        releaseHeldKeys();
}

void SdlBackend::runTasks()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lk(lock_);
        tasks.swap(tasks_);
        wakePending_ = false;
    }
    for (Task& t : tasks) {
        if (t.settle) {
            drainEvents();
            endOfEvents();
            if (restackWanted_)
                restack();
            presentFrame(false);
        }
        t.run();
        if (t.completion)
            t.completion->finish();
    }
}

void SdlBackend::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_SYSWMEVENT: {
        int x, y;
        if (hostPointerOf(e.syswm.msg, &x, &y))
            hostPointer_ = SDL_Point{x, y};
        else if (isThirdLevelShiftPress(e.syswm.msg))
            thirdLevelPress_ = true;
        return;  // not input of its own: a key's text may still follow
    }
    case SDL_TEXTINPUT:
        textInput(e.text.text);
        return;
    case SDL_KEYDOWN:
        keyDown(e.key);
        return;
    case SDL_KEYUP:
        keyUp(e.key);
        return;
    default:
        break;
    }
    if (e.type == wakeEvent_)
        return;  // its work is in the task list; a key's text may still follow
    flushPendingKey();
    swallowText_ = false;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        wm::injectMouseMove(pointerPoint(e.motion.windowID, e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        POINTL pt = pointerPoint(e.button.windowID, e.button.x, e.button.y);
        // The layer makes double clicks from the timing, as it does for
        // injected input; SDL's click count is not used.
        if (int button = layerButton(e.button.button))
            wm::injectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, pt);
        break;
    }
    case SDL_WINDOWEVENT: {
        HWND hwnd = hwndOf(e.window.windowID);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (hwnd)
                wm::requestClose(hwnd);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (hwnd)
                damageAll(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusWindow_ = e.window.windowID;
            if (hwnd)
                activateFromHost(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusWindow_ == e.window.windowID)
                focusWindow_ = 0;
            break;
        default:
            break;
        }
        break;
    }
    case SDL_DISPLAYEVENT:
        updateScreen();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Host windows.

HWND SdlBackend::hwndOf(Uint32 windowId) const
{
    auto it = byId_.find(windowId);
    return it == byId_.end() ? 0 : it->second;
}

void SdlBackend::syncWindow(HWND hwnd, ULONG tlc, const std::string& title)
{
    SWP swp{};
    if ((tlc & wm::TLC_DESTROYED) || wm::topLevelWindow(hwnd) != hwnd || !WinQueryWindowPos(hwnd, &swp)) {
        dropWindow(hwnd);
        return;
    }
    const bool visible = WinIsWindowVisible(hwnd) && swp.cx > 0 && swp.cy > 0;
    auto it = windows_.find(hwnd);
    NativeWindow* nw = it == windows_.end() ? nullptr : &it->second;
    if (!nw) {
        if (!visible)
            return;  // made when first shown
        nw = createWindow(hwnd, swp, title);
        if (!nw)
            return;
    } else if (!title.empty()) {
        SDL_SetWindowTitle(nw->window, title.c_str());
    }
    if (!visible) {
        if (nw->shown) {
            const bool hadFocus = focusWindow_ == SDL_GetWindowID(nw->window);
            SDL_HideWindow(nw->window);
            nw->shown = false;
            stacked_.erase(std::remove(stacked_.begin(), stacked_.end(), hwnd), stacked_.end());
            if (hadFocus)
                keepKeyboardFocus();
        }
        return;
    }
    placeWindow(hwnd, *nw, swp);
    if (!nw->shown) {
        SDL_ShowWindow(nw->window);
        nw->shown = true;
        stacked_.insert(stacked_.begin(), hwnd);  // the host shows it on top
        damageAll(hwnd);
        restackWanted_ = true;
    }
    if (tlc & wm::TLC_ZORDER)
        restackWanted_ = true;
}

NativeWindow* SdlBackend::createWindow(HWND hwnd, const SWP& swp, const std::string& title)
{
    // Pull-downs and pop-up menus are the host's pop-up menus: no task bar
    // entry, no decoration, nothing for the window manager to place.
    const bool menu = isClass(hwnd, "#4");
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (menu)
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    SDL_Point at = toHost(POINTL{swp.x, swp.y + swp.cy - 1});
    SDL_Window* window = SDL_CreateWindow(title.c_str(), at.x, at.y, swp.cx, swp.cy, flags);
    if (!window)
        return nullptr;
    NativeWindow& nw = windows_[hwnd];
    nw.window = window;
    nw.placed = swp;
    byId_[SDL_GetWindowID(window)] = hwnd;
    // A window owned by another top-level window stays above it on the host.
    if (!menu) {
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        HWND ownerTop = owner ? wm::topLevelWindow(owner) : 0;
        auto o = windows_.find(ownerTop);
        if (ownerTop != hwnd && o != windows_.end())
            SDL_SetWindowModalFor(window, o->second.window);
    }
    return &nw;
}

void SdlBackend::placeWindow(HWND hwnd, NativeWindow& nw, const SWP& swp)
{
    const bool sized = swp.cx != nw.placed.cx || swp.cy != nw.placed.cy;
    const bool moved = swp.x != nw.placed.x || swp.y + swp.cy != nw.placed.y + nw.placed.cy;
    nw.placed = swp;
    if (sized) {
        SDL_SetWindowSize(nw.window, swp.cx, swp.cy);
        damageAll(hwnd);
    }
    if (moved) {
        SDL_Point at = toHost(POINTL{swp.x, swp.y + swp.cy - 1});
        SDL_SetWindowPosition(nw.window, at.x, at.y);
    }
}

void SdlBackend::dropWindow(HWND hwnd)
{
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) {
        const Uint32 id = SDL_GetWindowID(it->second.window);
        const bool hadFocus = focusWindow_ == id;
        byId_.erase(id);
        SDL_DestroyWindow(it->second.window);
        windows_.erase(it);
        if (hadFocus) {
            focusWindow_ = 0;
            keepKeyboardFocus();
        }
    }
    stacked_.erase(std::remove(stacked_.begin(), stacked_.end(), hwnd), stacked_.end());
    carry_.erase(hwnd);
    std::lock_guard<std::mutex> lk(lock_);
    damage_.erase(hwnd);
}

// The host's order of our windows follows the layer's z-order: the windows
// above the part that already agrees are raised, bottom first.
void SdlBackend::restack()
{
    restackWanted_ = false;
    std::vector<HWND> order;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(henum)) {
        auto it = windows_.find(h);
        if (it != windows_.end() && it->second.shown)
            order.push_back(h);
    }
    WinEndEnumWindows(henum);
    size_t same = 0;
    while (same < order.size() && same < stacked_.size() &&
           order[order.size() - 1 - same] == stacked_[stacked_.size() - 1 - same])
        ++same;
    if (same == order.size() && order.size() == stacked_.size())
        return;
    for (size_t i = order.size() - same; i-- > 0;)
        SDL_RaiseWindow(windows_[order[i]].window);
    raisedAt_ = SDL_GetTicks();
    stacked_ = std::move(order);
}

// Hiding the window with the keyboard focus leaves the host (without a
// window manager) with none: give it to the active window.
void SdlBackend::keepKeyboardFocus()
{
    auto it = windows_.find(WinQueryActiveWindow(HWND_DESKTOP));
    if (it != windows_.end() && it->second.shown)
        SDL_SetWindowInputFocus(it->second.window);
}

// The host gave the keyboard to a window, by the user's choice: activate its
// frame in the layer. Menus are never activated, and focus changes that
// echo our own raising are the layer's choice already.
void SdlBackend::activateFromHost(HWND hwnd)
{
    if (raisedAt_ && !SDL_TICKS_PASSED(SDL_GetTicks(), *raisedAt_ + kRaiseEchoMs))
        return;
    if (WinQueryActiveWindow(HWND_DESKTOP) == hwnd || !isClass(hwnd, "#1"))
        return;
    wm::injectActivate(hwnd);
}

// ---------------------------------------------------------------------------
// Showing pels.

void SdlBackend::damageAll(HWND hwnd)
{
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp))
        return;
    std::lock_guard<std::mutex> lk(lock_);
    damage_[hwnd].add(RECTL{0, 0, swp.cx, swp.cy});
}

bool SdlBackend::frameWanted()
{
    if (!carry_.empty())
        return true;
    std::lock_guard<std::mutex> lk(lock_);
    return !damage_.empty();
}

// Drawing reports its area before it draws, so a frame may catch a drawing
// half done; each area is shown again one frame later (carry), when it has
// long finished.
void SdlBackend::presentFrame(bool carry)
{
    std::map<HWND, DirtyRects> areas;
    {
        std::lock_guard<std::mutex> lk(lock_);
        areas.swap(damage_);
    }
    std::map<HWND, DirtyRects> again;
    if (carry)
        again = areas;
    for (auto& [hwnd, rects] : carry_)
        areas[hwnd].add(rects);
    carry_ = std::move(again);
    for (auto& [hwnd, rects] : areas)
        presentWindow(hwnd, rects.rects());
}

void SdlBackend::presentWindow(HWND hwnd, const std::vector<RECTL>& rects)
{
    auto it = windows_.find(hwnd);
    if (it == windows_.end() || !it->second.shown)
        return;
    NativeWindow& nw = it->second;
    SDL_Surface* s = SDL_GetWindowSurface(nw.window);
    if (!s)
        return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return;
    const SDL_Rect hostBounds{0, 0, s->w, s->h};
    std::vector<SDL_Rect> updates;
    for (RECTL r : rects) {
        r = rectIntersection(r, RECTL{0, 0, nw.placed.cx, nw.placed.cy});
        if (rectIsEmpty(r) || !composeTopLevelArea(hwnd, r, scratch_))
            continue;
        // The pels start at r's lower-left corner; host rows count from the top.
        const SDL_Rect at{r.xLeft, nw.placed.cy - (r.yBottom + scratch_.height()), scratch_.width(),
                          scratch_.height()};
        SDL_Rect cut;
        if (!SDL_IntersectRect(&at, &hostBounds, &cut))
            continue;
        const uint32_t* from = scratch_.data() + static_cast<size_t>(cut.y - at.y) * scratch_.stride() + (cut.x - at.x);
        Uint8* to = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(cut.y) * s->pitch +
                    static_cast<size_t>(cut.x) * s->format->BytesPerPixel;
        if (SDL_ConvertPixels(cut.w, cut.h, SDL_PIXELFORMAT_RGB888, from,
                              static_cast<int>(scratch_.stride() * sizeof(uint32_t)), s->format->format, to,
                              s->pitch) == 0)
            updates.push_back(cut);
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (!updates.empty())
        SDL_UpdateWindowSurfaceRects(nw.window, updates.data(), static_cast<int>(updates.size()));
}

// ---------------------------------------------------------------------------
// Coordinates: the desktop is the first display, origin at its lower left.

void SdlBackend::updateScreen()
{
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        screen_ = bounds;
    wm::setScreenSize(screen_.w, screen_.h);
}

POINTL SdlBackend::toDesktop(int hostX, int hostY) const
{
    return POINTL{hostX - screen_.x, screen_.h - 1 - (hostY - screen_.y)};
}

SDL_Point SdlBackend::toHost(POINTL desktop) const
{
    return SDL_Point{screen_.x + desktop.x, screen_.y + screen_.h - 1 - desktop.y};
}

// Where a pointer event happened. On X11 the event's root point; a point
// relative to a window that is moving (a frame being dragged) would be
// taken against a position the host no longer shows.
POINTL SdlBackend::pointerPoint(Uint32 windowId, int x, int y)
{
    if (hostPointer_) {
        SDL_Point p = *hostPointer_;
        hostPointer_.reset();
        return toDesktop(p.x, p.y);
    }
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int wx, wy;
        SDL_GetWindowPosition(w, &wx, &wy);
        return toDesktop(wx + x, wy + y);
    }
    int gx, gy;
    SDL_GetGlobalMouseState(&gx, &gy);
    return toDesktop(gx, gy);
}

// ---------------------------------------------------------------------------
// Keys. A key that types a character waits for the host's text, which SDL
// sends right after it (composed, when a dead key came before). Keys with a
// virtual key, and keys pressed with Ctrl or Alt, go at once; text that
// follows them is theirs and is dropped.

void SdlBackend::keyDown(const SDL_KeyboardEvent& k)
{
    flushPendingKey();
    swallowText_ = false;
    HostKey key = mapHostKey(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
    // AltGr is no Alt: what it types is text, not a shortcut.
    if (std::exchange(thirdLevelPress_, false) && key.vk == VK_ALT) {
        key.vk = VK_ALTGRAF;
        altGrScancode_ = k.keysym.scancode;
    }
    Uint16 alt = KMOD_ALT;
    if (altGrScancode_ == SDL_SCANCODE_RALT)
        alt = KMOD_LALT;
    else if (altGrScancode_ == SDL_SCANCODE_LALT)
        alt = KMOD_RALT;
    const bool shortcut = (k.keysym.mod & (KMOD_CTRL | alt)) != 0;
    if (key.typesText && !shortcut) {
        pending_ = PendingKey{key, k.keysym.scancode, k.repeat != 0};
        return;
    }
    const UCHAR ch = key.vk ? 0 : shortcutChar(k.keysym.sym, k.keysym.mod);
    sendKeyDown(k.keysym.scancode, key.vk, ch, key.scan, k.repeat != 0, 0);
    swallowText_ = true;
}

void SdlBackend::keyUp(const SDL_KeyboardEvent& k)
{
    flushPendingKey();
    swallowText_ = false;
    if (k.keysym.scancode == altGrScancode_)
        altGrScancode_ = SDL_SCANCODE_UNKNOWN;
    auto it = held_.find(k.keysym.scancode);
    if (it == held_.end())
        return;  // its press was never reported (it went down elsewhere)
    wm::KeyInput in;
    in.vk = it->second.vk;
    in.ch = it->second.ch;
    in.scan = it->second.scan;
    in.up = true;
    held_.erase(it);
    wm::injectKey(in);
}

void SdlBackend::textInput(const char* utf8)
{
    const std::string text = cp850::fromUtf8Dropping(utf8);
    if (swallowText_) {
        swallowText_ = false;
        return;
    }
    size_t next = 0;
    if (pending_) {
        const PendingKey p = *pending_;
        pending_.reset();
        const UCHAR ch = text.empty() ? 0 : static_cast<UCHAR>(text[0]);
        USHORT flags = 0;
        if (afterDeadKey_)
            flags = ch ? KC_COMPOSITE : KC_INVALIDCOMP;
        afterDeadKey_ = false;
        sendKeyDown(p.scancode, 0, ch, p.key.scan, p.repeat, flags);
        next = 1;
    }
    // Text without a key of its own (an input method's, the rest of a
    // longer text) arrives as characters alone.
    for (; next < text.size(); ++next) {
        wm::KeyInput in;
        in.ch = static_cast<UCHAR>(text[next]);
        in.textOnly = true;
        wm::injectKey(in);
    }
}

// A key that types a character got no text: a dead key waiting for the
// next one, or a key whose character the host could not give.
void SdlBackend::flushPendingKey()
{
    if (!pending_)
        return;
    const PendingKey p = *pending_;
    pending_.reset();
    USHORT flags = 0;
    if (p.key.mayCompose && !p.repeat) {
        flags = KC_DEADKEY;
        afterDeadKey_ = true;
    } else {
        if (afterDeadKey_)
            flags = KC_INVALIDCOMP;
        afterDeadKey_ = false;
    }
    sendKeyDown(p.scancode, 0, 0, p.key.scan, p.repeat, flags);
}

void SdlBackend::sendKeyDown(int32_t scancode, USHORT vk, UCHAR ch, UCHAR scan, bool repeat, USHORT extraFlags)
{
    if (!vk && !ch && !scan)
        return;
    wm::KeyInput in;
    in.vk = vk;
    in.ch = ch;
    in.scan = scan;
    in.repeat = repeat;
    in.extraFlags = extraFlags;
    if (wm::injectKey(in))
        held_[scancode] = HeldKey{vk, ch, scan};
}

void SdlBackend::releaseHeldKeys()
{
    altGrScancode_ = SDL_SCANCODE_UNKNOWN;
    for (const auto& [scancode, key] : held_) {
        wm::KeyInput in;
        in.vk = key.vk;
        in.ch = key.ch;
        in.scan = key.scan;
        in.up = true;
        wm::injectKey(in);
    }
    held_.clear();
}

// ---------------------------------------------------------------------------
// Pointer shapes and tones.

void SdlBackend::setPointer(HPOINTER hptr)
{
    if (!hptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    LONG sptr = wm::isSystemPointer(hptr) ? static_cast<LONG>(hptr - wm::kSysPointerBase) : SPTR_ARROW;
    SDL_Cursor*& cursor = cursors_[sptr];
    if (!cursor)
        cursor = SDL_CreateSystemCursor(systemCursorOf(sptr));
    if (cursor)
        SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlBackend::playTone(ULONG frequency, ULONG ms)
{
    if (!audioTried_) {
        audioTried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = kSampleRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 1024;
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            if (audio_)
                SDL_PauseAudioDevice(audio_, 0);
        }
    }
    if (!audio_)
        return;  // no sound here; DosBeep has recorded it all the same
    constexpr Uint32 kMaxQueued = kSampleRate / 1000 * kMaxQueuedToneMs * sizeof(int16_t);
    if (SDL_GetQueuedAudioSize(audio_) > kMaxQueued)
        return;
    std::vector<int16_t> samples = makeTone(frequency, ms, kSampleRate);
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

const bool kRegistered = [] {
    registerNativeBackend([]() -> std::unique_ptr<Backend> { return std::make_unique<SdlBackend>(); });
    return true;
}();

} // namespace

namespace sdl {

bool queryHostWindow(HWND top, HostWindow* info)
{
    SdlBackend* b = g_instance.load(std::memory_order_acquire);
    return b && info && b->hostWindow(top, info);
}

bool queryShownPels(HWND top, Surface& out)
{
    SdlBackend* b = g_instance.load(std::memory_order_acquire);
    return b && b->shownPels(top, out);
}

bool sync(uint32_t timeoutMs)
{
    SdlBackend* b = g_instance.load(std::memory_order_acquire);
    return b && b->call([] {}, true, timeoutMs);
}

} // namespace sdl

} // namespace plat::display
