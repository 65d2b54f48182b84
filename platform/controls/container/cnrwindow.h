// The container window's state and the pieces its files share: layout
// (cnrlayout.cpp), painting (cnrpaint.cpp, cnrpaintdetail.cpp), scrolling
// and emphasis (cnrview.cpp), mouse and keyboard (cnrinput.cpp) and the
// messages (container.cpp).
#pragma once

#include "platform/controls/container/cnrmodel.h"
#include "platform/controls/ctlwindow.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat::cnr {

enum class View { Icon, Name, Text, Detail, Tree };

struct Container {
    Container(HWND h, ULONG s) : hwnd(h), style(s), model((s & CCS_MINIRECORDCORE) != 0) {}

    HWND hwnd;
    ULONG style;
    Model model;
    CNRINFO info{};      // as set; the counts are filled in when queried
    std::string title;   // the title's text, copied
    plat::controls::FontInfo font;
    LONG xOffset = 0;    // pels scrolled from the left
    LONG yOffset = 0;    // pels scrolled from the top
    HWND vbar = 0, hbar = 0;
    bool focus = false;
    bool dragging = false;
    // The widest row of the text, name and tree views, and how many rows
    // have it; dirty when it must be measured again.
    LONG widest = 0;
    LONG widestCount = 0;
    bool widestDirty = true;
    // What the scroll bars were told last, so that an insertion that
    // changes nothing they show costs no message.
    struct BarState {
        SHORT pos = -1, last = -1, visible = -1, total = -1;
    } vbarState, hbarState;
};

Container* stateOf(HWND hwnd);
// Whether the container is still there after a message went out: the
// owner may destroy it while it is told something.
inline bool alive(HWND hwnd, const Container* c)
{
    return WinIsWindow(0, hwnd) && stateOf(hwnd) == c;
}

// WM_CONTROL to the owner with a pointer or a handle as mp2.
MRESULT notify(const Container& c, USHORT code, MPARAM mp2);

// --- layout (cnrlayout.cpp) -------------------------------------------------
View viewOf(const Container& c);
RECTL inner(const Container& c);           // inside the border
LONG titleHeight(const Container& c);      // the container title's band, 0 without one
RECTL viewArea(const Container& c);        // beside the scroll bars, below the title
LONG headerHeight(const Container& c);     // the detail view's column titles
RECTL rowsArea(const Container& c);        // where the records are shown
LONG rowHeight(const Container& c);
SIZEL iconSize(const Container& c);        // of the current view
SIZEL cellSize(const Container& c);        // of an icon view cell
LONG cellsPerLine(const Container& c);
const std::vector<Node*>& rows(Container& c);
// The row of a record in the current view, -1 when it is not shown.
LONG rowOf(Container& c, Node* n);
LONG contentWidth(Container& c);
LONG contentHeight(Container& c);
LONG maxXOffset(Container& c);
LONG maxYOffset(Container& c);
// Window rectangle of a row (a cell in the icon view); it may lie outside
// the area shown.
RECTL rowRect(Container& c, LONG row);
// The row at a point of the rows' area, -1 for none.
LONG rowAt(Container& c, POINTL p);
// The rows that a window rectangle of the rows' area touches.
void rowsIn(Container& c, const RECTL& r, LONG& first, LONG& last);

// Texts: the text a record shows in this view, the data of a column as
// text (numbers, dates and times formatted into `buffer`), and widths.
const char* recordText(const Container& c, Node* n);
std::string_view cellText(Node* n, const FIELDINFO* f, char (&buffer)[32]);
LONG textWidth(const Container& c, std::string_view text);
// The characters of `text` that fit into `width` pels.
size_t fitting(const Container& c, std::string_view text, LONG width);
// The width a record needs in the text, name or tree view.
LONG recordWidth(Container& c, Node* n);
// The tree view: indentation of a level and the expander's square.
LONG treeIndent(const Container& c);
LONG expanderSize(const Container& c);
RECTL expanderRect(Container& c, Node* n, const RECTL& row);

// Detail view columns: content x (before scrolling) and width.
struct ColumnPlace {
    FIELDINFO* field;
    LONG x;
    LONG width;
};
std::vector<ColumnPlace> columnPlaces(Container& c);
// Keeping the widest texts current as records come and go.
void widthsAdded(Container& c, Node* n);
void widthsRemoved(Container& c, Node* n);
void widthsChanged(Container& c);
void measureFont(Container& c);

// --- scrolling, bars, emphasis (cnrview.cpp) -----------------------------
void placeBars(Container& c);
void updateBars(Container& c);
void createBars(Container& c);
// Scrolls to the given offsets (kept inside the content) and tells the owner.
void scrollTo(Container& c, LONG x, LONG y);
void scrollMessage(Container& c, bool vertical, MPARAM mp2);
void showRow(Container& c, LONG row);
// Keeps the offsets inside the content after it changed.
void clampOffsets(Container& c);
void invalidateRow(Container& c, LONG row);
void invalidateFrom(Container& c, LONG row);
void invalidateView(Container& c);
// Sets and clears emphasis bits of one record and tells the owner what
// changed (one CN_EMPHASIS). False when the container went away meanwhile.
bool emphasize(Container& c, Node* n, ULONG set, ULONG clear);

// --- painting (cnrpaint.cpp, cnrpaintdetail.cpp) ----------------------------
void paint(Container& c);
struct Colors {
    LONG back, fore, hiBack, hiFore, line;
};
void paintDetail(Container& c, HPS hps, const RECTL& update, const Colors& colors);
void paintDetailHeader(Container& c, HPS hps, const Colors& colors);
// A record's icon (or bitmap, with CA_DRAWBITMAP) in r.
void drawRecordIcon(const Container& c, HPS hps, Node* n, const RECTL& r, bool mini);

// --- input (cnrinput.cpp) --------------------------------------------------
MRESULT buttonDown(Container& c, POINTL p, USHORT kc);
MRESULT buttonUp(Container& c);
MRESULT mouseMove(Container& c, MPARAM mp1, MPARAM mp2);
MRESULT doubleClick(Container& c, POINTL p);
MRESULT contextMenu(Container& c, POINTL p);
MRESULT key(Container& c, MPARAM mp1, MPARAM mp2);
// Expands or collapses a record and tells the owner.
bool expand(Container& c, Node* n, bool on);
// The selection rules of a click or a cursor key on a record.
void pick(Container& c, Node* n, USHORT kc, bool fromKey);

} // namespace plat::cnr
