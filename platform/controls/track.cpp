// WinTrackRect: the modal loop of rectangle tracking.
//
// The loop takes the thread's messages itself: mouse and keyboard input
// move the rectangle (the window never sees them), everything else is
// dispatched as usual, and sends from other threads are served inside
// WinGetMsg. The band is shown by the layer as an overlay that inverts the
// pels under it, so painting beneath it never leaves a trace; it moves
// with every step and goes when the loop ends.
#include "platform/api/ctl.h"
#include "platform/api/track.h"
#include "platform/api/win.h"
#include "platform/controls/trackrect.h"
#include "platform/window/wm.h"

namespace {

thread_local bool t_tracking = false;

bool isMouseMessage(ULONG msg)
{
    return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) ||
           (msg >= WM_BUTTON1CLICK && msg <= WM_BUTTON3CLICK);
}

// A key offset after the move it asked for: kept when the move went as far
// as its grid steps allow, else what was applied.
LONG heldAt(LONG asked, LONG grid, LONG applied)
{
    LONG wanted = grid > 1 ? asked / grid * grid : asked;
    return wanted == applied ? asked : applied;
}

enum class Outcome { Running, Accepted, Cancelled };

struct Tracking {
    HWND hwnd = 0;
    TRACKINFO* ti = nullptr;
    RECTL start{};
    RECTL now{};
    bool mouse = false;   // began with button 1 down: follows the pointer
    POINTL anchor{0, 0};  // the press, window coordinates
    POINTL pointer{0, 0}; // the pointer's offset from the anchor
    POINTL keys{0, 0};    // what the arrow keys added

    void update()
    {
        LONG dx = keys.x + (mouse ? pointer.x : 0), dy = keys.y + (mouse ? pointer.y : 0);
        RECTL r = plat::track::movedRect(*ti, start, dx, dy);
        if (!mouse) {
            // Keys pushing against a limit do not pile up: the next key in
            // the other direction moves at once.
            keys.x = heldAt(keys.x, ti->cxGrid, ti->fs & TF_LEFT ? r.xLeft - start.xLeft
                                              : ti->fs & TF_RIGHT ? r.xRight - start.xRight : keys.x);
            keys.y = heldAt(keys.y, ti->cyGrid, ti->fs & TF_BOTTOM ? r.yBottom - start.yBottom
                                              : ti->fs & TF_TOP ? r.yTop - start.yTop : keys.y);
        }
        if (r.xLeft != now.xLeft || r.yBottom != now.yBottom || r.xRight != now.xRight || r.yTop != now.yTop) {
            now = r;
            plat::wm::setTrackBand(hwnd, plat::track::bandOf(*ti, now));
        }
    }
};

POINTL inWindow(HWND hwnd, POINTL desktop)
{
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &desktop, 1);
    return desktop;
}

Outcome onMouse(Tracking& t, const QMSG& q)
{
    if (!t.mouse)
        return Outcome::Running;
    POINTL p = inWindow(t.hwnd, q.ptl);
    t.pointer = POINTL{p.x - t.anchor.x, p.y - t.anchor.y};
    t.update();
    return q.msg == WM_BUTTON1UP ? Outcome::Accepted : Outcome::Running;
}

Outcome onKey(Tracking& t, const QMSG& q)
{
    const USHORT fl = charFlags(q.mp1);
    if ((fl & KC_KEYUP) || !(fl & KC_VIRTUALKEY))
        return Outcome::Running;
    const LONG kx = t.ti->cxKeyboard, ky = t.ti->cyKeyboard;
    switch (charVirtualKey(q.mp2)) {
    case VK_ESC:
        return Outcome::Cancelled;
    case VK_NEWLINE:
    case VK_ENTER:
        return Outcome::Accepted;
    case VK_LEFT:
        t.keys.x -= kx;
        break;
    case VK_RIGHT:
        t.keys.x += kx;
        break;
    case VK_DOWN:
        t.keys.y -= ky;
        break;
    case VK_UP:
        t.keys.y += ky;
        break;
    default:
        return Outcome::Running;
    }
    t.update();
    return Outcome::Running;
}

} // namespace

BOOL WinTrackRect(HWND hwnd, HPS /*hps*/, PTRACKINFO pti)
{
    const HAB hab = WinQueryAnchorBlock(hwnd);
    if (!pti || t_tracking || !WinIsWindow(hab, hwnd))
        return FALSE;
    Tracking t;
    t.hwnd = hwnd;
    t.ti = pti;
    t.start = t.now = pti->rclTrack;
    POINTL press;
    t.mouse = plat::wm::buttonDownPoint(1, &press) != FALSE;
    if (t.mouse)
        t.anchor = inWindow(hwnd, press);
    if (!plat::wm::setTrackBand(hwnd, plat::track::bandOf(*pti, t.now)))
        return FALSE;  // not a window of this thread
    t_tracking = true;
    WinSetCapture(HWND_DESKTOP, hwnd);

    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        QMSG q{};
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            WinPostMsg(q.hwnd, WM_QUIT, q.mp1, q.mp2);  // for the loop outside
            outcome = Outcome::Cancelled;
            break;
        }
        if (!WinIsWindow(hab, hwnd) || WinQueryCapture(HWND_DESKTOP) != hwnd) {
            outcome = Outcome::Cancelled;
            if (q.msg != WM_NULL && !isMouseMessage(q.msg) && q.msg != WM_CHAR)
                WinDispatchMsg(hab, &q);
            break;
        }
        if (isMouseMessage(q.msg))
            outcome = onMouse(t, q);
        else if (q.msg == WM_CHAR)
            outcome = onKey(t, q);
        else
            WinDispatchMsg(hab, &q);
    }

    plat::wm::setTrackBand(hwnd, plat::Region());
    if (WinQueryCapture(HWND_DESKTOP) == hwnd)
        WinSetCapture(HWND_DESKTOP, 0);
    t_tracking = false;
    if (outcome != Outcome::Accepted)
        return FALSE;
    pti->rclTrack = t.now;
    return TRUE;
}
