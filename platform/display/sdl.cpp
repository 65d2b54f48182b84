// The native display: every top-level window is a borderless SDL window, and
// the host's input comes back as the layer's input.
//
// SDL (and Xlib below it) is used on the display thread only, which this
// backend owns, and never while the backend's lock is held. The layer's
// calls (windows changed, pels changed, pointer, capture, beeps, clipboard)
// are queued as tasks; the display thread is woken through an eventfd that
// it polls together with the X connection, so that no other thread ever
// calls SDL to wake it. It reads the window manager's state itself
// (geometry, visibility, z-order; pels under the graphics lock) and hands
// input back through plat::wm::inject*, which only queue. It never sends a
// message, so no thread of the window manager ever waits for it, except for
// a clipboard query, which gives up after a while.
//
// X errors are logged and never end the program. When the connection to the
// X server is lost, SDL is not used again and the windows are closed as if
// the host had asked, so that the program ends its own way.
#include "platform/display/sdlbackend.h"

#include "platform/display/sdlx11.h"
#include "platform/display/tone.h"
#include "platform/kernel/codepage.h"
#include "platform/window/wm.h"

#include <atomic>
#include <poll.h>
#include <pthread.h>
#include <utility>

namespace plat::display {

namespace {

std::atomic<SdlBackend*> g_instance{nullptr};

} // namespace

// ---------------------------------------------------------------------------
// The layer's side, on any thread: what needs SDL is handed to the display
// thread.

bool SdlBackend::start()
{
    if (!wakeup_.valid())
        return false;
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

bool SdlBackend::queue(Task task)
{
    std::lock_guard<std::mutex> lk(lock_);
    tasks_.push_back(std::move(task));
    return !std::exchange(wakePending_, true);
}

void SdlBackend::post(std::function<void()> fn)
{
    if (queue(Task{std::move(fn), nullptr, false}))
        wakeup_.signal();
}

bool SdlBackend::call(std::function<void()> fn, bool settle, uint32_t timeoutMs)
{
    auto completion = std::make_shared<Completion>();
    if (queue(Task{std::move(fn), completion, settle}))
        wakeup_.signal();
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
    bool first;
    {
        std::lock_guard<std::mutex> lk(lock_);
        first = damage_.empty();
        damage_[top].add(area);
    }
    // The first change since the last frame schedules the next one.
    if (first)
        wakeup_.signal();
}

void SdlBackend::beep(ULONG frequency, ULONG ms)
{
    post([this, frequency, ms] { playTone(frequency, ms); });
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
    // Our windows take files dropped from other programs (SDL marks each
    // window it makes as a drop target while these events are wanted).
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // SDL hands out its connection only through a window: one that is never
    // shown, kept for the life of the process.
    anchor_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!anchor_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ready->set_value(false);
        return;
    }
    hostFd_ = watchHostConnection(anchor_);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
    updateScreen();
    ready->set_value(true);
    loop();
}

void SdlBackend::loop()
{
    for (;;) {
        if (hostUsable()) {
            drainEvents();
            endOfEvents();
        }
        runTasks();
        if (hostUsable()) {
            if (restackWanted_)
                restack();
            if (frameScheduled_ && SDL_TICKS_PASSED(SDL_GetTicks(), frameAt_)) {
                frameScheduled_ = false;
                presentFrame(true);
            }
        } else {
            // Drawing goes on after the host has gone; it is shown nowhere.
            std::lock_guard<std::mutex> lk(lock_);
            damage_.clear();
        }
        waitForWork();
    }
}

// Sleeps until a task or a change of pels is handed over, the host has
// events, or the next frame is due.
void SdlBackend::waitForWork()
{
    int timeout = -1;
    if (hostUsable() && frameWanted()) {
        if (!frameScheduled_) {
            frameScheduled_ = true;
            frameAt_ = SDL_GetTicks() + kFrameMs;
        }
        const Uint32 now = SDL_GetTicks();
        timeout = SDL_TICKS_PASSED(now, frameAt_) ? 0 : static_cast<int>(frameAt_ - now);
    }
    pollfd fds[2] = {{wakeup_.fd(), POLLIN, 0}, {hostFd_, POLLIN, 0}};
    nfds_t count = 1;
    if (!lost_) {
        // Events already read into SDL's or Xlib's queue show on no descriptor.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 || hostEventsQueued())
            timeout = 0;
        if (hostFd_ >= 0)
            count = 2;
        else if (timeout < 0 || timeout > static_cast<int>(kFrameMs))
            timeout = kFrameMs;  // nothing to wait on for the host: look each frame
    }
    if (timeout != 0)
        poll(fds, count, timeout);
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
    // Cleared before the tasks are taken: a task handed over after this
    // wakes the next wait.
    wakeup_.clear();
    {
        std::lock_guard<std::mutex> lk(lock_);
        tasks.swap(tasks_);
        wakePending_ = false;
    }
    for (Task& t : tasks) {
        if (t.settle && hostUsable()) {
            drainEvents();
            endOfEvents();
            if (restackWanted_)
                restack();
            presentFrame(false);
        }
        const bool usable = hostUsable();
        if (usable)
            t.run();
        if (t.completion)
            t.completion->finish(usable);
    }
}

// Whether SDL may still be used; the first time the connection shows lost,
// the host windows are given up.
bool SdlBackend::hostUsable()
{
    if (!lost_ && hostConnectionLost())
        hostLost();
    return !lost_;
}

// The X server has gone (it ended, or the connection broke). Nothing more is
// asked of SDL; every window the host showed is closed as if the host had
// asked, so that the program ends the way it always does.
void SdlBackend::hostLost()
{
    lost_ = true;
    hostFd_ = -1;
    for (const auto& [hwnd, nw] : windows_)
        if (nw.shown)
            wm::requestClose(hwnd);
    windows_.clear();
    byId_.clear();
    stacked_.clear();
    carry_.clear();
    pending_.reset();
    held_.clear();
    std::lock_guard<std::mutex> lk(lock_);
    damage_.clear();
}

// ---------------------------------------------------------------------------
// Tones.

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

namespace {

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

bool pushHostEvent(const SDL_Event& e)
{
    SdlBackend* b = g_instance.load(std::memory_order_acquire);
    auto pushed = std::make_shared<bool>(false);
    return b && b->call([event = e, pushed]() mutable { *pushed = SDL_PushEvent(&event) == 1; }, false) && *pushed;
}

bool sync(uint32_t timeoutMs)
{
    SdlBackend* b = g_instance.load(std::memory_order_acquire);
    return b && b->call([] {}, true, timeoutMs);
}

} // namespace sdl

} // namespace plat::display
