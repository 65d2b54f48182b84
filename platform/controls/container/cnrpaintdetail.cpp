// Painting the detail view: the column titles (scrolled sideways with the
// columns, never down), and the rows with each column's data read from the
// record at the column's offset, aligned as the column says.
#include "platform/controls/container/cnrwindow.h"

#include <algorithm>
#include <cstring>

namespace plat::cnr {

namespace {

// Draws the detail view. paintDetailHeader lays the column titles in a band at the top of the view
// area, and paintDetail draws each visible row column by column. Column positions come from
// columnPlaces, shifted by the horizontal offset. A cell is either an icon or bitmap handle read
// out of the record at the field's offset, or text from cellText cut to fit; CFA_OWNER columns are
// left blank. A field's alignment bits choose both the text flags and the icon placement, its
// separator bits add 1-pel lines, and kPad is the inset on each side of cell content.
constexpr LONG kPad = 3;

ULONG textFlags(ULONG fl)
{
    // When several bits are set, right beats center beats left, and top beats bottom beats
    // vertical centering.
    ULONG h = (fl & CFA_RIGHT) ? DT_RIGHT : (fl & CFA_CENTER) ? DT_CENTER : DT_LEFT;
    ULONG v = (fl & CFA_TOP) ? DT_TOP : (fl & CFA_BOTTOM) ? DT_BOTTOM : DT_VCENTER;
    return h | v;
}

// An icon or bitmap placed in a cell as the alignment bits say.
RECTL placeIcon(const RECTL& cell, SIZEL icon, ULONG fl)
{
    // For example, a cell from 100 to 160 and a 16-pel icon give x=141 for right, 122 for centered
    // and 103 for left. Vertically the inset is 1 pel.
    LONG x = (fl & CFA_RIGHT)    ? cell.xRight - kPad - icon.cx
             : (fl & CFA_CENTER) ? (cell.xLeft + cell.xRight - icon.cx) / 2
                                 : cell.xLeft + kPad;
    LONG y = (fl & CFA_TOP)      ? cell.yTop - 1 - icon.cy
             : (fl & CFA_BOTTOM) ? cell.yBottom + 1
                                 : (cell.yBottom + cell.yTop - icon.cy) / 2;
    return RECTL{x, y, x + icon.cx, y + icon.cy};
}

void drawHandle(const Container& c, HPS hps, LHANDLE handle, const RECTL& r)
{
    // A zero handle draws nothing. CA_DRAWBITMAP decides, for the whole container, whether handles
    // are bitmaps or icons, for titles and data alike.
    if (!handle)
        return;
    if (c.info.flWindowAttr & CA_DRAWBITMAP)
        WinDrawBitmap(hps, handle, nullptr, reinterpret_cast<const POINTL*>(&r), 0, 0, DBM_STRETCH);
    else
        plat::look::drawSystemIcon(hps, handle, r);
}

void drawText(const Container& c, HPS hps, std::string_view text, const RECTL& cell, ULONG fl, LONG fore)
{
    // The text is inset by kPad on both sides before fitting, so alignment acts inside the padded
    // area.
    RECTL t{cell.xLeft + kPad, cell.yBottom, cell.xRight - kPad, cell.yTop};
    size_t len = fitting(c, text, t.xRight - t.xLeft);
    if (len)
        WinDrawText(hps, static_cast<LONG>(len), text.data(), &t, fore, 0, textFlags(fl));
}

void drawCell(const Container& c, HPS hps, Node* n, const FIELDINFO* f, const RECTL& cell, LONG fore)
{
    // Owner-drawn columns get nothing here beyond the row's background or highlight.
    if (f->flData & CFA_OWNER)
        return;
    if (f->flData & CFA_BITMAPORICON) {
        LHANDLE handle = 0;
        // The handle is read only when all of it lies inside the record's size, otherwise it stays
        // 0 and nothing is drawn. Widening to 64 bits keeps the sum from wrapping, and memcpy
        // reads at any offset regardless of alignment.
        if (static_cast<uint64_t>(f->offStruct) + sizeof handle <= n->size)
            std::memcpy(&handle, reinterpret_cast<const char*>(n->record()) + f->offStruct, sizeof handle);
        drawHandle(c, hps, handle, placeIcon(cell, iconSize(c), f->flData));
        return;
    }
    // cellText may format numbers, dates and times into this buffer and return a view into it, so
    // the buffer must live until drawText is done.
    char buffer[32];
    drawText(c, hps, cellText(n, f, buffer), cell, f->flData, fore);
}

} // namespace

void paintDetailHeader(Container& c, HPS hps, const Colors& colors)
{
    LONG h = headerHeight(c);
    // A header height of 0 means there is no band and no titles are drawn.
    if (!h)
        return;
    RECTL view = viewArea(c);
    RECTL band{view.xLeft, view.yTop - h, view.xRight, view.yTop};
    plat::look::fillRect(hps, band, colors.back);
    for (const ColumnPlace& p : columnPlaces(c)) {
        const FIELDINFO* f = p.field;
        // The titles scroll sideways with the columns, but yOffset never moves them.
        LONG x = view.xLeft + p.x - c.xOffset;
        // Cells start 1 pel above the band's bottom, which leaves that pel row for the horizontal
        // separator.
        RECTL cell{x, band.yBottom + 1, x + p.width, band.yTop};
        // Columns wholly outside the view are skipped; the clip trims partly visible ones.
        if (cell.xRight <= view.xLeft || cell.xLeft >= view.xRight)
            continue;
        // For a bitmap-or-icon title, pTitleData holds the handle itself rather than a pointer;
        // for a text title, a null pointer leaves the cell empty.
        if (f->flTitle & CFA_BITMAPORICON)
            drawHandle(c, hps, static_cast<LHANDLE>(reinterpret_cast<uintptr_t>(f->pTitleData)),
                       placeIcon(cell, iconSize(c), f->flTitle));
        else if (const char* title = static_cast<const char*>(f->pTitleData))
            drawText(c, hps, title, cell, f->flTitle, colors.fore);
        // A horizontal separator set in either the data or the title flags underlines the title
        // cell.
        if ((f->flData | f->flTitle) & CFA_HORZSEPARATOR)
            plat::look::fillRect(hps, RECTL{cell.xLeft, band.yBottom, cell.xRight, band.yBottom + 1}, colors.line);
        if (f->flData & CFA_SEPARATOR)
            plat::look::fillRect(hps, RECTL{cell.xRight - 1, band.yBottom, cell.xRight, band.yTop}, colors.line);
    }
}

void paintDetail(Container& c, HPS hps, const RECTL& update, const Colors& colors)
{
    RECTL a = rowsArea(c);
    GpiIntersectClipRectangle(hps, &a);
    RECTL fill{std::max(a.xLeft, update.xLeft), std::max(a.yBottom, update.yBottom), std::min(a.xRight, update.xRight),
               std::min(a.yTop, update.yTop)};
    // Unlike paintRows, an empty overlap returns at once with no rows drawn.
    if (fill.xLeft >= fill.xRight || fill.yBottom >= fill.yTop)
        return;
    plat::look::fillRect(hps, fill, colors.back);
    const auto places = columnPlaces(c);
    LONG first, last;
    rowsIn(c, update, first, last);
    const auto& shown = rows(c);
    for (LONG i = first; i <= last; ++i) {
        Node* n = shown[static_cast<size_t>(i)];
        RECTL row = rowRect(c, i);
        // Selected rows are filled across every column before their cells draw in the highlight
        // foreground.
        bool selected = n->record()->flRecordAttr & CRA_SELECTED;
        if (selected)
            plat::look::fillRect(hps, row, colors.hiBack);
        for (const ColumnPlace& p : places) {
            LONG x = a.xLeft + p.x - c.xOffset;
            RECTL cell{x, row.yBottom, x + p.width, row.yTop};
            // Only columns that overlap the cleared part are drawn, so a narrow update does not
            // repaint every cell of the row.
            if (cell.xRight > fill.xLeft && cell.xLeft < fill.xRight)
                drawCell(c, hps, n, p.field, cell, selected ? colors.hiFore : colors.fore);
        }
        // The outline and the focus rectangle span the whole row, not one cell.
        if (n->record()->flRecordAttr & (CRA_INUSE | CRA_SOURCE | CRA_TARGET))
            plat::look::drawOutline(hps, row, colors.fore);
        if (c.focus && c.model.cursor == n)
            plat::look::drawFocusRect(hps, row);
    }
    // Column separators run the whole height, below the last record too.
    for (const ColumnPlace& p : places)
        if (p.field->flData & CFA_SEPARATOR) {
            // The separator takes the column's last pel. For example, a column at 0 that is 80
            // wide, with offset 10, puts it at a.xLeft + 69.
            LONG x = a.xLeft + p.x + p.width - 1 - c.xOffset;
            if (x >= fill.xLeft && x < fill.xRight)
                plat::look::fillRect(hps, RECTL{x, fill.yBottom, x + 1, fill.yTop}, colors.line);
        }
}

} // namespace plat::cnr
