/*
 * Turns a style, the metrics and the window size into rectangles for every part of a notebook,
 * using plain functions with no shared state. sheetInsets reserves each side's band from the
 * style: the margin, the back pages on their two sides, the tabs' depth on the tab side and the
 * binding opposite it. pageInsets adds the sheet's frame and the status line to those bands.
 * computeLayout shrinks the whole window by both sets of insets, then places the binding, the
 * status line with its page buttons, and the tabs. It also scrolls firstTab so that the selected
 * tab is in view. inside hit-tests the resulting rectangles.
 */
#include "platform/controls/notebook/layout.h"

#include "platform/api/ctl_notebook.h"

#include <algorithm>

namespace plat::notebook {

namespace {

constexpr LONG kMargin = 2;    // around the whole book
constexpr LONG kBinding = 12;  // the band of the binding
constexpr LONG kBackPages = 6; // three back pages, two pels each
constexpr LONG kFrame = 2;     // the sheet's raised frame
constexpr LONG kTabGap = 2;    // before the first tab and between tabs
constexpr LONG kStatusPad = 4;

// The enumerators Right, Left, Top, Bottom give 0 to 3, the slots of the four-entry arrays such as
// backOn and by.
int index(Side s)
{
    return static_cast<int>(s);
}

Side opposite(Side s)
{
    switch (s) {
    case Side::Right:
        return Side::Left;
    case Side::Left:
        return Side::Right;
    case Side::Top:
        return Side::Bottom;
    // Side::Bottom is the only enumerator left, so it lands here.
    default:
        return Side::Top;
    }
}

bool horizontalTabs(Side s)
{
    return s == Side::Top || s == Side::Bottom;
}

// The corner the back pages show at; none in a tabbed dialog, bottom right
// when the style names none.
void backSides(ULONG style, bool out[4])
{
    // Clearing first lets the tabbed-dialog return leave no back pages at all.
    std::fill(out, out + 4, false);
    if (style & BKS_TABBEDDIALOG)
        return;
    bool right = true, bottom = true;
    // The bottom-right branch is empty because the defaults already say bottom right; testing it
    // first makes it win when several corner bits are set.
    if (style & BKS_BACKPAGESBR) {
    } else if (style & BKS_BACKPAGESBL) {
        right = false;
    } else if (style & BKS_BACKPAGESTR) {
        bottom = false;
    } else if (style & BKS_BACKPAGESTL) {
        right = bottom = false;
    }
    // Exactly two sides end up set, one vertical and one horizontal.
    out[index(right ? Side::Right : Side::Left)] = true;
    out[index(bottom ? Side::Bottom : Side::Top)] = true;
}

LONG statusHeight(const Metrics& m)
{
    // The line must hold both a row of text and a page button; with fontHeight 16 and the default
    // button this is max(20, 20) = 20.
    return std::max(m.fontHeight + kStatusPad, m.pageButton.cy);
}

// The sheet's distances from the notebook's edges.
Insets sheetInsets(ULONG style, const Metrics& m)
{
    const Side tabs = tabSideOf(style);
    const bool dialog = (style & BKS_TABBEDDIALOG) != 0;
    bool back[4];
    backSides(style, back);
    // With no style bits and default metrics at font 16, the tabs are on the right and the back
    // pages are at the bottom right. That gives right 2+6+96 = 104, left 2+12 = 14, bottom 2+6 = 8
    // and top 2.
    LONG by[4];
    for (int s = 0; s < 4; ++s) {
        by[s] = kMargin + (back[s] ? kBackPages : 0);
        if (s == index(tabs))
            by[s] += horizontalTabs(tabs) ? m.tab.cy : m.tab.cx;
        if (!dialog && s == index(opposite(tabs)))
            by[s] += kBinding;
    }
    // The arguments follow the member order of Insets: left, bottom, right, top.
    return Insets{by[index(Side::Left)], by[index(Side::Bottom)], by[index(Side::Right)], by[index(Side::Top)]};
}

RECTL shrink(const RECTL& r, const Insets& in)
{
    RECTL s{r.xLeft + in.left, r.yBottom + in.bottom, r.xRight - in.right, r.yTop - in.top};
    // A window smaller than the insets yields an empty rectangle rather than an inverted one.
    s.xRight = std::max(s.xRight, s.xLeft);
    s.yTop = std::max(s.yTop, s.yBottom);
    return s;
}

} // namespace

Metrics defaultMetrics(LONG fontHeight)
{
    Metrics m;
    m.fontHeight = fontHeight;
    m.tab = SIZEL{96, fontHeight + 8};
    m.pageButton = SIZEL{fontHeight + kStatusPad, fontHeight + kStatusPad};
    return m;
}

Side tabSideOf(ULONG style)
{
    // When several tab-side bits are set, Right wins, then Left, Top and Bottom.
    if (style & BKS_MAJORTABRIGHT)
        return Side::Right;
    if (style & BKS_MAJORTABLEFT)
        return Side::Left;
    if (style & BKS_MAJORTABTOP)
        return Side::Top;
    if (style & BKS_MAJORTABBOTTOM)
        return Side::Bottom;
    return (style & BKS_TABBEDDIALOG) ? Side::Top : Side::Right;
}

Insets pageInsets(ULONG style, const Metrics& m)
{
    Insets in = sheetInsets(style, m);
    in.left += kFrame;
    in.right += kFrame;
    in.top += kFrame;
    in.bottom += kFrame;
    // The status line sits inside the sheet's frame at its bottom. For the default style at font
    // 16, the bottom inset comes to 8+2+20 = 30.
    if (!(style & BKS_TABBEDDIALOG))
        in.bottom += statusHeight(m);
    return in;
}

Layout computeLayout(ULONG style, const Metrics& m, LONG cx, LONG cy, size_t tabCount, size_t selectedTab,
                     size_t firstTab)
{
    Layout l;
    l.tabSide = tabSideOf(style);
    l.tabbedDialog = (style & BKS_TABBEDDIALOG) != 0;
    backSides(style, l.backOn);
    // Negative sizes count as zero, so every rectangle below stays inside a valid box.
    const RECTL all{0, 0, std::max<LONG>(cx, 0), std::max<LONG>(cy, 0)};
    l.sheet = shrink(all, sheetInsets(style, m));
    l.page = shrink(all, pageInsets(style, m));

    if (!l.tabbedDialog) {
        l.hasBinding = true;
        // sheetInsets reserved kBinding on this same opposite side, so the binding fills that band
        // just outside the sheet.
        l.bindingSide = opposite(l.tabSide);
        const RECTL& s = l.sheet;
        switch (l.bindingSide) {
        case Side::Left:
            l.binding = RECTL{s.xLeft - kBinding, s.yBottom, s.xLeft, s.yTop};
            break;
        case Side::Right:
            l.binding = RECTL{s.xRight, s.yBottom, s.xRight + kBinding, s.yTop};
            break;
        case Side::Bottom:
            l.binding = RECTL{s.xLeft, s.yBottom - kBinding, s.xRight, s.yBottom};
            break;
        case Side::Top:
            l.binding = RECTL{s.xLeft, s.yTop, s.xRight, s.yTop + kBinding};
            break;
        }
        const LONG h = statusHeight(m);
        // The line is capped at the sheet's inner top, so a short sheet squeezes it rather than
        // letting it overflow.
        l.status = RECTL{l.sheet.xLeft + kFrame, l.sheet.yBottom + kFrame, l.sheet.xRight - kFrame,
                         std::min(l.sheet.yBottom + kFrame + h, l.sheet.yTop - kFrame)};
        l.status.xRight = std::max(l.status.xRight, l.status.xLeft);
        l.status.yTop = std::max(l.status.yTop, l.status.yBottom);
        // Both buttons are centred vertically in the line, next at the right end and previous to
        // its left; each is clamped to the line's left edge when the line is too narrow.
        const LONG mid = (l.status.yBottom + l.status.yTop) / 2;
        const LONG b0 = mid - m.pageButton.cy / 2, b1 = b0 + m.pageButton.cy;
        l.nextButton = RECTL{std::max(l.status.xLeft, l.status.xRight - m.pageButton.cx), b0, l.status.xRight, b1};
        l.prevButton = RECTL{std::max(l.status.xLeft, l.nextButton.xLeft - m.pageButton.cx), b0, l.nextButton.xLeft, b1};
        // The text runs from a pad inside the left edge to a pad before the previous button.
        l.statusText = RECTL{l.status.xLeft + kStatusPad, l.status.yBottom,
                             std::max(l.status.xLeft + kStatusPad, l.prevButton.xLeft - kStatusPad), l.status.yTop};
    }

    // The tabs stand out of the sheet's edge, across the back pages there.
    const Side side = l.tabSide;
    const bool across = horizontalTabs(side);
    // A tab reaches out by its thickness plus the back-page band when back pages share its side;
    // for default right tabs that is 96+6 = 102.
    const LONG depth = (across ? m.tab.cy : m.tab.cx) + (l.backOn[index(side)] ? kBackPages : 0);
    const LONG step = (across ? m.tab.cx : m.tab.cy) + kTabGap;
    // Example: a sheet 300 high with tabs 24 high gives step 26 and room 298, so 298/26 fits 11
    // tabs.
    const LONG room = across ? l.sheet.xRight - l.sheet.xLeft - kTabGap : l.sheet.yTop - l.sheet.yBottom - kTabGap;
    l.tabRoom = step > 0 && room > 0 ? static_cast<size_t>(room / step) : 0;
    // The old first tab moves only as far as needed: a selected tab 14 with room 11 and firstTab 0
    // makes firstTab 4.
    l.firstTab = std::min(firstTab, tabCount);
    if (selectedTab < tabCount && l.tabRoom > 0) {
        if (selectedTab < l.firstTab)
            l.firstTab = selectedTab;
        else if (selectedTab >= l.firstTab + l.tabRoom)
            l.firstTab = selectedTab + 1 - l.tabRoom;
    }
    // Tabs that no longer need scrolling come back into view.
    if (tabCount - l.firstTab < l.tabRoom)
        l.firstTab = tabCount > l.tabRoom ? tabCount - l.tabRoom : 0;
    // Only the tabs that fit get rectangles, so l.tabs[i] is tab firstTab + i.
    const size_t shown = std::min(tabCount - l.firstTab, l.tabRoom);
    for (size_t i = 0; i < shown; ++i) {
        // Vertical tabs are stacked from the sheet's top downward, and horizontal ones from its
        // left.
        const LONG along = kTabGap + static_cast<LONG>(i) * step;
        RECTL t{};
        switch (side) {
        case Side::Right:
            t = RECTL{l.sheet.xRight, l.sheet.yTop - along - m.tab.cy, l.sheet.xRight + depth, l.sheet.yTop - along};
            break;
        case Side::Left:
            t = RECTL{l.sheet.xLeft - depth, l.sheet.yTop - along - m.tab.cy, l.sheet.xLeft, l.sheet.yTop - along};
            break;
        case Side::Top:
            t = RECTL{l.sheet.xLeft + along, l.sheet.yTop, l.sheet.xLeft + along + m.tab.cx, l.sheet.yTop + depth};
            break;
        case Side::Bottom:
            t = RECTL{l.sheet.xLeft + along, l.sheet.yBottom - depth, l.sheet.xLeft + along + m.tab.cx,
                      l.sheet.yBottom};
            break;
        }
        l.tabs.push_back(t);
    }
    return l;
}

bool inside(const RECTL& r, POINTL p)
{
    // The right and top edges are excluded, so touching rectangles never share a point and an
    // empty one contains none.
    return p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop;
}

} // namespace plat::notebook
