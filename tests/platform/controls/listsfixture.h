// Test support for the entry field, list box, combination box and scroll
// bar: a top-level owner window whose messages the spy records, and
// helpers that build mouse and keyboard parameters.
#pragma once

#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/spy.h"
#include "platform/api/win.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/toplevelsurfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace liststest {

inline MRESULT ownerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL || msg == WM_VSCROLL || msg == WM_HSCROLL)
        return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// What the owner heard: WM_CONTROL as (id, code), scroll messages as
// (code, position).
struct Heard {
    ULONG msg;
    USHORT a;
    SHORT b;
    bool operator==(const Heard&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Heard& h)
{
    return os << "{0x" << std::hex << h.msg << std::dec << ", " << h.a << ", " << h.b << "}";
}

inline MPARAM mouseAt(LONG x, LONG y)
{
    return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
}
inline MPARAM mouseKeys(USHORT kc = 0)
{
    return MPFROM2SHORT(0, kc);
}
inline void click(HWND hwnd, LONG x, LONG y, USHORT kc = 0)
{
    WinSendMsg(hwnd, WM_BUTTON1DOWN, mouseAt(x, y), mouseKeys(kc));
    WinSendMsg(hwnd, WM_BUTTON1UP, mouseAt(x, y), mouseKeys(kc));
}
// A virtual key press (with the shift-key flags given).
inline void vkey(HWND hwnd, USHORT vk, USHORT kc = 0)
{
    WinSendMsg(hwnd, WM_CHAR, MPFROMSHORT(static_cast<USHORT>(KC_VIRTUALKEY | kc)), MPFROM2SHORT(0, vk));
}
inline void typeChar(HWND hwnd, char ch, USHORT kc = 0)
{
    WinSendMsg(hwnd, WM_CHAR, MPFROMSHORT(static_cast<USHORT>(KC_CHAR | kc)),
               MPFROM2SHORT(static_cast<UCHAR>(ch), 0));
}
inline void type(HWND hwnd, const std::string& s)
{
    for (char ch : s)
        typeChar(hwnd, ch);
}

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "ListsOwner", ownerProc, 0, 8));
        owner = WinCreateWindow(HWND_DESKTOP, "ListsOwner", "", WS_VISIBLE, 100, 100, 400, 300, 0, HWND_TOP, 1,
                                nullptr, nullptr);
        ASSERT_NE(owner, 0u);
        SpyStop(0);
        SpyClear();
        SpyStart(owner);
    }
    void TearDown() override
    {
        SpyStop(0);
        SpyClear();
        WinDestroyWindow(owner);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    HWND make(ULONG classId, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id = 10, PCSZ text = "",
              PVOID ctlData = nullptr)
    {
        return WinCreateWindow(owner, WC_ID(classId), text, WS_VISIBLE | style, x, y, cx, cy, owner, HWND_TOP, id,
                               ctlData, nullptr);
    }

    // The notifications and scroll messages the owner received, then forgets them.
    std::vector<Heard> heard()
    {
        std::vector<SPYMSG> log(SpyQueryMsgs(owner, nullptr, 0));
        log.resize(SpyQueryMsgs(owner, log.data(), static_cast<ULONG>(log.size())));
        SpyClear();
        std::vector<Heard> out;
        for (const SPYMSG& m : log) {
            if (m.msg == WM_CONTROL)
                out.push_back({m.msg, SHORT2FROMMP(m.mp1), static_cast<SHORT>(SHORT1FROMMP(m.mp1))});
            else if (m.msg == WM_VSCROLL || m.msg == WM_HSCROLL)
                out.push_back({m.msg, SHORT2FROMMP(m.mp2), static_cast<SHORT>(SHORT1FROMMP(m.mp2))});
        }
        return out;
    }
    // Only the WM_CONTROL codes, in order.
    std::vector<USHORT> codes()
    {
        std::vector<USHORT> out;
        for (const Heard& h : heard())
            if (h.msg == WM_CONTROL)
                out.push_back(h.a);
        return out;
    }

    // Paints everything pending and reads a pel of the owner's surface at a
    // point of the given window.
    void paintAll()
    {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &q);
    }
    uint32_t pel(HWND hwnd, LONG x, LONG y)
    {
        POINTL p{x, y};
        WinMapWindowPoints(hwnd, owner, &p, 1);
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(owner);
        auto lock = plat::lockGraphics();
        return surface->pixel(p.x, p.y);
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND owner = 0;
};

inline uint32_t sysColor(LONG clr)
{
    return static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, clr, 0));
}

} // namespace liststest
