// The host keyboard as the layer's keys: SDL's key codes (layout), scan codes
// (physical position) and modifier bits become a virtual key, a PC scan code
// and the rule for where the key's character comes from. Kept apart from the
// backend so that it can be checked as a table.
#pragma once

#include "platform/api/base.h"

#include <cstdint>

namespace plat::display {

struct HostKey {
    USHORT vk = 0;           // VK_*; 0 for keys that type a character
    UCHAR scan = 0;          // scan code of the physical key on a PC keyboard; 0 unknown
    bool typesText = false;  // its character comes with the host's text input for it
    bool mayCompose = false; // has no character of its own: a dead key if no text follows
};

// keycode and scancode are SDL_Keycode and SDL_Scancode, mod SDL_Keymod bits.
HostKey mapHostKey(int32_t keycode, int32_t scancode, uint16_t mod);

// The PC (set 1) scan code of an SDL scan code; extended keys by their base
// code, as the layer's own table has them; 0 for keys without one.
UCHAR pcScanCode(int32_t scancode);

// The character of a key pressed with Ctrl or Alt, when the host types no
// text: the key's own (code page 850), a capital letter with Shift or Caps
// Lock; 0 when it has none.
UCHAR shortcutChar(int32_t keycode, uint16_t mod);

} // namespace plat::display
