/*
 * Lays out an OControl's children. arrangeControls measures the visible tool bars and scroll bars
 * to get inner_, the insets left for the client, then stores position parameters for bars, scroll
 * bars and a sole main child, and applies them when asked. The size conversions read inner_, so
 * they reflect only the last arrangeControls call. The control attaches itself as a handler of its
 * own window in the constructor and detaches in the destructor.
 */
#include "framework/core/OControl.h"

#include "framework/controls/OScrollbar.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

namespace {

enum class Edge { None, Top, Bottom, Left, Right };

// The first matching position wins, in this order.
Edge edgeOf(const OAttr& attr)
{
    if (attr.contains(OControl::ATTR_POSTOP))
        return Edge::Top;
    if (attr.contains(OControl::ATTR_POSBOTTOM))
        return Edge::Bottom;
    if (attr.contains(OControl::ATTR_POSLEFT))
        return Edge::Left;
    if (attr.contains(OControl::ATTR_POSRIGHT))
        return Edge::Right;
    return Edge::None;
}

OSize barSize(OWindow* bar)
{
    ORect r;
    bar->queryRect(r);
    return OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
}

} // namespace

OControl::OControl(ULONG id, OWindow* parent) : OClientWindow(id, parent, CLASS_CONTROL)
{
    handleEventsFor(this);
    setBackgroundColor(OColor::PALEGRAY);
}

OControl::~OControl()
{
    stopHandlingEventsFor(this);
}

ULONG OControl::addControl(OScrollbar* scrollbar)
{
    if (!scrollbar)
        return ADD_REFUSED;
    // A second scroll bar of the same orientation replaces the first in the layout, though the
    // first keeps this control as parent.
    if (scrollbar->isHorizontal())
        hscroll_ = scrollbar;
    else
        vscroll_ = scrollbar;
    scrollbar->setParent(*this);
    return 0;
}

ULONG OControl::addControl(OWindow* control)
{
    if (!control || controlCount_ >= MAX_CONTROLS)
        return ADD_REFUSED;
    // arrangeControls fits a control only when it is the sole one; evSize moves all of them.
    controls_[controlCount_++] = control;
    control->setParent(*this);
    return 0;
}

ULONG OControl::addControl(OControlActionbar* bar, const OAttr& attr)
{
    if (!bar || barCount_ >= MAX_BARS)
        return ADD_REFUSED;
    bars_[barCount_++] = Bar{bar, attr};
    bar->setParent(*this);
    bar->setOwner(*this);
    return 0;
}

void OControl::arrangeControls(ULONG apply)
{
    ORect inner;
    // Each visible bar moves its edge inward: a 30-pel top bar, a 40-pel left bar and a 15-pel
    // vertical scroll bar give insets 40, 0, -15, -30 (left, bottom, right, top).
    for (LONG i = 0; i < barCount_; ++i) {
        if (bars_[i].attr.contains(ATTR_HIDDEN))
            continue;
        OSize s = barSize(bars_[i].window);
        switch (edgeOf(bars_[i].attr)) {
        case Edge::Top:
            inner.moveTop(-s.cy);
            break;
        case Edge::Bottom:
            inner.moveBottom(s.cy);
            break;
        case Edge::Left:
            inner.moveLeft(s.cx);
            break;
        case Edge::Right:
            inner.moveRight(-s.cx);
            break;
        case Edge::None:
            break;
        }
    }
    OSize s;
    // A scroll bar counts only when querySize returns non-zero.
    if (vscroll_ && vscroll_->querySize(s))
        inner.moveRight(-s.cx);
    if (hscroll_ && hscroll_->querySize(s))
        inner.moveBottom(s.cy);
    inner_ = inner;

    // Top and bottom bars span the full width, stacked from the edges in
    // table order; left and right bars stand between them.
    ORect run;
    for (int pass = 0; pass < 2; ++pass) {
        for (LONG i = 0; i < barCount_; ++i) {
            if (bars_[i].attr.contains(ATTR_HIDDEN))
                continue;
            OControlActionbar* bar = bars_[i].window;
            OSize b = barSize(bar);
            Edge edge = edgeOf(bars_[i].attr);
            // Each top bar sits at run's current top, and run.moveTop pushes the next one below
            // it; bottom bars stack upward the same way.
            if (pass == 0 && edge == Edge::Top) {
                bar->setPosParams(ORect(0, 0, 0, b.cy), ORect(0, run.yTop, 0, run.yTop),
                                  WPOS_XADJUST | WPOS_YTOPADJUST | WPOS_YBOTTOMPIXEL);
                run.moveTop(-b.cy);
            } else if (pass == 0 && edge == Edge::Bottom) {
                bar->setPosParams(ORect(0, 0, 0, b.cy), ORect(0, run.yBottom, 0, run.yBottom),
                                  WPOS_XADJUST | WPOS_YBOTTOMADJUST | WPOS_YTOPPIXEL);
                run.moveBottom(b.cy);
            } else if (pass == 1 && edge == Edge::Left) {
                bar->setPosParams(ORect(0, 0, b.cx, 0), ORect(run.xLeft, run.yBottom, run.xLeft, run.yTop),
                                  WPOS_XLEFTADJUST | WPOS_XRIGHTPIXEL | WPOS_YADJUST);
                run.moveLeft(b.cx);
            } else if (pass == 1 && edge == Edge::Right) {
                bar->setPosParams(ORect(0, 0, b.cx, 0), ORect(run.xRight, run.yBottom, run.xRight, run.yTop),
                                  WPOS_XRIGHTADJUST | WPOS_XLEFTPIXEL | WPOS_YADJUST);
                run.moveRight(-b.cx);
            }
        }
    }
    // Its width is the gap between run and inner on the right: run.xRight -10 after a right bar
    // and inner.xRight -25 give 15.
    if (vscroll_)
        vscroll_->setPosParams(ORect(0, 0, run.xRight - inner.xRight, 0),
                               ORect(run.xRight, inner.yBottom, run.xRight, inner.yTop),
                               WPOS_XRIGHTADJUST | WPOS_YADJUST | WPOS_XLEFTPIXEL);
    if (hscroll_)
        hscroll_->setPosParams(ORect(0, 0, 0, inner.yBottom - run.yBottom),
                               ORect(inner.xLeft, run.yBottom, inner.xRight, run.yBottom),
                               WPOS_XADJUST | WPOS_YBOTTOMADJUST | WPOS_YTOPPIXEL);
    // With two or more main controls none is fitted here.
    if (controlCount_ == 1)
        controls_[0]->setPosParams(ORect(), inner, WPOS_ALLADJUST);

    // A zero apply only stores the parameters.
    if (!apply)
        return;
    for (LONG i = 0; i < barCount_; ++i)
        bars_[i].window->mSetWindowPos();
    if (hscroll_)
        hscroll_->mSetWindowPos();
    if (vscroll_)
        vscroll_->mSetWindowPos();
    if (controlCount_ == 1)
        controls_[0]->mSetWindowPos();
}

void OControl::setBarHidden(ULONG id, bool hidden, ULONG apply)
{
    // Every bar with a matching id changes; with no match the layout is still recomputed.
    for (LONG i = 0; i < barCount_; ++i) {
        OControlActionbar* bar = bars_[i].window;
        if (bar->queryId() != id)
            continue;
        if (hidden) {
            bars_[i].attr |= ATTR_HIDDEN;
            bar->hide();
        } else {
            bars_[i].attr &= ~ATTR_HIDDEN;
            bar->show();
        }
    }
    arrangeControls(apply);
}

void OControl::hideControl(ULONG id, ULONG apply)
{
    setBarHidden(id, true, apply);
}

void OControl::showControl(ULONG id, ULONG apply)
{
    setBarHidden(id, false, apply);
}

ULONG OControl::evSize(OSize&, OSize&)
{
    for (LONG i = 0; i < barCount_; ++i)
        bars_[i].window->mSetWindowPos();
    if (hscroll_)
        hscroll_->mSetWindowPos();
    if (vscroll_)
        vscroll_->mSetWindowPos();
    for (LONG i = 0; i < controlCount_; ++i)
        controls_[i]->mSetWindowPos();
    return 1;
}

ULONG OControl::evPaint()
{
    OPaintPS ps(*this);
    ORect r = ps.queryPaintRect();
    RECTL rcl{r.xLeft, r.yBottom, r.xRight, r.yTop};
    // Only the invalid rectangle is filled, with the raw colour value, index or RGB.
    WinFillRect(ps.handle(), &rcl, static_cast<LONG>(queryBackgroundColor()()));
    return 1;
}

ULONG OControl::calcWindowSizeFromClient(OSize& size)
{
    // Non-positive sizes give 0 and leave size unchanged.
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    // Adds the insets: 40, 0, -15, -30 and a 200 by 100 client give 255 by 130.
    size.cx = inner_.xLeft + size.cx - inner_.xRight;
    size.cy = inner_.yBottom + size.cy - inner_.yTop;
    return 1;
}

BOOL OControl::setWindowSizeToClient(OSize size)
{
    return calcWindowSizeFromClient(size) ? setSize(size) : FALSE;
}

OSize& OControl::queryClientSize(OSize& size)
{
    RECTL r{0, 0, 0, 0};
    WinQueryWindowRect(hwnd_, &r);
    // Subtracts the insets: a 255 by 130 window gives 200 by 100; a failed query leaves r zero,
    // giving -55 by -30.
    size = OSize(r.xRight + inner_.xRight - inner_.xLeft, r.yTop + inner_.yTop - inner_.yBottom);
    return size;
}
