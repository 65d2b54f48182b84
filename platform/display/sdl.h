// The native display's own calls, for tests and tools. Not part of the
// original API. They answer only while the native backend runs.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/surface.h"

#include <cstdint>

union SDL_Event;

namespace plat::display::sdl {

struct HostWindow {
    uint32_t sdlWindowId = 0;  // the SDL window, for events fed with pushHostEvent
    RECTL rcl{};               // where the host window is, desktop coordinates
    bool shown = false;
};

// The host window of a top-level window; false when it has none.
bool queryHostWindow(HWND top, HostWindow* info);
// What the host window shows (its window surface), as pels.
bool queryShownPels(HWND top, Surface& out);
// Puts an event into SDL's queue on the display thread, as if the host had
// sent it; false when the native backend does not run.
bool pushHostEvent(const SDL_Event& e);
// Waits until the display thread has handled every host event and every
// call made before, and has shown every change reported; false after
// timeoutMs or when the native backend does not run.
bool sync(uint32_t timeoutMs);

} // namespace plat::display::sdl
