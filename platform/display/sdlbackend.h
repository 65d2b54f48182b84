// The native display's backend, shared by its source files: sdl.cpp (the
// hand-over from the layer's threads, the display thread's loop, tones),
// sdlwindows.cpp (host windows and showing pels), sdlinput.cpp (host events
// and keys), sdlpointer.cpp (pointer shapes, capture), sdlclipboard.cpp (the
// host clipboard). Not for use outside platform/display.
//
// The thread rule: SDL (and Xlib below it) is called on the display thread
// only, and never while lock_ is held. The layer's threads hand their calls
// over as tasks and wake the display thread through an eventfd, which it
// polls together with the X connection.
#pragma once

#include "platform/api/win.h"
#include "platform/display/dirtyrects.h"
#include "platform/display/display.h"
#include "platform/display/hostkeys.h"
#include "platform/display/sdl.h"
#include "platform/display/wakeup.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace plat::display {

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
    bool ran = false;  // false: the host was gone, the work was not done

    void finish(bool didRun)
    {
        {
            std::lock_guard<std::mutex> lk(lock);
            done = true;
            ran = didRun;
        }
        cv.notify_all();
    }
    // True once the work has been done; false after ms or when it was not.
    bool wait(uint32_t ms)
    {
        std::unique_lock<std::mutex> lk(lock);
        return cv.wait_for(lk, std::chrono::milliseconds(ms), [this] { return done; }) && ran;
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
    // host's events so far have been handled and every change shown. False
    // after timeoutMs, or when the host is gone and fn did not run.
    bool call(std::function<void()> fn, bool settle, uint32_t timeoutMs = kCallTimeoutMs);
    bool hostWindow(HWND top, sdl::HostWindow* info);
    bool shownPels(HWND top, Surface& out);

private:
    // Hands fn to the display thread; true when it must be woken.
    bool queue(Task task);
    void post(std::function<void()> fn);

    // The display thread (sdl.cpp).
    void run(std::promise<bool>* ready);
    void loop();
    void waitForWork();
    void runTasks();
    void drainEvents();
    void endOfEvents();
    bool hostUsable();
    void hostLost();
    void playTone(ULONG frequency, ULONG ms);

    // Host windows and their pels (sdlwindows.cpp).
    void syncWindow(HWND hwnd, ULONG tlc, const std::string& title);
    NativeWindow* createWindow(HWND hwnd, const SWP& swp, const std::string& title);
    void placeWindow(HWND hwnd, NativeWindow& nw, const SWP& swp);
    void dropWindow(HWND hwnd);
    void restack();
    void keepKeyboardFocus();
    void activateFromHost(HWND hwnd);
    HWND hwndOf(Uint32 windowId) const;
    void damageAll(HWND hwnd);
    bool frameWanted();
    void presentFrame(bool carry);
    void presentWindow(HWND hwnd, const std::vector<RECTL>& rects);
    void updateScreen();
    POINTL toDesktop(int hostX, int hostY) const;
    SDL_Point toHost(POINTL desktop) const;

    // Host events and keys (sdlinput.cpp).
    void handle(const SDL_Event& e);
    void windowEvent(const SDL_WindowEvent& e);
    POINTL pointerPoint(Uint32 windowId, int x, int y);
    void keyDown(const SDL_KeyboardEvent& k);
    void keyUp(const SDL_KeyboardEvent& k);
    void textInput(const char* utf8);
    void sendKeyDown(int32_t scancode, USHORT vk, UCHAR ch, UCHAR scan, bool repeat, USHORT extraFlags);
    void flushPendingKey();
    void releaseHeldKeys();
    void dropEvent(const SDL_DropEvent& e);

    // Pointer shapes (sdlpointer.cpp).
    void setPointer(HPOINTER hptr);

    // Shared with the layer's threads, under lock_.
    std::mutex lock_;
    std::vector<Task> tasks_;
    std::map<HWND, DirtyRects> damage_;
    bool wakePending_ = false;
    Wakeup wakeup_;
    std::thread thread_;

    // The display thread's own.
    int hostFd_ = -1;          // the X connection, polled beside wakeup_; -1 off X11
    bool lost_ = false;        // the host connection is gone: no more SDL calls
    SDL_Window* anchor_ = nullptr;  // hidden; holds the connection for watchHostConnection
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
    std::vector<std::string> dropFiles_;     // of the host's drop being taken
    std::optional<SDL_Point> dropPosition_;  // root point of the last drag over us, on X11
    SDL_Cursor* cursors_[SPTR_CPTR + 1] = {};
    SDL_Cursor* colourCursor_ = nullptr;  // of the loaded pointer on show, colourPointer_
    HPOINTER colourPointer_ = 0;
    SDL_AudioDeviceID audio_ = 0;
    bool audioTried_ = false;
};

} // namespace plat::display
