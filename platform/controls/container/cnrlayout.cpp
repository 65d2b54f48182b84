// Where everything of a container view stands: the title, the column
// titles, the rows (cells in the icon view), and how wide and high the
// content is. Rows have one height per view, so every position is
// arithmetic on the row number and scrolling costs nothing per record.
#include "platform/controls/container/cnrwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat::cnr {

namespace {

// The frame inside the client rectangle, on each side.
constexpr LONG kBorder = 2;
constexpr LONG kPad = 3;       // text from the edge of its row or cell
constexpr LONG kIconGap = 4;   // between an icon and its text
constexpr LONG kExpander = 9;  // the tree view's plus and minus square
constexpr LONG kMaxIndent = 1 << 20;  // deep trees stop indenting somewhere

// viewArea always sets this much aside, on the right and at the bottom, for the scroll bars.
LONG barThickness(bool vertical)
{
    LONG v = WinQuerySysValue(HWND_DESKTOP, vertical ? SV_CXVSCROLL : SV_CYHSCROLL);
    return v > 0 ? v : 16;
}

// Keeps the widest width and how many records share it. Removing one of several equal widest then
// needs no new measuring. For example, widths 50, 80 and 80 give widest 80, count 2.
void addWidth(LONG& widest, LONG& count, LONG w)
{
    if (w > widest) {
        widest = w;
        count = 1;
    } else if (w == widest) {
        ++count;
    }
}

// True when the widest is gone and must be measured again.
bool removeWidth(LONG widest, LONG& count, LONG w)
{
    // With count 2, removing an 80 leaves count 1 and returns false. Removing the second 80
    // returns true.
    return w == widest && --count <= 0;
}

bool showsTreeIcons(const Container& c)
{
    return !(c.info.flWindowAttr & CV_TEXT);
}

// Icon columns are as wide as an icon. Other columns are as wide as their formatted text.
LONG dataWidth(const Container& c, Node* n, const FIELDINFO* f)
{
    if (f->flData & CFA_BITMAPORICON)
        return iconSize(c).cx;
    char buffer[32];
    return textWidth(c, cellText(n, f, buffer));
}

LONG titleWidth(const Container& c, const FIELDINFO* f)
{
    if (f->flTitle & CFA_BITMAPORICON)
        return f->pTitleData ? iconSize(c).cx : 0;
    const char* title = static_cast<const char*>(f->pTitleData);
    return title ? textWidth(c, title) : 0;
}

// The widest data width is cached per column and measured again over the top-level records only
// when marked dirty. The column is at least as wide as its title, plus padding on both sides.
LONG autoWidth(Container& c, FIELDINFO* f)
{
    FieldNode* fn = FieldNode::of(f);
    if (fn->widestDirty) {
        fn->widest = fn->widestCount = 0;
        for (Node* n : c.model.topLevel())
            addWidth(fn->widest, fn->widestCount, dataWidth(c, n, f));
        fn->widestDirty = false;
    }
    return std::max(fn->widest, titleWidth(c, f)) + 2 * kPad;
}

// Only the text, name and tree views measure records. The icon and detail views leave widest at 0.
void ensureWidest(Container& c)
{
    if (!c.widestDirty)
        return;
    c.widest = c.widestCount = 0;
    View v = viewOf(c);
    if (v == View::Text || v == View::Name || v == View::Tree)
        for (Node* n : rows(c))
            addWidth(c.widest, c.widestCount, recordWidth(c, n));
    c.widestDirty = false;
}

} // namespace

View viewOf(const Container& c)
{
    // When more than one view bit is set, the order is tree, detail, name, text, then icon.
    ULONG a = c.info.flWindowAttr;
    if (a & CV_TREE)
        return View::Tree;
    if (a & CV_DETAIL)
        return View::Detail;
    if (a & CV_NAME)
        return View::Name;
    if (a & CV_TEXT)
        return View::Text;
    return View::Icon;
}

// The edges are clamped so a tiny window gives an empty rectangle, never a negative one.
RECTL inner(const Container& c)
{
    RECTL r = plat::ctl::clientRect(c.hwnd);
    RECTL in{r.xLeft + kBorder, r.yBottom + kBorder, r.xRight - kBorder, r.yTop - kBorder};
    in.xRight = std::max(in.xRight, in.xLeft);
    in.yTop = std::max(in.yTop, in.yBottom);
    return in;
}

LONG titleHeight(const Container& c)
{
    if (!(c.info.flWindowAttr & CA_CONTAINERTITLE))
        return 0;
    // One line of the font plus 4, and 2 more for the separator.
    return c.font.height + 4 + ((c.info.flWindowAttr & CA_TITLESEPARATOR) ? 2 : 0);
}

RECTL viewArea(const Container& c)
{
    RECTL a = inner(c);
    a.xRight -= barThickness(true);
    a.yBottom += barThickness(false);
    a.yTop -= titleHeight(c);
    a.xRight = std::max(a.xRight, a.xLeft);
    a.yTop = std::max(a.yTop, a.yBottom);
    return a;
}

LONG headerHeight(const Container& c)
{
    if (viewOf(c) != View::Detail || !(c.info.flWindowAttr & CA_DETAILSVIEWTITLES))
        return 0;
    return c.font.height + 4 + 1;  // and the line below the titles
}

RECTL rowsArea(const Container& c)
{
    RECTL a = viewArea(c);
    a.yTop = std::max(a.yBottom, a.yTop - headerHeight(c));
    return a;
}

// The tree view uses its own size, or 16x16 when unset. The detail view and CV_MINI always use
// 16x16. Otherwise the given size is capped at 256 each way, or the system icon size is used when
// unset.
SIZEL iconSize(const Container& c)
{
    View v = viewOf(c);
    if (v == View::Tree) {
        const SIZEL& s = c.info.slTreeBitmapOrIcon;
        return s.cx > 0 && s.cy > 0 ? s : SIZEL{16, 16};
    }
    if (v == View::Detail || (c.info.flWindowAttr & CV_MINI))
        return SIZEL{16, 16};
    const SIZEL& s = c.info.slBitmapOrIcon;
    if (s.cx > 0 && s.cy > 0)
        return SIZEL{std::min<LONG>(s.cx, 256), std::min<LONG>(s.cy, 256)};
    return SIZEL{WinQuerySysValue(HWND_DESKTOP, SV_CXICON), WinQuerySysValue(HWND_DESKTOP, SV_CYICON)};
}

LONG rowHeight(const Container& c)
{
    // All rows of a view share one height, which keeps positions arithmetic. Line spacing is
    // clamped to 0..100 and added. For example, a font 14 high in the name view with 32-high icons
    // gives max(16, 34) = 34 plus the spacing.
    LONG h = c.font.height + 2;
    switch (viewOf(c)) {
    case View::Name:
        h = std::max(h, iconSize(c).cy + 2);
        break;
    case View::Tree:
        h = std::max(h, kExpander + 4);
        if (showsTreeIcons(c))
            h = std::max(h, iconSize(c).cy + 2);
        break;
    case View::Detail:
        for (const FIELDINFO* f : c.model.columns())
            if (f->flData & CFA_BITMAPORICON)
                h = std::max(h, iconSize(c).cy + 2);
        break;
    default:
        break;
    }
    return h + std::clamp<LONG>(c.info.cyLineSpacing, 0, 100);
}

SIZEL cellSize(const Container& c)
{
    // For example, a 32x32 icon, a font 14 high and no spacing give a cell 80x56, since 32+16 is
    // below the minimum of 80.
    SIZEL icon = iconSize(c);
    return SIZEL{std::max<LONG>(icon.cx + 16, 80),
                 icon.cy + c.font.height + 10 + std::clamp<LONG>(c.info.cyLineSpacing, 0, 100)};
}

LONG cellsPerLine(const Container& c)
{
    RECTL a = rowsArea(c);
    return std::max<LONG>(1, (a.xRight - a.xLeft) / cellSize(c).cx);
}

const std::vector<Node*>& rows(Container& c)
{
    // The tree view's rows are the nodes shown under open parents. The other views' rows are the
    // top-level records.
    return viewOf(c) == View::Tree ? c.model.shown() : c.model.topLevel();
}

LONG rowOf(Container& c, Node* n)
{
    // -1 for null, removed or hidden records. In the tree view, a node's cached row counts only
    // when the shown list still has the node there. Other views show only top-level records.
    if (!n || !n->inserted)
        return -1;
    if (viewOf(c) == View::Tree) {
        const auto& shown = c.model.shown();
        return n->row < shown.size() && shown[n->row] == n ? static_cast<LONG>(n->row) : -1;
    }
    if (n->parent != c.model.root())
        return -1;
    c.model.topLevel();  // counts the indices again when they moved
    return static_cast<LONG>(n->index);
}

LONG contentWidth(Container& c)
{
    switch (viewOf(c)) {
    case View::Detail: {
        auto places = columnPlaces(c);
        return places.empty() ? 0 : places.back().x + places.back().width;
    }
    case View::Icon: {
        RECTL a = rowsArea(c);
        return a.xRight - a.xLeft;
    }
    default:
        ensureWidest(c);
        return c.widest;
    }
}

LONG contentHeight(Container& c)
{
    // Counted in 64 bits and capped at the LONG maximum. For example, 10 cells at 3 per line make
    // 4 lines of cell height.
    auto count = static_cast<int64_t>(rows(c).size());
    int64_t h;
    if (viewOf(c) == View::Icon) {
        LONG per = cellsPerLine(c);
        h = (count + per - 1) / per * cellSize(c).cy;
    } else {
        h = count * rowHeight(c);
    }
    return static_cast<LONG>(std::min<int64_t>(h, 0x7FFFFFFF));
}

LONG maxXOffset(Container& c)
{
    RECTL a = rowsArea(c);
    return std::max<LONG>(0, contentWidth(c) - (a.xRight - a.xLeft));
}

LONG maxYOffset(Container& c)
{
    RECTL a = rowsArea(c);
    return std::max<LONG>(0, contentHeight(c) - (a.yTop - a.yBottom));
}

RECTL rowRect(Container& c, LONG row)
{
    // Row 0 is at the top of the rows area and y grows upward. The offsets move the content left
    // and up as it scrolls. In the icon view, a row number is a cell number laid out line by line.
    RECTL a = rowsArea(c);
    if (viewOf(c) == View::Icon) {
        SIZEL cell = cellSize(c);
        LONG per = cellsPerLine(c);
        LONG x = a.xLeft + (row % per) * cell.cx - c.xOffset;
        LONG yTop = a.yTop - (row / per) * cell.cy + c.yOffset;
        return RECTL{x, yTop - cell.cy, x + cell.cx, yTop};
    }
    LONG h = rowHeight(c);
    LONG yTop = a.yTop - row * h + c.yOffset;
    return RECTL{a.xLeft, yTop - h, a.xRight, yTop};
}

// The inverse of rowRect, -1 outside the rows area or past the last record. With yTop 200, row
// height 20 and no offset, y 199 and 180 give row 0, and y 179 gives row 1.
LONG rowAt(Container& c, POINTL p)
{
    RECTL a = rowsArea(c);
    if (!plat::ctl::contains(a, p))
        return -1;
    auto count = static_cast<LONG>(rows(c).size());
    LONG row;
    if (viewOf(c) == View::Icon) {
        SIZEL cell = cellSize(c);
        LONG per = cellsPerLine(c);
        LONG col = (p.x - a.xLeft + c.xOffset) / cell.cx;
        // A point right of a line's last cell hits nothing.
        if (col >= per)
            return -1;
        row = (a.yTop - 1 - p.y + c.yOffset) / cell.cy * per + col;
    } else {
        row = (a.yTop - 1 - p.y + c.yOffset) / rowHeight(c);
    }
    return row >= 0 && row < count ? row : -1;
}

// Rows touching `r`, clipped to the rows area. An empty range is first 0, last -1.
void rowsIn(Container& c, const RECTL& r, LONG& first, LONG& last)
{
    RECTL a = rowsArea(c);
    LONG top = std::min(r.yTop, a.yTop), bottom = std::max(r.yBottom, a.yBottom);
    auto count = static_cast<LONG>(rows(c).size());
    first = 0;
    last = -1;
    if (top <= bottom || count == 0)
        return;
    if (viewOf(c) == View::Icon) {
        LONG cy = cellSize(c).cy, per = cellsPerLine(c);
        first = (a.yTop - top + c.yOffset) / cy * per;
        // The icon view takes whole lines of cells, so first and last fall on line edges before
        // the clamp.
        last = ((a.yTop - 1 - bottom + c.yOffset) / cy + 1) * per - 1;
    } else {
        LONG h = rowHeight(c);
        first = (a.yTop - top + c.yOffset) / h;
        last = (a.yTop - 1 - bottom + c.yOffset) / h;
    }
    first = std::max<LONG>(first, 0);
    last = std::min(last, count - 1);
}

// --- texts ------------------------------------------------------------------------

const char* recordText(const Container& c, Node* n)
{
    // Each view shows its own text field of the record.
    RECORDCORE* r = n->record();
    if (c.style & CCS_MINIRECORDCORE)
        return r->pszIcon;  // the small core has no other text
    switch (viewOf(c)) {
    case View::Name:
        return r->pszName;
    case View::Text:
        return r->pszText;
    case View::Tree:
        return r->pszTree;
    default:
        return r->pszIcon;
    }
}

std::string_view cellText(Node* n, const FIELDINFO* f, char (&buffer)[32])
{
    // The field is read at offStruct inside the record's own bytes. A field that does not fit in
    // the record's size gives empty text. The view may point into `buffer`, so it holds only while
    // the buffer lives.
    const auto* bytes = reinterpret_cast<const char*>(n->record());
    auto fits = [&](size_t size) { return static_cast<uint64_t>(f->offStruct) + size <= n->size; };
    if (f->flData & CFA_STRING) {
        const char* text = nullptr;
        if (!fits(sizeof text))
            return {};
        std::memcpy(&text, bytes + f->offStruct, sizeof text);
        return text ? std::string_view(text) : std::string_view();
    }
    // A column of none of these types shows no text.
    int len = -1;
    if (f->flData & CFA_ULONG) {
        ULONG v;
        if (!fits(sizeof v))
            return {};
        std::memcpy(&v, bytes + f->offStruct, sizeof v);
        len = std::snprintf(buffer, sizeof buffer, "%u", static_cast<unsigned>(v));
    } else if (f->flData & CFA_DATE) {
        CDATE d;
        if (!fits(sizeof d))
            return {};
        std::memcpy(&d, bytes + f->offStruct, sizeof d);
        len = std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", unsigned(d.year), unsigned(d.month),
                            unsigned(d.day));
    } else if (f->flData & CFA_TIME) {
        CTIME t;
        if (!fits(sizeof t))
            return {};
        std::memcpy(&t, bytes + f->offStruct, sizeof t);
        len = std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", unsigned(t.hours), unsigned(t.minutes),
                            unsigned(t.seconds));
    }
    return len > 0 ? std::string_view(buffer, static_cast<size_t>(len)) : std::string_view();
}

LONG textWidth(const Container& c, std::string_view text)
{
    // The sum of the font's per-character widths.
    LONG w = 0;
    for (char ch : text)
        w += c.font.charWidth[static_cast<UCHAR>(ch)];
    return w;
}

// How many leading characters fit in `width`. With characters 6 wide and a width of 20, three fit.
size_t fitting(const Container& c, std::string_view text, LONG width)
{
    LONG w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += c.font.charWidth[static_cast<UCHAR>(text[i])];
        if (w > width)
            return i;
    }
    return text.size();
}

LONG treeIndent(const Container& c)
{
    // 16 when unset, at most 200.
    return c.info.cxTreeIndent > 0 ? std::min<LONG>(c.info.cxTreeIndent, 200) : 16;
}

LONG expanderSize(const Container&)
{
    return kExpander;
}

namespace {

LONG treeX(const Container& c, Node* n)
{
    // Depth times indent is computed in 64 bits and capped at kMaxIndent.
    return kPad + static_cast<LONG>(std::min<int64_t>(int64_t(n->depth) * treeIndent(c), kMaxIndent));
}

} // namespace

RECTL expanderRect(Container& c, Node* n, const RECTL& row)
{
    LONG x = row.xLeft - c.xOffset + treeX(c, n);
    // Centred in the row; a 20-high row puts the 9-high square 5 above its bottom.
    LONG y = row.yBottom + (row.yTop - row.yBottom - kExpander) / 2;
    return RECTL{x, y, x + kExpander, y + kExpander};
}

LONG recordWidth(Container& c, Node* n)
{
    const char* text = recordText(c, n);
    LONG w = text ? textWidth(c, text) : 0;
    switch (viewOf(c)) {
    case View::Text:
        return w + 2 * kPad;
    case View::Name:
        return kPad + iconSize(c).cx + kIconGap + w + kPad;
    case View::Tree:
        // Indent, square, gap, the icon and its gap when icons are shown, the text, and end
        // padding.
        return treeX(c, n) + kExpander + kIconGap + (showsTreeIcons(c) ? iconSize(c).cx + kIconGap : 0) + w + kPad;
    default:
        // The icon and detail views do not measure records.
        return 0;
    }
}

// Visible columns from left to right, with x measured from the content's start before scrolling. A
// set width is capped at 0x7FFF; a zero width is measured.
std::vector<ColumnPlace> columnPlaces(Container& c)
{
    std::vector<ColumnPlace> places;
    LONG x = 0;
    for (FIELDINFO* f : c.model.columns()) {
        if (f->flData & CFA_INVISIBLE)
            continue;
        LONG w = f->cxWidth > 0 ? static_cast<LONG>(std::min<ULONG>(f->cxWidth, 0x7FFF)) : autoWidth(c, f);
        places.push_back(ColumnPlace{f, x, w});
        x += w;
    }
    return places;
}

void widthsAdded(Container& c, Node* n)
{
    // A record below the top level changes the shown rows only through the tree, so the whole
    // width is measured again.
    if (n->parent != c.model.root()) {
        c.widestDirty = true;  // only the tree view shows it, if its parent is open
        return;
    }
    View v = viewOf(c);
    // Incremental upkeep only while the cache is valid; a dirty cache gets a full measure later.
    if (!c.widestDirty && (v == View::Text || v == View::Name || v == View::Tree))
        addWidth(c.widest, c.widestCount, recordWidth(c, n));
    for (FIELDINFO* f : c.model.columns()) {
        FieldNode* fn = FieldNode::of(f);
        // Only columns that size themselves track their widest data.
        if (!fn->widestDirty && f->cxWidth == 0)
            addWidth(fn->widest, fn->widestCount, dataWidth(c, n, f));
    }
}

void widthsRemoved(Container& c, Node* n)
{
    if (n->parent != c.model.root()) {
        c.widestDirty = true;
        return;
    }
    View v = viewOf(c);
    // Removing the last record of the widest width marks the cache for a full measure.
    if (!c.widestDirty && (v == View::Text || v == View::Name || v == View::Tree) &&
        removeWidth(c.widest, c.widestCount, recordWidth(c, n)))
        c.widestDirty = true;
    for (FIELDINFO* f : c.model.columns()) {
        FieldNode* fn = FieldNode::of(f);
        if (!fn->widestDirty && f->cxWidth == 0 && removeWidth(fn->widest, fn->widestCount, dataWidth(c, n, f)))
            fn->widestDirty = true;
    }
}

void widthsChanged(Container& c)
{
    // Everything is measured again when next asked for.
    c.widestDirty = true;
    for (FIELDINFO* f : c.model.columns())
        FieldNode::of(f)->widestDirty = true;
}

void measureFont(Container& c)
{
    c.font = plat::controls::measureFont(c.hwnd);
    // New character widths change every text width, so all the cached widths go dirty.
    widthsChanged(c);
}

} // namespace plat::cnr
