// DrgDrag: the modal loop of a drag, run by the source's thread on top of
// WinGetMsg, like a menu's. The pointer and the keyboard are captured by
// the source window, so every move, release and key comes here; all other
// messages (posts, paints, timers, sends from other threads) are served as
// usual.
//
// A window under the pointer is asked with DM_DRAGOVER on every move and
// whenever Ctrl or Shift change the operation; its answer decides the
// pointer (the drag image or the no-drop pointer) and whether a release
// drops. DOR_NEVERDROP keeps the window from being asked again until the
// pointer has left it. A window that was asked gets DM_DRAGLEAVE when the
// pointer leaves it or the drag ends without dropping on it.
#include "platform/api/ctl.h"
#include "platform/api/drag.h"
#include "platform/api/win.h"
#include "platform/window/wm.h"

#include <atomic>

namespace {

std::atomic<HWND> g_source{0};  // one drag at a time in the process

struct Drag {
    HWND source = 0;
    PDRAGINFO info = nullptr;
    int button = 2;
    HPOINTER image = 0;
    HPOINTER noDrop = 0;
    POINTL pt{0, 0};
    USHORT operation = DO_DEFAULT;
    HWND target = 0;
    bool asked = false;   // the target got DM_DRAGOVER
    bool never = false;   // it answered DOR_NEVERDROP
    USHORT indicator = DOR_NODROP;
};

int buttonOf(LONG vkTerminate)
{
    switch (vkTerminate) {
    case VK_BUTTON1:
        return 1;
    case VK_BUTTON2:
    case VK_ENDDRAG:
        return 2;
    case VK_BUTTON3:
        return 3;
    default:
        return 0;
    }
}

bool isDown(LONG vk)
{
    return (WinGetKeyState(HWND_DESKTOP, vk) & 0x8000) != 0;
}

// The operation Ctrl and Shift ask for, as of the input taken last.
USHORT operationFromKeys()
{
    const bool ctrl = isDown(VK_CTRL), shift = isDown(VK_SHIFT);
    if (ctrl && shift)
        return DO_LINK;
    if (ctrl)
        return DO_COPY;
    if (shift)
        return DO_MOVE;
    return DO_DEFAULT;
}

// The window that takes a drop at a desktop point: the deepest visible
// window there, none over the desktop or inside a disabled window.
HWND windowAt(POINTL pt)
{
    HWND w = WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE);
    if (w == HWND_DESKTOP)
        return 0;
    for (HWND a = w; a && a != HWND_DESKTOP; a = WinQueryWindow(a, QW_PARENT))
        if (!WinIsWindowEnabled(a))
            return 0;
    return w;
}

bool alive(HWND hwnd)
{
    return hwnd && WinIsWindow(0, hwnd);
}

void showPointer(const Drag& d)
{
    HPOINTER wanted = d.indicator == DOR_DROP ? d.image : d.noDrop;
    if (WinQueryPointer(HWND_DESKTOP) != wanted)
        WinSetPointer(HWND_DESKTOP, wanted);
}

void stamp(Drag& d)
{
    d.info->usOperation = d.operation;
    d.info->xDrop = static_cast<SHORT>(d.pt.x);
    d.info->yDrop = static_cast<SHORT>(d.pt.y);
}

void ask(Drag& d)
{
    if (d.target && !d.never && alive(d.target)) {
        stamp(d);
        MRESULT r = WinSendMsg(d.target, DM_DRAGOVER, MPFROMP(d.info),
                               MPFROM2SHORT(static_cast<USHORT>(d.pt.x), static_cast<USHORT>(d.pt.y)));
        d.asked = true;
        d.indicator = SHORT1FROMMR(r);
        d.never = d.indicator == DOR_NEVERDROP;
    } else if (!d.never) {
        d.indicator = DOR_NODROP;
    }
    showPointer(d);
}

void leave(Drag& d)
{
    if (d.asked && alive(d.target))
        WinSendMsg(d.target, DM_DRAGLEAVE, MPFROMP(d.info), nullptr);
    d.asked = false;
}

void moveTo(Drag& d, POINTL pt)
{
    d.pt = pt;
    HWND w = windowAt(pt);
    if (w != d.target) {
        leave(d);
        d.target = w;
        d.never = false;
        d.indicator = DOR_NODROP;
    }
    ask(d);
}

enum class Outcome { Running, Dropped, Cancelled };

Outcome onKey(Drag& d, MPARAM mp1, MPARAM mp2)
{
    const USHORT fl = charFlags(mp1);
    const USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    if (vk == VK_CTRL || vk == VK_SHIFT) {
        USHORT op = operationFromKeys();
        if (op != d.operation) {
            d.operation = op;
            ask(d);
        }
        return Outcome::Running;
    }
    if (fl & KC_KEYUP)
        return Outcome::Running;
    if (vk == VK_ESC)
        return Outcome::Cancelled;
    if (vk == VK_F1) {
        if (alive(d.target)) {
            stamp(d);
            WinSendMsg(d.target, DM_DROPHELP, MPFROMP(d.info), nullptr);
        }
        return Outcome::Cancelled;
    }
    return Outcome::Running;
}

bool isMouseMessage(ULONG msg)
{
    return (msg >= WM_MOUSEMOVE && msg <= WM_BUTTON3DBLCLK) || msg == WM_BUTTON1CLICK || msg == WM_BUTTON2CLICK ||
           msg == WM_BUTTON3CLICK || msg == WM_BEGINDRAG || msg == WM_ENDDRAG;
}

Outcome run(Drag& d, HAB hab)
{
    const ULONG release = WM_BUTTON1UP + 3 * static_cast<ULONG>(d.button - 1);
    POINTL start;
    WinQueryPointerPos(HWND_DESKTOP, &start);
    moveTo(d, start);
    for (;;) {
        if (!alive(d.source))
            return Outcome::Cancelled;
        QMSG q{};
        if (!WinGetMsg(hab, &q, 0, 0, 0)) {
            WinPostMsg(q.hwnd, WM_QUIT, q.mp1, q.mp2);  // for the loop outside
            return Outcome::Cancelled;
        }
        if (q.msg == WM_CHAR) {
            Outcome o = onKey(d, q.mp1, q.mp2);
            if (o != Outcome::Running)
                return o;
        } else if (q.msg == WM_MOUSEMOVE) {
            moveTo(d, q.ptl);
        } else if (q.msg == release) {
            if (q.ptl.x != d.pt.x || q.ptl.y != d.pt.y)
                moveTo(d, q.ptl);
            return d.indicator == DOR_DROP && alive(d.target) ? Outcome::Dropped : Outcome::Cancelled;
        } else if (!isMouseMessage(q.msg)) {
            WinDispatchMsg(hab, &q);
        }
    }
}

} // namespace

HWND DrgDrag(HWND hwndSource, PDRAGINFO pdinfo, const DRAGIMAGE* pdimg, ULONG cdimg, LONG vkTerminate,
             PVOID /*pRsvd*/)
{
    const int button = buttonOf(vkTerminate);
    const HMQ hmq = WinQueryQueueOfThread();
    if (!button || !hmq || !alive(hwndSource) || WinQueryWindowULong(hwndSource, QWL_HMQ) != hmq)
        return 0;
    // The drag holds the block itself, so a target that frees it once too
    // often cannot take it away under the loop.
    if (!DrgAccessDraginfo(pdinfo))
        return 0;
    HWND none = 0;
    if (!g_source.compare_exchange_strong(none, hwndSource)) {
        DrgFreeDraginfo(pdinfo);
        return 0;
    }
    Drag d;
    d.source = hwndSource;
    d.info = pdinfo;
    d.button = button;
    d.operation = operationFromKeys();
    const HPOINTER before = WinQueryPointer(HWND_DESKTOP);
    d.image = before;
    for (ULONG i = 0; pdimg && i < cdimg; ++i)
        if ((pdimg[i].fl & DRG_ICON) && pdimg[i].hImage) {
            d.image = pdimg[i].hImage;
            break;
        }
    d.noDrop = WinQuerySysPointer(HWND_DESKTOP, SPTR_ILLEGAL, FALSE);
    pdinfo->hwndSource = hwndSource;

    const HAB hab = WinQueryAnchorBlock(hwndSource);
    WinSetCapture(HWND_DESKTOP, hwndSource);
    plat::wm::setKeyboardCapture(hwndSource);
    const Outcome outcome = run(d, hab);
    HWND dropped = 0;
    if (outcome == Outcome::Dropped) {
        stamp(d);
        dropped = d.target;
        WinSendMsg(d.target, DM_DROP, MPFROMP(pdinfo), nullptr);
    } else {
        leave(d);
    }
    plat::wm::setKeyboardCapture(0);
    if (WinQueryCapture(HWND_DESKTOP) == hwndSource)
        WinSetCapture(HWND_DESKTOP, 0);
    WinSetPointer(HWND_DESKTOP, before);
    g_source.store(0);
    DrgFreeDraginfo(pdinfo);
    return dropped;
}

HWND DrgQueryDragSource()
{
    return g_source.load();
}
