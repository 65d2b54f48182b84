// The notebook's mouse and keyboard: a click on a tab or a page button
// turns the page and takes the focus to the tabs; Ctrl+PgDn and Ctrl+PgUp
// turn from anywhere inside the notebook; arrows, Home and End walk the
// tabs while they have the focus, and Tab goes into the top page.
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/notebook/notebook.h"

namespace plat::notebook {

MRESULT buttonDown(HWND hwnd, State& st, MPARAM mp1)
{
    if (!WinIsWindowEnabled(hwnd))
        return MRFROMLONG(TRUE);
    if (WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    State* now = stateOf(hwnd);  // the focus change may have run anything
    if (now != &st)
        return MRFROMLONG(TRUE);
    const POINTL p = plat::ctl::mousePoint(mp1);
    const Layout l = layoutOf(hwnd, st);
    const std::vector<ULONG> tabs = st.model.tabbedPages();
    ULONG target = 0;
    for (size_t i = 0; i < l.tabs.size(); ++i)
        if (inside(l.tabs[i], p))
            target = tabs[l.firstTab + i];
    if (!target && !l.tabbedDialog) {
        if (inside(l.prevButton, p))
            target = st.model.query(st.model.top(), BKA_PREV);
        else if (inside(l.nextButton, p))
            target = st.model.query(st.model.top(), BKA_NEXT);
    }
    if (target)
        turnTo(hwnd, target);
    return MRFROMLONG(TRUE);
}

namespace {

// The tab page an arrow, Home or End leads to from the top page; 0 when
// the key is none of them or there is nowhere to go.
ULONG tabTarget(const State& st, USHORT vk)
{
    const ULONG top = st.model.top();
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        return st.model.nextTabbed(top, -1);
    case VK_RIGHT:
    case VK_DOWN:
        return st.model.nextTabbed(top, 1);
    case VK_HOME:
    case VK_END: {
        const std::vector<ULONG> tabs = st.model.tabbedPages();
        if (tabs.empty())
            return 0;
        return vk == VK_HOME ? tabs.front() : tabs.back();
    }
    default:
        return 0;
    }
}

bool isTabKey(USHORT vk)
{
    return vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_HOME || vk == VK_END;
}

} // namespace

MRESULT character(HWND hwnd, State& st, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    if ((fl & KC_KEYUP) || !vk)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    const USHORT mods = fl & (KC_SHIFT | KC_CTRL | KC_ALT);
    if (mods == KC_CTRL && (vk == VK_PAGEDOWN || vk == VK_PAGEUP)) {
        if (ULONG id = st.model.query(st.model.top(), vk == VK_PAGEDOWN ? BKA_NEXT : BKA_PREV))
            turnTo(hwnd, id);
        return MRFROMLONG(TRUE);
    }
    // The other keys are the tabs' own: they mean nothing when they come up
    // from a page.
    if (WinQueryFocus(HWND_DESKTOP) != hwnd || mods != 0)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (isTabKey(vk)) {
        if (ULONG id = tabTarget(st, vk))
            turnTo(hwnd, id);
        return MRFROMLONG(TRUE);
    }
    if (vk == VK_TAB) {
        const Page* top = st.model.find(st.model.top());
        if (top && top->hwnd && WinIsWindowVisible(top->hwnd) && WinIsWindowEnabled(top->hwnd)) {
            WinSetFocus(HWND_DESKTOP, top->hwnd);
            return MRFROMLONG(TRUE);
        }
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

} // namespace plat::notebook
