// The frame control "#1": a top-level or child window that holds its frame
// controls (system-menu button, title bar, min/max buttons, menu, scroll
// bars) and the client, each a child with its FID_* id. The frame lays them
// out when it is sized and on WM_UPDATEFRAME, draws its border, moves and
// sizes itself with the mouse, carries out the system commands and passes
// the client's messages (WM_COMMAND, WM_CLOSE, scroll bars) on to it.
#include "platform/controls/framestate.h"

#include "platform/api/ctl_menu.h"
#include "platform/api/gpi.h"
#include "platform/controls/ctlutil.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace plat::frame {

namespace {

// Read by sysCommand on SC_SYSMENU and set through setSystemMenuHook; being atomic, a store and a
// load from different threads do not race.
std::atomic<SystemMenuHook> g_systemMenuHook{nullptr};

// The frame's children, looked up by their FID_* ids. A zero handle means the frame has no such
// control, and every layout step tests for that.
struct Controls {
    HWND sysmenu = 0;
    HWND titlebar = 0;
    HWND minmax = 0;
    HWND menu = 0;
    HWND vscroll = 0;
    HWND hscroll = 0;
    HWND client = 0;
};

// Looks the children up afresh on each call, so a control added or destroyed later is seen by the
// next layout.
Controls controlsOf(HWND hwnd)
{
    Controls c;
    c.sysmenu = WinWindowFromID(hwnd, FID_SYSMENU);
    c.titlebar = WinWindowFromID(hwnd, FID_TITLEBAR);
    c.minmax = WinWindowFromID(hwnd, FID_MINMAX);
    c.menu = WinWindowFromID(hwnd, FID_MENU);
    c.vscroll = WinWindowFromID(hwnd, FID_VERTSCROLL);
    c.hscroll = WinWindowFromID(hwnd, FID_HORZSCROLL);
    c.client = WinWindowFromID(hwnd, FID_CLIENT);
    return c;
}

// Border thickness from the system values, chosen by the first flag set among FCF_SIZEBORDER,
// FCF_DLGBORDER and FCF_BORDER. A null state, or none of these flags, gives no border.
POINTL borderSize(const State* st)
{
    auto sv = [](LONG x, LONG y) { return POINTL{WinQuerySysValue(HWND_DESKTOP, x), WinQuerySysValue(HWND_DESKTOP, y)}; };
    if (!st)
        return {0, 0};
    if (st->flags & FCF_SIZEBORDER)
        return sv(SV_CXSIZEBORDER, SV_CYSIZEBORDER);
    if (st->flags & FCF_DLGBORDER)
        return sv(SV_CXDLGFRAME, SV_CYDLGFRAME);
    if (st->flags & FCF_BORDER)
        return sv(SV_CXBORDER, SV_CYBORDER);
    return {0, 0};
}

// Number of buttons in the FID_MINMAX window. With neither flag set it still counts two, matching
// buttonsOf in the button control, which then shows both.
LONG minMaxButtons(const State* st)
{
    LONG n = 0;
    if (st && (st->flags & FCF_MINBUTTON))
        ++n;
    if (st && (st->flags & FCF_MAXBUTTON))
        ++n;
    return n ? n : 2;
}

// Where each frame control and the client go in a frame of size cx x cy.
struct Layout {
    RECTL sysmenu{}, titlebar{}, minmax{}, menu{}, vscroll{}, hscroll{}, client{};
};

// The same amounts computeLayout takes off, without clamping, so WinCalcFrameRect and the sizing
// minimum agree with where formatFrame puts the client. Example: border 4, title bar 20 and no
// menu or scroll bars give left = right = bottom = 4 and top = 24.
Insets insetsFor(const State* st, const Controls& c)
{
    Insets in;
    POINTL b = borderSize(st);
    in.left = in.right = b.x;
    in.bottom = in.top = b.y;
    if (c.sysmenu || c.titlebar || c.minmax)
        in.top += WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    if (c.menu)
        in.top += WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    if (c.vscroll)
        in.right += WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    if (c.hscroll)
        in.bottom += WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    return in;
}

// Cuts the area inside the border from the top down: the title row (a square system-menu button at
// the left, min/max at the right, the title bar between), then the menu, then the horizontal bar
// along the bottom and the vertical one at the right, leaving the client. Example: 400 x 300,
// border 4, title and menu 20, scroll bars 16, two buttons 20 wide. That gives sysmenu x 4..24,
// minmax 356..396, title bar 24..356, menu y 256..276, client x 4..380 and y 20..256.
Layout computeLayout(const State* st, const Controls& c, LONG cx, LONG cy)
{
    Layout l;
    POINTL b = borderSize(st);
    // The max calls keep the rectangle from turning inside out when the frame is smaller than its
    // border; the later max calls do the same for each piece taken off.
    RECTL inner{b.x, b.y, std::max(b.x, cx - b.x), std::max(b.y, cy - b.y)};
    if (c.sysmenu || c.titlebar || c.minmax) {
        LONG th = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        RECTL row{inner.xLeft, inner.yTop - th, inner.xRight, inner.yTop};
        LONG left = row.xLeft, right = row.xRight;
        if (c.sysmenu) {
            l.sysmenu = RECTL{left, row.yBottom, left + th, row.yTop};
            left += th;
        }
        if (c.minmax) {
            LONG w = minMaxButtons(st) * WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
            l.minmax = RECTL{std::max(left, right - w), row.yBottom, right, row.yTop};
            right = l.minmax.xLeft;
        }
        l.titlebar = RECTL{left, row.yBottom, std::max(left, right), row.yTop};
        inner.yTop = row.yBottom;
    }
    if (c.menu) {
        LONG mh = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        l.menu = RECTL{inner.xLeft, inner.yTop - mh, inner.xRight, inner.yTop};
        inner.yTop -= mh;
    }
    LONG vw = c.vscroll ? WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL) : 0;
    if (c.hscroll) {
        LONG hh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
        // The horizontal bar stops short of the vertical bar's column, so the two do not overlap
        // in the corner.
        l.hscroll = RECTL{inner.xLeft, inner.yBottom, std::max(inner.xLeft, inner.xRight - vw), inner.yBottom + hh};
        inner.yBottom += hh;
    }
    if (c.vscroll) {
        l.vscroll = RECTL{std::max(inner.xLeft, inner.xRight - vw), inner.yBottom, inner.xRight, inner.yTop};
        inner.xRight -= vw;
    }
    inner.xRight = std::max(inner.xLeft, inner.xRight);
    inner.yTop = std::max(inner.yBottom, inner.yTop);
    l.client = inner;
    return l;
}

// A null child (an absent control) is ignored. WinSetWindowPos is skipped when the child already
// has this position and size, so laying out again on every WM_SIZE or WM_UPDATEFRAME leaves
// unchanged children alone.
void place(HWND child, const RECTL& r)
{
    if (!child)
        return;
    SWP swp{};
    // A negative extent becomes zero.
    LONG cx = std::max<LONG>(0, r.xRight - r.xLeft);
    LONG cy = std::max<LONG>(0, r.yTop - r.yBottom);
    if (WinQueryWindowPos(child, &swp) && swp.x == r.xLeft && swp.y == r.yBottom && swp.cx == cx && swp.cy == cy)
        return;
    WinSetWindowPos(child, 0, r.xLeft, r.yBottom, cx, cy, SWP_MOVE | SWP_SIZE);
}

bool isMinimized(HWND hwnd)
{
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MINIMIZED) != 0;
}

bool isMaximized(HWND hwnd)
{
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_MAXIMIZED) != 0;
}

// Lays the frame out for its size. A frame of no size is left alone: the
// caller is still building it and sizes the client itself.
void formatFrame(HWND hwnd, State* st)
{
    // A minimised frame has its children hidden, so there is nothing to lay out.
    if (isMinimized(hwnd))
        return;
    RECTL r = ctl::clientRect(hwnd);
    if (r.xRight <= 0 || r.yTop <= 0)
        return;
    Controls c = controlsOf(hwnd);
    Layout l = computeLayout(st, c, r.xRight, r.yTop);
    place(c.sysmenu, l.sysmenu);
    place(c.titlebar, l.titlebar);
    place(c.minmax, l.minmax);
    place(c.menu, l.menu);
    place(c.hscroll, l.hscroll);
    place(c.vscroll, l.vscroll);
    place(c.client, l.client);
}

// Minimised frames show only their icon: the children are hidden and come
// back when the frame is restored or maximised.
void hideChildrenWhileMinimized(HWND hwnd, State* st)
{
    bool minimized = isMinimized(hwnd);
    // Only visible children are recorded, so children hidden for other reasons stay hidden on
    // restore. The empty test keeps a later WM_SIZE while still minimised from recording the
    // children again, when they are already invisible and would be lost.
    if (minimized && st->hiddenWhileMinimized.empty()) {
        HENUM e = WinBeginEnumWindows(hwnd);
        for (HWND child; (child = WinGetNextWindow(e)) != 0;)
            if (WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE)
                st->hiddenWhileMinimized.push_back(child);
        WinEndEnumWindows(e);
        for (HWND child : st->hiddenWhileMinimized)
            WinShowWindow(child, FALSE);
    } else if (!minimized && !st->hiddenWhileMinimized.empty()) {
        std::vector<HWND> children;
        // The list is emptied before any child is shown, so a WM_SIZE that arrives while they come
        // back finds nothing left to restore.
        children.swap(st->hiddenWhileMinimized);
        for (HWND child : children)
            WinShowWindow(child, TRUE);
    }
}

// Creates one child per FCF_* flag, all at zero size; formatFrame sizes them later. The
// system-menu button and the min/max buttons share the "#FrameButtons" class, which tells them
// apart by id. The menu is loaded from resources and then given FID_MENU; if loading fails, the
// frame has no menu.
void createFrameControls(HWND hwnd, State* st, PCSZ title)
{
    const ULONG vis = WS_VISIBLE;
    if (st->flags & FCF_SYSMENU)
        WinCreateWindow(hwnd, "#FrameButtons", nullptr, vis, 0, 0, 0, 0, hwnd, HWND_TOP, FID_SYSMENU, nullptr, nullptr);
    if (st->flags & FCF_TITLEBAR)
        WinCreateWindow(hwnd, WC_ID(WC_TITLEBAR), title, vis, 0, 0, 0, 0, hwnd, HWND_TOP, FID_TITLEBAR, nullptr,
                        nullptr);
    if (st->flags & (FCF_MINBUTTON | FCF_MAXBUTTON))
        WinCreateWindow(hwnd, "#FrameButtons", nullptr, vis, 0, 0, 0, 0, hwnd, HWND_TOP, FID_MINMAX, nullptr, nullptr);
    if (st->flags & FCF_VERTSCROLL)
        WinCreateWindow(hwnd, WC_ID(WC_SCROLLBAR), nullptr, vis | SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP,
                        FID_VERTSCROLL, nullptr, nullptr);
    if (st->flags & FCF_HORZSCROLL)
        WinCreateWindow(hwnd, WC_ID(WC_SCROLLBAR), nullptr, vis | SBS_HORZ, 0, 0, 0, 0, hwnd, HWND_TOP,
                        FID_HORZSCROLL, nullptr, nullptr);
    if (st->flags & FCF_MENU) {
        HWND menu = WinLoadMenu(hwnd, st->hmod, st->idResources);
        if (menu)
            WinSetWindowUShort(menu, QWS_ID, static_cast<USHORT>(FID_MENU));
    }
}

// Where a frame made with FCF_SHELLPOSITION goes when it is shown before
// anyone gave it a size: the middle of the screen, each new frame a little
// further down and to the right.
void shellPosition(HWND hwnd)
{
    // The counter is shared by all frames, and the modulo sends the offset back to zero after
    // eight frames. Example: a 1024 x 768 screen with a title bar 20 high gives a size of 768 x
    // 576. The first frame goes to (128, 192), with its top at the screen's top, and the second to
    // (148, 172).
    static std::atomic<LONG> cascade{0};
    LONG sx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG sy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG cx = sx * 3 / 4, cy = sy * 3 / 4;
    LONG step = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) * (cascade.fetch_add(1) % 8);
    WinSetWindowPos(hwnd, 0, sx / 8 + step, sy / 8 + (sy / 8 - step), cx, cy, SWP_MOVE | SWP_SIZE);
}

// ---------------------------------------------------------------------------
// Moving and sizing with the mouse.

POINTL toParent(HWND hwnd, POINTL p)
{
    // Tracking uses the parent's coordinates because the frame moves under the pointer while it is
    // dragged, and points relative to the frame would shift with each step.
    WinMapWindowPoints(hwnd, WinQueryWindow(hwnd, QW_PARENT), &p, 1);
    return p;
}

void startTracking(HWND hwnd, State* st, ULONG edges, POINTL anchorInParent)
{
    // Refuses when no edge is given or the frame is maximised; a minimised frame may only be
    // moved.
    if (!edges || isMaximized(hwnd) || (isMinimized(hwnd) && edges != TF_MOVE))
        return;
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp))
        return;
    st->trackEdges = edges;
    st->trackAnchor = anchorInParent;
    st->trackStart = RECTL{swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy};
    // Capture keeps WM_MOUSEMOVE and WM_BUTTON1UP coming to the frame when the pointer leaves it.
    WinSetCapture(HWND_DESKTOP, hwnd);
}

// Gives up the capture only if the frame still holds it, so a capture another window has taken is
// left alone.
void stopTracking(HWND hwnd, State* st)
{
    if (!st->trackEdges)
        return;
    st->trackEdges = 0;
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
}

// Each step is computed from trackStart plus the pointer's offset from trackAnchor, not from the
// last position, so rounding and missed moves do not add up.
void track(HWND hwnd, State* st, POINTL inFrame)
{
    if (WinQueryCapture(HWND_DESKTOP) != hwnd) {  // someone took the mouse
        st->trackEdges = 0;
        return;
    }
    POINTL p = toParent(hwnd, inFrame);
    LONG dx = p.x - st->trackAnchor.x, dy = p.y - st->trackAnchor.y;
    RECTL r = st->trackStart;
    if (st->trackEdges == TF_MOVE) {
        r = RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
    } else {
        Insets in = frameInsets(hwnd);
        // The minimum keeps the border and controls inside the frame and makes it at least four
        // title-bar heights wide. Example: insets 4 + 4 and a title bar 20 high give minCx 80. A
        // frame spanning x 100..500 whose left edge is dragged by +450 stops at 420.
        LONG minCx = std::max<LONG>(in.left + in.right, 4 * WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
        LONG minCy = std::max<LONG>(in.bottom + in.top, 1);
        // A moved left or bottom edge is held short of the fixed opposite edge, and a moved right
        // or top edge is pushed out past it, so the size never falls below the minimum.
        if (st->trackEdges & TF_LEFT)
            r.xLeft = std::min(r.xLeft + dx, r.xRight - minCx);
        if (st->trackEdges & TF_RIGHT)
            r.xRight = std::max(r.xRight + dx, r.xLeft + minCx);
        if (st->trackEdges & TF_BOTTOM)
            r.yBottom = std::min(r.yBottom + dy, r.yTop - minCy);
        if (st->trackEdges & TF_TOP)
            r.yTop = std::max(r.yTop + dy, r.yBottom + minCy);
    }
    WinSetWindowPos(hwnd, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
}

// The edges a press at p grabs: the size border, with corners as wide as a
// title bar so that they are easy to hit.
ULONG edgesAt(HWND hwnd, const State* st, POINTL p)
{
    // Only a frame with FCF_SIZEBORDER that is neither maximised nor minimised can be sized.
    if (!(st->flags & FCF_SIZEBORDER) || isMaximized(hwnd) || isMinimized(hwnd))
        return 0;
    RECTL r = ctl::clientRect(hwnd);
    POINTL b = borderSize(st);
    LONG corner = std::max(b.x, WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR));
    ULONG e = 0;
    if (p.x < b.x)
        e |= TF_LEFT;
    if (p.x >= r.xRight - b.x)
        e |= TF_RIGHT;
    if (p.y < b.y)
        e |= TF_BOTTOM;
    if (p.y >= r.yTop - b.y)
        e |= TF_TOP;
    // Near the ends of a side edge, a press also takes the top or bottom edge. Example: with
    // border 4 and title bar 20, a press at (2, 10) lies on the left border and below 20, so it
    // grabs left and bottom.
    if (e & (TF_LEFT | TF_RIGHT)) {
        if (p.y < corner)
            e |= TF_BOTTOM;
        else if (p.y >= r.yTop - corner)
            e |= TF_TOP;
    }
    // The same holds for the ends of the top and bottom edges.
    if (e & (TF_TOP | TF_BOTTOM)) {
        if (p.x < corner)
            e |= TF_LEFT;
        else if (p.x >= r.xRight - corner)
            e |= TF_RIGHT;
    }
    return e;
}

// ---------------------------------------------------------------------------
// Drawing.

void paintFrame(HWND hwnd, State* st)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    RECTL r = ctl::clientRect(hwnd);
    // A minimised frame is drawn as a tile in the active-title colour showing the first character
    // of its text, or '?' when it has none.
    if (isMinimized(hwnd)) {
        look::fillRect(hps, r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0));
        look::drawFrame(hps, r, true, 2);
        std::string title = ctl::windowText(hwnd);
        char initial[2] = {title.empty() ? '?' : title[0], 0};
        RECTL t = r;
        WinDrawText(hps, 1, initial, &t, WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLETEXT, 0), 0,
                    DT_CENTER | DT_VCENTER);
        WinEndPaint(hps);
        return;
    }
    look::fillRect(hps, r, look::backgroundColor(hwnd, SYSCLR_DIALOGBACKGROUND));
    LONG frameLine = WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0);
    // A sizing border gets two frames: one at the outside edge, and a second one placed the border
    // width less two further in.
    if (st->flags & FCF_SIZEBORDER) {
        POINTL b = borderSize(st);
        RECTL in = look::drawFrame(hps, r, true, 1);
        in = RECTL{in.xLeft + b.x - 2, in.yBottom + b.y - 2, in.xRight - b.x + 2, in.yTop - b.y + 2};
        look::drawFrame(hps, in, false, 1);
    } else if (st->flags & FCF_DLGBORDER) {
        look::drawOutline(hps, r, frameLine);
        look::drawFrame(hps, RECTL{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1}, true, 2);
    } else if (st->flags & FCF_BORDER) {
        look::drawOutline(hps, r, frameLine);
    }
    WinEndPaint(hps);
}

void setTitleText(HWND hwnd)
{
    // The title bar shows the frame's own window text. It is refreshed after WM_SETWINDOWPARAMS
    // changes that text.
    if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR))
        WinSetWindowText(tb, ctl::windowText(hwnd).c_str());
}

// The focus that a frame passes on when it gets it itself: a dialog's
// control, or the client. A client that holds a dialog (the usual way of
// filling a main window) hands it on to that dialog's control.
HWND focusTarget(HWND hwnd, const State* st)
{
    // A dialog's remembered focus control is used only while it is still a child, enabled and
    // visible; otherwise WinEnumDlgItem picks the control.
    if (st->dialog) {
        HWND f = st->dialogFocus;
        if (f && WinIsChild(f, hwnd) && WinIsWindowEnabled(f) && WinIsWindowVisible(f))
            return f;
        return WinEnumDlgItem(hwnd, 0, FALSE, FALSE);
    }
    HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    if (!client)
        return 0;
    // Takes the first visible child of the client that is a dialog frame and recurses into it. If
    // there is none, or it yields nothing, the client itself gets the focus.
    HENUM e = WinBeginEnumWindows(client);
    HWND target = client;
    for (HWND child; (child = WinGetNextWindow(e)) != 0;) {
        const State* cs = stateOf(child);
        if (cs && cs->dialog && WinIsWindowVisible(child)) {
            if (HWND inner = focusTarget(child, cs))
                target = inner;
            break;
        }
    }
    WinEndEnumWindows(e);
    return target;
}

// Every case returns null. SC_SYSMENU does nothing until a hook is installed.
MRESULT sysCommand(HWND hwnd, State* st, USHORT cmd)
{
    switch (cmd) {
    case SC_CLOSE:
        WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
        break;
    case SC_MINIMIZE:
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
        break;
    case SC_RESTORE:
        WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
        break;
    case SC_SYSMENU:
        if (SystemMenuHook hook = g_systemMenuHook.load())
            hook(hwnd, WinWindowFromID(hwnd, FID_SYSMENU));
        break;
    case SC_MOVE:
    case SC_SIZE: {
        // From the keyboard or a menu: the pointer is wherever it is, so
        // the frame follows it from the title bar's middle (move) or its
        // upper right corner (size).
        RECTL r = ctl::clientRect(hwnd);
        POINTL anchor = cmd == SC_MOVE ? POINTL{r.xRight / 2, r.yTop - 1} : POINTL{r.xRight - 1, r.yTop - 1};
        startTracking(hwnd, st, cmd == SC_MOVE ? TF_MOVE : (TF_RIGHT | TF_TOP), toParent(hwnd, anchor));
        break;
    }
    default:
        break;
    }
    return nullptr;
}

// Messages the frame hands to its client, as the client is what the
// program talks to. A client that sends them back to its owner (the frame)
// does not start a loop.
MRESULT forwardToClient(HWND hwnd, State* st, ULONG msg, MPARAM mp1, MPARAM mp2, bool& forwarded)
{
    // forwarded tells the caller whether the client got the message, so WM_CLOSE can fall back to
    // default handling. It is false when there is no client or a forward is already under way.
    forwarded = false;
    HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    if (!client || st->forwarding)
        return nullptr;
    forwarded = true;
    // The flag is set before the send, so a message the client sends back to the frame finds it
    // set and goes no further.
    st->forwarding = true;
    MRESULT r = WinSendMsg(client, msg, mp1, mp2);
    if (State* again = stateOf(hwnd))  // the client may have destroyed the frame
        again->forwarding = false;
    return r;
}

} // namespace

// Requires the class name to be exactly "#1" before reading the window pointer, so a window of any
// other class gives null rather than whatever its window data holds.
State* stateOf(HWND hwnd)
{
    char cls[4];
    if (!hwnd || WinQueryClassName(hwnd, sizeof cls, cls) != 2 || std::strcmp(cls, "#1") != 0)
        return nullptr;
    return static_cast<State*>(WinQueryWindowPtr(hwnd, kStateOffset));
}

Insets frameInsets(HWND hwnd)
{
    return insetsFor(stateOf(hwnd), controlsOf(hwnd));
}

void setSystemMenuHook(SystemMenuHook hook)
{
    g_systemMenuHook = hook;
}

MRESULT frameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The pointer is null before WM_CREATE stores it and after WM_DESTROY clears it; messages in
    // either gap go to the default procedure.
    State* st = static_cast<State*>(WinQueryWindowPtr(hwnd, kStateOffset));
    if (!st && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE: {
        st = new State;
        // Creation flags are taken only when mp1 points to a FRAMECDATA at least as large as the
        // struct. Otherwise the frame has no flags, and so no controls and no border.
        if (const auto* fcd = static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1)); fcd && fcd->cb >= sizeof(FRAMECDATA)) {
            st->flags = fcd->flCreateFlags;
            st->hmod = fcd->hmodResources;
            st->idResources = fcd->idResources;
        }
        // The state is stored before the controls are created, so messages that reach the frame
        // during their creation already find it.
        WinSetWindowPtr(hwnd, kStateOffset, st);
        auto* cs = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        createFrameControls(hwnd, st, cs ? cs->pszText : nullptr);
        return nullptr;
    }
    case WM_DESTROY:
        // Each nested run of this dialog is told that the window is gone, because runs outlive the
        // State deleted below. The pointer is cleared before the delete, so later messages take
        // the default path.
        for (ModalRun* run = st->run; run; run = run->outer)
            run->destroyed = true;
        if (st->run)  // wake the modal loop, which waits for messages
            WinPostQueueMsg(WinQueryQueueOfThread(), WM_NULL, nullptr, nullptr);
        WinSetWindowPtr(hwnd, kStateOffset, nullptr);
        delete st;
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SIZE:
        hideChildrenWhileMinimized(hwnd, st);
        formatFrame(hwnd, st);
        if (HWND mm = WinWindowFromID(hwnd, FID_MINMAX))  // maximise or restore symbol
            WinInvalidateRect(mm, nullptr, FALSE);
        return nullptr;
    case WM_UPDATEFRAME:
        // Unlike WM_SIZE, this also repaints the frame itself, since the border area around
        // changed controls may need redrawing.
        formatFrame(hwnd, st);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case WM_SHOW:
        // When shown, a FCF_SHELLPOSITION frame that still has zero width or height gets the
        // cascaded default place; a frame that has already been sized keeps its own.
        if (SHORT1FROMMP(mp1) && (st->flags & FCF_SHELLPOSITION)) {
            SWP swp{};
            if (WinQueryWindowPos(hwnd, &swp) && (swp.cx == 0 || swp.cy == 0))
                shellPosition(hwnd);
        }
        return nullptr;
    case WM_PAINT:
        paintFrame(hwnd, st);
        return nullptr;
    case WM_ACTIVATE:
        // The title bar is highlighted when mp1's low word is nonzero and unhighlighted otherwise.
        if (HWND tb = WinWindowFromID(hwnd, FID_TITLEBAR))
            WinSendMsg(tb, TBM_SETHILITE, MPFROMSHORT(SHORT1FROMMP(mp1) ? TRUE : FALSE), nullptr);
        return nullptr;
    case WM_SETFOCUS:
        // Acts only when the frame gains the focus and holds it itself, passing it on to
        // focusTarget; a focus already on a child is left alone.
        if (SHORT1FROMMP(mp2) && WinQueryFocus(HWND_DESKTOP) == hwnd) {
            HWND target = focusTarget(hwnd, st);
            if (target && target != hwnd)
                WinSetFocus(HWND_DESKTOP, target);
        }
        return nullptr;
    case WM_SETWINDOWPARAMS: {
        // The default procedure stores the new text first, so setTitleText copies the updated
        // text.
        MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        auto* wp = static_cast<const WNDPARAMS*>(PVOIDFROMMP(mp1));
        if (wp && (wp->fsStatus & WPM_TEXT))
            setTitleText(hwnd);
        return r;
    }
    case WM_SETICON:
        // The icon is kept for WM_QUERYICON. The system-menu button is repainted, and so is the
        // frame when minimised.
        st->icon = static_cast<HPOINTER>(LONGFROMMP(mp1));
        if (HWND sm = WinWindowFromID(hwnd, FID_SYSMENU))
            WinInvalidateRect(sm, nullptr, FALSE);
        if (isMinimized(hwnd))
            WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case WM_QUERYICON:
        return MRFROMLONG(st->icon);
    case WM_QUERYFRAMEINFO:
        return MRFROMLONG(st->flags);
    case WM_DISMISSDLGFROMTHREAD:
        // Sent when WinDismissDlg is called from another thread, so the dismissal runs on this
        // frame's thread.
        return MRFROMLONG(dismissDialog(hwnd, LONGFROMMP(mp1)));
    case WM_SYSCOMMAND:
        return sysCommand(hwnd, st, SHORT1FROMMP(mp1));
    case WM_TRACKFRAME: {
        // mp2 holds the pointer as two signed 16-bit desktop coordinates, which are mapped into
        // the parent's coordinates used by tracking. The result says whether tracking started.
        POINTL p{static_cast<SHORT>(SHORT1FROMMP(mp2)), static_cast<SHORT>(SHORT2FROMMP(mp2))};
        HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        WinMapWindowPoints(HWND_DESKTOP, parent, &p, 1);
        startTracking(hwnd, st, LONGFROMMP(mp1), p);
        return MRFROMLONG(st->trackEdges ? TRUE : FALSE);
    }
    case WM_BUTTON1DOWN: {
        POINTL p = ctl::mousePoint(mp1);
        // A minimised frame can be moved by a press anywhere on it; otherwise only a press on the
        // size border starts anything.
        ULONG edges = isMinimized(hwnd) ? TF_MOVE : edgesAt(hwnd, st, p);
        if (edges)
            startTracking(hwnd, st, edges, toParent(hwnd, p));
        return MRFROMLONG(TRUE);
    }
    case WM_MOUSEMOVE:
        if (st->trackEdges) {
            track(hwnd, st, ctl::mousePoint(mp1));
            return MRFROMLONG(TRUE);
        }
        // Moves that arrive while not tracking get the default handling.
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
        stopTracking(hwnd, st);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        // A double click on a minimised frame restores it; on a normal frame it is swallowed.
        if (isMinimized(hwnd))
            WinSetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_RESTORE);
        return MRFROMLONG(TRUE);
    case WM_CHAR: {
        USHORT fl = charFlags(mp1);
        USHORT vk = charVirtualKey(mp2);
        if (fl & KC_KEYUP) {
            // A lone Alt press and release opens the menu bar.
            if ((fl & KC_VIRTUALKEY) && vk == VK_ALT && (fl & KC_LONEKEY))
                if (HWND menu = WinWindowFromID(hwnd, FID_MENU))
                    return WinSendMsg(menu, msg, mp1, mp2);
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        if ((fl & KC_VIRTUALKEY) && (fl & KC_ALT) && vk == VK_F1 + 3) {  // Alt+F4
            // Goes through sysCommand as SC_CLOSE, which posts WM_CLOSE, and WM_CLOSE is then
            // forwarded to the client.
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
            return MRFROMLONG(TRUE);
        }
        if ((fl & KC_VIRTUALKEY) && vk == VK_F10)
            if (HWND menu = WinWindowFromID(hwnd, FID_MENU))
                return WinSendMsg(menu, msg, mp1, mp2);
        // Alt with a letter opens the bar's item with that mnemonic; keys
        // the bar does not know go on as before.
        if ((fl & KC_ALT) && (fl & KC_CHAR) && !(fl & KC_CTRL))
            if (HWND menu = WinWindowFromID(hwnd, FID_MENU))
                if (WinSendMsg(menu, msg, mp1, mp2))
                    return MRFROMLONG(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_CLOSE: {
        bool forwarded;
        // A close goes to the client first. With no client, or while a forward is under way, the
        // default procedure handles it.
        MRESULT r = forwardToClient(hwnd, st, msg, mp1, mp2, forwarded);
        return forwarded ? r : WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_HSCROLL: {
        bool forwarded;
        // With no client, or during a forward, these messages get null and go nowhere else.
        return forwardToClient(hwnd, st, msg, mp1, mp2, forwarded);
    }
    case WM_CONTROL: {
        // Notifications of the frame controls go to the client; the
        // client's own notifications stay with the frame.
        if (SHORT1FROMMP(mp1) == FID_CLIENT)
            return nullptr;
        bool forwarded;
        return forwardToClient(hwnd, st, msg, mp1, mp2, forwarded);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace plat::frame

// Converts between frame and client rectangles using the frame's current insets. fClient TRUE
// shrinks a frame rectangle to its client, and FALSE grows a client rectangle to its frame.
// Example: insets 4, 4, 4, 24 turn 0,0,400,300 into 4,4,396,276, and back. Fails for a null
// rectangle or a window that is not a "#1" frame.
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient)
{
    if (!prcl || !plat::frame::stateOf(hwndFrame))
        return FALSE;
    plat::frame::Insets in = plat::frame::frameInsets(hwndFrame);
    LONG sign = fClient ? 1 : -1;
    prcl->xLeft += sign * in.left;
    prcl->yBottom += sign * in.bottom;
    prcl->xRight -= sign * in.right;
    prcl->yTop -= sign * in.top;
    if (fClient) {  // a frame too small for its controls has an empty client
        prcl->xRight = std::max(prcl->xRight, prcl->xLeft);
        prcl->yTop = std::max(prcl->yTop, prcl->yBottom);
    }
    return TRUE;
}

namespace {

// Registers "#1" during static initialisation with frameProc, clipping of children, and
// kWindowData bytes of window data, which hold the State pointer at kStateOffset.
const bool g_registered = plat::wm::registerSystemClass("#1", plat::frame::frameProc, CS_CLIPCHILDREN,
                                                        plat::frame::kWindowData);

} // namespace
