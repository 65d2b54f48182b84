// Scrolling, the scroll bars, what to paint again, and record emphasis with
// its notification.
#include "platform/controls/container/cnrwindow.h"

#include <algorithm>
#include <cstdlib>

namespace plat::cnr {

namespace {

// Keeps the scroll offsets, the two child scroll bars and the window's invalid regions in step,
// and sends CN_SCROLL and CN_EMPHASIS to the owner. scrollTo is where scrolling moves the offsets:
// it clamps, blits or invalidates, updates the bars and notifies. scrollMessage and showRow only
// compute targets for it. Bar values are 16-bit, scaled down when the content is longer, and each
// BarState caches what its bar was last told so that unchanged values send no message. After any
// notification the container may be gone, so the code checks alive before touching it again.
constexpr ULONG kVertBarId = 1;
constexpr ULONG kHorzBarId = 2;
constexpr LONG kBarMax = 32000;  // scroll bars count in 16 bits

// Bar units: content longer than the bar can count is scaled down.
SHORT toBar(LONG value, LONG max)
{
    // For example, pos 50000 of max 64000 maps to 25000, while values with a max up to 32000 pass
    // through unchanged.
    return static_cast<SHORT>(max > kBarMax ? static_cast<int64_t>(value) * kBarMax / max : value);
}
LONG fromBar(SHORT value, LONG max)
{
    // The inverse rounds to the nearest pel: bar 25000 with max 64000 gives
    // (25000*64000+16000)/32000 = 50000.
    return max > kBarMax ? static_cast<LONG>((static_cast<int64_t>(value) * max + kBarMax / 2) / kBarMax) : value;
}

void setBar(HWND bar, Container::BarState& last, LONG pos, LONG max, LONG visible, LONG total)
{
    // Position and range are scaled by max, while the thumb size is scaled by the larger of total
    // and kBarMax, so visible and total keep their ratio.
    SHORT p = toBar(pos, max), m = toBar(max, max);
    LONG scale = std::max<LONG>(total, kBarMax);
    SHORT v = toBar(std::min(visible, total), scale), t = toBar(total, scale);
    // Each pair is sent only when one of its two values differs from the cache; the cache's -1
    // start values make the first call send both.
    if (p != last.pos || m != last.last) {
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(p)), MPFROM2SHORT(0, static_cast<USHORT>(m)));
        last.pos = p;
        last.last = m;
    }
    if (v != last.visible || t != last.total) {
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(static_cast<USHORT>(v), static_cast<USHORT>(t)), nullptr);
        last.visible = v;
        last.total = t;
    }
}

LONG lineStep(Container& c, bool vertical)
{
    // A horizontal step is the width of an 'x', at least 1 pel. A vertical step is a cell height
    // in the icon view and a row height otherwise.
    if (!vertical)
        return std::max<LONG>(1, c.font.charWidth[static_cast<UCHAR>('x')]);
    return viewOf(c) == View::Icon ? cellSize(c).cy : rowHeight(c);
}

} // namespace

MRESULT notify(const Container& c, USHORT code, MPARAM mp2)
{
    HWND owner = WinQueryWindow(c.hwnd, QW_OWNER);
    if (!owner)
        return nullptr;
    // The control's window id goes in the low word of mp1 and the notification code in the high
    // word.
    auto id = static_cast<USHORT>(WinQueryWindowUShort(c.hwnd, QWS_ID));
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

void createBars(Container& c)
{
    // Both bars are children of the container created with zero size; placeBars gives them their
    // places.
    c.vbar = WinCreateWindow(c.hwnd, WC_ID(WC_SCROLLBAR), "", WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, c.hwnd, HWND_TOP,
                             kVertBarId, nullptr, nullptr);
    c.hbar = WinCreateWindow(c.hwnd, WC_ID(WC_SCROLLBAR), "", WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, c.hwnd, HWND_TOP,
                             kHorzBarId, nullptr, nullptr);
}

void placeBars(Container& c)
{
    RECTL in = inner(c), view = viewArea(c);
    LONG top = in.yTop - titleHeight(c);
    // The vertical bar runs from the view's bottom up to the title band, and the horizontal bar
    // from the inner left to the vertical bar, so the corner square belongs to neither and paint
    // fills it.
    WinSetWindowPos(c.vbar, 0, view.xRight, view.yBottom, in.xRight - view.xRight, std::max<LONG>(0, top - view.yBottom),
                    SWP_MOVE | SWP_SIZE);
    WinSetWindowPos(c.hbar, 0, in.xLeft, in.yBottom, view.xRight - in.xLeft, view.yBottom - in.yBottom,
                    SWP_MOVE | SWP_SIZE);
    // Clearing the cache makes the next updateBars send every value again.
    c.vbarState = c.hbarState = Container::BarState{};
}

void updateBars(Container& c)
{
    RECTL a = rowsArea(c);
    setBar(c.vbar, c.vbarState, c.yOffset, maxYOffset(c), a.yTop - a.yBottom, contentHeight(c));
    setBar(c.hbar, c.hbarState, c.xOffset, maxXOffset(c), a.xRight - a.xLeft, contentWidth(c));
}

void clampOffsets(Container& c)
{
    c.xOffset = std::clamp<LONG>(c.xOffset, 0, maxXOffset(c));
    c.yOffset = std::clamp<LONG>(c.yOffset, 0, maxYOffset(c));
}

void scrollTo(Container& c, LONG x, LONG y)
{
    // The targets are clamped first, so a request past either end stops at that end, and one that
    // lands on the current place does nothing and tells nobody.
    x = std::clamp<LONG>(x, 0, maxXOffset(c));
    y = std::clamp<LONG>(y, 0, maxYOffset(c));
    LONG dx = x - c.xOffset, dy = y - c.yOffset;
    if (dx == 0 && dy == 0)
        return;
    c.xOffset = x;
    c.yOffset = y;
    RECTL rowsRect = rowsArea(c);
    if (dx != 0) {
        // The column titles move sideways with the rows.
        RECTL view = viewArea(c);
        // A sideways move shifts the whole view area, header included, by blitting when it is less
        // than a view width and no vertical move comes with it; otherwise the view is repainted.
        if (std::abs(dx) < view.xRight - view.xLeft && dy == 0)
            WinScrollWindow(c.hwnd, -dx, 0, &view, &view, 0, nullptr, SW_INVALIDATERGN);
        else
            WinInvalidateRect(c.hwnd, &view, FALSE);
    } else if (std::abs(dy) < rowsRect.yTop - rowsRect.yBottom) {
        // A vertical blit moves only the rows' area, so the detail header stays put, and
        // SW_INVALIDATERGN invalidates the strip left uncovered.
        WinScrollWindow(c.hwnd, 0, dy, &rowsRect, &rowsRect, 0, nullptr, SW_INVALIDATERGN);
    } else {
        WinInvalidateRect(c.hwnd, &rowsRect, FALSE);
    }
    updateBars(c);
    HWND hwnd = c.hwnd;
    // The handle and pointer are kept to test after the owner has handled a notification.
    Container* self = &c;
    // The vertical notification goes first; if the owner destroyed the container while handling
    // it, the horizontal one is not sent.
    if (dy != 0) {
        NOTIFYSCROLL ns{hwnd, dy, CMA_VERTICAL};
        notify(c, CN_SCROLL, &ns);
        if (!alive(hwnd, self))
            return;
    }
    if (dx != 0) {
        NOTIFYSCROLL ns{hwnd, dx, CMA_HORIZONTAL};
        notify(c, CN_SCROLL, &ns);
    }
}

void scrollMessage(Container& c, bool vertical, MPARAM mp2)
{
    USHORT code = SHORT2FROMMP(mp2);
    auto pos = static_cast<SHORT>(SHORT1FROMMP(mp2));
    RECTL a = rowsArea(c);
    LONG step = lineStep(c, vertical);
    // A vertical page is the area's height rounded down to whole steps, at least one step; for
    // example, 190 pels of 18-pel rows give 180. A horizontal page is the width less one step.
    LONG page = vertical ? std::max<LONG>(step, (a.yTop - a.yBottom) / step * step)
                         : std::max<LONG>(step, a.xRight - a.xLeft - step);
    LONG now = vertical ? c.yOffset : c.xOffset;
    LONG to = now;
    switch (code) {
    case SB_LINEUP: to = now - step; break;
    case SB_LINEDOWN: to = now + step; break;
    case SB_PAGEUP: to = now - page; break;
    case SB_PAGEDOWN: to = now + page; break;
    case SB_SLIDERTRACK:
    // Thumb positions arrive in bar units and are scaled back to pels with the same max used when
    // the bar was set.
    case SB_SLIDERPOSITION: to = fromBar(pos, vertical ? maxYOffset(c) : maxXOffset(c)); break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
    }
    // Rows stay whole at the top while stepping by lines and pages.
    if (vertical && code != SB_SLIDERTRACK && code != SB_SLIDERPOSITION && to > 0 && to < maxYOffset(c))
        to = to / step * step;
    // Only the offset along the bar's own axis changes.
    if (vertical)
        scrollTo(c, c.xOffset, to);
    else
        scrollTo(c, to, c.yOffset);
}

void showRow(Container& c, LONG row)
{
    // A negative row, meaning a record not shown, does nothing.
    if (row < 0)
        return;
    RECTL a = rowsArea(c), r = rowRect(c, row);
    LONG y = c.yOffset, x = c.xOffset;
    // The row is brought just inside whichever edge it crosses. For example, a top 12 pels above
    // the area's top lowers yOffset by 12. Horizontal movement happens only in the icon view,
    // where rows are cells.
    if (r.yTop > a.yTop)
        y -= r.yTop - a.yTop;
    else if (r.yBottom < a.yBottom)
        y += a.yBottom - r.yBottom;
    if (viewOf(c) == View::Icon) {
        if (r.xLeft < a.xLeft)
            x -= a.xLeft - r.xLeft;
        else if (r.xRight > a.xRight)
            x += r.xRight - a.xRight;
    }
    scrollTo(c, x, y);
}

void invalidateRow(Container& c, LONG row)
{
    if (row < 0)
        return;
    RECTL a = rowsArea(c), r = rowRect(c, row);
    // Rows wholly outside the rows' area are ignored, and a partly shown row is cut to the area so
    // the header or title is not invalidated.
    if (r.yTop <= a.yBottom || r.yBottom >= a.yTop)
        return;
    r.yBottom = std::max(r.yBottom, a.yBottom);
    r.yTop = std::min(r.yTop, a.yTop);
    WinInvalidateRect(c.hwnd, &r, FALSE);
}

void invalidateFrom(Container& c, LONG row)
{
    RECTL a = rowsArea(c);
    // A negative row counts as row 0. The area is invalidated from that row's top down to its
    // bottom, and a row starting below the area does nothing.
    RECTL r = rowRect(c, std::max<LONG>(row, 0));
    if (r.yTop <= a.yBottom)
        return;
    a.yTop = std::min(a.yTop, r.yTop);
    WinInvalidateRect(c.hwnd, &a, FALSE);
}

void invalidateView(Container& c)
{
    RECTL v = viewArea(c);
    WinInvalidateRect(c.hwnd, &v, FALSE);
}

bool emphasize(Container& c, Node* n, ULONG set, ULONG clear)
{
    // Clearing runs before setting, so a bit in both set and clear ends up set; changed is the
    // union of what the two calls report.
    ULONG changed = c.model.setEmphasis(n, clear, false) | c.model.setEmphasis(n, set, true);
    // No change means no repaint and no notification, and true, since the container is still
    // there.
    if (!changed)
        return true;
    invalidateRow(c, rowOf(c, n));
    HWND hwnd = c.hwnd;
    NOTIFYRECORDEMPHASIS ne{hwnd, n->record(), changed};
    notify(c, CN_EMPHASIS, &ne);
    // The owner may destroy the container while handling CN_EMPHASIS; false tells the caller to
    // stop.
    return alive(hwnd, &c);
}

} // namespace plat::cnr
