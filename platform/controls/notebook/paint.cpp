// Drawing the notebook: the book's background, the back pages, the tabs
// behind the sheet, the sheet of the top page with its status line and page
// buttons, the tab in front, and the binding. The page windows draw
// themselves (the class clips its children).
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/look.h"
#include "platform/controls/notebook/notebook.h"

#include <algorithm>

namespace plat::notebook {

namespace {

namespace look = plat::look;

// Each back page lies 2 pels farther out than the one in front of it, so with 3 back pages the
// farthest is 6 pels from the sheet on each side that has back pages.
constexpr LONG kBackPageStep = 2;
constexpr LONG kBackPageCount = 3;
constexpr LONG kRingSpacing = 12;
constexpr LONG kTextPad = 4;

// A system colour, read from the desktop as RGB.
LONG sys(LONG colour)
{
    return WinQuerySysColor(HWND_DESKTOP, colour, 0);
}

// The RGB colours for one paint, worked out once by coloursOf so that the painters need not know
// which ones BKM_SETNOTEBOOKCOLORS set.
struct Colours {
    LONG book, page, tab, tabText, text, light, dark, disabled;
};

// The tabs behind the sheet are a shade darker than the page, so that the
// one in front stands out.
LONG darker(LONG rgb)
{
    // Each 8-bit channel is scaled by 7/8 in place and rounded down: a channel of 200 becomes 175,
    // and 0 stays 0.
    auto part = [&](int shift) { return ((((rgb >> shift) & 0xFF) * 7) / 8) << shift; };
    return part(16) | part(8) | part(0);
}

// A colour set by BKM_SETNOTEBOOKCOLORS wins over the default. An unset tab background is derived
// from the page colour, so a custom page colour also shades the back tabs.
Colours coloursOf(HWND hwnd, const State& st)
{
    Colours c;
    // The book's background goes through look::backgroundColor with the window. The unset page
    // colour reads the system colour directly.
    c.book = look::backgroundColor(hwnd, SYSCLR_DIALOGBACKGROUND);
    c.page = st.pageBackground.set ? st.pageBackground.rgb : sys(SYSCLR_DIALOGBACKGROUND);
    c.tab = st.tabBackground.set ? st.tabBackground.rgb : darker(c.page);
    c.tabText = st.tabText.set ? st.tabText.rgb : look::foregroundColor(hwnd, SYSCLR_WINDOWTEXT);
    c.text = look::foregroundColor(hwnd, SYSCLR_WINDOWTEXT);
    c.light = sys(SYSCLR_BUTTONLIGHT);
    c.dark = sys(SYSCLR_BUTTONDARK);
    c.disabled = sys(SYSCLR_DISABLEDTEXT);
    return c;
}

RECTL shifted(const RECTL& r, LONG dx, LONG dy)
{
    return RECTL{r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
}

// One pel, drawn as a 1 by 1 fill.
void pel(HPS hps, LONG x, LONG y, LONG rgb)
{
    look::fillRect(hps, RECTL{x, y, x + 1, y + 1}, rgb);
}

// Pages stacked behind the sheet towards the back-page corner, the
// farthest first.
void paintBackPages(HPS hps, const Layout& l, const Colours& c)
{
    // Points toward the back-page corner. Right wins over left and top over bottom; 0 where
    // neither side of that axis has back pages.
    const LONG sx = l.backOn[static_cast<int>(Side::Right)] ? 1 : l.backOn[static_cast<int>(Side::Left)] ? -1 : 0;
    const LONG sy = l.backOn[static_cast<int>(Side::Top)] ? 1 : l.backOn[static_cast<int>(Side::Bottom)] ? -1 : 0;
    // No side has back pages, so nothing is stacked.
    if (sx == 0 && sy == 0)
        return;
    // Drawn from k = 3 down to 1 at offsets 6, 4 and 2 pels, so each nearer page covers the
    // farther one. The sheet is painted later over the nearest one.
    for (LONG k = kBackPageCount; k >= 1; --k) {
        RECTL r = shifted(l.sheet, sx * k * kBackPageStep, sy * k * kBackPageStep);
        look::fillRect(hps, r, c.page);
        look::drawOutline(hps, r, c.dark);
    }
}

// The corners of a tab away from the sheet: cut off by `cut` pels
// (rounded and polygon tabs), with the cut's edge drawn.
void cutCorners(HPS hps, const RECTL& r, Side side, LONG cut, LONG background, LONG edge)
{
    // Row or column j, counted from the outer edge, clears cut - j pels, which makes a diagonal.
    // With cut 3, the rows clear 3, 2 and 1 pels at both corners, and one edge pel is drawn just
    // inside each cleared run.
    for (LONG j = 0; j < cut; ++j) {
        const LONG n = cut - j;  // pels cut in this row or column
        switch (side) {
        case Side::Right:
        case Side::Left: {
            const bool right = side == Side::Right;
            // For a tab on the right or left, the runs are horizontal at the outer x edge, one at
            // the top corner and one at the bottom corner.
            const LONG x0 = right ? r.xRight - n : r.xLeft, x1 = right ? r.xRight : r.xLeft + n;
            for (LONG y : {r.yTop - 1 - j, r.yBottom + j}) {
                look::fillRect(hps, RECTL{x0, y, x1, y + 1}, background);
                pel(hps, right ? x0 - 1 : x1, y, edge);
            }
            break;
        }
        case Side::Top:
        case Side::Bottom: {
            const bool top = side == Side::Top;
            // For a tab on the top or bottom, the runs are vertical at the outer y edge, at the
            // left and right corners.
            const LONG y0 = top ? r.yTop - n : r.yBottom, y1 = top ? r.yTop : r.yBottom + n;
            for (LONG x : {r.xLeft + j, r.xRight - 1 - j}) {
                look::fillRect(hps, RECTL{x, y0, x + 1, y1}, background);
                pel(hps, x, top ? y0 - 1 : y1, edge);
            }
            break;
        }
        }
    }
}

// Polygon tabs are checked first, so they win when both styles are set. A 40 by 24 tab cuts max(2,
// 24/4) = 6 pels when polygon and min(3, 24/3) = 3 when rounded. Plain tabs give 0, which skips
// cutCorners.
LONG cornerCut(ULONG style, const RECTL& r)
{
    const LONG small = std::min(r.xRight - r.xLeft, r.yTop - r.yBottom);
    if (style & BKS_POLYGONTABS)
        return std::max<LONG>(2, small / 4);
    if (style & BKS_ROUNDEDTABS)
        return std::min<LONG>(3, small / 3);
    return 0;
}

// The centre flag wins over the right flag; with neither flag the text is left-aligned.
ULONG alignment(ULONG style, ULONG right, ULONG centre)
{
    if (style & centre)
        return DT_CENTER;
    if (style & right)
        return DT_RIGHT;
    return DT_LEFT;
}

// The tab's text and, for the tab in front of a focused notebook, the
// focus rectangle around it.
void tabText(HPS hps, const RECTL& r, const std::string& text, ULONG style, LONG colour, bool focus)
{
    // The text is inset by kTextPad on each side. A tab too narrow for that draws neither text nor
    // focus rectangle.
    RECTL t{r.xLeft + kTextPad, r.yBottom, r.xRight - kTextPad, r.yTop};
    if (t.xRight <= t.xLeft)
        return;
    const ULONG flags = alignment(style, BKS_TABTEXTRIGHT, BKS_TABTEXTCENTER) | DT_VCENTER;
    RECTL drawn = t;
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &drawn, colour, 0, flags);
    if (!focus)
        return;
    RECTL box = t;
    // The same flags with DT_QUERYEXTENT only measure the text's box inside t, so the focus
    // rectangle can hug the text.
    WinDrawText(hps, static_cast<LONG>(text.size()), text.c_str(), &box, 0, 0, flags | DT_QUERYEXTENT);
    // The text box is grown by 2 pels sideways and 1 pel up and down, then clamped to stay one pel
    // inside the tab.
    look::drawFocusRect(hps, RECTL{std::max(r.xLeft + 1, box.xLeft - 2), std::max(r.yBottom + 1, box.yBottom - 1),
                                   std::min(r.xRight - 1, box.xRight + 2), std::min(r.yTop - 1, box.yTop + 1)});
}

// A tab behind the sheet: raised, in the tab colour.
void paintBackTab(HPS hps, const RECTL& r, const Page& page, ULONG style, Side side, const Colours& c)
{
    look::fillRect(hps, r, c.tab);
    look::drawFrame(hps, r, true, 1);
    if (LONG cut = cornerCut(style, r))
        cutCorners(hps, r, side, cut, c.book, c.dark);
    tabText(hps, r, page.tabText, style, c.tabText, false);
}

// The tab in front: in the page's colour and open towards the sheet, over
// the sheet's frame on that side.
void paintFrontTab(HPS hps, const RECTL& r, const Page& page, ULONG style, Side side, const Colours& c, bool focus)
{
    // The front tab reaches 2 pels into the sheet on the side it is attached to, and it is filled
    // in the page colour.
    constexpr LONG kOverlap = 2;
    RECTL open = r;
    switch (side) {
    case Side::Right:
        open.xLeft -= kOverlap;
        break;
    case Side::Left:
        open.xRight += kOverlap;
        break;
    case Side::Top:
        open.yBottom -= kOverlap;
        break;
    case Side::Bottom:
        open.yTop += kOverlap;
        break;
    }
    look::fillRect(hps, open, c.page);
    // The outer edges only: light at the top and left, dark at the bottom
    // and right.
    if (side != Side::Bottom)
        look::fillRect(hps, RECTL{open.xLeft, open.yTop - 1, open.xRight, open.yTop}, c.light);
    // Each of these edges is skipped on the side that faces the sheet, so the tab stays open into
    // the page.
    if (side != Side::Right)
        look::fillRect(hps, RECTL{open.xLeft, open.yBottom, open.xLeft + 1, open.yTop}, c.light);
    if (side != Side::Top)
        look::fillRect(hps, RECTL{open.xLeft, open.yBottom, open.xRight, open.yBottom + 1}, c.dark);
    if (side != Side::Left)
        look::fillRect(hps, RECTL{open.xRight - 1, open.yBottom, open.xRight, open.yTop}, c.dark);
    // The corners are cut on r, not on open, so the strip that overlaps the sheet keeps square
    // corners.
    if (LONG cut = cornerCut(style, r))
        cutCorners(hps, r, side, cut, c.book, c.dark);
    tabText(hps, r, page.tabText, style, c.tabText, focus);
}

// A plain binding is a dark band with a raised frame; a spiral binding gets rings instead.
void paintBinding(HPS hps, const Layout& l, ULONG style, const Colours& c)
{
    if (!l.hasBinding)
        return;
    const RECTL& b = l.binding;
    const bool vertical = l.bindingSide == Side::Left || l.bindingSide == Side::Right;
    if (!(style & BKS_SPIRALBIND)) {
        look::fillRect(hps, b, c.dark);
        look::drawFrame(hps, b, true, 1);
        return;
    }
    // Rings: a wire across the band into a hole near the sheet's edge.
    const LONG length = vertical ? b.yTop - b.yBottom : b.xRight - b.xLeft;
    // Rings sit every kRingSpacing pels, starting at half a spacing, while one still fits with 3
    // pels to spare. A 100-pel band gets rings at 6, 18, and so on up to 90, which makes 8 rings.
    for (LONG at = kRingSpacing / 2; at + 3 < length; at += kRingSpacing) {
        RECTL wire{}, hole{};
        switch (l.bindingSide) {
        case Side::Left:
            // The wire is 2 pels thick: it runs from 2 pels inside the band to 3 pels past its
            // sheet-side edge. The 4 by 4 hole sits around the wire's end.
            wire = RECTL{b.xLeft + 2, b.yBottom + at, b.xRight + 3, b.yBottom + at + 2};
            hole = RECTL{b.xRight + 2, b.yBottom + at - 1, b.xRight + 6, b.yBottom + at + 3};
            break;
        case Side::Right:
            wire = RECTL{b.xLeft - 3, b.yBottom + at, b.xRight - 2, b.yBottom + at + 2};
            hole = RECTL{b.xLeft - 6, b.yBottom + at - 1, b.xLeft - 2, b.yBottom + at + 3};
            break;
        case Side::Bottom:
            wire = RECTL{b.xLeft + at, b.yBottom + 2, b.xLeft + at + 2, b.yTop + 3};
            hole = RECTL{b.xLeft + at - 1, b.yTop + 2, b.xLeft + at + 3, b.yTop + 6};
            break;
        case Side::Top:
            wire = RECTL{b.xLeft + at, b.yBottom - 3, b.xLeft + at + 2, b.yTop - 2};
            hole = RECTL{b.xLeft + at - 1, b.yBottom - 6, b.xLeft + at + 3, b.yBottom - 2};
            break;
        }
        // The hole is drawn first, so the wire drawn over it seems to go into it.
        look::fillRect(hps, hole, c.dark);
        look::fillRect(hps, wire, c.light);
        look::drawOutline(hps, wire, c.dark);
    }
}

void paintPageButton(HPS hps, const RECTL& r, look::Arrow arrow, bool enabled, const Colours& c)
{
    // A button smaller than 4 pels in either direction is not drawn.
    if (r.xRight - r.xLeft < 4 || r.yTop - r.yBottom < 4)
        return;
    look::fillRect(hps, r, sys(SYSCLR_BUTTONMIDDLE));
    // The arrow goes inside the rectangle that drawFrame returns. It is drawn in the disabled
    // colour when there is no page that way.
    RECTL in = look::drawFrame(hps, r, true, 1);
    look::drawArrow(hps, in, arrow, enabled ? c.text : c.disabled);
}

void paintStatusLine(HPS hps, const Layout& l, const State& st, ULONG style, const Colours& c)
{
    // Nothing is drawn in the tabbed-dialog layout, or when the status area has no height.
    if (l.tabbedDialog || l.status.yTop <= l.status.yBottom)
        return;
    // A dark line above a light one forms a groove along the top of the status area.
    look::fillRect(hps, RECTL{l.status.xLeft, l.status.yTop - 1, l.status.xRight, l.status.yTop}, c.dark);
    look::fillRect(hps, RECTL{l.status.xLeft, l.status.yTop - 2, l.status.xRight, l.status.yTop - 1}, c.light);
    const Page* top = st.model.find(st.model.top());
    // The text shows only when the top page has BKA_STATUSTEXTON and some text. Its box loses the
    // 2 groove rows at the top.
    if (top && (top->style & BKA_STATUSTEXTON) && !top->statusText.empty()) {
        RECTL t = l.statusText;
        t.yTop -= 2;
        WinDrawText(hps, static_cast<LONG>(top->statusText.size()), top->statusText.c_str(), &t,
                    c.text, 0,
                    alignment(style, BKS_STATUSTEXTRIGHT, BKS_STATUSTEXTCENTER) | DT_VCENTER);
    }
    // The page buttons are enabled by the neighbours in page order, not by tab sections.
    const ULONG id = st.model.top();
    paintPageButton(hps, l.prevButton, look::Arrow::Left, st.model.query(id, BKA_PREV) != 0, c);
    paintPageButton(hps, l.nextButton, look::Arrow::Right, st.model.query(id, BKA_NEXT) != 0, c);
}

} // namespace

// Paints back to front: book, back pages, back tabs, sheet, front tab, binding, status line.
// layoutOf may move st.firstTab so that the selected tab stays in view.
void paint(HWND hwnd, State& st)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    // Without a presentation space nothing is painted.
    if (!hps)
        return;
    look::prepareSpace(hwnd, hps);
    const ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    const Layout l = layoutOf(hwnd, st);
    const Colours c = coloursOf(hwnd, st);
    RECTL all{};
    WinQueryWindowRect(hwnd, &all);
    look::fillRect(hps, all, c.book);
    paintBackPages(hps, l, c);

    const std::vector<ULONG> tabs = st.model.tabbedPages();
    const size_t selected = selectedTabIndex(st, tabs);
    // l.tabs holds only the tabs in view, so entry i stands for tabs[l.firstTab + i]. The selected
    // tab is skipped here and painted after the sheet. When no tab is selected (index equal to
    // tabs.size()), every tab in view is a back tab.
    for (size_t i = 0; i < l.tabs.size(); ++i)
        if (l.firstTab + i != selected)
            paintBackTab(hps, l.tabs[i], *st.model.find(tabs[l.firstTab + i]), style, l.tabSide, c);

    look::fillRect(hps, l.sheet, c.page);
    look::drawFrame(hps, l.sheet, true, 2);
    // The first test keeps the unsigned subtraction from wrapping. For example, with firstTab 2,
    // selected 5 and 4 tabs in view, the front tab is l.tabs[3].
    if (selected >= l.firstTab && selected - l.firstTab < l.tabs.size())
        paintFrontTab(hps, l.tabs[selected - l.firstTab], *st.model.find(tabs[selected]), style, l.tabSide, c,
                      st.focus && WinQueryFocus(HWND_DESKTOP) == hwnd);
    paintBinding(hps, l, style, c);
    paintStatusLine(hps, l, st, style, c);
    WinEndPaint(hps);
}

} // namespace plat::notebook
