// Painting the container: the frame, the title, and the rows of the text,
// name, icon and tree views (the detail view is cnrpaintdetail.cpp). Only
// the rows the update rectangle touches are drawn. A text wider than its
// room is cut at the last whole character that fits.
#include "platform/controls/container/cnrwindow.h"

#include <algorithm>

namespace plat::cnr {

namespace {

// Draws the container on WM_PAINT. paint opens the paint space, draws the frame, the corner
// between the scroll bars and the title band, then clips to the view area. It hands the rows
// either to the detail painters or to paintRows. paintRows clears the part of the update rectangle
// inside the rows' area and draws only the rows that rectangle touches, each through drawRecord.
// drawRecord places icon, expander, tree lines and label as the current view requires, and every
// branch ends in drawMarks on the label's box. The colors are read once per paint into a Colors
// value and passed down, and kPad is the pel margin on each side of a label's text.
constexpr LONG kPad = 3;
constexpr LONG kIconGap = 4;

// Shorthand for a system color read from the desktop, used for the line color and the scroll-bar
// corner.
LONG sys(LONG color)
{
    return WinQuerySysColor(HWND_DESKTOP, color, 0);
}

// Gathers the five colors of one paint. The foreground switches to the disabled-text system color
// while the window is disabled. The highlight pair passes its presentation-parameter ids and a
// system color to controlColor, and the line color always comes from the dark button system color.
Colors colorsOf(HWND hwnd)
{
    bool enabled = WinIsWindowEnabled(hwnd);
    Colors c;
    c.back = plat::look::backgroundColor(hwnd, SYSCLR_WINDOW);
    c.fore = plat::look::foregroundColor(hwnd, enabled ? SYSCLR_WINDOWTEXT : SYSCLR_DISABLEDTEXT);
    c.hiBack = plat::look::controlColor(hwnd, PP_HILITEBACKGROUNDCOLOR, PP_HILITEBACKGROUNDCOLORINDEX,
                                        SYSCLR_HILITEBACKGROUND);
    c.hiFore = plat::look::controlColor(hwnd, PP_HILITEFOREGROUNDCOLOR, PP_HILITEFOREGROUNDCOLORINDEX,
                                        SYSCLR_HILITEFOREGROUND);
    c.line = sys(SYSCLR_BUTTONDARK);
    return c;
}

void drawTitle(Container& c, HPS hps, const Colors& colors)
{
    // A height of 0 means no title band, and then nothing is filled or drawn.
    LONG h = titleHeight(c);
    if (!h)
        return;
    RECTL in = inner(c);
    // The band takes the top h pels inside the border across the full inner width, since placeBars
    // starts the vertical bar below it.
    RECTL band{in.xLeft, in.yTop - h, in.xRight, in.yTop};
    plat::look::fillRect(hps, band, colors.back);
    ULONG a = c.info.flWindowAttr;
    bool separator = a & CA_TITLESEPARATOR;
    // With a separator the text is lifted 2 pels so it stays clear of the 1-pel line drawn at the
    // band's bottom.
    RECTL text{band.xLeft + kPad, band.yBottom + (separator ? 2 : 0), band.xRight - kPad, band.yTop};
    // Left wins over right when both bits are set; with neither bit the title is centered.
    ULONG align = (a & CA_TITLELEFT) ? DT_LEFT : (a & CA_TITLERIGHT) ? DT_RIGHT : DT_CENTER;
    // The title is cut to the whole characters that fit between the two pads; when none fit, the
    // draw call is skipped.
    size_t n = fitting(c, c.title, text.xRight - text.xLeft);
    if (n)
        WinDrawText(hps, static_cast<LONG>(n), c.title.c_str(), &text, colors.fore, 0, align | DT_VCENTER);
    if (separator)
        plat::look::fillRect(hps, RECTL{band.xLeft, band.yBottom, band.xRight, band.yBottom + 1}, colors.line);
}

// A record's text at x in its row, highlighted when selected; returns the
// box drawn (for the focus rectangle and the in-use outline).
RECTL drawLabel(const Container& c, HPS hps, Node* n, std::string_view text, LONG x, const RECTL& row, LONG maxWidth,
                const Colors& colors)
{
    // Room for the text is maxWidth less a pad on each side, floored at 0 so fitting never sees a
    // negative width.
    size_t len = fitting(c, text, std::max<LONG>(0, maxWidth - 2 * kPad));
    LONG w = textWidth(c, text.substr(0, len));
    // The box spans the full row height and is the fitted text width plus both pads. For example,
    // a 40-pel text at x=10 gives xLeft 10 and xRight 56. The selection fill, the outline and the
    // focus rectangle all use this box.
    RECTL box{x, row.yBottom, x + w + 2 * kPad, row.yTop};
    bool selected = n->record()->flRecordAttr & CRA_SELECTED;
    if (selected)
        plat::look::fillRect(hps, box, colors.hiBack);
    // An empty text still returns a 6-pel box made of the pads alone, so the marks have somewhere
    // to be drawn.
    if (len) {
        RECTL t{box.xLeft + kPad, box.yBottom, box.xRight, box.yTop};
        WinDrawText(hps, static_cast<LONG>(len), text.data(), &t, selected ? colors.hiFore : colors.fore, 0,
                    DT_LEFT | DT_VCENTER);
    }
    return box;
}

// In-use, source and target emphasis all share one outline in the foreground color. The focus
// rectangle appears only while the window has focus and this record is the cursor.
void drawMarks(const Container& c, HPS hps, Node* n, const RECTL& box, const Colors& colors)
{
    ULONG attr = n->record()->flRecordAttr;
    if (attr & (CRA_INUSE | CRA_SOURCE | CRA_TARGET))
        plat::look::drawOutline(hps, box, colors.fore);
    if (c.focus && c.model.cursor == n)
        plat::look::drawFocusRect(hps, box);
}

// Centers an icon vertically in the row at x. For example, a 20-pel row and a 16-pel icon put it 2
// pels above the row's bottom. An icon taller than the row gets a negative offset and overhangs
// both edges.
RECTL iconBox(LONG x, const RECTL& row, SIZEL icon)
{
    LONG y = row.yBottom + (row.yTop - row.yBottom - icon.cy) / 2;
    return RECTL{x, y, x + icon.cx, y + icon.cy};
}

void drawTreeLines(Container& c, HPS hps, Node* n, const RECTL& row, const Colors& colors)
{
    // Line thickness is the info's cxTreeLine held between 1 and 8 pels.
    LONG width = std::clamp<LONG>(c.info.cxTreeLine, 1, 8);
    LONG indent = treeIndent(c);
    LONG half = expanderSize(c) / 2;
    LONG mid = (row.yBottom + row.yTop) / 2;
    // A node's vertical line runs through the middle of its own expander square, so an ancestor's
    // line is found by asking expanderRect about that ancestor with this same row.
    auto lineX = [&](const Node* at) { return expanderRect(c, const_cast<Node*>(at), row).xLeft + half; };
    auto vertical = [&](LONG x, LONG bottom, LONG top) {
        plat::look::fillRect(hps, RECTL{x, bottom, x + width, top}, colors.line);
    };
    // This record's own stub, and the line on to its next sibling.
    LONG x = lineX(n);
    bool below = c.model.nextSibling(n) != nullptr;  // counts the siblings' indices too
    // Only the first top-level record has no line coming in from above. Every child continues its
    // parent's line, and each later sibling continues the previous sibling's line.
    bool above = n->parent != c.model.root() || n->index > 0;
    // Without a following sibling the line stops at the row's middle, forming the corner of the
    // last child.
    vertical(x, below ? row.yBottom : mid, above ? row.yTop : mid);
    // The arm is indent - half pels long; for example, an indent of 20 and a 9-pel expander (half
    // 4) give 16 pels.
    plat::look::fillRect(hps, RECTL{x, mid, x + indent - half, mid + width}, colors.line);
    // The lines of the ancestors that have siblings further down.
    for (Node* up = n->parent; up && up != c.model.root(); up = up->parent)
        if (c.model.nextSibling(up))
            vertical(lineX(up), row.yBottom, row.yTop);
}

void drawExpander(Container& c, HPS hps, Node* n, const RECTL& row, const Colors& colors)
{
    // Records without children get no expander, only their lines.
    if (!n->childCount())
        return;
    RECTL e = expanderRect(c, n, row);
    // The square is filled with the background first, so the tree line drawn through its middle is
    // hidden under it.
    plat::look::fillRect(hps, e, colors.back);
    plat::look::drawOutline(hps, e, colors.line);
    LONG midY = (e.yBottom + e.yTop) / 2, midX = (e.xLeft + e.xRight) / 2;
    // A horizontal minus is drawn 2 pels in from each side; a collapsed node adds the vertical
    // bar, which makes a plus.
    plat::look::fillRect(hps, RECTL{e.xLeft + 2, midY, e.xRight - 2, midY + 1}, colors.fore);
    if (!n->expanded)
        plat::look::fillRect(hps, RECTL{midX, e.yBottom + 2, midX + 1, e.yTop - 2}, colors.fore);
}

void drawRecord(Container& c, HPS hps, Node* n, const RECTL& row, const Colors& colors)
{
    const char* s = recordText(c, n);
    // A null text from recordText becomes an empty view, so drawLabel still draws a pad-only box.
    std::string_view text = s ? std::string_view(s) : std::string_view();
    // x is the row's left edge moved by the horizontal offset. The icon-view branch does not use x
    // and works from row itself.
    LONG x = row.xLeft - c.xOffset;
    RECTL box;
    switch (viewOf(c)) {
    case View::Text:
        box = drawLabel(c, hps, n, text, x, row, 0x7FFF, colors);
        break;
    case View::Name: {
        SIZEL icon = iconSize(c);
        // The icon follows one pad and is mini when the window has CV_MINI; the label starts
        // kIconGap pels after the icon.
        drawRecordIcon(c, hps, n, iconBox(x + kPad, row, icon), (c.info.flWindowAttr & CV_MINI) != 0);
        box = drawLabel(c, hps, n, text, x + kPad + icon.cx + kIconGap, row, 0x7FFF, colors);
        break;
    }
    case View::Tree: {
        if (c.info.flWindowAttr & CA_TREELINE)
            drawTreeLines(c, hps, n, row, colors);
        drawExpander(c, hps, n, row, colors);
        // Whatever comes next starts kIconGap pels right of the expander square. The square's
        // place is computed even for records that draw no expander.
        LONG at = expanderRect(c, n, row).xRight + kIconGap;
        if (!(c.info.flWindowAttr & CV_TEXT)) {
            SIZEL icon = iconSize(c);
            // Tree-view icons are always requested mini, and CV_TEXT leaves the icon out.
            drawRecordIcon(c, hps, n, iconBox(at, row, icon), true);
            at += icon.cx + kIconGap;
        }
        box = drawLabel(c, hps, n, text, at, row, 0x7FFF, colors);
        break;
    }
    default: {  // icon view: the icon at the top of its cell, the text below
        SIZEL icon = iconSize(c);
        LONG cx = (row.xLeft + row.xRight) / 2;
        // The icon is centered in the cell and hangs 4 pels below the cell's top.
        RECTL ib{cx - icon.cx / 2, row.yTop - 4 - icon.cy, cx - icon.cx / 2 + icon.cx, row.yTop - 4};
        drawRecordIcon(c, hps, n, ib, false);
        // The text line sits below the icon: it is font height plus 2 pels tall, with a 2-pel gap
        // under the icon.
        RECTL textRow{row.xLeft, ib.yBottom - c.font.height - 4, row.xRight, ib.yBottom - 2};
        // The label is measured here so it can be centered. For example, a 60-pel cell and a
        // 30-pel text give w=36 and a label starting 18 pels left of the center. drawLabel then
        // fits the same text to the same room again.
        size_t len = fitting(c, text, row.xRight - row.xLeft - 2 * kPad);
        LONG w = textWidth(c, text.substr(0, len)) + 2 * kPad;
        box = drawLabel(c, hps, n, text, cx - w / 2, textRow, row.xRight - row.xLeft, colors);
        break;
    }
    }
    // The marks follow whichever box the view's branch produced.
    drawMarks(c, hps, n, box, colors);
}

void paintRows(Container& c, HPS hps, const RECTL& update, const Colors& colors)
{
    // Clipping to the rows' area keeps the rows off the title, header and bar regions; this clip
    // is not undone before the paint ends.
    RECTL a = rowsArea(c);
    GpiIntersectClipRectangle(hps, &a);
    // Only the overlap of the update rectangle and the rows' area is cleared; an empty overlap
    // skips the fill, but the rows are still walked.
    RECTL fill{std::max(a.xLeft, update.xLeft), std::max(a.yBottom, update.yBottom), std::min(a.xRight, update.xRight),
               std::min(a.yTop, update.yTop)};
    if (fill.xLeft < fill.xRight && fill.yBottom < fill.yTop)
        plat::look::fillRect(hps, fill, colors.back);
    LONG first, last;
    // first and last are inclusive indices into rows(c) and serve directly as the loop bounds.
    rowsIn(c, update, first, last);
    const auto& shown = rows(c);
    for (LONG i = first; i <= last; ++i)
        drawRecord(c, hps, shown[static_cast<size_t>(i)], rowRect(c, i), colors);
}

} // namespace

void paint(Container& c)
{
    RECTL update;
    // The update rectangle from WinBeginPaint decides which rows are drawn; the frame, corner and
    // title are drawn again in full on every paint.
    HPS hps = WinBeginPaint(c.hwnd, 0, &update);
    plat::look::prepareSpace(c.hwnd, hps);
    Colors colors = colorsOf(c.hwnd);
    // drawFieldFrame returns the rectangle inside the border it drew.
    RECTL in = plat::look::drawFieldFrame(hps, plat::ctl::clientRect(c.hwnd));
    RECTL view = viewArea(c);
    // The corner between the two scroll bars.
    plat::look::fillRect(hps, RECTL{view.xRight, in.yBottom, in.xRight, view.yBottom}, sys(SYSCLR_BUTTONMIDDLE));
    drawTitle(c, hps, colors);
    // From here on all drawing is clipped to the view area, so the detail header and the rows
    // cannot spill onto the bars or the title.
    GpiIntersectClipRectangle(hps, &view);
    if (viewOf(c) == View::Detail) {
        paintDetailHeader(c, hps, colors);
        paintDetail(c, hps, update, colors);
    } else {
        paintRows(c, hps, update, colors);
    }
    WinEndPaint(hps);
}

void drawRecordIcon(const Container& c, HPS hps, Node* n, const RECTL& r, bool mini)
{
    RECORDCORE* rec = n->record();
    // With MINIRECORDCORE records, only hptrIcon is read, never the bitmap or mini fields.
    bool small = c.style & CCS_MINIRECORDCORE;
    if (!small && (c.info.flWindowAttr & CA_DRAWBITMAP)) {
        // With CA_DRAWBITMAP the mini bitmap is preferred when mini is asked for and set. With no
        // bitmap handle at all, the icon path below is used instead.
        HBITMAP hbm = mini && rec->hbmMiniBitmap ? rec->hbmMiniBitmap : rec->hbmBitmap;
        if (hbm) {
            // The RECTL is passed as two POINTLs, lower-left and upper-right, and DBM_STRETCH
            // scales the bitmap to fill it.
            WinDrawBitmap(hps, hbm, nullptr, reinterpret_cast<const POINTL*>(&r), 0, 0, DBM_STRETCH);
            return;
        }
    }
    HPOINTER icon = !small && mini && rec->hptrMiniIcon ? rec->hptrMiniIcon : rec->hptrIcon;
    if (icon)
        plat::look::drawSystemIcon(hps, icon, r);
}

} // namespace plat::cnr
