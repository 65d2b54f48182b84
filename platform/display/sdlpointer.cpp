// The pointer over our windows: its shape (the host's system cursors, or a
// colour cursor of a pointer loaded from a module), the program moving it,
// and the mouse capture. The layer's calls hand over to
// the display thread, which alone calls SDL.
#include "platform/display/sdlbackend.h"

#include "platform/kernel/module.h"
#include "platform/window/wm.h"

#include <cstring>

namespace plat::display {

namespace {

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

// A colour cursor of a loaded pointer's picture. Its rows and hot spot
// count from the bottom, the host's from the top.
SDL_Cursor* colourCursorOf(const resmod::Image& image)
{
    const int cx = static_cast<int>(image.cx), cy = static_cast<int>(image.cy);
    if (cx <= 0 || cy <= 0 || image.pels.size() != static_cast<size_t>(cx) * cy)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cx, cy, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int row = 0; row < cy; ++row)
        std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(row) * s->pitch,
                    image.pels.data() + static_cast<size_t>(cy - 1 - row) * cx, static_cast<size_t>(cx) * 4);
    SDL_Cursor* cursor = SDL_CreateColorCursor(s, image.xHotspot, cy - 1 - image.yHotspot);
    SDL_FreeSurface(s);
    return cursor;
}

} // namespace

// ---------------------------------------------------------------------------
// The layer's side.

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

// ---------------------------------------------------------------------------
// The display thread.

// A loaded pointer's cursor is made when it is first shown; only the one on
// show is kept, and the one before is freed once another is set. A pointer
// destroyed before its turn (no picture any more) shows the arrow.
void SdlBackend::setPointer(HPOINTER hptr)
{
    if (!hptr) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor* cursor = nullptr;
    SDL_Cursor* previousColour = colourCursor_;
    if (!wm::isSystemPointer(hptr)) {
        if (hptr == colourPointer_ && colourCursor_) {
            cursor = colourCursor_;
        } else if (auto image = wm::loadedPointerImage(hptr)) {
            cursor = colourCursorOf(*image);
            if (cursor) {
                colourCursor_ = cursor;
                colourPointer_ = hptr;
            }
        }
    }
    if (!cursor) {
        LONG sptr = wm::isSystemPointer(hptr) ? static_cast<LONG>(hptr - wm::kSysPointerBase) : SPTR_ARROW;
        SDL_Cursor*& system = cursors_[sptr];
        if (!system)
            system = SDL_CreateSystemCursor(systemCursorOf(sptr));
        cursor = system;
    }
    if (cursor)
        SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
    if (previousColour && previousColour != cursor) {
        SDL_FreeCursor(previousColour);
        if (colourCursor_ == previousColour) {
            colourCursor_ = nullptr;
            colourPointer_ = 0;
        }
    }
}

} // namespace plat::display
