// The plane's rubber-band marks and its highlight.
//
// Marks, their handles and the highlight are drawn by inverting, so a
// figure drawn twice is gone. Every operation keeps what is on the screen
// in step with the flags: while marks are shown, the screen holds every
// committed mark with its handles, except that during a drag the active
// mark shows as its outline only. Painting draws the same from the flags.
#include "framework/graphics/OPlane.h"

#include "framework/graphics/OPlaneGeometry.h"
#include "platform/api/gpi.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// This is half a handle's side, and also the reach of its hit test: a hit counts within [at-4,
// at+4) on each axis.
constexpr LONG HANDLE_REACH = 4;

// A mark with its corners ordered.
ORect ordered(const ORect& r)
{
    // During a drag the moving corner is always xRight/yTop, so a stored mark may have its corners
    // swapped; ordering restores left ≤ right and bottom ≤ top.
    return ORect(std::min(r.xLeft, r.xRight), std::min(r.yBottom, r.yTop), std::max(r.xLeft, r.xRight),
                 std::max(r.yBottom, r.yTop));
}

// The handle points of a mark (client corners x1, y1, x2, y2) in the order
// the handles are drawn and hit-tested: parts 1, 4, 2, 3, 5, 6, 7, 8.
struct Handle {
    ULONG part;
    POINTL at;
};

// The midpoints use integer division, so the handle for parts 5–8 sits at the lower middle pel
// when the span is odd.
std::array<Handle, 8> handlesOf(const ORect& m)
{
    const LONG xm = (m.xLeft + m.xRight) / 2, ym = (m.yBottom + m.yTop) / 2;
    return {{{1, {m.xLeft, m.yBottom}},
             {4, {m.xRight, m.yTop}},
             {2, {m.xLeft, m.yTop}},
             {3, {m.xRight, m.yBottom}},
             {5, {xm, m.yBottom}},
             {6, {xm, m.yTop}},
             {7, {m.xLeft, ym}},
             {8, {m.xRight, ym}}}};
}

// Parts 7 and 8 (the left and right midpoints) fall to the default, the west-east pointer.
const OPointerHandle& pointerOfPart(ULONG part)
{
    switch (part) {
    case 1:
    case 4:
        return OPointerHandle::sizeNESW;
    case 2:
    case 3:
        return OPointerHandle::sizeNWSE;
    case 5:
    case 6:
        return OPointerHandle::sizeNS;
    default:
        return OPointerHandle::sizeWE;
    }
}

// Saves the four attributes the figures change and sets them for inverting
// in a colour; restores them when it goes.
class InvertingAttrs {
public:
    // The four attributes are saved before they are changed, and the destructor restores all four.
    // A figure drawn in this scope therefore leaves the presentation space as it found it. Copying
    // is deleted so that the restore happens only once.
    InvertingAttrs(HPS hps, const OColor& color)
        : hps_(hps), color_(GpiQueryColor(hps)), mix_(GpiQueryMix(hps)), backMix_(GpiQueryBackMix(hps)),
          pattern_(GpiQueryPattern(hps))
    {
        // With XOR set for both the foreground and the background mix, drawing a figure a second
        // time restores the pixels. The erase-by-redraw bookkeeping throughout this file relies on
        // that.
        GpiSetColor(hps, static_cast<LONG>(color()));
        GpiSetMix(hps, FM_XOR);
        GpiSetBackMix(hps, BM_XOR);
        GpiSetPattern(hps, PATSYM_SOLID);
    }
    ~InvertingAttrs()
    {
        GpiSetMix(hps_, mix_);
        GpiSetBackMix(hps_, backMix_);
        GpiSetColor(hps_, color_);
        GpiSetPattern(hps_, pattern_);
    }
    InvertingAttrs(const InvertingAttrs&) = delete;
    InvertingAttrs& operator=(const InvertingAttrs&) = delete;

private:
    HPS hps_;
    LONG color_, mix_, backMix_, pattern_;
};

// Shifts the two coordinates of a mark together so that both lie in
// [0, extent - 1] when they can.
void holdOnAxis(LONG& a, LONG& b, LONG extent)
{
    const LONG low = std::min(a, b), high = std::max(a, b);
    LONG d = 0;
    // The low end is tested first. So a=-5 and b=40 with extent 100 shift by 5 to 0 and 45, and a
    // mark longer than the extent keeps its low edge at 0 while its high edge stays beyond.
    if (low < 0)
        d = -low;
    else if (high >= extent)
        d = extent - 1 - high;
    a += d;
    b += d;
}

// GpiBox draws from the current position to the given corner, so the move must come first.
void box(HPS hps, LONG control, LONG x1, LONG y1, LONG x2, LONG y2)
{
    POINTL from{x1, y1}, to{x2, y2};
    GpiMove(hps, &from);
    GpiBox(hps, control, &to, 0, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Drawing and hit tests

ORect OPlaneClient::markInClient(LONG index) const
{
    // Marks are stored in plane coordinates; adding the plane's client offset converts them.
    const ORect& m = marks_[index];
    return ORect(planeRect_.xLeft + m.xLeft, planeRect_.yBottom + m.yBottom, planeRect_.xLeft + m.xRight,
                 planeRect_.yBottom + m.yTop);
}

bool OPlaneClient::onPlane(LONG x, LONG y) const
{
    return x >= 0 && x < planeSize_.cx && y >= 0 && y < planeSize_.cy;
}

void OPlaneClient::drawMarkRect(LONG index, ULONG handles)
{
    // Only the slot range is checked, not markCount_, because the slot just past the last mark
    // holds a mark being drawn (activeMark_ == markCount_).
    if (index < 0 || index >= MAX_MARKS)
        return;
    const HPS hps = ps_.handle();
    InvertingAttrs attrs(hps, OColor::WHITE);
    const ORect m = markInClient(index);
    box(hps, DRO_OUTLINE, m.xLeft, m.yBottom, m.xRight, m.yTop);
    if (!handles)
        return;
    // Handle squares are clipped to the plane rectangle, the same way each time, so a second draw
    // still erases exactly what the first one drew.
    const ORect& pl = planeRect_;
    for (const Handle& h : handlesOf(m))
        box(hps, DRO_OUTLINEFILL, std::max(pl.xLeft, h.at.x - HANDLE_REACH),
            std::max(pl.yBottom, h.at.y - HANDLE_REACH), std::min(pl.xRight, h.at.x + HANDLE_REACH),
            std::min(pl.yTop, h.at.y + HANDLE_REACH));
}

void OPlaneClient::drawMarkRect(ULONG handles)
{
    for (LONG i = 0; i < markCount_; ++i)
        drawMarkRect(i, handles);
}

ULONG OPlaneClient::checkMarkBox(LONG* index, ULONG* part, OPoint p)
{
    // The first hit wins, in mark order and then in handle order. Callers test handles before
    // interiors, so a point on a handle resizes rather than moves.
    for (LONG i = 0; i < markCount_; ++i)
        for (const Handle& h : handlesOf(markInClient(i)))
            if (h.at.x - HANDLE_REACH <= p.x && p.x < h.at.x + HANDLE_REACH && h.at.y - HANDLE_REACH <= p.y &&
                p.y < h.at.y + HANDLE_REACH) {
                if (index)
                    *index = i;
                if (part)
                    *part = h.part;
                return 1;
            }
    return 0;
}

ULONG OPlaneClient::checkMarkRect(LONG* index, OPoint p)
{
    for (LONG i = 0; i < markCount_; ++i) {
        const ORect m = markInClient(i);
        // Strict comparisons leave the outline itself out of the interior.
        if (m.xLeft < p.x && p.x < m.xRight && m.yBottom < p.y && p.y < m.yTop) {
            if (index)
                *index = i;
            return 1;
        }
    }
    return 0;
}

ULONG OPlaneClient::queryMarkRect(LONG index, ORect& rect)
{
    if (index < 0 || index >= markCount_)
        return 0;
    // While marks are hidden, 0 is returned and rect is left untouched.
    if (marksShown_)
        rect = ordered(marks_[index]);
    return marksShown_;
}

// ---------------------------------------------------------------------------
// The application's operations

void OPlaneClient::beginDrag()
{
    // Capture keeps button-up and move events coming when the pointer leaves the window, and the
    // timer drives the automatic scrolling in evTimer.
    setCapture();
    startTimer(MARK_TIMER, MARK_TIMER_MS);
}

void OPlaneClient::endDrag()
{
    // The capture is released only if this window holds it.
    if (WinQueryCapture(HWND_DESKTOP) == hwnd_)
        releaseCapture();
    stopTimer(MARK_TIMER);
    moving_ = resizing_ = 0;
}

// Removes whatever of the marks is on the screen and ends a drag, without
// telling anybody.
void OPlaneClient::takeMarksOffScreen()
{
    // During a drag the active mark shows only its outline, so one outline draw erases it; each
    // other mark carries its handles.
    if (moving_ || resizing_) {
        drawMarkRect(activeMark_, 0);
        for (LONG i = 0; i < markCount_; ++i)
            if (i != activeMark_)
                drawMarkRect(i, 1);
        endDrag();
    } else if (marksShown_) {
        drawMarkRect(1);
    }
}

void OPlaneClient::enableMark(LONG limit)
{
    // A limit from 0 to MAX_MARKS enables marking, and markLimit_ then caps button-3 additions.
    // Any other value, such as -1, disables marking; markCount_ is kept.
    if (limit >= 0 && limit <= MAX_MARKS) {
        markEnabled_ = 1;
        markLimit_ = limit;
        return;
    }
    // The screen is cleared while the flags still describe it, because takeMarksOffScreen reads
    // them.
    takeMarksOffScreen();
    markEnabled_ = markLocked_ = 0;
    markLimit_ = 0;
    marksShown_ = 0;
}

ULONG OPlaneClient::resetMark()
{
    // While marking is disabled the call returns 0 and nothing changes.
    if (!markEnabled_)
        return 0;
    takeMarksOffScreen();
    markCount_ = 0;
    marksShown_ = 0;
    return 1;
}

ULONG OPlaneClient::setMark(ORect rect, ULONG draw)
{
    if (!markEnabled_)
        return 0;
    takeMarksOffScreen();
    // Every earlier mark is replaced by this one, stored as given. With draw 0 the mark is
    // recorded as shown but not inverted here.
    marks_[0] = rect;
    markCount_ = 1;
    marksShown_ = 1;
    if (draw)
        drawMarkRect(0, 1);
    return 1;
}

ULONG OPlaneClient::addMark(ORect rect, ULONG draw)
{
    // When the marks are full or marking is disabled, the call returns 0.
    if (!markEnabled_ || markCount_ >= MAX_MARKS)
        return 0;
    // A drag in progress is ended first, so the added mark does not join it.
    if (moving_ || resizing_) {
        // A new mark being drawn is dropped; an existing one is committed
        // in order with its handles.
        drawMarkRect(activeMark_, 0);
        if (activeMark_ < markCount_) {
            marks_[activeMark_] = ordered(marks_[activeMark_]);
            drawMarkRect(activeMark_, 1);
        }
        endDrag();
    }
    marks_[markCount_] = rect;
    ++markCount_;
    marksShown_ = 1;
    if (draw)
        drawMarkRect(markCount_ - 1, 1);
    return 1;
}

void OPlaneClient::lockMark(ULONG locked)
{
    if (markEnabled_)
        markLocked_ = locked;
}

// ---------------------------------------------------------------------------
// The mouse

// A new mark at client point p in the active slot; it is dragged from its
// second corner when p lies on the plane.
void OPlaneClient::startNewMark(OPoint p, bool arrow)
{
    // The client point is converted to plane coordinates.
    const LONG x = p.x - planeRect_.xLeft, y = p.y - planeRect_.yBottom;
    marks_[activeMark_] = ORect(x, y, x, y);
    // When the point is off the plane, the slot holds a zero-size mark but no drag starts, and
    // markCount_ is not raised.
    if (!onPlane(x, y))
        return;
    drawMarkRect(activeMark_, 0);
    marksShown_ = 1;
    // The first corner stays at p while the second follows the pointer on both axes.
    resizing_ = dragX_ = dragY_ = 1;
    beginDrag();
    if (arrow)
        setPointerArrow();
}

void OPlaneClient::evButton1Down(OMouseEvent& event)
{
    if (!markingActive() || isDragging())
        return;
    // The highlight goes before any marking begins.
    takeHiliteAway();
    // The first click on an unfocused client only takes the focus.
    if (!hasFocus()) {
        setFocus();
        return;
    }
    const OPoint p(event.x(), event.y());
    LONG index = 0;
    ULONG part = 0;
    // With no marks shown, marking starts anew from slot 0.
    if (!marksShown_) {
        markCount_ = 0;
        activeMark_ = 0;
        startNewMark(p, true);
    } else if (checkMarkBox(&index, &part, p)) {
        activeMark_ = index;
        // Drawing with handles erases the mark, and the outline draw that follows shows it in the
        // outline-only drag state.
        drawMarkRect(index, 1);
        drawMarkRect(index, 0);
        resizing_ = 1;
        // Corners (parts 1–4) drag both axes, parts 5 and 6 (bottom and top midpoints) drag only
        // y, and parts 7 and 8 drag only x.
        dragX_ = part <= 4 || part >= 7;
        dragY_ = part <= 6;
        ORect& m = marks_[index];
        // Swapping makes the grabbed side xRight or yTop, the side evPointerMove moves. For
        // example, part 1 (left-bottom) swaps both axes. A swap on an axis that isn't dragged is
        // undone when markButtonUp orders the mark.
        if (part == 1 || part == 5 || part == 7 || part == 2)
            std::swap(m.xLeft, m.xRight);
        if (part == 1 || part == 5 || part == 7 || part == 3)
            std::swap(m.yBottom, m.yTop);
        beginDrag();
        setPointerArrow();
    } else if (checkMarkRect(&index, p)) {
        activeMark_ = index;
        drawMarkRect(index, 1);
        drawMarkRect(index, 0);
        // The anchor is the point the next move is measured from.
        moveAnchor_ = p;
        setPointerMove();
        moving_ = 1;
        beginDrag();
    } else {
        // A click outside every mark while marks are shown erases them all and starts a single new
        // mark.
        drawMarkRect(1);
        markCount_ = 0;
        activeMark_ = 0;
        startNewMark(p, false);
    }
}

void OPlaneClient::evButton3Down(OMouseEvent& event)
{
    // Button 3 is marked processed even when marking ignores it.
    event.setProcessed();
    if (!markingActive() || isDragging())
        return;
    takeHiliteAway();
    if (!hasFocus()) {
        setFocus();
        return;
    }
    // Button 3 adds a mark only below markLimit_, and it goes in the free slot after the last
    // mark.
    if (markCount_ >= markLimit_)
        return;
    activeMark_ = markCount_;
    startNewMark(OPoint(event.x(), event.y()), true);
}

void OPlaneClient::markButtonUp(OMouseEvent&)
{
    if (!moving_ && !resizing_)
        return;
    if (moving_)
        setPointerArrow();
    // The drag outline is erased before the flags are cleared.
    drawMarkRect(activeMark_, 0);
    moving_ = resizing_ = 0;
    const ORect m = ordered(marks_[activeMark_]);
    // A mark with any area is committed with its corners ordered, and a new one is counted. A
    // zero-width or zero-height mark is dropped: an existing one is replaced by the last mark, so
    // with count 3 a dropped mark 0 leaves count 2 and slot 0 holding the old slot 2.
    if (m.xRight != m.xLeft && m.yTop != m.yBottom) {
        marks_[activeMark_] = m;
        drawMarkRect(activeMark_, 1);
        if (activeMark_ == markCount_)
            ++markCount_;
    } else if (activeMark_ < markCount_) {
        --markCount_;
        marks_[activeMark_] = marks_[markCount_];
    }
    marksShown_ = markCount_ > 0;
    endDrag();
    // Listeners are told only after the flags and the screen agree.
    mMarkChanged();
}

void OPlaneClient::evButton1Up(OMouseEvent& event)
{
    markButtonUp(event);
}

void OPlaneClient::evButton3Up(OMouseEvent& event)
{
    event.setProcessed();
    markButtonUp(event);
}

void OPlaneClient::holdMarkOnPlane(ORect& m) const
{
    holdOnAxis(m.xLeft, m.xRight, planeSize_.cx);
    holdOnAxis(m.yBottom, m.yTop, planeSize_.cy);
}

void OPlaneClient::evPointerMove(OMouseEvent& event)
{
    event.setProcessed();
    if (!markingActive())
        return;
    const OPoint p(event.x(), event.y());
    ORect& m = marks_[activeMark_];
    if (resizing_) {
        drawMarkRect(activeMark_, 0);
        // The dragged corner is clamped to [0, cx-1]. The max with 0 keeps the range valid for an
        // empty plane, which std::clamp requires.
        if (dragX_)
            m.xRight = std::clamp<LONG>(p.x - planeRect_.xLeft, 0, std::max<LONG>(planeSize_.cx - 1, 0));
        if (dragY_)
            m.yTop = std::clamp<LONG>(p.y - planeRect_.yBottom, 0, std::max<LONG>(planeSize_.cy - 1, 0));
        // The old outline is erased before the change and the new one is drawn after it.
        drawMarkRect(activeMark_, 0);
        return;
    }
    if (moving_) {
        const OSize c = clientSize();
        // Outside the client, moves are ignored; the timer scrolls the plane instead.
        if (p.x < 0 || p.x >= c.cx || p.y < 0 || p.y >= c.cy)
            return;
        drawMarkRect(activeMark_, 0);
        // The delta is measured from the last pointer point, and the anchor follows the pointer
        // even when holdMarkOnPlane stops the mark.
        const LONG dx = p.x - moveAnchor_.x, dy = p.y - moveAnchor_.y;
        m = ORect(m.xLeft + dx, m.yBottom + dy, m.xRight + dx, m.yTop + dy);
        moveAnchor_ = p;
        holdMarkOnPlane(m);
        drawMarkRect(activeMark_, 0);
        return;
    }
    LONG index = 0;
    ULONG part = 0;
    // With no drag in progress, the pointer shape shows what a button-1 press would do here.
    if (marksShown_ && checkMarkBox(&index, &part, p))
        setPointer(pointerOfPart(part));
    else if (marksShown_ && checkMarkRect(&index, p))
        setPointerMove();
    else
        setPointerArrow();
}

ULONG OPlaneClient::evTimer(USHORT id)
{
    // Every path returns 1; a locked mark stops automatic scrolling.
    if (id != MARK_TIMER || !marksShown_ || !isDragging() || markLocked_)
        return 1;
    OPoint p;
    if (!queryPointerPos(p))
        return 1;
    mapFromDesktop(p);
    const OSize c = clientSize();
    // A positive step comes from a pointer beyond the low edge.
    LONG dx = OPlaneGeometry::autoScrollStep(p.x, c.cx), dy = OPlaneGeometry::autoScrollStep(p.y, c.cy);
    if (dx == 0 && dy == 0)
        return 1;
    movePlane(&dx, &dy, 0);
    drawMarkRect(activeMark_, 0);
    ORect& m = marks_[activeMark_];
    if (moving_) {
        // The plane moved by dx and dy in the client, so the mark shifts by -dx and -dy in plane
        // coordinates to keep its place under the pointer.
        m = ORect(m.xLeft - dx, m.yBottom - dy, m.xRight - dx, m.yTop - dy);
        holdMarkOnPlane(m);
    } else {
        // The dragged corner follows the scroll but stays on the plane, as
        // it does when the pointer moves.
        if (dragX_)
            m.xRight = std::clamp<LONG>(m.xRight - dx, 0, std::max<LONG>(planeSize_.cx - 1, 0));
        if (dragY_)
            m.yTop = std::clamp<LONG>(m.yTop - dy, 0, std::max<LONG>(planeSize_.cy - 1, 0));
    }
    drawMarkRect(activeMark_, 0);
    return 1;
}

// ---------------------------------------------------------------------------
// The highlight

// The highlight's box in client coordinates, its corners included: the
// area to invalidate reaches one pel beyond the right and top corners.
ORect OPlaneClient::hiliteInClient() const
{
    const ORect a = ordered(hilite_);
    return ORect(planeRect_.xLeft + a.xLeft, planeRect_.yBottom + a.yBottom, planeRect_.xLeft + a.xRight + 1,
                 planeRect_.yBottom + a.yTop + 1);
}

void OPlaneClient::takeHiliteAway()
{
    if (!hiliteShown_)
        return;
    // The flag is cleared before invalidating, so the repaint does not draw the highlight again.
    hiliteShown_ = 0;
    invalidate(hiliteInClient(), FALSE);
}

ULONG OPlaneClient::hiliteArea(ORect area, const OColor& color, const OColor& color2, ULONG scroll)
{
    hiliteColor_ = color;
    hiliteColor2_ = color2;
    // The old area is invalidated before it is replaced, so both the old and the new area are
    // repainted.
    if (hiliteShown_)
        invalidate(hiliteInClient(), FALSE);
    hilite_ = area;
    hiliteShown_ = 1;
    invalidate(hiliteInClient(), FALSE);
    if (scroll) {
        const OSize c = clientSize();
        const ORect a = ordered(area);
        // The highlight is scrolled into view only on request: low 5 at offset -40 gives dx 45.
        LONG dx = OPlaneGeometry::intoView(a.xLeft, a.xRight, planeRect_.xLeft, c.cx);
        LONG dy = OPlaneGeometry::intoView(a.yBottom, a.yTop, planeRect_.yBottom, c.cy);
        if (dx != 0 || dy != 0)
            movePlane(&dx, &dy, 0);
    }
    return 1;
}

void OPlaneClient::drawHiliteArea()
{
    if (!hiliteShown_)
        return;
    const HPS hps = ps_.handle();
    InvertingAttrs attrs(hps, hiliteColor_);
    box(hps, DRO_OUTLINEFILL, planeRect_.xLeft + hilite_.xLeft, planeRect_.yBottom + hilite_.yBottom,
        planeRect_.xLeft + hilite_.xRight, planeRect_.yBottom + hilite_.yTop);
}
