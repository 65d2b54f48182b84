/*
 * Translates one SDL key event into the layer's view of the key: a virtual key for function,
 * navigation and modifier keys, a PC scan code from the key's physical position, and whether its
 * character will arrive through the host's text input. mapHostKey tries the keypad first, because
 * Num Lock changes what those keys mean, then the virtual key table, and only then decides whether
 * the key types text. pcScanCode ignores the keyboard layout entirely. shortcutChar supplies a
 * character for Ctrl or Alt combinations, for which the host sends no text.
 */
#include "platform/display/hostkeys.h"

#include "platform/api/ctl_input.h"
#include "platform/kernel/codepage.h"

#include <SDL.h>

namespace plat::display {

namespace {

// Gives the cursor key that a keypad digit or period stands for when Num Lock is off. It returns 0
// for 5 and the operator keys, which keep typing.
USHORT keypadNavigation(int32_t keycode)
{
    switch (keycode) {
    case SDLK_KP_7: return VK_HOME;
    case SDLK_KP_8: return VK_UP;
    case SDLK_KP_9: return VK_PAGEUP;
    case SDLK_KP_4: return VK_LEFT;
    case SDLK_KP_6: return VK_RIGHT;
    case SDLK_KP_1: return VK_END;
    case SDLK_KP_2: return VK_DOWN;
    case SDLK_KP_3: return VK_PAGEDOWN;
    case SDLK_KP_0: return VK_INSERT;
    case SDLK_KP_PERIOD: return VK_DELETE;
    default: return 0;
    }
}

// Keypad Enter is not in this list, so it falls through to virtualKey and becomes VK_ENTER.
bool isKeypadCharacter(int32_t keycode)
{
    switch (keycode) {
    case SDLK_KP_0: case SDLK_KP_1: case SDLK_KP_2: case SDLK_KP_3: case SDLK_KP_4:
    case SDLK_KP_5: case SDLK_KP_6: case SDLK_KP_7: case SDLK_KP_8: case SDLK_KP_9:
    case SDLK_KP_PERIOD: case SDLK_KP_DIVIDE: case SDLK_KP_MULTIPLY: case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
        return true;
    default:
        return false;
    }
}

USHORT virtualKey(int32_t keycode, uint16_t mod)
{
    // SDL numbers F1 to F12 consecutively, so SDLK_F5 gives VK_F1 + 4. F13 to F24 form a separate
    // run and are counted on from VK_F1 + 12.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<USHORT>(VK_F1 + (keycode - SDLK_F1));
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return static_cast<USHORT>(VK_F1 + 12 + (keycode - SDLK_F13));
    switch (keycode) {
    case SDLK_RETURN:
    // The main Return key and keypad Enter stay distinct: VK_NEWLINE and VK_ENTER.
    case SDLK_RETURN2: return VK_NEWLINE;
    case SDLK_KP_ENTER: return VK_ENTER;
    case SDLK_ESCAPE: return VK_ESC;
    case SDLK_BACKSPACE: return VK_BACKSPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_CAPSLOCK: return VK_CAPSLOCK;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCRLLOCK;
    case SDLK_PRINTSCREEN: return VK_PRINTSCRN;
    case SDLK_SYSREQ: return VK_SYSRQ;
    // Ctrl+Pause is reported as Break.
    case SDLK_PAUSE: return (mod & KMOD_CTRL) ? VK_BREAK : VK_PAUSE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PAGEUP;
    case SDLK_PAGEDOWN: return VK_PAGEDOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CTRL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_ALT;
    case SDLK_MODE: return VK_ALTGRAF;  // the right Alt key of layouts with a third level
    // 0 means the key has no virtual key here, and mapHostKey goes on to decide whether it types
    // text.
    default: return 0;
    }
}

// The keys of the main block that type characters, by physical position.
bool isCharacterPosition(int32_t scancode)
{
    // These ranges rely on SDL's scancode order, in which A to Z are followed directly by 1 to 0,
    // and minus through slash form one run of the main block's punctuation.
    return (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_0) ||
           (scancode >= SDL_SCANCODE_MINUS && scancode <= SDL_SCANCODE_SLASH) ||
           scancode == SDL_SCANCODE_NONUSBACKSLASH ||
           (scancode >= SDL_SCANCODE_INTERNATIONAL1 && scancode <= SDL_SCANCODE_INTERNATIONAL9);
}

} // namespace

// Depends only on physical position, so the result is the same under every layout. Each dedicated
// navigation key shares its code with the keypad key in the same place.
UCHAR pcScanCode(int32_t scancode)
{
    // Letters in SDL's (alphabetical) order.
    static const UCHAR letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // The table is indexed by the offset from A.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return letters[scancode - SDL_SCANCODE_A];
    // Digits 1 to 9 and then 0 are consecutive in both SDL and the PC set: SDL_SCANCODE_3 gives
    // 0x02 + 2 = 0x04.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return static_cast<UCHAR>(0x02 + (scancode - SDL_SCANCODE_1));
    // Only F1 to F10 run on in the PC set; F11 and F12 are handled in the switch.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return static_cast<UCHAR>(0x3B + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
    case SDL_SCANCODE_RETURN: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_CAPSLOCK: return 0x3A;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    case SDL_SCANCODE_PRINTSCREEN: return 0x5D;
    case SDL_SCANCODE_SYSREQ: return 0x54;
    case SDL_SCANCODE_SCROLLLOCK: return 0x46;
    case SDL_SCANCODE_PAUSE: return 0x5F;
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_KP_PERIOD: return 0x53;
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 0x45;
    case SDL_SCANCODE_KP_DIVIDE: return 0x5C;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_KP_ENTER: return 0x5A;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return 0x1D;
    case SDL_SCANCODE_LSHIFT: return 0x2A;
    case SDL_SCANCODE_RSHIFT: return 0x36;
    case SDL_SCANCODE_LALT: return 0x38;
    case SDL_SCANCODE_RALT: return 0x5E;
    // 0 means the key has no PC scan code.
    default: return 0;
    }
}

HostKey mapHostKey(int32_t keycode, int32_t scancode, uint16_t mod)
{
    HostKey k;
    // The scan code is filled in for every key, whichever branch returns below.
    k.scan = pcScanCode(scancode);
    // The keypad is checked before virtualKey, so keypad digits never become VK_ codes unless
    // keypadNavigation gives one.
    if (isKeypadCharacter(keycode)) {
        // Without Num Lock the digit keys move the cursor; the rest of the
        // keypad always types.
        if (!(mod & KMOD_NUM))
            k.vk = keypadNavigation(keycode);
        // A keypad key with a navigation key types nothing. For example, KP_7 with Num Lock keeps
        // vk 0 and types, while without Num Lock it becomes VK_HOME.
        k.typesText = k.vk == 0 && keycode != SDLK_KP_5;
        return k;
    }
    k.vk = virtualKey(keycode, mod);
    // A key with a virtual key returns with typesText false.
    if (k.vk)
        return k;
    // SDL gives character keys their Unicode code point as keycode and marks the others with
    // SDLK_SCANCODE_MASK. Control codes and DEL are not characters here.
    const bool ownCharacter = keycode >= 0x20 && keycode != 0x7F && !(keycode & SDLK_SCANCODE_MASK);
    // A key in a character position with no character of its own, such as a dead key, still waits
    // for the host's text.
    k.typesText = ownCharacter || isCharacterPosition(scancode);
    // This is set only for those keys, so a printable keycode never composes.
    k.mayCompose = k.typesText && !ownCharacter;
    return k;
}

UCHAR shortcutChar(int32_t keycode, uint16_t mod)
{
    // This is the same test as ownCharacter in mapHostKey: keys with no printable code point give
    // no shortcut character.
    if (keycode < 0x20 || keycode == 0x7F || (keycode & SDLK_SCANCODE_MASK))
        return 0;
    if (keycode >= 'a' && keycode <= 'z') {
        // Shift and Caps Lock cancel out: Shift+Caps+'a' gives 'a'. Only a to z change case; other
        // keys go through unchanged.
        bool capital = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
        return static_cast<UCHAR>(capital ? keycode - 'a' + 'A' : keycode);
    }
    int byte = cp850::fromUnicode(static_cast<char32_t>(keycode));
    // A negative result means code page 850 has no byte for the character.
    return byte < 0 ? 0 : static_cast<UCHAR>(byte);
}

} // namespace plat::display
