// The host keyboard as the layer's keys: virtual keys, scan codes, which keys
// wait for the host's text and which may be dead keys.
#include "platform/api/ctl_input.h"
#include "platform/display/hostkeys.h"
#include "platform/window/wm.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using plat::display::HostKey;
using plat::display::mapHostKey;
using plat::display::pcScanCode;
using plat::display::shortcutChar;

// A `vk` of 0 means the key has no virtual key and a `scan` of 0 means it has no scan code.
// `typesText` marks keys that wait for the host's text and `mayCompose` marks possible dead keys.
struct KeyCase {
    const char* what;
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    Uint16 mod;
    USHORT vk;
    UCHAR scan;
    bool typesText;
    bool mayCompose;
};

TEST(HostKeys, MapsKeysToVirtualKeysScanCodesAndTextRule)
{
    // `SDL_SCANCODE_TO_KEYCODE` yields a keycode carrying SDL's scancode flag, the form SDL uses
    // when a key has no character.
    const SDL_Keycode deadAcute = SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_EQUALS);  // a key the host has no character for
    // Keys that type text get `vk` 0. The scan code follows the physical position: y on a German
    // layout sits where Z is, 0x2C. Keypad 7 acts as Home without num lock and types text with it.
    // Keypad 5 without num lock gets neither a virtual key nor text. Ctrl turns Pause into Break.
    // F13 and above get a virtual key but no scan code.
    const KeyCase cases[] = {
        {"letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 0, 0x1E, true, false},
        {"letter with shift", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 0, 0x1E, true, false},
        {"y on a German layout", SDLK_y, SDL_SCANCODE_Z, KMOD_NONE, 0, 0x2C, true, false},
        {"umlaut key", 0xE4, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 0, 0x28, true, false},
        {"dead key", deadAcute, SDL_SCANCODE_EQUALS, KMOD_NONE, 0, 0x0D, true, true},
        {"digit", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, 0, 0x02, true, false},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, VK_NEWLINE, 0x1C, false, false},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, VK_ENTER, 0x5A, false, false},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, VK_SPACE, 0x39, false, false},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, VK_ESC, 0x01, false, false},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, VK_BACKSPACE, 0x0E, false, false},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, VK_TAB, 0x0F, false, false},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, VK_F1, 0x3B, false, false},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, VK_F10, 0x44, false, false},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, VK_F1 + 10, 0x57, false, false},
        {"F13", SDLK_F13, SDL_SCANCODE_F13, KMOD_NONE, VK_F1 + 12, 0, false, false},
        {"F24", SDLK_F24, SDL_SCANCODE_F24, KMOD_NONE, VK_F24, 0, false, false},
        {"home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, VK_HOME, 0x47, false, false},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, VK_DELETE, 0x53, false, false},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, VK_SHIFT, 0x2A, false, false},
        {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_NONE, VK_SHIFT, 0x36, false, false},
        {"right ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, VK_CTRL, 0x1D, false, false},
        {"left alt", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, VK_ALT, 0x38, false, false},
        {"third level shift", SDLK_MODE, SDL_SCANCODE_RALT, KMOD_NONE, VK_ALTGRAF, 0x5E, false, false},
        {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, VK_CAPSLOCK, 0x3A, false, false},
        {"pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_NONE, VK_PAUSE, 0x5F, false, false},
        {"ctrl+pause is break", SDLK_PAUSE, SDL_SCANCODE_PAUSE, KMOD_LCTRL, VK_BREAK, 0x5F, false, false},
        {"keypad 7 without num lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, VK_HOME, 0x47, false, false},
        {"keypad 7 with num lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0, 0x47, true, false},
        {"keypad comma without num lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, VK_DELETE, 0x53, false,
         false},
        {"keypad 5 without num lock", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, 0, 0x4C, false, false},
        {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, 0, 0x4E, true, false},
        {"unknown key", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, KMOD_NONE, 0, 0, false, false},
    };
    // `SCOPED_TRACE` names the case in any failure inside the loop.
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        HostKey k = mapHostKey(c.keycode, c.scancode, c.mod);
        EXPECT_EQ(k.vk, c.vk);
        EXPECT_EQ(k.scan, c.scan);
        EXPECT_EQ(k.typesText, c.typesText);
        EXPECT_EQ(k.mayCompose, c.mayCompose);
    }
}

// The backend's scan codes agree with the ones the layer gives injected keys.
TEST(HostKeys, ScanCodesAgreeWithTheLayersTable)
{
    // Letters have no virtual key, so the layer's code is looked up by the lowercase character
    // alone.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(pcScanCode(SDL_SCANCODE_A + i), plat::wm::scanCodeOf(0, static_cast<UCHAR>('a' + i))) << char('a' + i);
    // The string follows SDL's scan code order, 1 through 9 and then 0, so index `i` matches
    // `SDL_SCANCODE_1 + i`.
    const char digits[] = "1234567890";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pcScanCode(SDL_SCANCODE_1 + i), plat::wm::scanCodeOf(0, static_cast<UCHAR>(digits[i]))) << digits[i];
    const struct {
        SDL_Scancode scancode;
        char ch;
    } punctuation[] = {{SDL_SCANCODE_MINUS, '-'},     {SDL_SCANCODE_EQUALS, '='},    {SDL_SCANCODE_LEFTBRACKET, '['},
                       {SDL_SCANCODE_RIGHTBRACKET, ']'}, {SDL_SCANCODE_SEMICOLON, ';'}, {SDL_SCANCODE_APOSTROPHE, '\''},
                       {SDL_SCANCODE_GRAVE, '`'},     {SDL_SCANCODE_BACKSLASH, '\\'}, {SDL_SCANCODE_COMMA, ','},
                       {SDL_SCANCODE_PERIOD, '.'},    {SDL_SCANCODE_SLASH, '/'}};
    // Each punctuation key is paired with the character that its scan code position carries in
    // this table.
    for (const auto& p : punctuation)
        EXPECT_EQ(pcScanCode(p.scancode), plat::wm::scanCodeOf(0, static_cast<UCHAR>(p.ch))) << p.ch;
    const struct {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
    } keys[] = {{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},       {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
                {SDLK_TAB, SDL_SCANCODE_TAB},             {SDLK_RETURN, SDL_SCANCODE_RETURN},
                {SDLK_SPACE, SDL_SCANCODE_SPACE},         {SDLK_DELETE, SDL_SCANCODE_DELETE},
                {SDLK_LCTRL, SDL_SCANCODE_LCTRL},         {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
                {SDLK_LALT, SDL_SCANCODE_LALT},           {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
                {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR}, {SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
                {SDLK_HOME, SDL_SCANCODE_HOME},           {SDLK_UP, SDL_SCANCODE_UP},
                {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},       {SDLK_LEFT, SDL_SCANCODE_LEFT},
                {SDLK_RIGHT, SDL_SCANCODE_RIGHT},         {SDLK_END, SDL_SCANCODE_END},
                {SDLK_DOWN, SDL_SCANCODE_DOWN},           {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
                {SDLK_INSERT, SDL_SCANCODE_INSERT},       {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
                {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN}, {SDLK_PAUSE, SDL_SCANCODE_PAUSE},
                {SDLK_MODE, SDL_SCANCODE_RALT},           {SDLK_F1, SDL_SCANCODE_F1},
                {SDLK_F5, SDL_SCANCODE_F5},               {SDLK_F10, SDL_SCANCODE_F10},
                {SDLK_F11, SDL_SCANCODE_F11},             {SDLK_F12, SDL_SCANCODE_F12}};
    // For keys without text, `mapHostKey` must give a virtual key, and the layer must give that
    // virtual key the same scan code. The `ASSERT` stops the test at the first key without a
    // virtual key.
    for (const auto& key : keys) {
        HostKey k = mapHostKey(key.keycode, key.scancode, KMOD_NONE);
        ASSERT_NE(k.vk, 0) << SDL_GetScancodeName(key.scancode);
        EXPECT_EQ(k.scan, plat::wm::scanCodeOf(k.vk, 0)) << SDL_GetScancodeName(key.scancode);
    }
}

// `shortcutChar` gives the character a Ctrl or Alt shortcut uses. Shift and caps lock each flip a
// letter's case, so together they cancel. Characters are given in the code page. Control
// characters, characters the code page lacks and keys without a character give 0.
TEST(HostKeys, ShortcutCharacters)
{
    const struct {
        const char* what;
        SDL_Keycode keycode;
        Uint16 mod;
        UCHAR ch;
    } cases[] = {
        {"letter", SDLK_a, KMOD_LCTRL, 'a'},
        {"letter with shift", SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, 'A'},
        {"letter with caps lock", SDLK_s, KMOD_LALT | KMOD_CAPS, 'S'},
        {"shift undoes caps lock", SDLK_s, KMOD_LALT | KMOD_CAPS | KMOD_RSHIFT, 's'},
        {"digit", SDLK_1, KMOD_LCTRL, '1'},
        {"umlaut in the code page", 0xE4, KMOD_LCTRL, 0x84},
        {"character the code page lacks", 0x20AC, KMOD_LCTRL, 0},
        {"control character", SDLK_RETURN, KMOD_LCTRL, 0},
        {"delete", SDLK_DELETE, KMOD_LCTRL, 0},
        {"key without a character", SDLK_F1, KMOD_LALT, 0},
    };
    // Each failure is printed with the case's description.
    for (const auto& c : cases)
        EXPECT_EQ(shortcutChar(c.keycode, c.mod), c.ch) << c.what;
}

} // namespace
