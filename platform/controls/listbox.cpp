// The list box "#7": rows of text with single, multiple or extended
// selection, a vertical scroll bar (and a horizontal one with
// LS_HORZSCROLL) of its own. Other threads fill it by sending LM_ messages,
// so an insertion costs what it changes: rows out of view are not painted,
// rows in view are painted from the changed one down.
#include "platform/api/gpi.h"
#include "platform/controls/ctlwindow.h"
#include "platform/controls/look.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <string>

namespace {

using namespace plat::controls;

// Pels kept free on every side between the window edge and the rows or scroll bars; itemArea,
// placeBars and wholeRowsHeight all subtract it, so the three must agree.
constexpr LONG kBorder = 2;
// Gap before each row's text. maxXOffset and updateBars count it twice, once on each side of the
// widest text.
constexpr LONG kTextIndent = 3;
// Window ids given to the two scroll bars in createBars.
constexpr ULONG kVertBarId = 1;
constexpr ULONG kHorzBarId = 2;
// toBar and fromBar scale only ranges larger than this; smaller ranges pass through unchanged.
constexpr LONG kBarMax = 32000;  // scroll bars count in 16 bits

// One row. Its width is cached from textWidth so that the widest width can be kept up to date
// without measuring every text again. The handle is stored and returned by LM_SETITEMHANDLE and
// LM_QUERYITEMHANDLE and is never read otherwise.
struct Item {
    std::string text;
    ULONG_PTR handle = 0;
    LONG width = 0;  // pels, for the horizontal range
    bool selected = false;
};

// Per-window state. WM_CREATE allocates it and stores it with WinSetWindowPtr, and WM_DESTROY
// frees it. cursor, anchor and single are item indices or LIT_NONE; insertItem and deleteItem
// shift them so that they keep naming the same item.
struct ListBox {
    ULONG style = 0;
    std::deque<Item> items;  // a list kept at its limit drops its first items cheaply
    // Kept within 0..maxTop by setTop and by the clamps on resize, font change and deletion.
    LONG top = 0;          // first row shown
    // The row that gets the focus rectangle and is moved by the arrow keys. It becomes 0 when the
    // first item is inserted.
    LONG cursor = LIT_NONE;
    // The fixed end of a Shift range in an extended-selection list.
    LONG anchor = LIT_NONE;
    // In a single-selection list, setSelected keeps this equal to the one item whose selected flag
    // is set.
    LONG single = LIT_NONE;  // the selected item of a single-selection list
    LONG xOffset = 0;      // horizontal scroll, pels
    // measureRows overwrites this during WM_CREATE, before any row is laid out.
    LONG rowHeight = 16;
    LONG fixedHeight = 0;  // LM_SETITEMHEIGHT; 0 follows the font
    LONG widest = 0;       // the widest text, and how many items have it
    // Lets widthRemoved skip the rescan until the last item of the widest width is removed.
    LONG widestCount = 0;
    FontInfo font;
    // hbar stays 0 without LS_HORZSCROLL; itemArea, placeBars and updateBars test it to decide
    // whether a bottom bar is laid out.
    HWND vbar = 0, hbar = 0;
    bool focus = false;
    // Set by a click on a row and cleared on button-up; mouseMove tracks the pointer only while it
    // is set.
    bool dragging = false;

    LONG count() const { return static_cast<LONG>(items.size()); }
    // Extended selection counts as multiple, so the single-item bookkeeping in setSelected applies
    // only when neither style bit is set.
    bool multiple() const { return (style & (LS_MULTIPLESEL | LS_EXTENDEDSEL)) != 0; }
    bool valid(LONG i) const { return i >= 0 && i < count(); }
};

// Null before WM_CREATE and after WM_DESTROY; listBoxProc checks this before using the state.
ListBox* lb(HWND hwnd)
{
    return stateOf<ListBox>(hwnd);
}

// --- geometry ---------------------------------------------------------------

LONG barThickness(bool vertical)
{
    // Falls back to 16 pels when the system value is zero or negative.
    LONG v = WinQuerySysValue(HWND_DESKTOP, vertical ? SV_CXVSCROLL : SV_CYHSCROLL);
    return v > 0 ? v : 16;
}

// The rows' area inside the border and beside the scroll bars.
RECTL itemArea(HWND hwnd, const ListBox& l)
{
    RECTL r = clientRect(hwnd);
    // The vertical bar is always created, so its width is always reserved on the right.
    RECTL a{r.xLeft + kBorder, r.yBottom + kBorder, r.xRight - kBorder - barThickness(true), r.yTop - kBorder};
    if (l.hbar)
        a.yBottom += barThickness(false);
    // A window too small for its borders and bars gets an empty area instead of an inverted one.
    // For example, at 10 pels wide with a 16-pel bar, xRight = 10 - 2 - 16 = -8, which is raised
    // to xLeft = 2.
    a.xRight = std::max(a.xRight, a.xLeft);
    a.yBottom = std::min(a.yBottom, a.yTop);
    return a;
}

LONG pageRows(HWND hwnd, const ListBox& l)
{
    RECTL a = itemArea(hwnd, l);
    // Counts only whole rows. For example, an area 100 pels high with 18-pel rows gives 5. The
    // result is at least 1 so that paging always moves.
    return std::max<LONG>(1, (a.yTop - a.yBottom) / l.rowHeight);
}

LONG maxTop(HWND hwnd, const ListBox& l)
{
    // Lets the last page be full: 20 items with 5 rows give 15. A list shorter than a page gives
    // 0.
    return std::max<LONG>(0, l.count() - pageRows(hwnd, l));
}

LONG maxXOffset(HWND hwnd, const ListBox& l)
{
    RECTL a = itemArea(hwnd, l);
    // For example, widest 300 in an area 200 wide gives 300 + 6 - 200 = 106 pels of sideways
    // scroll.
    return std::max<LONG>(0, l.widest + 2 * kTextIndent - (a.xRight - a.xLeft));
}

RECTL rowRect(HWND hwnd, const ListBox& l, LONG index)
{
    RECTL a = itemArea(hwnd, l);
    // y grows upward, so rows before top lie above the area and rows past the page lie below it;
    // callers clip. With top 10, index 12 and 16-pel rows, the row's top edge is 32 pels below the
    // area's top.
    LONG yTop = a.yTop - (index - l.top) * l.rowHeight;
    return RECTL{a.xLeft, yTop - l.rowHeight, a.xRight, yTop};
}

// The row under a point, or LIT_NONE outside the rows (above or below the
// area gives the neighbour of the first or last row shown).
LONG rowAt(HWND hwnd, const ListBox& l, POINTL p, bool clampToView)
{
    RECTL a = itemArea(hwnd, l);
    // Subtracting 1 keeps the pel at yTop - rowHeight in row 0. A point above the area gives row
    // -1, the row just before top.
    LONG row = p.y >= a.yTop ? -1 : (a.yTop - 1 - p.y) / l.rowHeight;
    // Far below the area the row is capped at pageRows, which is the row just after the last whole
    // row shown.
    if (p.y < a.yBottom)
        row = std::min(row, pageRows(hwnd, l));
    LONG index = l.top + row;
    // While dragging, the neighbour index is clamped to the item range, so pick's showItem scrolls
    // one row per move past either end.
    if (clampToView)
        return l.count() ? std::clamp<LONG>(index, 0, l.count() - 1) : LIT_NONE;
    // For clicks, a point outside the area or on an empty row hits nothing.
    if (p.y >= a.yTop || p.y < a.yBottom || p.x < a.xLeft || p.x >= a.xRight || !l.valid(index))
        return LIT_NONE;
    return index;
}

void invalidateRow(HWND hwnd, const ListBox& l, LONG index)
{
    // The bound is inclusive, so the partly shown row under the last whole row also repaints.
    if (!l.valid(index) || index < l.top || index > l.top + pageRows(hwnd, l))
        return;
    RECTL r = rowRect(hwnd, l, index);
    WinInvalidateRect(hwnd, &r, FALSE);
}

// Rows from index to the bottom of the view.
void invalidateFrom(HWND hwnd, const ListBox& l, LONG index)
{
    // An index at or above top repaints the whole area; a later one repaints from that row's top
    // edge down to the bottom.
    if (index > l.top + pageRows(hwnd, l))
        return;
    RECTL a = itemArea(hwnd, l);
    if (index > l.top)
        a.yTop = rowRect(hwnd, l, index).yTop;
    WinInvalidateRect(hwnd, &a, FALSE);
}

// --- scroll bars ------------------------------------------------------------

// Bar units: a list longer than the bar can count is scaled down.
SHORT toBar(LONG value, LONG max)
{
    // The 64-bit product avoids overflow: for example, 100000 * 32000 exceeds 32 bits. A value of
    // 50000 out of 100000 becomes 16000.
    return static_cast<SHORT>(max > kBarMax ? static_cast<int64_t>(value) * kBarMax / max : value);
}
LONG fromBar(SHORT value, LONG max)
{
    // Rounds to the nearest value. 16000 out of a max of 100000 gives (1600000000 + 16000) / 32000
    // = 50000.
    return max > kBarMax ? static_cast<LONG>((static_cast<int64_t>(value) * max + kBarMax / 2) / kBarMax) : value;
}

void updateBars(HWND hwnd, const ListBox& l)
{
    LONG mt = maxTop(hwnd, l);
    LONG page = pageRows(hwnd, l);
    // The bar's range is 0..maxTop in bar units, and the position is top in the same units.
    WinSendMsg(l.vbar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(toBar(l.top, mt))),
               MPFROM2SHORT(0, static_cast<USHORT>(toBar(mt, mt))));
    // The thumb compares the rows shown with the total, scaled only when the count exceeds
    // kBarMax. Capping the page at the count gives a short list a full-length thumb.
    LONG scale = std::max<LONG>(l.count(), kBarMax);
    WinSendMsg(l.vbar, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(toBar(std::min(page, l.count()), scale)),
                            static_cast<USHORT>(toBar(l.count(), scale))),
               nullptr);
    if (l.hbar) {
        LONG mx = maxXOffset(hwnd, l);
        RECTL a = itemArea(hwnd, l);
        // Same scheme in pels: the position is the offset and the thumb is the visible width
        // against the text width plus both indents.
        LONG total = l.widest + 2 * kTextIndent;
        LONG hscale = std::max<LONG>(total, kBarMax);
        WinSendMsg(l.hbar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(toBar(l.xOffset, mx))),
                   MPFROM2SHORT(0, static_cast<USHORT>(toBar(mx, mx))));
        WinSendMsg(l.hbar, SBM_SETTHUMBSIZE,
                   MPFROM2SHORT(static_cast<USHORT>(toBar(std::min(a.xRight - a.xLeft, total), hscale)),
                                static_cast<USHORT>(toBar(total, hscale))),
                   nullptr);
    }
}

// The vertical bar sits at the right inside the border, above the horizontal bar. The horizontal
// bar spans the bottom up to the vertical one, leaving the corner that paint fills. The arithmetic
// must match itemArea.
void placeBars(HWND hwnd, const ListBox& l)
{
    RECTL r = clientRect(hwnd);
    LONG vw = barThickness(true), hh = l.hbar ? barThickness(false) : 0;
    WinSetWindowPos(l.vbar, 0, r.xRight - kBorder - vw, kBorder + hh, vw,
                    std::max<LONG>(0, r.yTop - 2 * kBorder - hh), SWP_MOVE | SWP_SIZE);
    if (l.hbar)
        WinSetWindowPos(l.hbar, 0, kBorder, kBorder, std::max<LONG>(0, r.xRight - 2 * kBorder - vw), hh,
                        SWP_MOVE | SWP_SIZE);
}

// --- scrolling --------------------------------------------------------------

void setTop(HWND hwnd, ListBox& l, LONG top)
{
    top = std::clamp<LONG>(top, 0, maxTop(hwnd, l));
    // An unchanged top neither scrolls nor sends LN_SCROLL.
    if (top == l.top)
        return;
    // Positive when top grows, that is, when the rows move up.
    LONG dy = (top - l.top) * l.rowHeight;
    l.top = top;
    RECTL a = itemArea(hwnd, l);
    // When some old rows stay visible their bits are scrolled and only the uncovered part is
    // invalidated. A jump of a whole area or more just repaints.
    if (std::abs(dy) < a.yTop - a.yBottom)
        WinScrollWindow(hwnd, 0, dy, &a, &a, 0, nullptr, SW_INVALIDATERGN);
    else
        WinInvalidateRect(hwnd, &a, FALSE);
    updateBars(hwnd, l);
    notifyOwner(hwnd, LN_SCROLL);
}

void setXOffset(HWND hwnd, ListBox& l, LONG x)
{
    x = std::clamp<LONG>(x, 0, maxXOffset(hwnd, l));
    if (x == l.xOffset)
        return;
    l.xOffset = x;
    RECTL a = itemArea(hwnd, l);
    WinInvalidateRect(hwnd, &a, FALSE);
    updateBars(hwnd, l);
    notifyOwner(hwnd, LN_SCROLL);
}

// Scrolls as little as possible. With page 5, top 10 and index 17, top becomes 13, so 17 is the
// last whole row.
void showItem(HWND hwnd, ListBox& l, LONG index)
{
    if (!l.valid(index))
        return;
    LONG page = pageRows(hwnd, l);
    if (index < l.top)
        setTop(hwnd, l, index);
    else if (index >= l.top + page)
        setTop(hwnd, l, index - page + 1);
}

void scrollMessage(HWND hwnd, ListBox& l, bool vertical, MPARAM mp2)
{
    // The high short of mp2 is the scroll command and the low short is the slider position in bar
    // units.
    USHORT code = SHORT2FROMMP(mp2);
    auto pos = static_cast<SHORT>(SHORT1FROMMP(mp2));
    if (vertical) {
        // Pages one row short of the view, so one row stays in sight across the turn. The result
        // is at least 1.
        LONG page = std::max<LONG>(1, pageRows(hwnd, l) - 1);
        switch (code) {
        case SB_LINEUP: setTop(hwnd, l, l.top - 1); break;
        case SB_LINEDOWN: setTop(hwnd, l, l.top + 1); break;
        case SB_PAGEUP: setTop(hwnd, l, l.top - page); break;
        case SB_PAGEDOWN: setTop(hwnd, l, l.top + page); break;
        case SB_SLIDERTRACK:
        // Converted back with the same maxTop that updateBars used to scale the position.
        case SB_SLIDERPOSITION: setTop(hwnd, l, fromBar(pos, maxTop(hwnd, l))); break;
        default: break;
        }
        return;
    }
    RECTL a = itemArea(hwnd, l);
    // A line step is the width of 'x' in the current font, at least 1 pel; a page is the visible
    // width minus one step.
    LONG step = std::max<LONG>(1, l.font.charWidth[static_cast<UCHAR>('x')]);
    LONG page = std::max<LONG>(step, a.xRight - a.xLeft - step);
    switch (code) {
    case SB_LINELEFT: setXOffset(hwnd, l, l.xOffset - step); break;
    case SB_LINERIGHT: setXOffset(hwnd, l, l.xOffset + step); break;
    case SB_PAGELEFT: setXOffset(hwnd, l, l.xOffset - page); break;
    case SB_PAGERIGHT: setXOffset(hwnd, l, l.xOffset + page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: setXOffset(hwnd, l, fromBar(pos, maxXOffset(hwnd, l))); break;
    default: break;
    }
}

// --- fonts and text ---------------------------------------------------------

LONG textWidth(const ListBox& l, const std::string& s)
{
    // Sums per-character widths from the measured font table.
    LONG w = 0;
    for (char c : s)
        w += l.font.charWidth[static_cast<UCHAR>(c)];
    return w;
}

// Keeping the widest width up to date costs nothing per item, except when
// the last item of the widest width goes.
void widthAdded(ListBox& l, LONG width)
{
    if (width > l.widest) {
        l.widest = width;
        l.widestCount = 1;
    } else if (width == l.widest) {
        ++l.widestCount;
    }
}

void recomputeWidest(ListBox& l)
{
    // Full rescan that rebuilds both the width and its count.
    l.widest = l.widestCount = 0;
    for (const Item& it : l.items)
        widthAdded(l, it.width);
}

void widthRemoved(ListBox& l, LONG width)
{
    // Rescans only when the last item of the widest width goes. For example, if two items share
    // width 120, removing one only drops the count to 1.
    if (width == l.widest && --l.widestCount <= 0)
        recomputeWidest(l);
}

// Called on create, on a presentation parameter change and on LM_SETITEMHEIGHT. A font change
// invalidates every cached width, so all of them are measured again.
void measureRows(HWND hwnd, ListBox& l)
{
    l.font = measureFont(hwnd);
    // A fixed height of 0 or less follows the font, at its height plus 2 pels.
    l.rowHeight = l.fixedHeight > 0 ? l.fixedHeight : l.font.height + 2;
    for (Item& it : l.items)
        it.width = textWidth(l, it.text);
    recomputeWidest(l);
}

// Compares bytes after tolower; a prefix sorts first, so "ab" comes before "Abc".
int compareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        int ca = std::tolower(static_cast<UCHAR>(a[i])), cb = std::tolower(static_cast<UCHAR>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// --- selection ---------------------------------------------------------------

// Changes one item's selection; true when it changed.
bool setSelected(HWND hwnd, ListBox& l, LONG index, bool on)
{
    // Returning false on no change lets callers send LN_SELECT only when something really changed.
    if (!l.valid(index) || l.items[index].selected == on)
        return false;
    // A single-selection list keeps at most one item selected: selecting another item first clears
    // and repaints the old one.
    if (!l.multiple()) {
        if (on && l.valid(l.single)) {
            l.items[l.single].selected = false;
            invalidateRow(hwnd, l, l.single);
        }
        l.single = on ? index : LIT_NONE;
    }
    l.items[index].selected = on;
    invalidateRow(hwnd, l, index);
    return true;
}

// The item `except` keeps its selection. In single mode, nothing happens when the selection is
// `except`, and an invalid single fails in setSelected.
bool deselectAll(HWND hwnd, ListBox& l, LONG except = LIT_NONE)
{
    bool changed = false;
    if (!l.multiple())
        return l.single != except && setSelected(hwnd, l, l.single, false);
    for (LONG i = 0; i < l.count(); ++i)
        if (i != except && l.items[i].selected)
            changed |= setSelected(hwnd, l, i, false);
    return changed;
}

// Repaints both the old and the new row so that the focus rectangle moves; invalidateRow ignores
// LIT_NONE.
void setCursor(HWND hwnd, ListBox& l, LONG index)
{
    if (index == l.cursor)
        return;
    invalidateRow(hwnd, l, l.cursor);
    l.cursor = index;
    invalidateRow(hwnd, l, l.cursor);
}

// What a click or a cursor key does to the selection at `index`. Returns
// whether the selection changed.
bool pick(HWND hwnd, ListBox& l, LONG index, USHORT kc, bool fromKey)
{
    if (!l.valid(index))
        return false;
    bool changed = false;
    if (l.style & LS_EXTENDEDSEL) {
        // Shift selects exactly anchor..index and clears all else. With anchor 3 and index 6,
        // items 3 to 6 end selected. Without a valid anchor, the cursor, or failing that the index
        // itself, becomes the anchor.
        if (kc & KC_SHIFT) {
            if (!l.valid(l.anchor))
                l.anchor = l.cursor >= 0 ? l.cursor : index;
            LONG lo = std::min(l.anchor, index), hi = std::max(l.anchor, index);
            for (LONG i = 0; i < l.count(); ++i)
                changed |= setSelected(hwnd, l, i, i >= lo && i <= hi);
        } else if (kc & KC_CTRL) {
            if (!fromKey)
                changed = setSelected(hwnd, l, index, !l.items[index].selected);
            l.anchor = index;
        } else {
            changed = deselectAll(hwnd, l, index);
            changed |= setSelected(hwnd, l, index, true);
            l.anchor = index;
        }
    } else if (l.style & LS_MULTIPLESEL) {
        // Clicks toggle; keys only move the cursor, and Space toggles in key.
        if (!fromKey)
            changed = setSelected(hwnd, l, index, !l.items[index].selected);
    } else {
        // Selecting clears the previous item through setSelected.
        changed = setSelected(hwnd, l, index, true);
    }
    // In every mode the cursor follows and the view scrolls to it.
    setCursor(hwnd, l, index);
    showItem(hwnd, l, index);
    return changed;
}

// --- painting ---------------------------------------------------------------

void paint(HWND hwnd, ListBox& l)
{
    RECTL update;
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    plat::look::prepareSpace(hwnd, hps);
    bool enabled = WinIsWindowEnabled(hwnd);
    LONG back = plat::look::backgroundColor(hwnd, SYSCLR_WINDOW);
    LONG fore = plat::look::foregroundColor(hwnd, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_DISABLEDTEXT);
    LONG hiBack = plat::look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                           SYSCLR_HILITEBACKGROUND);
    LONG hiFore = plat::look::controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX,
                                           SYSCLR_HILITEFOREGROUND);

    RECTL r = clientRect(hwnd);
    // The returned inside rectangle bounds the corner fill below.
    RECTL inside = plat::look::drawFieldFrame(hps, r);
    RECTL a = itemArea(hwnd, l);
    // The corner between two scroll bars.
    if (l.hbar)
        plat::look::fillRect(hps, RECTL{a.xRight, inside.yBottom, inside.xRight, a.yBottom},
                             WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));

    // Rows draw inside the area only: a partial last row, text scrolled
    // sideways.
    GpiIntersectClipRectangle(hps, &a);
    // Skips rows wholly above the update rectangle. With the area top at 200, the update top at
    // 150 and 16-pel rows, painting starts at top + 3.
    LONG first = l.top + std::max<LONG>(0, (a.yTop - update.yTop) / l.rowHeight);
    // Stops at the row holding the lower of the update bottom and the area bottom. With the area
    // from 200 down to 40 and 16-pel rows, (199 - 40) / 16 = 9, so rows top..top+9, the last one
    // partial.
    LONG last = l.top + (a.yTop - 1 - std::max(update.yBottom, a.yBottom)) / l.rowHeight;
    for (LONG i = first; i <= last; ++i) {
        RECTL row = rowRect(hwnd, l, i);
        // Rows past the last item are filled with the background so that deleted rows vanish.
        if (!l.valid(i)) {
            plat::look::fillRect(hps, row, back);
            continue;
        }
        const Item& it = l.items[i];
        plat::look::fillRect(hps, row, it.selected ? hiBack : back);
        // Only the left edge moves with xOffset; the clip rectangle trims the text at the area's
        // edges.
        RECTL text{row.xLeft + kTextIndent - l.xOffset, row.yBottom, row.xRight, row.yTop};
        WinDrawText(hps, static_cast<LONG>(it.text.size()), it.text.c_str(), &text, it.selected ? hiFore : fore, 0,
                    DT_LEFT | DT_VCENTER);
        // The focus rectangle is drawn only while the window has the focus.
        if (i == l.cursor && l.focus)
            plat::look::drawFocusRect(hps, row);
    }
    WinEndPaint(hps);
}

// --- messages ---------------------------------------------------------------

MRESULT insertItem(HWND hwnd, ListBox& l, MPARAM mp1, MPARAM mp2)
{
    // A signed 16-bit position: a sort code, LIT_END, or an index. Other negative values are an
    // error.
    auto where = static_cast<SHORT>(SHORT1FROMMP(mp1));
    Item it;
    if (const char* text = static_cast<const char*>(PVOIDFROMMP(mp2)))
        it.text = text;
    it.width = textWidth(l, it.text);
    LONG index;
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        bool up = where == LIT_SORTASCENDING;
        // upper_bound puts a new item after existing equal texts; descending order just reverses
        // the comparison. Ascending "b" into a, B, c lands at index 2.
        auto pos = std::upper_bound(l.items.begin(), l.items.end(), it, [up](const Item& a, const Item& b) {
            int c = compareNoCase(a.text, b.text);
            return up ? c < 0 : c > 0;
        });
        index = static_cast<LONG>(pos - l.items.begin());
    } else if (where == LIT_END || where >= l.count()) {
        index = l.count();
    } else if (where >= 0) {
        index = where;
    } else {
        return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
    }
    // With 32767 items every further insert returns LIT_MEMERROR and nothing changes.
    if (l.count() >= 0x7FFF)  // indices travel in 16 bits
        return MRFROMSHORT(static_cast<USHORT>(LIT_MEMERROR));
    l.items.insert(l.items.begin() + index, std::move(it));
    // Indices at or after the insertion point move down one row so that they keep naming the same
    // item; top is not shifted.
    auto shift = [index](LONG& v) {
        if (v >= index)
            ++v;
    };
    shift(l.cursor);
    shift(l.anchor);
    shift(l.single);
    // The first item into a list without a cursor gets the cursor.
    if (l.cursor == LIT_NONE)
        l.cursor = 0;
    widthAdded(l, l.items[index].width);
    // Rows above the view shift every row in it.
    invalidateFrom(hwnd, l, std::max(index, l.top));
    updateBars(hwnd, l);
    // Returns where the item landed, which for sorted inserts is the computed position.
    return MRFROMSHORT(static_cast<USHORT>(index));
}

// Returns the number of items left.
MRESULT deleteItem(HWND hwnd, ListBox& l, LONG index)
{
    if (!l.valid(index))
        return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
    // The width is saved before the erase for widthRemoved.
    LONG width = l.items[index].width;
    l.items.erase(l.items.begin() + index);
    widthRemoved(l, width);
    // The deleted item's selection and anchor become LIT_NONE, and later indices move up.
    auto shift = [&](LONG& v) {
        if (v == index)
            v = LIT_NONE;
        else if (v > index)
            --v;
    };
    shift(l.single);
    shift(l.anchor);
    // A cursor on the deleted item stays at the same index, now the next item, unless it was last.
    // With 5 items, cursor 4 and a delete of 4, the cursor becomes 3.
    if (l.cursor > index || l.cursor >= l.count())
        --l.cursor;
    // An empty list has no cursor.
    if (l.count() == 0)
        l.cursor = LIT_NONE;
    // invalidateFrom still sees the old top here, so a lowered top repaints the whole area before
    // it is stored.
    LONG top = std::clamp<LONG>(l.top, 0, maxTop(hwnd, l));
    invalidateFrom(hwnd, l, top != l.top ? top : std::max(index, l.top));
    l.top = top;
    // Removing the widest text can shrink the horizontal range below the current offset.
    LONG x = std::clamp<LONG>(l.xOffset, 0, maxXOffset(hwnd, l));
    if (x != l.xOffset) {
        l.xOffset = x;
        RECTL a = itemArea(hwnd, l);
        WinInvalidateRect(hwnd, &a, FALSE);
    }
    updateBars(hwnd, l);
    return MRFROMSHORT(static_cast<USHORT>(l.count()));
}

void deleteAll(HWND hwnd, ListBox& l)
{
    l.items.clear();
    // Releases the deque's memory as well as its items.
    l.items.shrink_to_fit();
    l.top = 0;
    l.cursor = l.anchor = l.single = LIT_NONE;
    l.xOffset = 0;
    l.widest = l.widestCount = 0;
    RECTL a = itemArea(hwnd, l);
    WinInvalidateRect(hwnd, &a, FALSE);
    updateBars(hwnd, l);
}

MRESULT searchString(const ListBox& l, MPARAM mp1, MPARAM mp2)
{
    // The low short of mp1 holds the LSS_ flags and the high short holds the index to search
    // after.
    USHORT flags = SHORT1FROMMP(mp1);
    auto start = static_cast<SHORT>(SHORT2FROMMP(mp1));
    const char* what = static_cast<const char*>(PVOIDFROMMP(mp2));
    if (!what || l.count() == 0)
        return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
    std::string needle = what;
    bool cs = flags & LSS_CASESENSITIVE;
    // Lowercases a copy unless the search is case sensitive.
    auto fold = [cs](std::string s) {
        if (!cs)
            for (char& c : s)
                c = static_cast<char>(std::tolower(static_cast<UCHAR>(c)));
        return s;
    };
    needle = fold(needle);
    // The search starts after `start` and wraps, checking each item once. For example, start 3
    // with 10 items checks 4..9, then 0..3; a negative start begins at 0.
    LONG from = start < 0 ? 0 : start + 1;
    for (LONG n = 0; n < l.count(); ++n) {
        LONG i = (from + n) % l.count();
        std::string hay = fold(l.items[i].text);
        // Substring takes priority over prefix, and prefix over an exact match.
        bool hit = (flags & LSS_SUBSTRING) ? hay.find(needle) != std::string::npos
                   : (flags & LSS_PREFIX)  ? hay.compare(0, needle.size(), needle) == 0
                                           : hay == needle;
        if (hit)
            return MRFROMSHORT(static_cast<USHORT>(i));
    }
    return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
}

// The first item after the cursor whose text starts with the character.
LONG typeAhead(const ListBox& l, UCHAR ch)
{
    int want = std::tolower(ch);
    for (LONG n = 1; n <= l.count(); ++n) {
        // Clamping the cursor at -1 makes a list without a cursor start at item 0; adding count
        // keeps the remainder non-negative. With count 5 and cursor 4, n = 1 gives (4 + 1 + 5) % 5
        // = 0.
        LONG i = (std::max<LONG>(l.cursor, -1) + n + l.count()) % l.count();
        const std::string& t = l.items[i].text;
        if (!t.empty() && std::tolower(static_cast<UCHAR>(t[0])) == want)
            return i;
    }
    return LIT_NONE;
}

MRESULT key(HWND hwnd, ListBox& l, MPARAM mp1, MPARAM mp2)
{
    USHORT fl = charFlags(mp1);
    // Key releases go to the default procedure.
    if (fl & KC_KEYUP)
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    USHORT vk = (fl & KC_VIRTUALKEY) ? charVirtualKey(mp2) : 0;
    // The same one-row overlap as paging with the scroll bar.
    LONG page = std::max<LONG>(1, pageRows(hwnd, l) - 1);
    LONG target = LIT_NONE;
    LONG cur = l.cursor;
    switch (vk) {
    // Targets may fall outside the list; they are clamped below.
    case VK_UP: target = cur - 1; break;
    case VK_DOWN: target = cur + 1; break;
    case VK_PAGEUP: target = cur - page; break;
    case VK_PAGEDOWN: target = cur + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = l.count() - 1; break;
    case VK_LEFT:
    case VK_RIGHT:
        // Left and Right only scroll sideways, and are consumed even without a horizontal bar.
        if (l.hbar)
            scrollMessage(hwnd, l, false, MPFROM2SHORT(0, vk == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT));
        return MRFROMLONG(TRUE);
    case VK_NEWLINE:
    case VK_ENTER:
        notifyOwner(hwnd, LN_ENTER);
        return MRFROMLONG(TRUE);
    case VK_SPACE:
        // In extended mode without Ctrl, Space acts like a click on the cursor row, so Shift
        // selects a range. Otherwise it toggles the row. Single-selection lists fall through to
        // the default procedure.
        if (l.multiple() && l.valid(cur)) {
            bool changed = (l.style & LS_EXTENDEDSEL) && !(fl & KC_CTRL)
                               ? pick(hwnd, l, cur, fl, false)
                               : setSelected(hwnd, l, cur, !l.items[cur].selected);
            l.anchor = cur;
            if (changed)
                notifyOwner(hwnd, LN_SELECT);
            return MRFROMLONG(TRUE);
        }
        break;
    default:
        break;
    }
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_PAGEUP || vk == VK_PAGEDOWN || vk == VK_HOME || vk == VK_END) {
        // In an empty list, navigation keys are consumed and do nothing.
        if (l.count() == 0)
            return MRFROMLONG(TRUE);
        // Without a cursor, any navigation key goes to the first item.
        if (cur == LIT_NONE)
            target = 0;
        // A single-selection list without a selection: the first arrow
        // selects the item under the cursor.
        else if ((vk == VK_UP || vk == VK_DOWN) && !l.multiple() && l.single == LIT_NONE)
            target = cur;
        // For example, cursor 3 with PageDown and page 4 in 5 items gives 7, clamped to 4.
        target = std::clamp<LONG>(target, 0, l.count() - 1);
        // fromKey makes Ctrl+arrows and multiple-selection lists move the cursor without toggling.
        if (pick(hwnd, l, target, fl, true))
            notifyOwner(hwnd, LN_SELECT);
        return MRFROMLONG(TRUE);
    }
    // A printable character jumps to the next item starting with it, ignoring case, as a plain
    // pick. The character is consumed even without a match.
    if ((fl & KC_CHAR) && !(fl & (KC_CTRL | KC_ALT)) && vk == 0) {
        auto ch = static_cast<UCHAR>(charCode(mp2));
        if (ch > ' ') {
            LONG i = typeAhead(l, ch);
            if (i != LIT_NONE && pick(hwnd, l, i, 0, true))
                notifyOwner(hwnd, LN_SELECT);
            return MRFROMLONG(TRUE);
        }
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

MRESULT buttonDown(HWND hwnd, ListBox& l, POINTL p, USHORT kc)
{
    // A list in the LS_COMBOLIST style does not take the focus on a click.
    if (!(l.style & LS_COMBOLIST) && WinQueryFocus(HWND_DESKTOP) != hwnd)
        WinSetFocus(HWND_DESKTOP, hwnd);
    // After the focus change, checks again that the window and this same state still exist before
    // using l.
    if (!WinIsWindow(0, hwnd) || lb(hwnd) != &l)
        return MRFROMLONG(TRUE);
    LONG i = rowAt(hwnd, l, p, false);
    if (i == LIT_NONE)
        return MRFROMLONG(TRUE);
    l.dragging = true;
    // Capture keeps moves and the button release coming while the pointer is outside the window.
    WinSetCapture(HWND_DESKTOP, hwnd);
    if (pick(hwnd, l, i, kc, false))
        notifyOwner(hwnd, LN_SELECT);
    return MRFROMLONG(TRUE);
}

MRESULT mouseMove(HWND hwnd, ListBox& l, MPARAM mp1, MPARAM mp2)
{
    if (!l.dragging)
        return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
    // Dragging sweeps the cursor (and a single or extended selection) along;
    // leaving the rows scrolls one row per move.
    if (l.style & LS_MULTIPLESEL)
        return MRFROMLONG(TRUE);
    LONG i = rowAt(hwnd, l, mousePoint(mp1), true);
    if (i != LIT_NONE && i != l.cursor) {
        // Extended lists extend the range from the anchor; single lists select each row passed.
        USHORT kc = (l.style & LS_EXTENDEDSEL) ? KC_SHIFT : 0;
        if (pick(hwnd, l, i, kc, true))
            notifyOwner(hwnd, LN_SELECT);
    }
    return MRFROMLONG(TRUE);
}

// Without LS_NOADJUSTPOS the height is cut to whole rows, the top edge
// staying where it was asked to be.
LONG wholeRowsHeight(const ListBox& l, LONG cy)
{
    // For example, without a horizontal bar, fixed is 4; a height of 100 with 18-pel rows holds 5
    // rows, giving 94. If not even one row fits, the height is kept.
    LONG fixed = 2 * kBorder + (l.hbar ? barThickness(false) : 0);
    LONG rows = (cy - fixed) / l.rowHeight;
    return rows > 0 ? fixed + rows * l.rowHeight : cy;
}

void adjustPosition(HWND hwnd, const ListBox& l, SWP& swp)
{
    // Only size changes are adjusted.
    if ((l.style & LS_NOADJUSTPOS) || !(swp.fl & SWP_SIZE))
        return;
    LONG cy = wholeRowsHeight(l, swp.cy);
    if (cy == swp.cy)
        return;
    // A pure resize gets the current position and SWP_MOVE added so that y can change.
    if (!(swp.fl & SWP_MOVE)) {
        SWP now{};
        WinQueryWindowPos(hwnd, &now);
        swp.x = now.x;
        swp.y = now.y;
        swp.fl |= SWP_MOVE;
    }
    // Raises y by the amount trimmed, so the top edge stays: a height of 100 cut to 94 at y 50
    // gives y 56.
    swp.y += swp.cy - cy;
    swp.cy = cy;
}

// Applies the same trimming to the size the window has at creation.
void adjustAfterCreate(HWND hwnd, const ListBox& l)
{
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    swp.fl = SWP_MOVE | SWP_SIZE;
    LONG cy = swp.cy;
    adjustPosition(hwnd, l, swp);
    if (swp.cy != cy)
        WinSetWindowPos(hwnd, 0, swp.x, swp.y, swp.cx, swp.cy, SWP_MOVE | SWP_SIZE);
}

void createBars(HWND hwnd, ListBox& l)
{
    ULONG visible = WS_VISIBLE;
    // The bars are owned by the list box, which therefore receives their WM_VSCROLL and
    // WM_HSCROLL.
    l.vbar = WinCreateWindow(hwnd, WC_ID(WC_SCROLLBAR), "", visible | SBS_VERT, 0, 0, 0, 0, hwnd, HWND_TOP,
                             kVertBarId, nullptr, nullptr);
    if (l.style & LS_HORZSCROLL)
        l.hbar = WinCreateWindow(hwnd, WC_ID(WC_SCROLLBAR), "", visible | SBS_HORZ, 0, 0, 0, 0, hwnd, HWND_TOP,
                                 kHorzBarId, nullptr, nullptr);
}

MRESULT listBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ListBox* l = lb(hwnd);
    // Messages arriving without state go to the default procedure.
    if (!l && msg != WM_CREATE)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CREATE:
        l = new ListBox;
        // Order matters: measureRows sets rowHeight and createBars sets hbar, and
        // adjustAfterCreate relies on both; bars are placed and ranged only after the final size.
        l->style = WinQueryWindowULong(hwnd, QWL_STYLE);
        WinSetWindowPtr(hwnd, kStateWord, l);
        measureRows(hwnd, *l);
        createBars(hwnd, *l);
        adjustAfterCreate(hwnd, *l);
        placeBars(hwnd, *l);
        updateBars(hwnd, *l);
        return nullptr;
    case WM_ADJUSTWINDOWPOS:
        if (auto* swp = static_cast<SWP*>(PVOIDFROMMP(mp1)))
            adjustPosition(hwnd, *l, *swp);
        return nullptr;
    case WM_DESTROY:
        // The pointer is cleared before the delete so that later messages find no state.
        WinSetWindowPtr(hwnd, kStateWord, nullptr);
        delete l;
        return nullptr;
    case WM_SIZE:
        // Bars move first because itemArea depends on the new size; top and xOffset are then
        // clamped to the new ranges.
        placeBars(hwnd, *l);
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        l->xOffset = std::clamp<LONG>(l->xOffset, 0, maxXOffset(hwnd, *l));
        updateBars(hwnd, *l);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_PRESPARAMCHANGED:
        // A new font changes row height and widths, so top is clamped to the new range.
        measureRows(hwnd, *l);
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        updateBars(hwnd, *l);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_PAINT:
        paint(hwnd, *l);
        return nullptr;
    case WM_ENABLE:
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return nullptr;
    case WM_SETFOCUS:
        // A nonzero low short of mp2 means the focus is gained.
        l->focus = SHORT1FROMMP(mp2) != 0;
        invalidateRow(hwnd, *l, l->cursor);
        notifyOwner(hwnd, l->focus ? LN_SETFOCUS : LN_KILLFOCUS);
        return nullptr;
    case WM_BUTTON1DOWN:
        return buttonDown(hwnd, *l, mousePoint(mp1), mouseFlags(mp2));
    case WM_MOUSEMOVE:
        return mouseMove(hwnd, *l, mp1, mp2);
    case WM_BUTTON1UP:
        if (l->dragging) {
            l->dragging = false;
            // Releases the capture only if this window still holds it.
            if (WinQueryCapture(HWND_DESKTOP) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        // A double click on a row, not on empty space, notifies LN_ENTER.
        if (rowAt(hwnd, *l, mousePoint(mp1), false) != LIT_NONE)
            notifyOwner(hwnd, LN_ENTER);
        return MRFROMLONG(TRUE);
    case WM_CHAR:
        return key(hwnd, *l, mp1, mp2);
    case WM_VSCROLL:
    case WM_HSCROLL:
        scrollMessage(hwnd, *l, msg == WM_VSCROLL, mp2);
        return nullptr;

    case LM_QUERYITEMCOUNT:
        return MRFROMSHORT(static_cast<USHORT>(l->count()));
    case LM_INSERTITEM:
        return insertItem(hwnd, *l, mp1, mp2);
    case LM_DELETEITEM:
        return deleteItem(hwnd, *l, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    case LM_DELETEALL:
        deleteAll(hwnd, *l);
        return MRFROMLONG(TRUE);
    case LM_SETTOPINDEX: {
        // The index must name an item, but setTop may still lower it. For example, the last item
        // as top becomes maxTop.
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (!l->valid(i))
            return MRFROMLONG(FALSE);
        setTop(hwnd, *l, i);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYTOPINDEX:
        // An empty list answers LIT_NONE.
        return MRFROMSHORT(static_cast<USHORT>(l->count() ? l->top : LIT_NONE));
    case LM_SELECTITEM: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        bool on = SHORT1FROMMP(mp2) != 0;
        bool changed;
        // LIT_NONE as the index clears the whole selection.
        if (i == LIT_NONE)
            changed = deselectAll(hwnd, *l);
        else if (!l->valid(i))
            return MRFROMLONG(FALSE);
        else {
            changed = setSelected(hwnd, *l, i, on);
            // Selecting moves the cursor, the anchor and the view; deselecting leaves them.
            if (on) {
                setCursor(hwnd, *l, i);
                l->anchor = i;
                showItem(hwnd, *l, i);
            }
        }
        if (changed)
            notifyOwner(hwnd, LN_SELECT);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYSELECTION: {
        auto after = static_cast<SHORT>(SHORT1FROMMP(mp1));
        // A caller enumerates by passing back each result; a negative value starts at item 0.
        LONG from = after < 0 ? 0 : after + 1;
        if (!l->multiple())
            return MRFROMSHORT(static_cast<USHORT>(l->single >= from ? l->single : LIT_NONE));
        for (LONG i = from; i < l->count(); ++i)
            if (l->items[i].selected)
                return MRFROMSHORT(static_cast<USHORT>(i));
        return MRFROMSHORT(static_cast<USHORT>(LIT_NONE));
    }
    case LM_SETITEMTEXT: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (!l->valid(i))
            return MRFROMLONG(FALSE);
        const char* text = static_cast<const char*>(PVOIDFROMMP(mp2));
        Item& it = l->items[i];
        // The new width is added before the old one is removed, so that an item that was alone at
        // the widest width forces a rescan only if it got narrower. For example, 120 growing to
        // 130 needs none.
        LONG width = it.width;
        it.text = text ? text : "";
        it.width = textWidth(*l, it.text);
        widthAdded(*l, it.width);
        widthRemoved(*l, width);
        invalidateRow(hwnd, *l, i);
        // The text's width may change the horizontal range.
        updateBars(hwnd, *l);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMTEXTLENGTH: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (!l->valid(i))
            return MRFROMSHORT(static_cast<USHORT>(LIT_ERROR));
        // The length excludes any terminator.
        return MRFROMSHORT(static_cast<USHORT>(l->items[i].text.size()));
    }
    case LM_QUERYITEMTEXT: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        USHORT cb = SHORT2FROMMP(mp1);
        char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
        if (!l->valid(i) || !buffer || cb == 0)
            return MRFROMSHORT(0);
        // Copies at most cb - 1 bytes and always terminates. "hello" with cb 4 gives "hel" and
        // returns 3.
        size_t n = std::min<size_t>(l->items[i].text.size(), cb - 1u);
        l->items[i].text.copy(buffer, n);
        buffer[n] = '\0';
        return MRFROMSHORT(static_cast<USHORT>(n));
    }
    case LM_SETITEMHANDLE: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        if (!l->valid(i))
            return MRFROMLONG(FALSE);
        l->items[i].handle = reinterpret_cast<ULONG_PTR>(mp2);
        return MRFROMLONG(TRUE);
    }
    case LM_QUERYITEMHANDLE: {
        auto i = static_cast<SHORT>(SHORT1FROMMP(mp1));
        return l->valid(i) ? reinterpret_cast<MRESULT>(l->items[i].handle) : nullptr;
    }
    case LM_SEARCHSTRING:
        return searchString(*l, mp1, mp2);
    case LM_SETITEMHEIGHT:
        // A value of 0 returns the row height to following the font.
        l->fixedHeight = static_cast<LONG>(LONGFROMMP(mp1));
        measureRows(hwnd, *l);
        l->top = std::clamp<LONG>(l->top, 0, maxTop(hwnd, *l));
        updateBars(hwnd, *l);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMLONG(TRUE);
    case LM_QUERYITEMHEIGHT:
        return MRFROMLONG(static_cast<ULONG>(l->rowHeight));
    case LM_QUERYCURSOR:
        return MRFROMSHORT(static_cast<USHORT>(l->cursor));
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// A static object that registers the class "#7" with listBoxProc and kWindowData when static
// objects are initialised.
struct Registrar {
    Registrar() { plat::wm::registerSystemClass("#7", listBoxProc, 0, kWindowData); }
} registrar;

} // namespace
