// The plane control and its client: placing, scrolling and painting the
// plane. The marks and the highlight are in OPlaneMarks.cpp.
#include "framework/graphics/OPlane.h"

#include "framework/core/OApplication.h"
#include "framework/graphics/OPlaneGeometry.h"
#include "platform/api/gpi.h"

#include <algorithm>

namespace {

// Window ids of the two bars inside the plane control; the client window uses FID_CLIENT.
constexpr ULONG ID_HSCROLL = 1;
constexpr ULONG ID_VSCROLL = 2;

// Edges are exclusive, so zero or negative width or height counts as empty; fillBox and the frame
// surround skip such areas.
bool isEmpty(const ORect& r)
{
    return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

// Reorders the edges into the platform rectangle that WinFillRect takes.
RECTL rectl(const ORect& r)
{
    return RECTL{r.xLeft, r.yBottom, r.xRight, r.yTop};
}

LONG colorValue(const OColor& c)
{
    return static_cast<LONG>(c());
}

} // namespace

// ---------------------------------------------------------------------------
// OPlane

OPlane::OPlane(ULONG id, OWindow* parent)
    : OControl(id, parent), hbar_(ID_HSCROLL, this, OScrollbar::STYLE_HORZ),
      vbar_(ID_VSCROLL, this, OScrollbar::STYLE_VERT), client_(FID_CLIENT, this)
{
    // Both bars report to the plane, which forwards each event to the client; the destructor ends
    // this registration.
    OScrollbarEventHandler::handleEventsFor(this);
    setBackgroundColor(OColor::PALEGRAY);
    // All controls are added before arrangeControls runs, so the layout sees the client and the
    // bars together.
    addControl(static_cast<OWindow*>(&client_));
    addControl(&hbar_);
    addControl(&vbar_);
    arrangeControls(0);
    // Until this runs, plane_ and the bar pointers are null, so mDraw draws no content and the
    // bars are not updated.
    client_.setWindows(this, &hbar_, &vbar_);
    hbar_.show();
    vbar_.show();
}

OPlane::OPlane(ULONG id, OWindow* parent, ULONG flags)
    : OControl(id, parent), hbar_(ID_HSCROLL, this, OScrollbar::STYLE_HORZ),
      vbar_(ID_VSCROLL, this, OScrollbar::STYLE_VERT), client_(FID_CLIENT, this)
{
    OScrollbarEventHandler::handleEventsFor(this);
    setBackgroundColor(OColor::PALEGRAY);
    addControl(static_cast<OWindow*>(&client_));
    // With FLAG_NOSCROLLBARS no bar is added as a control, yet both are still built and both
    // pointers still reach the client.
    if (!(flags & FLAG_NOSCROLLBARS)) {
        if (!(flags & FLAG_NOHORZ))
            addControl(&hbar_);
        if (!(flags & FLAG_NOVERT))
            addControl(&vbar_);
    }
    arrangeControls(0);
    client_.show();
    client_.setWindows(this, &hbar_, &vbar_);
    // Whether a bar is shown depends only on FLAG_NOHORZ and FLAG_NOVERT, not on
    // FLAG_NOSCROLLBARS.
    if (!(flags & FLAG_NOHORZ))
        hbar_.show();
    if (!(flags & FLAG_NOVERT))
        vbar_.show();
}

OPlane::~OPlane()
{
    OScrollbarEventHandler::stopHandlingEventsFor(this);
}

void OPlane::setPlaneSize(OSize size, ULONG kind, OAttr attr)
{
    client_.setPlaneSize(size, kind, attr);
}

void OPlane::setPlaneSize(OSize size, OSize frameSize, OPoint framePosition, ULONG kind, OAttr attr)
{
    client_.setPlaneSize(size, frameSize, framePosition, kind, attr);
}

void OPlane::mDraw(OPaintPS&, ORect&, ORect&) {}

void OPlane::mMarkChanged() {}

// Focus given to the outer control is handed to the client window, which takes the keys.
ULONG OPlane::evSetFocus(ULONG gaining)
{
    if (gaining)
        WinSetFocus(HWND_DESKTOP, client_.handle());
    return 0;
}

// Each handler passes the event unchanged to the client, which holds the plane position, and
// returns the client's result.
ULONG OPlane::evHScrollLineLeft(OScrollbar* bar, LONG pos) { return client_.evHScrollLineLeft(bar, pos); }
ULONG OPlane::evHScrollLineRight(OScrollbar* bar, LONG pos) { return client_.evHScrollLineRight(bar, pos); }
ULONG OPlane::evHScrollPageLeft(OScrollbar* bar, LONG pos) { return client_.evHScrollPageLeft(bar, pos); }
ULONG OPlane::evHScrollPageRight(OScrollbar* bar, LONG pos) { return client_.evHScrollPageRight(bar, pos); }
ULONG OPlane::evHScrollSliderPosition(OScrollbar* bar, LONG pos) { return client_.evHScrollSliderPosition(bar, pos); }
ULONG OPlane::evHScrollSliderTrack(OScrollbar* bar, LONG pos) { return client_.evHScrollSliderTrack(bar, pos); }
ULONG OPlane::evHScrollEndScroll(OScrollbar* bar, LONG pos) { return client_.evHScrollEndScroll(bar, pos); }
ULONG OPlane::evVScrollLineUp(OScrollbar* bar, LONG pos) { return client_.evVScrollLineUp(bar, pos); }
ULONG OPlane::evVScrollLineDown(OScrollbar* bar, LONG pos) { return client_.evVScrollLineDown(bar, pos); }
ULONG OPlane::evVScrollPageUp(OScrollbar* bar, LONG pos) { return client_.evVScrollPageUp(bar, pos); }
ULONG OPlane::evVScrollPageDown(OScrollbar* bar, LONG pos) { return client_.evVScrollPageDown(bar, pos); }
ULONG OPlane::evVScrollSliderPosition(OScrollbar* bar, LONG pos) { return client_.evVScrollSliderPosition(bar, pos); }
ULONG OPlane::evVScrollSliderTrack(OScrollbar* bar, LONG pos) { return client_.evVScrollSliderTrack(bar, pos); }
ULONG OPlane::evVScrollEndScroll(OScrollbar* bar, LONG pos) { return client_.evVScrollEndScroll(bar, pos); }

// ---------------------------------------------------------------------------
// OPlaneClient: construction, placing and scrolling

// Holds the paint lock for a scope.
struct OPlaneClient::PaintLock {
    // The semaphore is requested on construction and released on destruction, so it is released on
    // every return path; copying is deleted so it is released only once.
    explicit PaintLock(OMutexSem& sem) : sem_(sem) { sem_.request(); }
    ~PaintLock() { sem_.release(); }
    PaintLock(const PaintLock&) = delete;
    PaintLock& operator=(const PaintLock&) = delete;

private:
    OMutexSem& sem_;
};

OPlaneClient::OPlaneClient(ULONG id, OWindow* parent)
    : OClientWindow(id, parent), dc_(*this), ps_(dc_), paintLock_(static_cast<const char*>(nullptr))
{
    OPointerEventHandler::handleEventsFor(this);
    OCharEventHandler::handleEventsFor(this);
    OClientEventHandler::handleEventsFor(this);
    setBackgroundColor(OColor::WHITE);
    // The kept presentation space is set up once for overpaint, black on white, with the default
    // pattern; painting later changes only the colour and restores it.
    const HPS hps = ps_.handle();
    GpiSetMix(hps, FM_OVERPAINT);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetColor(hps, colorValue(OColor::BLACK));
    GpiSetBackColor(hps, colorValue(OColor::WHITE));
    GpiSetPattern(hps, PATSYM_DEFAULT);
    // The area reference point at the origin fixes where fill patterns start.
    AREABUNDLE area{};
    area.ptlRefPoint = POINTL{0, 0};
    GpiSetAttrs(hps, PRIM_AREA, ABB_REF_POINT, 0, &area);
    show();
}

OPlaneClient::~OPlaneClient()
{
    // If the client is destroyed during a drag, the mark timer is stopped, and the capture is
    // released only if this window still holds it.
    if (isDragging()) {
        stopTimer(MARK_TIMER);
        if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
            releaseCapture();
    }
    // Handlers are unregistered in the reverse of their registration order.
    OClientEventHandler::stopHandlingEventsFor(this);
    OCharEventHandler::stopHandlingEventsFor(this);
    OPointerEventHandler::stopHandlingEventsFor(this);
}

void OPlaneClient::mMarkChanged()
{
    if (plane_)
        plane_->mMarkChanged();
}

void OPlaneClient::setWindows(OPlane* plane, OScrollbar* horizontal, OScrollbar* vertical)
{
    plane_ = plane;
    hbar_ = horizontal;
    vbar_ = vertical;
}

OSize OPlaneClient::clientSize()
{
    OSize s;
    querySize(s);
    return s;
}

// The horizontal position is how far the plane's left edge lies left of the client. The vertical
// position is measured from the top, yTop minus the client height. For example, a plane 1000 high
// with yBottom -500 in a client 400 high gives position 100.
void OPlaneClient::updateScrollbars(bool horizontal, bool vertical)
{
    const OSize c = clientSize();
    const LONG width = planeRect_.width(), height = planeRect_.height();
    if (horizontal && hbar_)
        hbar_->setPosition(-planeRect_.xLeft, c.cx, width);
    if (vertical && vbar_)
        vbar_->setPosition(planeRect_.yBottom + height - c.cy, c.cy, height);
}

// The highlight is dropped. When keepsPosition holds, the old size, kind and rectangle stay as
// they were; otherwise OPlaneGeometry::place computes the rectangle from size, client size and
// attr.
void OPlaneClient::setPlaneSize(OSize size, ULONG kind, OAttr attr)
{
    hiliteShown_ = 0;
    if (!keepsPosition(size, attr)) {
        planeSize_ = size;
        planeKind_ = kind;
        planeRect_ = OPlaneGeometry::place(size, clientSize(), attr);
    }
    frameSet_ = 0;
    placed();
}

// frame_ keeps left and bottom as offsets from the plane's lower left, and right and top as
// offsets from its right and top edges. For example, size 1000 with a frame 600 wide at x 100
// gives xRight 600+100-1000 = -300, so the frame ends at 700.
void OPlaneClient::setPlaneSize(OSize size, OSize frameSize, OPoint framePosition, ULONG kind, OAttr attr)
{
    hiliteShown_ = 0;
    if (!keepsPosition(size, attr)) {
        planeSize_ = size;
        planeKind_ = kind;
        planeRect_ = OPlaneGeometry::placeFramed(size, frameSize, framePosition, clientSize(), attr);
    }
    frameSet_ = 1;
    frame_ = ORect(framePosition.x, framePosition.y, frameSize.cx + framePosition.x - size.cx,
                   frameSize.cy + framePosition.y - size.cy);
    placed();
}

// ATTR_KEEPPOSITION keeps the place of a plane of another kind than the
// bitmap kind, and of a bitmap plane of the same size.
bool OPlaneClient::keepsPosition(OSize size, OAttr attr) const
{
    // Kind 0, the state after construction or clearPlane, never keeps, so the first plane is
    // always placed.
    return attr.contains(OPlane::ATTR_KEEPPOSITION) &&
           ((planeKind_ != 0 && planeKind_ != 1) ||
            (planeKind_ == 1 && size.cx == planeSize_.cx && size.cy == planeSize_.cy));
}

// After a plane was placed: everything is painted anew and the bars follow.
void OPlaneClient::placed()
{
    invalidate();
    updateScrollbars(true, true);
}

void OPlaneClient::clearPlane()
{
    // planeRect_ is left as it was, but kind 0 makes mDraw fill every paint area with background
    // and makes evSize keep the bars at zero.
    planeKind_ = 0;
    frameSet_ = 0;
    invalidate();
    if (hbar_)
        hbar_->setPosition(0, 0, 0);
    if (vbar_)
        vbar_->setPosition(0, 0, 0);
}

ULONG OPlaneClient::movePlane(LONG dx, LONG dy, ULONG flags)
{
    // The addresses of locals are passed, so the written-back amounts are dropped.
    return movePlane(&dx, &dy, flags);
}

ULONG OPlaneClient::movePlane(LONG* pdx, LONG* pdy, ULONG flags)
{
    const OSize c = clientSize();
    // A null pointer counts as no move on that axis.
    LONG dx = pdx ? *pdx : 0, dy = pdy ? *pdy : 0;
    // limitMove may cut the move to what client and plane allow; a move cut to zero writes back 0
    // and returns 0 without scrolling.
    OPlaneGeometry::limitMove(planeRect_, c, dx, dy);
    if (dx == 0 && dy == 0) {
        if (pdx)
            *pdx = 0;
        if (pdy)
            *pdy = 0;
        return 0;
    }
    const ORect old = planeRect_;
    planeRect_.xLeft += dx;
    planeRect_.xRight += dx;
    planeRect_.yBottom += dy;
    planeRect_.yTop += dy;
    // The window scroll is clamped to the client size, so a 5000-unit jump in a 400-wide client
    // scrolls by 400 and the whole area is redrawn.
    const LONG sx = std::clamp<LONG>(dx, -c.cx, c.cx), sy = std::clamp<LONG>(dy, -c.cy, c.cy);
    // Only the union of the old and new plane rectangles, clipped to the client, is scrolled, so
    // the margins outside it are repainted rather than shifted.
    const ORect area(std::max<LONG>(0, std::min(old.xLeft, planeRect_.xLeft)),
                     std::max<LONG>(0, std::min(old.yBottom, planeRect_.yBottom)),
                     std::min(c.cx, std::max(old.xRight, planeRect_.xRight)),
                     std::min(c.cy, std::max(old.yTop, planeRect_.yTop)));
    // The uncovered strip is painted before the scroll returns.
    const OStyle style = queryStyle();
    // The original style is restored right after, so only this scroll paints synchronously.
    setStyle(OStyle(style.first() | CSTYLE_SYNCPAINT.first()));
    scroll(sx, sy, area, SW_INVALIDATERGN);
    setStyle(style);
    // Slider tracking passes MOVE_NOBARS because the bar already shows the position; otherwise
    // only the axes that moved are updated.
    if (!(flags & MOVE_NOBARS))
        updateScrollbars(dx != 0, dy != 0);
    // The clamped scroll amounts are written back, not the requested ones.
    if (pdx)
        *pdx = sx;
    if (pdy)
        *pdy = sy;
    return 1;
}

// Applies only when the plane is taller than the client and its top lies above the client's top;
// it then moves yTop onto the client top, e.g. yTop 900 in a client 400 high gives dy -500.
ULONG OPlaneClient::homePosition()
{
    const OSize c = clientSize();
    if (planeSize_.cx > 0 && planeSize_.cy > 0 && c.cy < planeRect_.height() && planeRect_.yTop > c.cy)
        return movePlane(0, c.cy - planeRect_.yTop, 0);
    return 0;
}

// The mirror of homePosition: it moves the plane's bottom onto 0, e.g. yBottom -600 gives dy 600.
ULONG OPlaneClient::endPosition()
{
    const OSize c = clientSize();
    if (planeSize_.cx > 0 && planeSize_.cy > 0 && c.cy < planeRect_.height() && planeRect_.yBottom < 0)
        return movePlane(0, -planeRect_.yBottom, 0);
    return 0;
}

// Disabling from the enabled state starts a fresh pending area, and a repeated disable keeps what
// was collected. Enabling takes the area gathered by mDraw and invalidates it.
ULONG OPlaneClient::enableDraw(ULONG flag)
{
    ORect repaint;
    bool invalid = false;
    {
        PaintLock lock(paintLock_);
        if (!flag) {
            if (!drawDisabled_) {
                drawDisabled_ = 1;
                pendingSet_ = 0;
            }
            return 1;
        }
        drawDisabled_ = 0;
        if (pendingSet_) {
            repaint = pending_;
            invalid = true;
            pendingSet_ = 0;
        }
    }
    // Outside the lock: a synchronous paint of the window takes it.
    if (invalid)
        invalidate(repaint, FALSE);
    return 1;
}

// The client rectangle is mapped to desktop coordinates so that the shift of its lower left since
// the last size, which resized takes, shows how far the client moved on screen.
ULONG OPlaneClient::evSize(OSize& newSize, OSize&)
{
    ORect mapped(0, 0, newSize.cx, newSize.cy);
    mapToDesktop(mapped);
    // Without a plane the bars are zeroed and only the rectangle is recorded, so the next resize
    // measures from here.
    if (planeKind_ == 0) {
        if (hbar_)
            hbar_->setPosition(0, 0, 0);
        if (vbar_)
            vbar_->setPosition(0, 0, 0);
        lastClientRect_ = mapped;
        return 1;
    }
    planeRect_ = OPlaneGeometry::resized(planeRect_, newSize, mapped.xLeft - lastClientRect_.xLeft,
                                         mapped.yBottom - lastClientRect_.yBottom);
    lastClientRect_ = mapped;
    // These are the same bar formulas as updateScrollbars, but using the new size.
    if (hbar_)
        hbar_->setPosition(-planeRect_.xLeft, newSize.cx, planeRect_.width());
    if (vbar_)
        vbar_->setPosition(planeRect_.yBottom + planeRect_.height() - newSize.cy, newSize.cy, planeRect_.height());
    return 1;
}

// Records the current client rectangle in desktop coordinates so the next evSize measures its
// shift from here.
void OPlaneClient::mapPointsToNearestFrame()
{
    ORect r;
    queryRect(r);
    mapToDesktop(r);
    lastClientRect_ = r;
}

ULONG OPlaneClient::evSetFocus(ULONG)
{
    return 0;
}

// ---------------------------------------------------------------------------
// Scroll bars and keys

ULONG OPlaneClient::evHScrollLineLeft(OScrollbar*, LONG)
{
    // A line is a fixed 20 units; scrolling left moves the plane right so its left part comes into
    // view.
    movePlane(20, 0, 0);
    return 1;
}

ULONG OPlaneClient::evHScrollLineRight(OScrollbar*, LONG)
{
    movePlane(-20, 0, 0);
    return 1;
}

ULONG OPlaneClient::evHScrollPageLeft(OScrollbar*, LONG)
{
    const LONG w = clientSize().cx;
    // A page is the client width less a tenth; a width of 400 scrolls by 360.
    movePlane(w - w / 10, 0, 0);
    return 1;
}

ULONG OPlaneClient::evHScrollPageRight(OScrollbar*, LONG)
{
    const LONG w = clientSize().cx;
    movePlane(w / 10 - w, 0, 0);
    return 1;
}

ULONG OPlaneClient::evHScrollSliderTrack(OScrollbar*, LONG pos)
{
    // The slider position equals -xLeft, so the move puts xLeft at -pos; pos 300 with xLeft -100
    // gives dx -200.
    movePlane(-pos - planeRect_.xLeft, 0, MOVE_NOBARS);
    return 1;
}

ULONG OPlaneClient::evHScrollSliderPosition(OScrollbar*, LONG pos)
{
    // Only the bar is set; the tracking events moved the plane.
    if (hbar_)
        hbar_->setPosition(pos);
    return 1;
}

ULONG OPlaneClient::evHScrollEndScroll(OScrollbar*, LONG)
{
    return 1;
}

ULONG OPlaneClient::evVScrollLineUp(OScrollbar*, LONG)
{
    // Line up moves the plane down, bringing its upper part into view.
    movePlane(0, -20, 0);
    return 1;
}

ULONG OPlaneClient::evVScrollLineDown(OScrollbar*, LONG)
{
    movePlane(0, 20, 0);
    return 1;
}

ULONG OPlaneClient::evVScrollPageUp(OScrollbar*, LONG)
{
    const LONG h = clientSize().cy;
    movePlane(0, h / 10 - h, 0);
    return 1;
}

ULONG OPlaneClient::evVScrollPageDown(OScrollbar*, LONG)
{
    const LONG h = clientSize().cy;
    movePlane(0, h - h / 10, 0);
    return 1;
}

ULONG OPlaneClient::evVScrollSliderTrack(OScrollbar*, LONG pos)
{
    const LONG h = clientSize().cy;
    // This inverts the vertical bar formula: the target yBottom is pos + h - height. With h 400,
    // height 1000 and pos 100, the target is -500.
    movePlane(0, pos + h - planeRect_.height() - planeRect_.yBottom, MOVE_NOBARS);
    return 1;
}

ULONG OPlaneClient::evVScrollSliderPosition(OScrollbar*, LONG pos)
{
    if (vbar_)
        vbar_->setPosition(pos);
    return 1;
}

ULONG OPlaneClient::evVScrollEndScroll(OScrollbar*, LONG)
{
    return 1;
}

void OPlaneClient::virtualKeyDown(OCharEvent& event)
{
    // Arrow keys are posted to the bar as virtual keys, so the bar produces its own scroll events,
    // which return through the plane.
    auto postTo = [](OScrollbar* bar, USHORT vk) {
        if (bar)
            WinPostMsg(bar->handle(), WM_CHAR, MPFROMSHORT(KC_VIRTUALKEY), MPFROM2SHORT(0, vk));
    };
    switch (event.virtualKey()) {
    case VK_END:
        endPosition();
        break;
    case VK_HOME:
        homePosition();
        break;
    case VK_LEFT:
    case VK_RIGHT:
        postTo(hbar_, event.virtualKey());
        break;
    case VK_UP:
        // With Ctrl held, up and down become page keys.
        postTo(vbar_, event.isCtrlKeyDown() ? VK_PAGEUP : VK_UP);
        break;
    case VK_DOWN:
        postTo(vbar_, event.isCtrlKeyDown() ? VK_PAGEDOWN : VK_DOWN);
        break;
    // Any other key is left unprocessed for other handlers.
    default:
        return;
    }
    event.setProcessed();
}

// ---------------------------------------------------------------------------
// Painting

void OPlaneClient::fillBox(const ORect& area)
{
    if (isEmpty(area))
        return;
    // GpiBox takes inclusive corners, so the exclusive right and top edges are reduced by one;
    // area 0..10 fills pixels 0 to 9.
    POINTL from{area.xLeft, area.yBottom}, to{area.xRight - 1, area.yTop - 1};
    GpiMove(ps_.handle(), &from);
    GpiBox(ps_.handle(), DRO_FILL, &to, 0, 0);
}

void OPlaneClient::line(LONG x1, LONG y1, LONG x2, LONG y2)
{
    POINTL from{x1, y1}, to{x2, y2};
    GpiMove(ps_.handle(), &from);
    GpiLine(ps_.handle(), &to);
}

ULONG OPlaneClient::evPaint()
{
    // The paint space is built over the client's kept space for this paint only.
    OPaintPS ps(*this, ps_);
    mDraw(ps);
    return 1;
}

void OPlaneClient::mDraw(OPaintPS& ps)
{
    // The lock is held for the whole paint, and enableDraw takes the same lock.
    PaintLock lock(paintLock_);
    ORect p = ps.queryPaintRect();
    // While drawing is disabled, each paint area is merged into one bounding box and nothing is
    // drawn; pending 0,0,100,50 with p 80,40,200,60 becomes 0,0,200,60.
    if (drawDisabled_) {
        if (!pendingSet_) {
            pending_ = p;
            pendingSet_ = 1;
        } else {
            pending_ = ORect(std::min(pending_.xLeft, p.xLeft), std::min(pending_.yBottom, p.yBottom),
                             std::max(pending_.xRight, p.xRight), std::max(pending_.yTop, p.yTop));
        }
        return;
    }
    ORect w;
    queryRect(w);
    if (isEmpty(w))
        return;
    const HPS hps = ps_.handle();
    const ORect& pl = planeRect_;
    // v is the visible part of the plane: the plane rectangle cut at 0 on the left and bottom and
    // at the window's right and top.
    const ORect v(std::max<LONG>(pl.xLeft, 0), std::max<LONG>(pl.yBottom, 0), std::min(pl.xRight, w.xRight),
                  std::min(pl.yTop, w.yTop));
    // inColor restores this colour after each decoration, so fillBox for the margins keeps using
    // the base colour.
    const LONG previous = GpiQueryColor(hps);
    auto inColor = [&](const OColor& c, auto draw) {
        GpiSetColor(hps, colorValue(c));
        draw();
        GpiSetColor(hps, previous);
    };

    // When the paint area misses the plane, or there is no plane, the whole area gets background.
    // With a plane, a pale one-pixel outline is drawn just outside each plane edge that lies in
    // the area.
    const bool overlaps = p.xLeft < v.xRight && p.xRight > v.xLeft && p.yBottom < v.yTop && p.yTop > v.yBottom;
    if (!overlaps || planeKind_ == 0) {
        fillBox(p);
        if (planeKind_ == 0)
            return;
        inColor(OColor::PALEGRAY, [&] {
            if (p.xLeft <= v.xRight && v.xRight < p.xRight)
                line(v.xRight, std::max(w.yBottom, v.yBottom), v.xRight, std::min(w.yTop, v.yTop - 1));
            if (p.yBottom < v.yBottom && v.yBottom <= p.yTop)
                line(std::max(w.xLeft, v.xLeft - 1), v.yBottom - 1, std::min(w.xRight, v.xRight), v.yBottom - 1);
            if (p.xLeft < v.xLeft && v.xLeft <= p.xRight)
                line(v.xLeft - 1, std::max(w.yBottom, v.yBottom), v.xLeft - 1, std::min(w.yTop, v.yTop - 1));
            if (p.yBottom <= v.yTop && v.yTop < p.yTop)
                line(std::max(w.xLeft, v.xLeft - 1), v.yTop, std::min(w.xRight, v.xRight), v.yTop);
        });
        return;
    }

    // The margins outside the visible plane, each cut off P in turn.
    if (p.xLeft < v.xLeft) {
        // Left margin: it is filled, and the pale outline is drawn one pixel left of the plane. p
        // is then trimmed so the later margins do not paint it again.
        const ORect a(p.xLeft, p.yBottom, std::min(p.xRight, v.xLeft), p.yTop);
        fillBox(a);
        if (p.xRight >= v.xLeft)
            inColor(OColor::PALEGRAY, [&] {
                line(v.xLeft - 1, std::max(a.yBottom, v.yBottom), v.xLeft - 1, std::min(a.yTop, v.yTop));
            });
        p.xLeft = a.xRight;
    }
    // Right margin: a pale line runs along the right edge, with a dark band two pixels wide beside
    // it that stops two pixels below the top.
    if (p.xRight > v.xRight) {
        const ORect a(std::max(p.xLeft, v.xRight), p.yBottom, p.xRight, p.yTop);
        fillBox(a);
        if (p.xLeft <= v.xRight) {
            inColor(OColor::PALEGRAY, [&] {
                line(v.xRight, std::max(a.yBottom, v.yBottom), v.xRight, std::min(a.yTop, v.yTop));
            });
            inColor(OColor::DARKGRAY, [&] {
                fillBox(ORect(v.xRight + 1, std::max(a.yBottom, v.yBottom), v.xRight + 3,
                              std::min(a.yTop, v.yTop - 2)));
            });
        }
        p.xRight = a.xLeft;
    }
    // Bottom margin: a dark line runs under the plane, with a band two pixels deep starting two
    // pixels in from the left, matching the right band.
    if (p.yBottom < v.yBottom) {
        const ORect a(p.xLeft, p.yBottom, p.xRight, std::min(p.yTop, v.yBottom));
        fillBox(a);
        if (p.yTop >= v.yBottom)
            inColor(OColor::DARKGRAY, [&] {
                line(std::max(a.xLeft, v.xLeft), v.yBottom - 1, std::min(a.xRight + 1, v.xRight), v.yBottom - 1);
                fillBox(ORect(std::max(a.xLeft, v.xLeft + 2), v.yBottom - 3, std::min(a.xRight + 1, v.xRight + 3),
                              v.yBottom - 1));
            });
        p.yBottom = a.yTop;
    }
    // Top margin: only a pale line is drawn, along the top edge; after the four steps p lies
    // within v.
    if (p.yTop > v.yTop) {
        const ORect a(p.xLeft, std::max(p.yBottom, v.yTop), p.xRight, p.yTop);
        fillBox(a);
        if (p.yBottom <= v.yTop)
            inColor(OColor::PALEGRAY, [&] {
                line(std::max(a.xLeft, v.xLeft), v.yTop, std::min(a.xRight, v.xRight), v.yTop);
            });
        p.yTop = a.yBottom;
    }

    ORect s;
    if (frameSet_) {
        // f is the frame in client coordinates, clipped to the window; parts of p outside it get
        // the surround colour and p is trimmed to the frame.
        const ORect f(std::max<LONG>(0, frame_.xLeft + pl.xLeft), std::max<LONG>(0, frame_.yBottom + pl.yBottom),
                      std::min(w.xRight, frame_.xRight + pl.xRight), std::min(w.yTop, frame_.yTop + pl.yTop));
        auto surround = [&](const ORect& a) {
            if (isEmpty(a))
                return;
            RECTL r = rectl(a);
            WinFillRect(hps, &r, colorValue(frameSurround_));
        };
        if (p.xLeft < f.xLeft) {
            surround(ORect(p.xLeft, p.yBottom, std::min(p.xRight, f.xLeft), p.yTop));
            p.xLeft = std::min(p.xRight, f.xLeft);
        }
        if (p.xRight > f.xRight) {
            surround(ORect(std::max(p.xLeft, f.xRight), p.yBottom, p.xRight, p.yTop));
            p.xRight = std::max(p.xLeft, f.xRight);
        }
        if (p.yBottom < f.yBottom) {
            surround(ORect(p.xLeft, p.yBottom, p.xRight, std::min(p.yTop, f.yBottom)));
            p.yBottom = std::min(p.yTop, f.yBottom);
        }
        if (p.yTop > f.yTop) {
            surround(ORect(p.xLeft, std::max(p.yBottom, f.yTop), p.xRight, p.yTop));
            p.yTop = std::max(p.yBottom, f.yTop);
        }
        // Inside a frame, source coordinates are relative to the frame's lower left. A frame at
        // plane x 100 with xLeft -50 gives fx 50, so p.xLeft 60 becomes 10.
        const LONG fx = frame_.xLeft + pl.xLeft, fy = frame_.yBottom + pl.yBottom;
        s = ORect(p.xLeft - fx, p.yBottom - fy, p.xRight - fx, p.yTop - fy);
    } else {
        // Without a frame, source coordinates are plane coordinates; with xLeft -300, client x 0
        // is plane x 300.
        s = ORect(p.xLeft - pl.xLeft, p.yBottom - pl.yBottom, p.xRight - pl.xLeft, p.yTop - pl.yBottom);
    }
    // Content is drawn only when a plane control is attached and part of the area remains.
    if (plane_ && !isEmpty(p))
        plane_->mDraw(ps, p, s);

    // Decorations come after the content so they lie on top: corners, marks, then the highlight.
    drawCorner(ps);
    if (marksShown_) {
        // During a move or resize the active mark is drawn with handles 0 and the others with 1.
        if (moving_ || resizing_) {
            drawMarkRect(activeMark_, 0);
            for (LONG i = 0; i < markCount_; ++i)
                if (i != activeMark_)
                    drawMarkRect(i, 1);
        } else {
            drawMarkRect(1);
        }
    }
    drawHiliteArea();
}

// ---------------------------------------------------------------------------
// Corner markers

LONG OPlaneClient::cornerStep() const
{
    // A twentieth of the smaller plane side, by integer division: 400 by 300 gives 15, and a side
    // under 20 gives 0.
    return std::min(planeSize_.cx, planeSize_.cy) / 20;
}

ORect OPlaneClient::cornerArea(ULONG corner) const
{
    // Returns the rectangle covering one corner marker, for invalidation; the bits match
    // ATTR_CORNER_RT, RB, LT and LB. With a step of 15, the right top area starts at xRight-16 and
    // yTop-17.
    const LONG s = cornerStep();
    const ORect& r = planeRect_;
    switch (corner) {
    case 0x1:  // right top
        return ORect(r.xRight - s - 1, r.yTop - s - 2, r.xRight, r.yTop);
    case 0x2:  // right bottom
        return ORect(r.xRight - s - 1, r.yBottom, r.xRight, r.yBottom + s + 2);
    case 0x4:  // left top
        return ORect(r.xLeft, r.yTop - s - 2, r.xLeft + s + 2, r.yTop);
    default:   // left bottom
        return ORect(r.xLeft, r.yBottom, r.xLeft + s + 2, r.yBottom + s + 2);
    }
}

void OPlaneClient::drawCorner(OPresentationSpace& ps)
{
    // The radius is 40 percent of the step, at least 1, so a step of 15 gives 6. Centres lie half
    // a step inside each corner, in bit order.
    const LONG s = cornerStep(), radius = std::max<LONG>(1, s * 40 / 100);
    const ORect& r = planeRect_;
    const POINTL centres[4] = {{r.xRight - s / 2 - 1, r.yTop - s / 2 - 1},
                               {r.xRight - s / 2 - 1, r.yBottom + s / 2},
                               {r.xLeft + s / 2, r.yTop - s / 2 - 1},
                               {r.xLeft + s / 2, r.yBottom + s / 2}};
    const LONG previous = GpiQueryColor(ps.handle());
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        if (!corners_.contains(OAttr(1u << i)))
            continue;
        // The colour is changed and restored only if at least one corner is drawn.
        if (!any)
            GpiSetColor(ps.handle(), colorValue(OColor::PALEGRAY));
        any = true;
        POINTL c = centres[i];
        GpiMove(ps.handle(), &c);
        ps.fillArc(OSize(radius, radius));
    }
    if (any)
        GpiSetColor(ps.handle(), previous);
}

void OPlaneClient::setCorner(OAttr corners, ULONG invalidateIt)
{
    // Corners are only added, never removed; a bit already set is skipped, so only newly set
    // corners are invalidated.
    for (ULONG bit = 0x1; bit <= 0x8; bit <<= 1) {
        if (!corners.contains(OAttr(bit)) || corners_.contains(OAttr(bit)))
            continue;
        corners_ |= OAttr(bit);
        if (invalidateIt)
            invalidate(cornerArea(bit), FALSE);
    }
}

void OPlaneClient::resetCorner(ULONG invalidateIt)
{
    // Every set corner is cleared, and its area is invalidated if asked.
    for (ULONG bit = 0x1; bit <= 0x8; bit <<= 1) {
        if (!corners_.contains(OAttr(bit)))
            continue;
        corners_ &= ~OAttr(bit);
        if (invalidateIt)
            invalidate(cornerArea(bit), FALSE);
    }
}
