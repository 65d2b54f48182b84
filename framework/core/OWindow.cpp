/*
 * Binds C++ objects to system windows and routes each window's messages through its object. The
 * object pointer lives in window word 0, and subclassMainWindowProc swaps the window's procedure
 * for one of two framework procedures. Those procedures look up the bound object and call
 * windowProc, which runs the handler chain or falls back to defaultWindowProc. Most operations act
 * on hwnd_, which stays 0 until create or the wrapping constructor supplies a handle. The
 * destructor destroys the window, detaches the handlers and marks every dispatch under way, so
 * windowProc can tell that its object is gone. The file also holds the positioning arithmetic,
 * message-box and title helpers, ORestorePosition and OWindowEnumerator.
 */
#include "framework/core/OWindow.h"

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OEventHandler.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/ctl.h"
#include "platform/api/dos.h"
#include "platform/api/gpi.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The object bound to a window. Predefined and private classes alike keep
// it at index 0 (QWL_USER, or the first window word), pointer-sized.
constexpr LONG OBJECT_WORD = 0;

// Null when nothing was stored in word 0. The procedures and the lookups below rely on this to
// tell a bound window from an unbound one.
OWindow* boundObject(HWND hwnd)
{
    return static_cast<OWindow*>(WinQueryWindowPtr(hwnd, OBJECT_WORD));
}

// windowProc returns an OMsgResult, which is called to produce the MRESULT handed back to the
// system.
MRESULT routeToObject(OWindow* window, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return window->windowProc(OMsg(msg, mp1, mp2))();
}

// The procedure of a system control that the framework subclassed.
MRESULT predefinedClassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (OWindow* window = boundObject(hwnd))
        return routeToObject(window, msg, mp1, mp2);
    // Nobody bound: the control's own class procedure still does its work.
    char name[64];
    CLASSINFO info;
    // Finds the class's registered procedure by the queried name. The comparison with
    // predefinedClassProc stops a class registered with this very procedure from calling itself
    // forever. Any failed step falls through to the system default.
    if (WinQueryClassName(hwnd, sizeof name, name) && WinQueryClassInfo(0, name, &info) && info.pfnWindowProc &&
        info.pfnWindowProc != predefinedClassProc)
        return info.pfnWindowProc(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The procedure of a window of a private class (registered with the default
// procedure).
MRESULT privateClassProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Private classes are registered with the default procedure, so there is no class procedure to
    // look up, and unbound messages go straight to the default.
    if (OWindow* window = boundObject(hwnd))
        return routeToObject(window, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Lets subclassMainWindowProc recognise a window that already runs either framework procedure.
bool isFrameworkProc(PVOID proc)
{
    return proc == reinterpret_cast<PVOID>(predefinedClassProc) || proc == reinterpret_cast<PVOID>(privateClassProc);
}

// One axis of the positioning rule: the low (left or bottom) and high
// (right or top) edges. Worked in 64 bits so that odd parameters cannot
// overflow; the result is the 32-bit value.
struct Edges {
    LONG low;
    LONG high;
};

// Each edge is pinned to its margin (ADJUST), offset from it in pixels (PIXEL), or else placed at
// a percentage of span, measured from mLow. Example: size 200, mLow 10, mHigh -10, pLow 25, pHigh
// 75 with no flags: span is 180, low is 180*25/100+10 = 55, and high is 180*75/100+10 = 145.
Edges layoutAxis(LONG pLow, LONG pHigh, LONG mLow, LONG mHigh, LONG size, bool lowPixel, bool lowAdjust,
                 bool highPixel, bool highAdjust)
{
    const int64_t span = int64_t(mHigh) + size - mLow;
    int64_t low, high;
    // A pixel low edge under a pinned high edge is placed so that the width stays pHigh - pLow
    // plus the margins. Example: size 200, zero margins, pLow 0, pHigh 30 gives low 170 and high
    // 200.
    if (lowAdjust)
        low = mLow;
    else if (lowPixel)
        low = highAdjust ? int64_t(mLow) + size + pLow - pHigh : int64_t(mLow) + pLow;
    else
        low = span * pLow / 100 + mLow;
    // The mirror rule: a pixel high edge over a pinned low edge lies pHigh - pLow beyond mHigh.
    if (highAdjust)
        high = int64_t(size) + mHigh;
    else if (highPixel)
        high = lowAdjust ? int64_t(mHigh) + pHigh - pLow : int64_t(mHigh) + pHigh;
    else
        high = span * pHigh / 100 + mLow;
    // The 64-bit results are narrowed back to LONG here.
    return {static_cast<LONG>(low), static_cast<LONG>(high)};
}

// Maps the number that follows the first character of a system class name to a framework class
// name. Numbers not listed give null, so isClass answers FALSE for them.
const char* mappedControlClass(ULONG number)
{
    switch (number) {
    case 3:
        return OWindow::CLASS_BUTTON;
    case 6:
        return OWindow::CLASS_ENTRYFIELD;
    case 2:
        return OWindow::CLASS_COMBOBOX;
    case 5:
        return OWindow::CLASS_STATIC;
    case 32:
        return OWindow::CLASS_SPINBUTTON;
    default:
        return nullptr;
    }
}

// Maps through a POINTL and leaves pt unchanged when the mapping fails.
BOOL mapPoint(HWND from, HWND to, OPoint& pt)
{
    POINTL p{pt.x, pt.y};
    BOOL done = WinMapWindowPoints(from, to, &p, 1);
    if (done)
        pt = OPoint(p.x, p.y);
    return done;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction.

OWindow::OWindow() = default;

// Binds this object only when no object is bound yet, so an existing binding wins. The window is
// not subclassed, so messages reach this object only if the window already runs a framework
// procedure.
OWindow::OWindow(const OWindowHandle& window) : OWindowHandle(window.handle())
{
    if (hwnd_ == 0) {
        DosBeep(440, 250);
        return;
    }
    // The desktop and the object window are never bound.
    if (isSpecialHandle(hwnd_))
        return;
    if (!boundObject(hwnd_))
        WinSetWindowPtr(hwnd_, OBJECT_WORD, this);
    // A desktop or missing parent leaves hwndParent_ and parent_ at their defaults. The owner is
    // handled the same way below.
    HWND parent = WinQueryWindow(hwnd_, QW_PARENT);
    if (parent != 0 && parent != HWND_DESKTOP) {
        hwndParent_ = parent;
        parent_ = windowFromWindowHandle(parent);
    }
    HWND owner = WinQueryWindow(hwnd_, QW_OWNER);
    if (owner != 0 && owner != HWND_DESKTOP) {
        hwndOwner_ = owner;
        owner_ = windowFromWindowHandle(owner);
    }
}

// Only records parent and owner. Their objects are whatever is bound to the handles, possibly
// null. No window exists until create().
OWindow::OWindow(ULONG, const OWindowHandle& parent, const OWindowHandle& owner, ULONG classId)
    : parent_(windowFromWindowHandle(parent)), owner_(windowFromWindowHandle(owner)), hwndParent_(parent.handle()),
      hwndOwner_(owner.handle()), classId_(classId)
{
}

// Delegates with class id 0 and then sets the name. A name too long to fit leaves className_
// empty, so create falls back to WC_ID(0).
OWindow::OWindow(ULONG id, OWindow* parent, OWindow* owner, const char* className) : OWindow(id, parent, owner, 0u)
{
    setClassName(className);
}

// A null parent means the desktop; a null owner means none (0).
OWindow::OWindow(ULONG, OWindow* parent, OWindow* owner, ULONG classId)
    : parent_(parent), owner_(owner), hwndParent_(parent ? parent->handle() : HWND_DESKTOP),
      hwndOwner_(owner ? owner->handle() : 0), classId_(classId)
{
}

OWindow::~OWindow()
{
    // Only after setDeleteChildren(1). Children go first, while hwnd_ still lets the enumerator
    // find them.
    if (deleteChildren_ == 1)
        destroyPMHandles();
    if (hwnd_ != 0 && !isSpecialHandle(hwnd_)) {
        // WM_DESTROY still runs through this object and clears the handle.
        // When the window cannot be destroyed now (its destruction is under
        // way further up), it is unbound so no later message finds us.
        if (!WinDestroyWindow(hwnd_))
            deSubclassMainWindowProc();
        // The handle is dropped whether or not the destruction succeeded.
        hwnd_ = 0;
    }
    // No handler keeps a pointer to this object, and no message under way
    // here touches it once its slot returns.
    while (OEventHandler* handler = firstHandler_) {
        // Each pass must change firstHandler_, either inside detach or by the line below, or this
        // loop would never end.
        handler->detach(this);
        if (firstHandler_ == handler)
            firstHandler_ = nullptr;  // a chain that does not know us: cut it
    }
    // Every frame on this object's dispatch stack gets a null window. windowProc checks that after
    // the chain returns, to learn that the object was deleted while a handler was still running.
    for (OEventDispatch* d = dispatch_; d; d = d->outerOfWindow)
        d->window = nullptr;
}

// ---------------------------------------------------------------------------
// Virtual operations.

ULONG OWindow::calcWindowSizeFromClient(OSize& size)
{
    // The base class has no frame: any positive size is already valid and is left as is, while an
    // empty or negative one gives 0.
    return size.cx > 0 && size.cy > 0 ? 1 : 0;
}

BOOL OWindow::hide()
{
    return WinShowWindow(hwnd_, FALSE);
}

BOOL OWindow::setPosition(const OPoint& pos)
{
    // SWP_MOVE alone, so the zero size arguments are ignored.
    return WinSetWindowPos(hwnd_, 0, pos.x, pos.y, 0, 0, SWP_MOVE);
}

BOOL OWindow::setRect(const ORect& rect)
{
    return WinSetWindowPos(hwnd_, 0, rect.xLeft, rect.yBottom, rect.width(), rect.height(), SWP_MOVE | SWP_SIZE);
}

BOOL OWindow::setSize(const OSize& size)
{
    // The SWP_SIZE call is the same as sizeWindow's, and the zero position is ignored.
    return WinSetWindowPos(hwnd_, 0, 0, 0, size.cx, size.cy, SWP_SIZE);
}

BOOL OWindow::sizeWindow(const OSize& size)
{
    return WinSetWindowPos(hwnd_, 0, 0, 0, size.cx, size.cy, SWP_SIZE);
}

BOOL OWindow::show()
{
    return WinShowWindow(hwnd_, TRUE);
}

BOOL OWindow::showSize(const OSize& size)
{
    return WinSetWindowPos(hwnd_, 0, 0, 0, size.cx, size.cy, SWP_SHOW | SWP_SIZE);
}

BOOL OWindow::showRect(const ORect& rect)
{
    return WinSetWindowPos(hwnd_, 0, rect.xLeft, rect.yBottom, rect.width(), rect.height(),
                           SWP_MOVE | SWP_SIZE | SWP_SHOW);
}

BOOL OWindow::sizeWindowToClient(const OSize& size)
{
    // In the base class the client is the whole window, so sizing the client means sizing the
    // window.
    return setSize(size);
}

ULONG OWindow::queryPosition(OPoint& pos)
{
    SWP swp;
    // On failure pos is left unchanged and 0 is returned; queryWindowRect does the same below.
    if (!WinQueryWindowPos(hwnd_, &swp))
        return 0;
    pos = OPoint(swp.x, swp.y);
    return 1;
}

ULONG OWindow::queryWindowRect(ORect& rect)
{
    SWP swp;
    if (!WinQueryWindowPos(hwnd_, &swp))
        return 0;
    // Turns origin and extent into corners: x 10 with cx 50 gives xLeft 10 and xRight 60.
    rect = ORect(swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy);
    return 1;
}

BOOL OWindow::queryRect(ORect& rect)
{
    RECTL r{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
    BOOL done = WinQueryWindowRect(hwnd_, &r);
    // Written back whether or not the query succeeded.
    rect = ORect(r.xLeft, r.yBottom, r.xRight, r.yTop);
    return done;
}

ULONG OWindow::querySize(OSize& size)
{
    RECTL r;
    if (!WinQueryWindowRect(hwnd_, &r))
        return 0;
    size = OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
    return 1;
}

OSize& OWindow::queryClientSize(OSize& size)
{
    // r is seeded from the incoming size, and the query's result is not checked, so size is always
    // rebuilt from r.
    RECTL r{0, 0, size.cx, size.cy};
    WinQueryWindowRect(hwnd_, &r);
    size = OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
    return size;
}

OMsgResult OWindow::windowProc(const OMsg& msg)
{
    // A stack frame for this message. dispatch_ points at the innermost frame, and outerOfWindow
    // links to the frame it interrupted, so nested sends form a chain that the destructor can
    // walk.
    OEventDispatch d{this, nullptr, -1, -1, nullptr, false, dispatch_, nullptr};
    dispatch_ = &d;
    // With no handlers, the message goes straight to the replaced procedure.
    OMsgResult result = firstHandler_ ? firstHandler_->enter(this, nullptr, msg) : defaultWindowProc(msg);
    // Members must not be touched once a handler has deleted the object, so this returns before
    // dispatch_ is restored.
    if (!d.window)
        return result;  // a handler deleted this object
    dispatch_ = d.outerOfWindow;
    if (msg.msg() == WM_DESTROY)
        hwnd_ = 0;  // the window is gone; the object lives on
    return result;
}

OMsgResult OWindow::defaultWindowProc(const OMsg& msg)
{
    // Without a replaced procedure (never subclassed, or already restored), the system default.
    if (!oldProc_)
        return WinDefWindowProc(hwnd_, msg.msg(), msg.mp1(), msg.mp2());
    return oldProc_(hwnd_, msg.msg(), msg.mp1(), msg.mp2());
}

// Measures the parent through its object or its handle, computes the target with layoutRect, and
// calls setRect only when the rectangle differs. Returns 0 when a query fails, 1 when nothing
// needed moving, else setRect's result.
ULONG OWindow::mSetWindowPos()
{
    OSize parentSize;
    if (parent_) {
        if (!parent_->querySize(parentSize))
            return 0;
    } else {
        // The desktop, or a parent without an object: its window knows.
        RECTL r;
        HWND parent = WinQueryWindow(hwnd_, QW_PARENT);
        if (!parent || !WinQueryWindowRect(parent, &r))
            return 0;
        parentSize = OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
    }
    ORect target = layoutRect(posParams_, margins_, posFlags_, parentSize);
    ORect current;
    if (!queryWindowRect(current))
        return 0;
    if (current.xLeft == target.xLeft && current.yBottom == target.yBottom && current.xRight == target.xRight &&
        current.yTop == target.yTop)
        return 1;
    return setRect(target);
}

ORect OWindow::layoutRect(const ORect& p, const ORect& m, const OBitFlag& flags, const OSize& parent)
{
    auto has = [&](const OBitFlag& bit) { return (flags & bit).isSet(); };
    // The x axis uses the left and right parameters with the parent's width; the y axis uses
    // bottom and top with its height.
    Edges x = layoutAxis(p.xLeft, p.xRight, m.xLeft, m.xRight, parent.cx, has(WPOS_XLEFTPIXEL),
                         has(WPOS_XLEFTADJUST), has(WPOS_XRIGHTPIXEL), has(WPOS_XRIGHTADJUST));
    Edges y = layoutAxis(p.yBottom, p.yTop, m.yBottom, m.yTop, parent.cy, has(WPOS_YBOTTOMPIXEL),
                         has(WPOS_YBOTTOMADJUST), has(WPOS_YTOPPIXEL), has(WPOS_YTOPADJUST));
    return ORect(x.low, y.low, x.high, y.high);
}

// ---------------------------------------------------------------------------
// Creation and subclassing.

BOOL OWindow::create(ULONG id, const char* text, OPoint pos, const OSize& size, const OStyle& style, void* ctlData,
                     void* presParams)
{
    // HWND_TOP as the sibling to go behind puts the new window on top.
    return create(id, text, pos, size, style, OWindowHandle(HWND_TOP), ctlData, presParams);
}

BOOL OWindow::create(ULONG id, const char* text, OPoint pos, const OSize& size, const OStyle& style,
                     const OWindowHandle& behind, void* ctlData, void* presParams)
{
    // A stored class name wins over the numeric class id.
    PCSZ windowClass = className_[0] ? className_ : WC_ID(classId_);
    HWND hwnd = WinCreateWindow(hwndParent_, windowClass, text, style.second() | style.first(), pos.x, pos.y, size.cx,
                                size.cy, hwndOwner_, behind.handle(), id, ctlData, presParams);
    // On failure hwnd_ keeps its old value.
    if (!hwnd)
        return FALSE;
    hwnd_ = hwnd;
    // The subclassing result is ignored: TRUE means only that a window was made.
    subclassMainWindowProc();
    return TRUE;
}

BOOL OWindow::create(ULONG id, const char* text, const OStyle& style, void* ctlData, void* presParams)
{
    return create(id, text, OPoint(0, 0), OSize(0, 0), style, ctlData, presParams);
}

BOOL OWindow::subclassMainWindowProc()
{
    char name[64];
    // The class-name query doubles as a check that the handle names a live window.
    if (!hwnd_ || isSpecialHandle(hwnd_) || WinQueryClassName(hwnd_, sizeof name, name) == 0)
        return FALSE;
    if (isFrameworkProc(WinQueryWindowPtr(hwnd_, QWP_PFNWP)))
        return boundObject(hwnd_) == this;  // subclassing twice would loop
    // The object is bound before the procedure is swapped, so the first message through the new
    // procedure finds it.
    if (!WinSetWindowPtr(hwnd_, OBJECT_WORD, this))
        return FALSE;  // the class keeps no room for the object
    // Class names beginning with '#' get predefinedClassProc. oldProc_ receives the procedure
    // replaced, which defaultWindowProc then calls.
    oldProc_ = WinSubclassWindow(hwnd_, name[0] == '#' ? predefinedClassProc : privateClassProc);
    return TRUE;
}

void OWindow::deSubclassMainWindowProc()
{
    if (!oldProc_)
        return;
    // Without a window, only the saved pointer is cleared.
    if (hwnd_) {
        WinSubclassWindow(hwnd_, oldProc_);
        // Word 0 is cleared only if it still holds this object, so another object's binding
        // survives.
        if (boundObject(hwnd_) == this)
            WinSetWindowPtr(hwnd_, OBJECT_WORD, nullptr);
    }
    oldProc_ = nullptr;
}

// ---------------------------------------------------------------------------
// Parent and owner.

BOOL OWindow::setParent(OWindow& parent)
{
    BOOL done = WinSetParent(hwnd_, parent.handle(), FALSE);
    // Anything but exactly TRUE leaves the recorded parent untouched.
    if (done != TRUE)
        return done;
    hwndParent_ = parent.handle();
    // Keeps the rule that parent_ is null whenever the parent is the desktop.
    parent_ = hwndParent_ == HWND_DESKTOP ? nullptr : &parent;
    return done;
}

BOOL OWindow::setOwner(OWindow& owner)
{
    BOOL done = WinSetOwner(hwnd_, owner.handle());
    if (done != TRUE)
        return done;
    hwndOwner_ = owner.handle();
    owner_ = hwndOwner_ == HWND_DESKTOP ? nullptr : &owner;
    return done;
}

BOOL OWindow::setParentDesktop()
{
    BOOL done = WinSetParent(hwnd_, HWND_DESKTOP, FALSE);
    if (done) {
        hwndParent_ = HWND_DESKTOP;
        parent_ = nullptr;
    }
    return done;
}

BOOL OWindow::setOwnerDesktop()
{
    BOOL done = WinSetOwner(hwnd_, HWND_DESKTOP);
    if (done) {
        hwndOwner_ = HWND_DESKTOP;
        owner_ = nullptr;
    }
    return done;
}

// ---------------------------------------------------------------------------
// Lookup.

OWindow* OWindow::windowFromWindowHandle(const OWindowHandle& window)
{
    HWND hwnd = window.handle();
    char name[64];
    // The class-name query rejects handles that no longer name a window.
    if (hwnd == 0 || hwnd == HWND_DESKTOP || WinQueryClassName(hwnd, sizeof name, name) == 0)
        return nullptr;
    return boundObject(hwnd);
}

OWindowHandle OWindow::windowHandleFromID(ULONG id) const
{
    // Handle 0 when this window has no child with that id.
    return OWindowHandle(WinWindowFromID(hwnd_, id));
}

OWindow* OWindow::windowFromID(ULONG id) const
{
    return windowFromWindowHandle(windowHandleFromID(id));
}

BOOL OWindow::setClassName(const char* className)
{
    // A name that does not fit would name another class.
    if (className && std::strlen(className) >= sizeof className_)
        return FALSE;
    // Null clears the name, so create falls back to classId_.
    std::strcpy(className_, className ? className : "");
    return TRUE;
}

BOOL OWindow::isClass(const char* className) const
{
    if (!className)
        return FALSE;
    // A stored framework name is compared as is.
    if (className_[0])
        return std::strcmp(className_, className) == 0;
    char name[CLASS_NAME_SIZE];
    if (WinQueryClassName(hwnd_, sizeof name, name) == 0)
        return FALSE;
    // Skips the first character and parses the digits after it: a queried "#3" gives 3, which maps
    // to CLASS_BUTTON. A name without digits gives 0 and so FALSE.
    const char* mapped = mappedControlClass(static_cast<ULONG>(std::strtoul(name + 1, nullptr, 10)));
    return mapped && std::strcmp(mapped, className) == 0;
}

// ---------------------------------------------------------------------------
// Events.

ULONG OWindow::disableEvents()
{
    ULONG visited = 0;
    // Walks the chain as this window sees it, calling disable(this) on each handler and counting
    // them.
    for (OEventHandler* h = firstHandler_; h; h = h->queryNextEventHandler(this), ++visited)
        h->disable(this);
    return visited;
}

ULONG OWindow::enableEvents()
{
    ULONG visited = 0;
    for (OEventHandler* h = firstHandler_; h; h = h->queryNextEventHandler(this), ++visited)
        h->enable(this);
    return visited;
}

// ---------------------------------------------------------------------------
// Message boxes.

std::string OWindow::formatMessageText(const char* text, const char* arg)
{
    // Only the first "%s" is replaced. A null text or arg counts as empty: "Cannot open %s" with
    // "a.txt" gives "Cannot open a.txt".
    std::string result = text ? text : "";
    size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, arg ? arg : "");
    return result;
}

// `arg` null: the text is shown as loaded.
ULONG OWindow::messageBox(ULONG captionId, ULONG textId, const char* arg, const OModuleHandle& module, ULONG style)
{
    OAnchorBlockHandle hab(*this);
    // The buffers start empty, and the load results are not checked; the size passed to each load
    // bounds its text.
    char caption[CAPTION_SIZE] = "";
    char text[MESSAGE_SIZE] = "";
    WinLoadMessage(hab, module.handle(), captionId, sizeof caption, caption);
    WinLoadMessage(hab, module.handle(), textId, sizeof text, text);
    // With a null arg, a "%s" in the text is shown literally.
    std::string shown = arg ? formatMessageText(text, arg) : std::string(text);
    // The box is owned by this window. captionId is also passed as the box's window id.
    return WinMessageBox(HWND_DESKTOP, hwnd_, shown.c_str(), caption, captionId, style);
}

ULONG OWindow::messageBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_OK);
}

ULONG OWindow::messageBoxOKCancel(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_OKCANCEL);
}

ULONG OWindow::messageBoxOKCancel(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module)
{
    // Null becomes "", so the "%s" is still removed, replaced by nothing.
    return messageBox(captionId, textId, arg ? arg : "", module, MB_MOVEABLE | MB_OKCANCEL);
}

ULONG OWindow::warningBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_WARNING | MB_OK);
}

ULONG OWindow::warningBoxOK(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module)
{
    return messageBox(captionId, textId, arg ? arg : "", module, MB_MOVEABLE | MB_WARNING | MB_OK);
}

ULONG OWindow::warningBoxOKCancel(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_WARNING | MB_OKCANCEL);
}

ULONG OWindow::warningBoxOKCancel(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module)
{
    return messageBox(captionId, textId, arg ? arg : "", module, MB_MOVEABLE | MB_WARNING | MB_OKCANCEL);
}

ULONG OWindow::warningBoxYesNo(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_WARNING | MB_YESNO);
}

ULONG OWindow::warningBoxYesNo(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module)
{
    return messageBox(captionId, textId, arg ? arg : "", module, MB_MOVEABLE | MB_WARNING | MB_YESNO);
}

ULONG OWindow::informationBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_INFORMATION | MB_OK);
}

ULONG OWindow::informationBoxYesNo(ULONG captionId, ULONG textId, const OModuleHandle& module)
{
    return messageBox(captionId, textId, nullptr, module, MB_MOVEABLE | MB_INFORMATION | MB_YESNO);
}

// ---------------------------------------------------------------------------
// Titles.

std::string OWindow::shortenTitle(const std::string& text)
{
    // Example: a 70-character "C:/<dirs>/report.txt" becomes "C:/.../report.txt".
    if (text.size() <= TITLE_LENGTH)
        return text;
    size_t first = text.find('/');
    size_t last = text.rfind('/');
    // With no '/' or only one, a plain cut to TITLE_LENGTH.
    if (first == std::string::npos || first == last)
        return text.substr(0, TITLE_LENGTH);
    std::string shortened = text.substr(0, first + 1) + "..." + text.substr(last);
    return shortened.size() > TITLE_LENGTH ? text.substr(0, TITLE_LENGTH) : shortened;
}

BOOL OWindow::setWindowTitleFilename(const char* fileName)
{
    return setText(shortenTitle(fileName ? fileName : "").c_str());
}

BOOL OWindow::setWindowTitleFilename(const char* first, const char* second)
{
    // Null parts count as empty; the blank is always put between them.
    std::string joined = std::string(first ? first : "") + " " + (second ? second : "");
    return setText(shortenTitle(joined).c_str());
}

// ---------------------------------------------------------------------------
// Position and state.

BOOL OWindow::show(const ORestorePosition& position)
{
    if (position.queryMaximize()) {
        WinSetWindowPos(hwnd_, 0, 0, 0, 0, 0, SWP_SHOW | SWP_MAXIMIZE);
        // Written after the show call, so these values are the ones left in the restore words.
        writeRestoreWords(position.queryRestoreRect());
    } else if (position.queryMinimize()) {
        OPoint at = position.queryMinimizePos();
        WinSetWindowPos(hwnd_, 0, at.x, at.y, 0, 0, SWP_SHOW | SWP_MOVE | SWP_MINIMIZE);
        writeRestoreWords(position.queryRestoreRect());
    } else {
        showRect(position.queryRect());
    }
    // Always TRUE; the results of the calls are not checked.
    return TRUE;
}

// The next restore brings the window back to this rectangle.
void OWindow::writeRestoreWords(const ORect& restore)
{
    // Narrowed through SHORT, so -20 is stored as 65516 and read back as -20 by ORestorePosition.
    // Bits above 16 are lost.
    auto word = [](LONG v) { return static_cast<USHORT>(static_cast<SHORT>(v)); };
    setWindowUShort(QWS_XRESTORE, word(restore.xLeft));
    setWindowUShort(QWS_YRESTORE, word(restore.yBottom));
    setWindowUShort(QWS_CXRESTORE, word(restore.width()));
    setWindowUShort(QWS_CYRESTORE, word(restore.height()));
}

ULONG OWindow::isWindowMinimized()
{
    SWP swp;
    // 0 also when the query fails; the two checks below do the same.
    return WinQueryWindowPos(hwnd_, &swp) && (swp.fl & SWP_MINIMIZE) ? 1 : 0;
}

ULONG OWindow::isWindowMaximized()
{
    SWP swp;
    return WinQueryWindowPos(hwnd_, &swp) && (swp.fl & SWP_MAXIMIZE) ? 1 : 0;
}

ULONG OWindow::isWindowMinimizedOrMaximized()
{
    SWP swp;
    return WinQueryWindowPos(hwnd_, &swp) && (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) ? 1 : 0;
}

// Only stores the rule; mSetWindowPos applies it.
void OWindow::setPosParams(const ORect& params, const ORect& margins, const OBitFlag& flags)
{
    posParams_ = params;
    margins_ = margins;
    posFlags_ = flags;
}

void OWindow::destroyPMHandles()
{
    if (!hwnd_ || isSpecialHandle(hwnd_))
        return;
    // Only children with a bound object are deleted. Each delete runs that child's destructor,
    // which destroys its window. Children without objects stay.
    OWindowEnumerator children(*this);
    while (OWindow* child = children.getNextWindow())
        delete child;
}

LONG OWindow::realizePalette(OPresentationSpace& ps)
{
    ULONG changed = 0;
    // The count of changed entries is received but discarded.
    return WinRealizePalette(hwnd_, ps.handle(), &changed);
}

BOOL OWindow::mapFromDesktop(OPoint& pt) const
{
    return mapPoint(HWND_DESKTOP, hwnd_, pt);
}

BOOL OWindow::mapToDesktop(OPoint& pt) const
{
    return mapPoint(hwnd_, HWND_DESKTOP, pt);
}

BOOL OWindow::mapToDesktop(ORect& rect) const
{
    OPoint low(rect.xLeft, rect.yBottom), high(rect.xRight, rect.yTop);
    // The second corner is not mapped if the first fails, and rect changes only when both succeed.
    BOOL done = mapPoint(hwnd_, HWND_DESKTOP, low) && mapPoint(hwnd_, HWND_DESKTOP, high);
    if (done)
        rect = ORect(low.x, low.y, high.x, high.y);
    return done;
}

// ---------------------------------------------------------------------------
// ORestorePosition and OWindowEnumerator.

ORestorePosition::ORestorePosition(const OWindow& window)
{
    HWND hwnd = window.handle();
    SWP swp;
    // If the query fails, every field keeps its default.
    if (!WinQueryWindowPos(hwnd, &swp))
        return;
    // Reads the words as signed 16-bit values, the reverse of writeRestoreWords.
    auto word = [&](LONG index) { return static_cast<LONG>(static_cast<SHORT>(WinQueryWindowUShort(hwnd, index))); };
    rect_ = ORect(swp.x, swp.y, swp.x + swp.cx, swp.y + swp.cy);
    LONG x = word(QWS_XRESTORE), y = word(QWS_YRESTORE);
    restoreRect_ = ORect(x, y, x + word(QWS_CXRESTORE), y + word(QWS_CYRESTORE));
    minimizePos_ = OPoint(word(QWS_XMINIMIZE), word(QWS_YMINIMIZE));
    // Keeps the raw flag bit, which is nonzero when set.
    minimized_ = swp.fl & SWP_MINIMIZE;
    maximized_ = swp.fl & SWP_MAXIMIZE;
}

// The layout is fixed because profiles hold the record byte for byte; any added or resized field
// would break this check.
static_assert(sizeof(ORestorePosition) == 48, "stored in profiles as 48 bytes");

OWindowEnumerator::OWindowEnumerator(const OWindowHandle& window) : henum_(WinBeginEnumWindows(window.handle())) {}

// A null pointer leaves henum_ at 0, so getNextWindow returns null at once.
OWindowEnumerator::OWindowEnumerator(const OWindowHandle* window)
    : henum_(window ? WinBeginEnumWindows(window->handle()) : 0)
{
}

OWindowEnumerator::~OWindowEnumerator()
{
    // Ends the enumeration once and zeroes the handle.
    if (henum_ != 0) {
        WinEndEnumWindows(henum_);
        henum_ = 0;
    }
}

OWindow* OWindowEnumerator::getNextWindow()
{
    if (!henum_)
        return nullptr;
    // Skips children with no bound object and stops when the system returns handle 0.
    while (HWND hwnd = WinGetNextWindow(henum_))
        if (OWindow* window = OWindow::windowFromWindowHandle(hwnd))
            return window;
    return nullptr;
}
