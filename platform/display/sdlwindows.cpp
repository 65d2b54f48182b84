// The native display's host windows: one borderless SDL window per shown
// top-level window, placed and stacked as the layer has it, and the pels
// the layer drew copied into it once a frame. Display thread only.
#include "platform/display/sdlbackend.h"

#include "platform/window/wm.h"

#include <algorithm>
#include <cstring>

namespace plat::display {

namespace {

bool isClass(HWND hwnd, const char* name)
{
    char cls[16];
    WinQueryClassName(hwnd, sizeof cls, cls);
    return std::strcmp(cls, name) == 0;
}

} // namespace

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

} // namespace plat::display
