// The frame's small buttons: the system-menu button (FID_SYSMENU) and the
// minimise and maximise/restore buttons (FID_MINMAX, one window with one
// or two buttons). They turn clicks into WM_SYSCOMMAND for their frame.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

namespace {

// Window data after QWL_USER: the button being pressed (1-based, 0 none)
// and whether the pointer is still over it.
constexpr LONG kPressed = 8;
// Both values fit in the 16 bytes of window data registered for the class at the end of the file.
constexpr LONG kInside = 12;

// The buttons' parent is their frame, which supplies their flags and style and receives their
// commands.
HWND frameOf(HWND hwnd)
{
    return WinQueryWindow(hwnd, QW_PARENT);
}

bool isSysMenu(HWND hwnd)
{
    return WinQueryWindowUShort(hwnd, QWS_ID) == FID_SYSMENU;
}

struct Button {
    USHORT command;
    RECTL rect;
};

// The buttons of the window, left to right.
std::vector<Button> buttonsOf(HWND hwnd)
{
    // The system-menu window is a single button covering its whole area. For FID_MINMAX, the
    // frame's FCF_* flags choose minimise and maximise, both when neither flag is set, and
    // maximise becomes restore while the frame is maximised.
    RECTL r = plat::ctl::clientRect(hwnd);
    if (isSysMenu(hwnd))
        return {{SC_SYSMENU, r}};
    HWND frame = frameOf(hwnd);
    ULONG flags = LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMEINFO, nullptr, nullptr));
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    std::vector<USHORT> commands;
    if (flags & FCF_MINBUTTON || !(flags & FCF_MAXBUTTON))
        commands.push_back(SC_MINIMIZE);
    if (flags & FCF_MAXBUTTON || !(flags & FCF_MINBUTTON))
        commands.push_back((style & WS_MAXIMIZED) ? SC_RESTORE : SC_MAXIMIZE);
    std::vector<Button> buttons;
    // Buttons share the width equally and the last takes any remainder. Example: 41 wide with two
    // buttons gives x 0..20 and 20..41.
    LONG w = (r.xRight - r.xLeft) / static_cast<LONG>(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        LONG x = r.xLeft + static_cast<LONG>(i) * w;
        buttons.push_back({commands[i], RECTL{x, r.yBottom, i + 1 == commands.size() ? r.xRight : x + w, r.yTop}});
    }
    return buttons;
}

void drawSymbol(HPS hps, USHORT command, const RECTL& r, LONG colour)
{
    // Symbols are drawn in the largest square centred in the rectangle, with sizes in quarters and
    // thirds of its side.
    LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
    LONG s = std::min(cx, cy);
    LONG x0 = r.xLeft + (cx - s) / 2, y0 = r.yBottom + (cy - s) / 2;
    auto box = [&](LONG l, LONG b, LONG rr, LONG t) {
        plat::look::drawOutline(hps, RECTL{x0 + l, y0 + b, x0 + rr, y0 + t}, colour);
    };
    switch (command) {
    case SC_SYSMENU:  // a bar, the classic mark of the system menu
        plat::look::fillRect(hps, RECTL{x0 + s / 4, y0 + s / 2 - 1, x0 + s - s / 4, y0 + s / 2 + 1}, colour);
        break;
    case SC_MINIMIZE:
        plat::look::fillRect(hps, RECTL{x0 + s / 3, y0 + s / 4, x0 + s - s / 3, y0 + s / 4 + 2}, colour);
        break;
    case SC_MAXIMIZE:
        box(s / 4, s / 4, s - s / 4, s - s / 4);
        plat::look::fillRect(hps, RECTL{x0 + s / 4, y0 + s - s / 4 - 2, x0 + s - s / 4, y0 + s - s / 4}, colour);
        break;
    case SC_RESTORE:
        box(s / 4, s / 4, s - s / 3, s - s / 3);
        box(s / 3, s / 3, s - s / 4, s - s / 4);
        break;
    default:
        break;
    }
}

void paint(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    plat::look::prepareSpace(hwnd, hps);
    ULONG pressed = WinQueryWindowULong(hwnd, kPressed);
    bool inside = WinQueryWindowULong(hwnd, kInside) != 0;
    LONG face = WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0);
    LONG ink = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWTEXT, 0);
    auto buttons = buttonsOf(hwnd);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A button looks pressed only while it is the pressed one and the pointer is over it; its
        // symbol then moves one pixel right and one down.
        bool down = pressed == i + 1 && inside;
        plat::look::fillRect(hps, buttons[i].rect, face);
        RECTL in = plat::look::drawFrame(hps, buttons[i].rect, !down, 1);
        if (down)
            in = RECTL{in.xLeft + 1, in.yBottom - 1, in.xRight + 1, in.yTop - 1};
        drawSymbol(hps, buttons[i].command, in, ink);
    }
    WinEndPaint(hps);
}

// Returns a 1-based index, or 0 when p is on no button.
LONG buttonAt(HWND hwnd, POINTL p)
{
    auto buttons = buttonsOf(hwnd);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (plat::ctl::contains(buttons[i].rect, p))
            return static_cast<LONG>(i) + 1;
    return 0;
}

// Repaints only on a change, so a stream of mouse moves during a press causes no redundant
// repainting.
void setPressed(HWND hwnd, ULONG pressed, bool inside)
{
    if (WinQueryWindowULong(hwnd, kPressed) == pressed && (WinQueryWindowULong(hwnd, kInside) != 0) == inside)
        return;
    WinSetWindowULong(hwnd, kPressed, pressed);
    WinSetWindowULong(hwnd, kInside, inside ? 1 : 0);
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void command(HWND hwnd, USHORT cmd)
{
    // Posted rather than sent, with CMDSRC_MENU, so the frame acts after the button has finished
    // handling the mouse.
    WinPostMsg(frameOf(hwnd), WM_SYSCOMMAND, MPFROMSHORT(cmd), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

MRESULT frameButtonsProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return nullptr;
    case WM_BUTTON1DOWN: {
        LONG b = buttonAt(hwnd, plat::ctl::mousePoint(mp1));
        if (b) {
            // Capture lets the release reach the button even when it happens outside.
            WinSetCapture(HWND_DESKTOP, hwnd);
            setPressed(hwnd, static_cast<ULONG>(b), true);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_MOUSEMOVE: {
        ULONG pressed = WinQueryWindowULong(hwnd, kPressed);
        if (pressed)
            setPressed(hwnd, pressed, buttonAt(hwnd, plat::ctl::mousePoint(mp1)) == static_cast<LONG>(pressed));
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_BUTTON1UP: {
        ULONG pressed = WinQueryWindowULong(hwnd, kPressed);
        if (!pressed)
            return MRFROMLONG(TRUE);
        // The command fires only on release over the button that was pressed. The index is checked
        // against the list as it is built at release time.
        bool inside = buttonAt(hwnd, plat::ctl::mousePoint(mp1)) == static_cast<LONG>(pressed);
        auto buttons = buttonsOf(hwnd);
        setPressed(hwnd, 0, false);
        if (WinQueryCapture(HWND_DESKTOP) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        if (inside && pressed <= buttons.size())
            command(hwnd, buttons[pressed - 1].command);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1DBLCLK:
        // A double click on the system-menu button closes the frame.
        if (isSysMenu(hwnd))
            command(hwnd, SC_CLOSE);
        return MRFROMLONG(TRUE);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Registers the class used for both FID_SYSMENU and FID_MINMAX, with 16 bytes of window data for
// the pressed state.
const bool g_registered = plat::wm::registerSystemClass("#FrameButtons", frameButtonsProc, 0, 16);

} // namespace
