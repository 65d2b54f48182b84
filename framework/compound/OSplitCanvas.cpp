/*
 * Lays out child windows along one axis of a client window, with the placement arithmetic kept in
 * static functions over a plain entry table so that it runs apart from the window. A resize
 * recomputes each entry's span from its share only when the extent along the axis changes. It then
 * places every child inside its span, less half a bar on each inner side. A pointer press over a
 * bar, or the Ctrl+Alt key, starts a system tracking rectangle. A finished drag moves that bar's
 * end, shares the two neighbours' percentages out anew, repositions the two windows and repaints.
 */
#include "framework/compound/OSplitCanvas.h"

#include "framework/core/OPointerHandle.h"
#include "platform/api/gpi.h"
#include "platform/api/track.h"

#include <algorithm>
#include <cstdint>

namespace {

LONG colorValue(const OColor& c)
{
    return static_cast<LONG>(c());
}

void fill(HPS hps, LONG left, LONG bottom, LONG right, LONG top, const OColor& color)
{
    RECTL r{left, bottom, right, top};
    WinFillRect(hps, &r, colorValue(color));
}

void line(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, const OColor& color)
{
    POINTL from{x1, y1}, to{x2, y2};
    GpiSetColor(hps, colorValue(color));
    GpiSetCurrentPosition(hps, &from);
    GpiLine(hps, &to);
}

} // namespace

// ---------------------------------------------------------------------------
// The arithmetic

LONG OSplitCanvas::barWidthFor(LONG sizeBorder)
{
    // Integer division comes first: 3 gives 9/2 = 4, which is kept, and 5 gives 7, which becomes
    // 8. An even width splits into equal halves h and r around the bar's position.
    LONG b = 3 * sizeBorder / 2;
    return b % 2 ? b + 1 : b;
}

void OSplitCanvas::computeSpans(Entry* table, LONG count, LONG extent)
{
    // Summed in 64 bits so that sum * extent below cannot overflow for large shares or extents.
    int64_t total = 0;
    for (LONG i = 0; i < count; ++i)
        total += table[i].percentage;
    int64_t sum = 0;
    LONG previous = 0;
    for (LONG i = 0; i < count; ++i) {
        table[i].start = previous;
        // With all shares 0 each entry counts 1 and the divisor is count, which gives equal spans.
        // Ends are cumulative, so rounding leaves no gap and the last end is exactly the extent:
        // shares 1, 2, 1 on 100 give ends 25, 75 and 100.
        sum += total ? table[i].percentage : 1;
        table[i].end = static_cast<LONG>(sum * extent / (total ? total : count));
        previous = table[i].end;
    }
}

void OSplitCanvas::spanOfWindow(const Entry* table, LONG count, LONG i, LONG barWidth, LONG extent, LONG& low,
                                LONG& high)
{
    // h is the part of a bar before its entry's end and r the part after, so an odd width gives
    // the extra pixel to r. With width 6 and end 50, the first window ends at 47 and the next
    // starts at 53.
    const LONG h = barWidth / 2, r = barWidth - h;
    low = i == 0 ? 0 : table[i].start + r;
    high = i == count - 1 ? extent : table[i].end - h;
}

int OSplitCanvas::barAt(const Entry* table, LONG count, LONG p, LONG barWidth)
{
    const LONG h = barWidth / 2, r = barWidth - h;
    // Bar i covers [end - h, end + r) around entry i's end. The last entry's end is the canvas
    // edge and has no bar, hence i + 1 < count.
    for (LONG i = 0; i + 1 < count; ++i)
        if (table[i].end - h <= p && p < table[i].end + r)
            return static_cast<int>(i);
    return -1;
}

void OSplitCanvas::bandLimits(const Entry* table, int bar, LONG barWidth, LONG extent, LONG& low, LONG& high)
{
    const LONG h = barWidth / 2, r = barWidth - h;
    // The band fits between the far side of the bar before (start + r) and the near side of the
    // bar after; at the canvas edges h and extent - r keep it inside. With width 6 and ends 25,
    // 75, 100, bar 0 gets low 3 and high 72.
    low = std::max(h, table[bar].start + r);
    high = std::min(extent - r, table[bar + 1].end - h);
}

bool OSplitCanvas::applyTrack(Entry* table, LONG count, int bar, LONG t, LONG barWidth)
{
    if (bar < 0 || bar + 1 >= count)
        return false;
    LONG low, high;
    // The last entry's end stands for the extent, which computeSpans makes equal to it.
    bandLimits(table, bar, barWidth, table[count - 1].end, low, high);
    // There is no room for a whole bar between the neighbours, so nothing moves.
    if (low > high - barWidth)
        return false;
    // A position out of range is pulled back to the nearest allowed one rather than refused.
    t = std::clamp(t, low, high - barWidth);
    Entry& a = table[bar];
    Entry& b = table[bar + 1];
    // The entry's end sits h past the band's near edge, matching how spanOfWindow and barAt place
    // the bar.
    a.end = t + barWidth / 2;
    b.start = a.end;
    // The combined share is split in proportion to the new spans, and b takes the rest so that the
    // sum stays exact. With shares 1 and 2 over 0..75 and the end moved to 50, a gets 50*3/75 = 2
    // and b gets 1.
    const int64_t both = static_cast<int64_t>(a.percentage) + b.percentage;
    const int64_t span = static_cast<int64_t>(b.end) - a.start;
    if (span != 0) {  // else the old shares stay
        a.percentage = static_cast<LONG>((static_cast<int64_t>(a.end) - a.start) * both / span);
        b.percentage = static_cast<LONG>(both - a.percentage);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The window

OSplitCanvas::OSplitCanvas(ULONG id, OWindow* parent) : OClientWindow(id, parent, CLASS_NAME)
{
    // The bar width follows the system sizing border, read once at creation.
    barWidth_ = barWidthFor(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    setBackgroundColor(OColor::PALEGRAY);
    OPointerEventHandler::handleEventsFor(this);
    OClientEventHandler::handleEventsFor(this);
}

OSplitCanvas::~OSplitCanvas()
{
    OClientEventHandler::stopHandlingEventsFor(this);
    OPointerEventHandler::stopHandlingEventsFor(this);
}

OSplitCanvas& OSplitCanvas::setOrientation(const Orientation orientation)
{
    orientation_ = orientation;
    return *this;
}

OSplitCanvas& OSplitCanvas::setSplitWindowPercentage(OWindow* window, int percentage)
{
    // An existing window changes only its share. Spans are recomputed only at the next resize that
    // changes the extent. A window beyond MAX_WINDOWS is not added.
    for (LONG i = 0; i < count_; ++i)
        if (table_[i].window == window) {
            table_[i].percentage = percentage;
            return *this;
        }
    if (count_ < MAX_WINDOWS)
        table_[count_++] = Entry{window, percentage, 0, 0};
    return *this;
}

OSplitCanvas& OSplitCanvas::setSplitBarEdgeColor(const OColor& color)
{
    edgeColor_ = color;
    return *this;
}

OSplitCanvas& OSplitCanvas::setSplitBarMiddleColor(const OColor& color)
{
    middleColor_ = color;
    return *this;
}

OSplitCanvas& OSplitCanvas::resetSplitBarEdgeColor()
{
    return setSplitBarEdgeColor(OColor::WHITE);
}

OSplitCanvas& OSplitCanvas::resetSplitBarMiddleColor()
{
    return setSplitBarMiddleColor(OColor::PALEGRAY);
}

ORect OSplitCanvas::windowRect(LONG i, const OSize& canvas) const
{
    LONG low, high;
    spanOfWindow(table_, count_, i, barWidth_, extentOf(canvas), low, high);
    // With bars horizontal, windows stack along y over the full width; otherwise they lie along x
    // over the full height.
    return orientation_ == barsHorizontal ? ORect(0, low, canvas.cx, high) : ORect(low, 0, high, canvas.cy);
}

void OSplitCanvas::placeWindow(LONG i, const OSize& canvas)
{
    // An entry without a window still takes its span, which is left as background.
    if (table_[i].window)
        table_[i].window->setRect(windowRect(i, canvas));
}

ULONG OSplitCanvas::evSize(OSize& newSize, OSize& oldSize)
{
    // Spans depend only on the extent along the axis, so a change in the other dimension just
    // refits the windows across it and keeps dragged positions.
    if (extentOf(newSize) != extentOf(oldSize))
        computeSpans(table_, count_, extentOf(newSize));
    for (LONG i = 0; i < count_; ++i)
        placeWindow(i, newSize);
    return 1;
}

ULONG OSplitCanvas::evPaint()
{
    OPaintPS ps(*this);
    const ORect p = ps.queryPaintRect();
    // The paint rectangle is cleared to the background, and then every bar is drawn over it.
    fill(ps.handle(), p.xLeft, p.yBottom, p.xRight, p.yTop, queryBackgroundColor());
    for (LONG i = 0; i + 1 < count_; ++i)
        drawSplitBar(static_cast<int>(i), ps);
    return 1;
}

void OSplitCanvas::drawSplitBar(int bar, OPresentationSpace& ps)
{
    if (bar < 0 || bar + 1 >= count_)
        return;
    OSize c;
    querySize(c);
    // The bar covers [e - h, e + r): its two outer pixel rows are lines and the middle between
    // them is filled. The dark line and the edge-coloured line swap sides between the two
    // orientations.
    const LONG e = table_[bar].end, h = barWidth_ / 2, r = barWidth_ - h;
    const HPS hps = ps.handle();
    if (orientation_ == barsHorizontal) {
        fill(hps, 0, e - h + 1, c.cx, e + r - 1, middleColor_);
        line(hps, 0, e - h, c.cx, e - h, OColor::DARKGRAY);
        line(hps, 0, e + r - 1, c.cx, e + r - 1, edgeColor_);
    } else {
        fill(hps, e - h + 1, 0, e + r - 1, c.cy, middleColor_);
        line(hps, e - h, 0, e - h, c.cy, edgeColor_);
        line(hps, e + r - 1, 0, e + r - 1, c.cy, OColor::DARKGRAY);
    }
}

void OSplitCanvas::fillTrackInfo(int bar, const OSize& c, TRACKINFO& ti) const
{
    const LONG e = table_[bar].end, h = barWidth_ / 2, r = barWidth_ - h;
    LONG low, high;
    bandLimits(table_, bar, barWidth_, extentOf(c), low, high);
    // The tracked rectangle keeps the bar's size, because the minimum and maximum track sizes are
    // equal. It moves 1 pixel per grid step and 8 per keyboard step, bounded along the axis by the
    // band limits.
    ti = TRACKINFO{};
    ti.cxGrid = ti.cyGrid = 1;
    ti.cxKeyboard = ti.cyKeyboard = 8;
    ti.fs = TF_MOVE;
    if (orientation_ == barsHorizontal) {
        ti.cyBorder = h;
        ti.rclTrack = RECTL{0, e - h, c.cx, e + r};
        ti.rclBoundary = RECTL{c.cx, low, 0, high};
        ti.ptlMinTrackSize = ti.ptlMaxTrackSize = POINTL{c.cx, barWidth_};
    } else {
        ti.cxBorder = h;
        ti.rclTrack = RECTL{e - h, 0, e + r, c.cy};
        ti.rclBoundary = RECTL{low, c.cy, high, 0};
        ti.ptlMinTrackSize = ti.ptlMaxTrackSize = POINTL{barWidth_, c.cy};
    }
}

void OSplitCanvas::trackSplitBar(int bar)
{
    if (bar < 0 || bar + 1 >= count_)
        return;
    OSize c;
    querySize(c);
    TRACKINFO ti;
    fillTrackInfo(bar, c, ti);
    if (!WinTrackRect(hwnd_, 0, &ti))
        return;  // cancelled: nothing changes
    // The band's old near edge, compared with the new one to tell which way the bar went.
    const LONG before = table_[bar].end - barWidth_ / 2;
    // The tracked rectangle's near edge along the axis is the new band position.
    const LONG t = orientation_ == barsHorizontal ? ti.rclTrack.yBottom : ti.rclTrack.xLeft;
    if (!applyTrack(table_, count_, bar, t, barWidth_))
        return;
    // The window that shrinks first, so the two never overlap.
    if (t < before) {
        placeWindow(bar, c);
        placeWindow(bar + 1, c);
    } else {
        placeWindow(bar + 1, c);
        placeWindow(bar, c);
    }
    // The whole canvas is invalidated so that the old and the new bar positions both repaint.
    invalidate(0);
}

void OSplitCanvas::evPointerMove(OMouseEvent& event)
{
    const LONG p = orientation_ == barsHorizontal ? event.y() : event.x();
    // The pointer becomes a sizing arrow, and the move counts as processed, only over a bar;
    // elsewhere the event goes on unmarked.
    if (barAt(table_, count_, p, barWidth_) < 0)
        return;
    setPointer(orientation_ == barsHorizontal ? OPointerHandle::sizeNS : OPointerHandle::sizeWE);
    event.setProcessed();
}

void OSplitCanvas::evButton1Down(OMouseEvent& event)
{
    // A press off every bar is left unprocessed for other handlers.
    const int bar = barAt(table_, count_, orientation_ == barsHorizontal ? event.y() : event.x(), barWidth_);
    if (bar < 0)
        return;
    trackSplitBar(bar);
    event.setProcessed();
}

void OSplitCanvas::charKeyDown(OCharEvent& event)
{
    if (!event.isAltKeyDown() || !event.isCtrlKeyDown())
        return;
    const USHORT letter = orientation_ == barsHorizontal ? 0x68 : 0x76;  // "h", "v"
    if (event.character() != letter)
        return;
    // The keyboard always tracks bar 0; with fewer than two windows trackSplitBar does nothing.
    trackSplitBar(0);
    event.setProcessed();
}
