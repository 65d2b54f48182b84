// The host's events as the layer's input: mouse, keys and text (with dead
// keys and AltGr), files dropped from other programs, the host's close
// requests and focus changes. Display thread only.
#include "platform/display/sdlbackend.h"

#include "platform/api/ctl_input.h"
#include "platform/display/sdlx11.h"
#include "platform/kernel/codepage.h"
#include "platform/window/wm.h"

#include <utility>

namespace plat::display {

namespace {

int layerButton(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Host events.

void SdlBackend::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_SYSWMEVENT: {
        int x, y;
        switch (rootPointOf(e.syswm.msg, &x, &y)) {
        case RootPoint::Pointer:
            hostPointer_ = SDL_Point{x, y};
            break;
        case RootPoint::Drag:
            dropPosition_ = SDL_Point{x, y};
            break;
        case RootPoint::Absent:
            if (isThirdLevelShiftPress(e.syswm.msg))
                thirdLevelPress_ = true;
            break;
        }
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
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_DISPLAYEVENT:
        updateScreen();
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        dropEvent(e.drop);
        break;
    default:
        break;
    }
}

void SdlBackend::windowEvent(const SDL_WindowEvent& e)
{
    const HWND hwnd = hwndOf(e.windowID);
    switch (e.event) {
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
        focusWindow_ = e.windowID;
        if (hwnd)
            activateFromHost(hwnd);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (focusWindow_ == e.windowID)
            focusWindow_ = 0;
        break;
    default:
        break;
    }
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
// Files dropped from another program: SDL gives the paths one by one (file
// URIs decoded, the host's bytes kept) between a begin and a completion;
// the completion drops them all at once where the drag last was over us,
// which is where the pointer is when the drag does not tell.

void SdlBackend::dropEvent(const SDL_DropEvent& e)
{
    switch (e.type) {
    case SDL_DROPBEGIN:
        dropFiles_.clear();
        return;
    case SDL_DROPFILE:
        if (e.file)
            dropFiles_.emplace_back(e.file);
        SDL_free(e.file);
        return;
    case SDL_DROPTEXT:
        SDL_free(e.file);  // text is not a file: nothing to drop
        return;
    default:
        break;
    }
    POINTL at;
    if (dropPosition_) {
        at = toDesktop(dropPosition_->x, dropPosition_->y);
    } else {
        int gx, gy;
        SDL_GetGlobalMouseState(&gx, &gy);
        at = toDesktop(gx, gy);
    }
    dropPosition_.reset();
    std::vector<std::string> files = std::move(dropFiles_);
    dropFiles_.clear();
    if (!files.empty())
        wm::injectFileDrop(at, std::move(files));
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

} // namespace plat::display
