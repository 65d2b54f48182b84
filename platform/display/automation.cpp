// The automation interface's input, waiting, finding and pictures. Input
// goes into the layer's input queue exactly as a display backend's does.
#include "platform/api/automation.h"

#include "platform/api/win.h"
#include "platform/display/display.h"
#include "platform/graphics/pngfile.h"
#include "platform/window/wm.h"

#include <cctype>
#include <string>

using namespace plat;

namespace {

// Builds one key event and hands it to the layer's input queue; the result is whether the
// injection was accepted.
bool key(USHORT vk, UCHAR ch, bool up, bool repeat = false)
{
    wm::KeyInput k;
    k.vk = vk;
    k.ch = ch;
    k.up = up;
    k.repeat = repeat;
    return wm::injectKey(k);
}

// The shift keys of fsShift, pressed in a fixed order and released in the
// opposite one.
constexpr struct {
    USHORT flag;
    USHORT vk;
} kShiftKeys[] = {{KC_CTRL, VK_CTRL}, {KC_ALT, VK_ALT}, {KC_SHIFT, VK_SHIFT}};

bool classMatches(HWND hwnd, const std::string& want)
{
    char name[64];
    LONG n = WinQueryClassName(hwnd, sizeof name, name);
    return n > 0 && want == std::string(name, static_cast<size_t>(n));
}

// Turns the class argument into a name to compare. A value whose upper 16 bits above the low word
// are all ones is a numbered class written "#n" (0xFFFF0009 becomes "#9"), any other value below
// 0x10000 is refused, and the rest is read as a string.
bool wantedClass(PCSZ pszClass, std::string& out)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(pszClass);
    if ((v >> 16) == 0xFFFF) {
        out = "#" + std::to_string(v & 0xFFFF);
        return true;
    }
    if (v < 0x10000)
        return false;
    out = pszClass;
    return true;
}

// Searches depth first through every descendant of parent, in the order WinGetNextWindow gives.
// Each child is tested before its own children, and the search stops at the first window whose id
// (unless AUTO_ANYID) and class both match.
HWND findBelow(HWND parent, ULONG id, const std::string* cls)
{
    HENUM henum = WinBeginEnumWindows(parent);
    HWND found = 0;
    while (!found) {
        HWND h = WinGetNextWindow(henum);
        if (!h)
            break;
        if ((id == AUTO_ANYID || WinQueryWindowUShort(h, QWS_ID) == id) && (!cls || classMatches(h, *cls)))
            found = h;
        else
            found = findBelow(h, id, cls);
    }
    WinEndEnumWindows(henum);
    return found;
}

// The desktop can always be composed; any other window only when composeWindow finds its top-level
// window and that window's surface.
bool composed(HWND hwnd, Surface& out)
{
    if (hwnd == HWND_DESKTOP) {
        display::composeDesktop(out);
        return true;
    }
    return display::composeWindow(hwnd, out);
}

} // namespace

BOOL AutoMouseMove(LONG x, LONG y)
{
    return wm::injectMouseMove(POINTL{x, y}) ? TRUE : FALSE;
}

BOOL AutoMouseButton(ULONG button, BOOL fDown, LONG x, LONG y)
{
    if (button < 1 || button > 3)
        return FALSE;
    POINTL now;
    WinQueryPointerPos(HWND_DESKTOP, &now);
    // The pointer is moved first only when it is not already at (x, y), so the press arrives at
    // the point it names.
    if ((now.x != x || now.y != y) && !wm::injectMouseMove(POINTL{x, y}))
        return FALSE;
    return wm::injectMouseButton(static_cast<int>(button), fDown != FALSE, POINTL{x, y}) ? TRUE : FALSE;
}

BOOL AutoClick(ULONG button, LONG x, LONG y)
{
    return AutoMouseButton(button, TRUE, x, y) && AutoMouseButton(button, FALSE, x, y);
}

BOOL AutoDoubleClick(ULONG button, LONG x, LONG y)
{
    return AutoClick(button, x, y) && AutoClick(button, x, y);
}

BOOL AutoClickWindow(HWND hwnd, ULONG button, LONG x, LONG y)
{
    POINTL p{x, y};
    // Window coordinates are mapped to desktop ones, and a window that no longer exists fails
    // before any input is sent.
    if (!WinIsWindow(0, hwnd) || !WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1))
        return FALSE;
    return AutoClick(button, p.x, p.y);
}

BOOL AutoKey(USHORT vk, UCHAR ch, BOOL fDown, BOOL fRepeat)
{
    return key(vk, ch, !fDown, fRepeat != FALSE) ? TRUE : FALSE;
}

BOOL AutoTypeKey(USHORT vk, UCHAR ch, USHORT fsShift)
{
    if (!vk && !ch)
        return FALSE;
    // A keyboard types the capital with Shift held.
    if ((fsShift & KC_SHIFT) && ch < 0x80 && std::islower(ch))
        ch = static_cast<UCHAR>(std::toupper(ch));
    bool ok = true;
    // ok is combined after each call, so every key is still pressed and released even when an
    // earlier one failed, and no shift key is left down.
    for (const auto& s : kShiftKeys)
        if (fsShift & s.flag)
            ok = key(s.vk, 0, false) && ok;
    ok = key(vk, ch, false) && key(vk, ch, true) && ok;
    for (auto it = std::rbegin(kShiftKeys); it != std::rend(kShiftKeys); ++it)
        if (fsShift & it->flag)
            ok = key(it->vk, 0, true) && ok;
    return ok ? TRUE : FALSE;
}

BOOL AutoTypeText(PCSZ pszText)
{
    if (!pszText)
        return FALSE;
    for (const char* p = pszText; *p; ++p) {
        UCHAR c = static_cast<UCHAR>(*p);
        BOOL ok;
        switch (c) {
        case '\r':
        case '\n':
            ok = AutoTypeKey(VK_NEWLINE, '\r', 0);
            break;
        case '\t':
            ok = AutoTypeKey(VK_TAB, '\t', 0);
            break;
        case '\b':
            ok = AutoTypeKey(VK_BACKSPACE, '\b', 0);
            break;
        case 0x1B:
            ok = AutoTypeKey(VK_ESC, c, 0);
            break;
        case ' ':
            ok = AutoTypeKey(VK_SPACE, ' ', 0);
            break;
        default:
            // Any other character goes as text with no virtual key; uppercase ASCII gets Shift,
            // which AutoTypeKey then also presses and releases around it.
            ok = AutoTypeKey(0, c, c < 0x80 && std::isupper(c) ? KC_SHIFT : 0);
            break;
        }
        // Stops at the first character that fails; the characters already typed stay typed.
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

void AutoAdvanceInputClock(ULONG ms)
{
    wm::advanceInputClock(ms);
}

BOOL AutoWaitIdle(ULONG msTimeout)
{
    return wm::waitAllQueuesIdle(msTimeout) ? TRUE : FALSE;
}

HWND AutoFindWindow(HWND hwndBelow, ULONG id, PCSZ pszClass)
{
    std::string cls;
    if (pszClass && !wantedClass(pszClass, cls))
        return 0;
    const std::string* want = pszClass ? &cls : nullptr;
    if (hwndBelow)
        return findBelow(hwndBelow, id, want);
    // With no starting window, the desktop's tree is searched first and then the object windows'
    // tree.
    HWND h = findBelow(HWND_DESKTOP, id, want);
    return h ? h : findBelow(HWND_OBJECT, id, want);
}

BOOL AutoWritePng(HWND hwnd, PCSZ pszPath)
{
    Surface s;
    if (!pszPath || !composed(hwnd, s))
        return FALSE;
    return writePng(s, nullptr, pszPath) ? TRUE : FALSE;
}

BOOL AutoQueryPel(HWND hwnd, LONG x, LONG y, PULONG pulRgb)
{
    Surface s;
    // The point is in the composed window's own coordinates and must lie inside it.
    if (!pulRgb || !composed(hwnd, s) || !rectContainsPoint(s.bounds(), x, y))
        return FALSE;
    *pulRgb = s.pixel(x, y);
    return TRUE;
}
