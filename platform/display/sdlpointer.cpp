// The pointer over our windows: its shape (the host's system cursors), the
// program moving it, and the mouse capture. The layer's calls hand over to
// the display thread, which alone calls SDL.
#include "platform/display/sdlbackend.h"

#include "platform/window/wm.h"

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

} // namespace plat::display
