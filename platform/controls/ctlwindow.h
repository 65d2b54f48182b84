// Small pieces every control of this layer uses: where a control keeps its
// state record, how it tells its owner, how mouse parameters decode.
#pragma once

#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/look.h"

#include <array>

namespace plat::controls {

// QWL_USER belongs to whoever wraps the control (the framework stores its
// object there), so a control keeps its own record in the next word.
constexpr LONG kStateWord = 8;
constexpr ULONG kWindowData = 16;

template <class State>
State* stateOf(HWND hwnd)
{
    return static_cast<State*>(WinQueryWindowPtr(hwnd, kStateWord));
}

// WM_CONTROL to the owner: mp1 the id (low) and the code (high), mp2 the
// control. Returns the owner's answer.
inline MRESULT notifyOwner(HWND hwnd, USHORT code)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (!owner)
        return nullptr;
    auto id = static_cast<USHORT>(WinQueryWindowUShort(hwnd, QWS_ID));
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), MPFROMHWND(hwnd));
}

// Mouse messages: the point (plat::ctl::mousePoint) and the flags.
using plat::ctl::mousePoint;
inline USHORT mouseFlags(MPARAM mp2)
{
    return SHORT2FROMMP(mp2);
}

using plat::ctl::clientRect;
using plat::ctl::contains;

// The control's font as its text code needs it: advance widths of all 256
// characters (they add up) and the line height.
struct FontInfo {
    std::array<LONG, 256> charWidth{};
    LONG height = 16;
    LONG descender = 3;
};

inline FontInfo measureFont(HWND hwnd)
{
    FontInfo f;
    HPS hps = WinGetPS(hwnd);
    plat::look::prepareSpace(hwnd, hps);
    f.height = plat::look::fontHeight(hps, &f.descender);
    GpiQueryWidthTable(hps, 0, 256, f.charWidth.data());
    WinReleasePS(hps);
    return f;
}

} // namespace plat::controls
