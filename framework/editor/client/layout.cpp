// The view's geometry: where lines and columns stand on the plane, moving
// the plane (scrolling), window sizes, fonts and the text cursor.
#include "framework/editor/OEditorClient.h"

#include "framework/controls/OScrollbar.h"
#include "framework/editor/client/viewlogic.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using editview::clampToLong;

// Running sums of a document line's characters, as a screen line keeps them.
std::vector<LONG> positionsOf(const OEditorSegment* seg, const LONG* widths, LONG upTo)
{
    // Widths are in 256ths of a pel, and `upTo` caps how many characters are summed. Entry i is
    // where column i starts, so n characters give n+1 entries. A missing segment gives the single
    // entry 0.
    LONG n = seg ? std::min(seg->length, upTo) : 0;
    std::vector<LONG> x(static_cast<size_t>(n) + 1, 0);
    int64_t sum = 0;
    for (LONG i = 0; i < n; ++i) {
        sum += widths[static_cast<unsigned char>(seg->text[i])];
        x[static_cast<size_t>(i) + 1] = clampToLong(sum);
    }
    return x;
}

} // namespace

// ---------------------------------------------------------------------------
// Coordinates

LONG OEditorClient::queryFirstVisibleLine() const
{
    // Delegates to the shared view logic so that this and the screen buffer agree on which line is
    // at the top.
    return clampToLong(editview::firstVisibleLine(planeTop, windowHeight, lineHeight));
}

int64_t OEditorClient::columnX(LONG line, LONG column) const
{
    // A line held in the screen buffer already has its running sums. Any other line is measured
    // from the document text, up to the column asked for.
    int64_t pos;
    if (const SCRSEG* s = bufferedLine(line)) {
        pos = editview::columnPosition(s->xPositions, s->xPositions ? s->length : 0, spaceWidth(), column);
    } else {
        const OEditorSegment* seg = edQuerySegLine(static_cast<ULONG>(std::max<LONG>(line, 0)));
        std::vector<LONG> x = positionsOf(seg, charWidths, column);
        pos = editview::columnPosition(x.data(), static_cast<LONG>(x.size()) - 1, spaceWidth(), column);
    }
    // The sums are in 256ths of a pel, so dividing by 256 gives pels; adding xOrigin turns the
    // plane position into a window position.
    return xOrigin + pos / 256;
}

int64_t OEditorClient::cursorPlaneX() const
{
    // Subtracting xOrigin again gives the cursor's position on the plane, which does not change
    // when the view scrolls sideways.
    return columnX(cursor.y, cursor.x) - xOrigin;
}

OPoint OEditorClient::mapCursorToWindowPoint()
{
    return OPoint(clampToLong(columnX(cursor.y, cursor.x)), clampToLong(lineBottom(cursor.y)));
}

ULONG OEditorClient::mapWindowPointToCursor(OPoint& point)
{
    // A point outside the window, or an empty document, returns 0 and leaves `point` as it was.
    if (point.x < 0 || point.y < 0 || point.x >= windowWidth || point.y >= windowHeight || lineCount == 0)
        return 0;
    int64_t line = (planeTop - point.y - 1) / lineHeight;
    line = std::clamp<int64_t>(line, 0, static_cast<int64_t>(lineCount) - 1);
    // Scaled to 256ths so that it compares directly with the running sums of the widths.
    int64_t x = static_cast<int64_t>(point.x - xOrigin) * 256;
    LONG column;
    if (const SCRSEG* s = bufferedLine(static_cast<LONG>(line))) {
        column = editview::columnAt(s->xPositions, s->xPositions ? s->length : 0, spaceWidth(), x);
    } else {
        const OEditorSegment* seg = edQuerySegLine(static_cast<ULONG>(line));
        // MAX_LENGTH covers the whole line, because the column is not yet known.
        std::vector<LONG> pos = positionsOf(seg, charWidths, OEditorSegment::MAX_LENGTH);
        column = editview::columnAt(pos.data(), static_cast<LONG>(pos.size()) - 1, spaceWidth(), x);
    }
    // On success the point carries the column in x and the line in y.
    point = OPoint(column, static_cast<LONG>(line));
    return 1;
}

void OEditorClient::adjustCursor()
{
    // The text cursor exists only while the window has the focus, because evSetFocus creates and
    // destroys it.
    if (focused)
        setCursorPos(mapCursorToWindowPoint());
}

ULONG OEditorClient::evSetFocus(ULONG gaining)
{
    if (gaining) {
        focused = true;
        createCursor(mapCursorToWindowPoint(), lineHeight);
        showCursor();
    } else {
        focused = false;
        destroyCursor();
    }
    return 0;
}

void OEditorClient::computeCharBoxes(OPresentationSpace& ps)
{
    POINTL box[TXTBOX_COUNT];
    char ten[10];
    // Ten copies are measured so that fractional widths survive. TXTBOX_CONCAT.x is the width of
    // the ten, and times 25.6 gives one character in 256ths. For example, 75 pels becomes 1920,
    // which is 7.5 pels.
    for (int c = 0; c < 256; ++c) {
        std::memset(ten, c, sizeof ten);
        LONG width = 0;
        if (GpiQueryTextBox(ps.handle(), 10, ten, TXTBOX_COUNT, box))
            width = box[TXTBOX_CONCAT].x;
        charWidths[c] = static_cast<LONG>(std::lround(width * 25.6));
    }
    LONG height = 0;
    // baseline is the distance from the text box's bottom edge up to the baseline, and stays 0 if
    // the query fails.
    baseline = 0;
    if (GpiQueryTextBox(ps.handle(), 1, "A", TXTBOX_COUNT, box)) {
        height = box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
        baseline = -box[TXTBOX_BOTTOMLEFT].y;
    }
    // Positions and line numbers divide by these; a font that measures
    // nothing still gives every line and every column a pel.
    lineHeight = std::max<LONG>(height, 1);
    // 256 is one pel, so a space is never narrower than one pel.
    LONG& space = charWidths[static_cast<unsigned char>(' ')];
    space = std::max<LONG>(space, 256);
}

// ---------------------------------------------------------------------------
// The plane

void OEditorClient::setPlaneTop(int64_t top)
{
    planeTop = top;
    // planeBottom is the bottom edge of the last line. With planeTop 400 and 50 lines of 16 pels,
    // it is -400.
    planeBottom = planeTop - static_cast<int64_t>(lineCount) * lineHeight;
}

// The plane is at least PLANE_WIDTH wide and reaches a third of the window
// beyond the cursor, so that the cursor can always be brought into view; it
// never ends left of the window's right edge.
int64_t OEditorClient::neededPlaneWidth() const
{
    // The added terms are a third of the window, one space in pels and one more pel past the
    // cursor.
    return std::max<int64_t>(PLANE_WIDTH, cursorPlaneX() + windowWidth / 3 + spaceWidth() / 256 + 1);
}

void OEditorClient::updateExtent()
{
    // The plane also reaches at least to the window's right edge.
    int64_t width = std::max<int64_t>(neededPlaneWidth(), static_cast<int64_t>(windowWidth) - xOrigin);
    xExtent = clampToLong(xOrigin + width);
}

ULONG OEditorClient::movePlane(LONG dx, LONG dy, ULONG flags)
{
    return movePlane(&dx, &dy, flags);
}

ULONG OEditorClient::movePlane(LONG* pdx, LONG* pdy, ULONG flags)
{
    // A null pointer counts as no movement in that direction.
    int64_t dx = pdx ? *pdx : 0;
    int64_t dy = pdy ? *pdy : 0;
    // Column 0 never moves right of the left edge, the plane's right end
    // never left of the right edge.
    if (dx > 0)
        dx = std::min<int64_t>(dx, -static_cast<int64_t>(xOrigin));
    else if (dx < 0)
        dx = std::max<int64_t>(dx, std::min<int64_t>(0, static_cast<int64_t>(windowWidth) - xExtent));
    // Line 0 never comes below the top edge; the last line never rises
    // above the bottom edge.
    if (dy > 0)
        dy = std::min<int64_t>(dy, std::max<int64_t>(0, -planeBottom));
    else if (dy < 0)
        dy = std::max<int64_t>(dy, std::min<int64_t>(0, static_cast<int64_t>(windowHeight) - planeTop));
    // The clamped amounts are written back, so the caller learns how far the plane really moved.
    if (pdx)
        *pdx = static_cast<LONG>(dx);
    if (pdy)
        *pdy = static_cast<LONG>(dy);
    // Even when nothing moves, the scroll bars are refreshed if asked, and 0 is returned.
    if (dx == 0 && dy == 0) {
        if (flags & MOVE_UPDATE_BARS)
            updateScrollbars();
        return 0;
    }
    // The extent moves with the origin, so the plane keeps its width.
    xOrigin = clampToLong(xOrigin + dx);
    xExtent = clampToLong(xExtent + dx);
    planeTop += dy;
    planeBottom += dy;
    // A shift of a whole window or more leaves nothing on screen to reuse, so everything repaints.
    if (std::llabs(dx) >= windowWidth || std::llabs(dy) >= windowHeight)
        invalidate();
    else
        scroll(static_cast<LONG>(dx), static_cast<LONG>(dy), ORect(0, 0, windowWidth, windowHeight));
    // The text cursor is moved with the text it stands in.
    adjustCursor();
    if (flags & MOVE_UPDATE_BARS)
        updateScrollbars();
    return 1;
}

// Moves the plane so that its line 0 has its top edge at `newPlaneTop`.
void OEditorClient::scrollTo(int64_t newPlaneTop)
{
    // movePlane clamps the difference, so a target beyond either end stops at that end.
    movePlane(0, clampToLong(newPlaneTop - planeTop), MOVE_UPDATE_BARS);
}

void OEditorClient::updateScrollbars()
{
    if (vScroll) {
        // Rounds up, so a partly visible line counts. A height of 100 with lines of 30 gives 4.
        LONG visible = clampToLong((static_cast<int64_t>(windowHeight) + lineHeight - 1) / lineHeight);
        vScroll->setPosition(queryFirstVisibleLine(), visible, static_cast<LONG>(lineCount));
    }
    if (hScroll)
        hScroll->setPosition(-xOrigin, windowWidth, clampToLong(static_cast<int64_t>(xExtent) - xOrigin));
}

// Space left below the last line is filled by moving the plane down by
// whole lines, as far as line 0 allows.
int64_t OEditorClient::fillShift() const
{
    if (planeBottom < lineHeight || planeTop <= windowHeight)
        return 0;
    // With planeBottom 50, lineHeight 20, planeTop 130 and window height 100, the result is
    // min(40, 30), which is 30.
    return std::min<int64_t>(planeBottom / lineHeight * lineHeight, planeTop - windowHeight);
}

void OEditorClient::fillBelowLastLine()
{
    if (int64_t shift = fillShift())
        movePlane(0, clampToLong(-shift), 0);
}

ULONG OEditorClient::queryLinesVisible() const
{
    if (windowHeight <= 0)
        return 0;
    // A window shorter than one line still counts one line.
    return windowHeight >= lineHeight ? static_cast<ULONG>(windowHeight / lineHeight) : 1;
}

void OEditorClient::bringCursorIntoView(LONG column, LONG line)
{
    int64_t bottom = lineBottom(line);
    int64_t dy = 0;
    if (bottom + lineHeight > windowHeight)
        dy = -(bottom + lineHeight - windowHeight);  // the line becomes the top line
    else if (bottom < 0)
        dy = -bottom;  // the line becomes the bottom line
    // The plane is widened for the cursor first, so that movePlane's right-hand limit allows the
    // horizontal move below.
    updateExtent();
    int64_t x = columnX(line, column);
    int64_t dx = 0;
    // A column left of the window lands a third of the way in; one right of it lands at two
    // thirds. With width 600 and x -50, dx is 250, so the column ends up at 200.
    if (x < 0)
        dx = windowWidth / 3 - x;
    else if (x >= windowWidth)
        dx = 2 * windowWidth / 3 - x;
    movePlane(clampToLong(dx), clampToLong(dy), MOVE_UPDATE_BARS);
}

ULONG OEditorClient::editPageDn()
{
    // A planeBottom at or above 0 means the last line is already in view.
    if (planeBottom >= 0)
        return 0;
    int64_t whole = std::max<int64_t>(1, windowHeight / lineHeight);
    // This is the number of lines below the window, rounded up. With height 100, lines of 30 and
    // planeBottom -45, whole is 3, below is 2 and n is 2.
    int64_t below = (-planeBottom + lineHeight - 1) / lineHeight;
    LONG n = clampToLong(std::min(whole, below));
    movePlane(0, clampToLong(static_cast<int64_t>(n) * lineHeight), MOVE_UPDATE_BARS);
    // The cursor moves by the same number of lines, so it keeps its row in the window.
    edMoveCursorPos(0, n);
    return 1;
}

ULONG OEditorClient::editPageUp()
{
    if (planeTop <= windowHeight)
        return 0;
    int64_t whole = std::max<int64_t>(1, windowHeight / lineHeight);
    int64_t above = (planeTop - windowHeight + lineHeight - 1) / lineHeight;
    LONG n = clampToLong(std::min(whole, above));
    movePlane(0, clampToLong(-static_cast<int64_t>(n) * lineHeight), MOVE_UPDATE_BARS);
    edMoveCursorPos(0, -n);
    return 1;
}

// ---------------------------------------------------------------------------
// Sizes and fonts

ULONG OEditorClient::evSize(OSize& newSize, OSize&)
{
    // The old height lets the top line keep its distance from the top edge when the window changes
    // height.
    LONG oldHeight = windowHeight;
    windowWidth = std::max<LONG>(newSize.cx, 0);
    windowHeight = std::max<LONG>(newSize.cy, 0);
    if (windowHeight > planeTop) {
        setPlaneTop(windowHeight);
    } else {
        setPlaneTop(planeTop + (windowHeight - oldHeight));
        if (windowHeight > oldHeight)
            setPlaneTop(planeTop - fillShift());
    }
    int64_t width = neededPlaneWidth();
    // If the plane fits, no horizontal scroll is kept. Otherwise the plane's right end is kept
    // from moving left of the window's right edge.
    if (windowWidth >= width)
        xOrigin = 0;
    else if (xOrigin + width < windowWidth)
        xOrigin = clampToLong(windowWidth - width);
    updateExtent();
    ensureScreenLines(editview::screenLinesFor(windowHeight, lineHeight));
    invalidate();
    adjustCursor();
    updateScrollbars();
    return 1;
}

void OEditorClient::selectNewFont(const char* font)
{
    // A name too long for fontName is refused rather than cut short.
    if (!font || std::strlen(font) >= sizeof fontName)
        return;
    std::snprintf(fontName, sizeof fontName, "%s", font);
    setFont(fontName);
    LONG oldHeight = lineHeight;
    // The top line is taken before computeCharBoxes changes lineHeight.
    int64_t topLine = editview::firstVisibleLine(planeTop, windowHeight, lineHeight);
    {
        OWinPS ps(*this);
        computeCharBoxes(ps);
    }
    if (lineHeight != oldHeight) {
        // The same line stays at the top.
        setPlaneTop(windowHeight + topLine * lineHeight);
        // The horizontal offset scales with the line height. Going from 16 to 20 turns -160 into
        // -200.
        xOrigin = clampToLong(static_cast<int64_t>(xOrigin) * lineHeight / oldHeight);
        setPlaneTop(planeTop - fillShift());
    }
    updateExtent();
    ensureScreenLines(editview::screenLinesFor(windowHeight, lineHeight));
    // The buffered lines are invalidated and the screen lines are recoloured with charWidths, so
    // that they pick up the new font's widths.
    clearScreenBuffer();
    recolourScreenLines();
    if (focused) {
        // The text cursor is recreated because its height is the line height.
        destroyCursor();
        createCursor(mapCursorToWindowPoint(), lineHeight);
        showCursor();
    }
    invalidate();
    updateScrollbars();
}

// ---------------------------------------------------------------------------
// Automatic line break

void OEditorClient::editSetWrap(ULONG on, LONG column)
{
    wrapOn = on != 0;
    wrapColumn = column;
}

void OEditorClient::editQueryWrap(ULONG* atWindowEdge, ULONG* atColumn, LONG* column) const
{
    if (column)
        *column = wrapColumn;
    // With wrapping on, a column of 0 or less reports a break at the window edge and a positive
    // column reports a break at that column. With wrapping off, neither is reported.
    ULONG edge = wrapOn && wrapColumn <= 0 ? 1 : 0;
    ULONG col = wrapOn && wrapColumn > 0 ? 1 : 0;
    if (atWindowEdge)
        *atWindowEdge = edge;
    if (atColumn)
        *atColumn = col;
}

// ---------------------------------------------------------------------------
// Scroll bars

ULONG OEditorClient::evHScrollLineLeft(OScrollbar*, LONG)
{
    // One horizontal step is as many pels as a line is high.
    return movePlane(lineHeight, 0, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evHScrollLineRight(OScrollbar*, LONG)
{
    return movePlane(-lineHeight, 0, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evHScrollPageLeft(OScrollbar*, LONG)
{
    // A page is nine tenths of the window, so a width of 500 gives 450.
    return movePlane(windowWidth - windowWidth / 10, 0, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evHScrollPageRight(OScrollbar*, LONG)
{
    return movePlane(-(windowWidth - windowWidth / 10), 0, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evHScrollSliderPosition(OScrollbar*, LONG pos)
{
    // The slider gives pels scrolled, so the target xOrigin is -pos and dx is the difference from
    // the current one.
    return movePlane(clampToLong(-static_cast<int64_t>(pos) - xOrigin), 0, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evHScrollSliderTrack(OScrollbar* bar, LONG pos)
{
    return evHScrollSliderPosition(bar, pos);
}

ULONG OEditorClient::evVScrollLineUp(OScrollbar*, LONG)
{
    return movePlane(0, -lineHeight, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evVScrollLineDown(OScrollbar*, LONG)
{
    return movePlane(0, lineHeight, MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evVScrollPageUp(OScrollbar*, LONG)
{
    // The page step is at least one line.
    int64_t n = std::max<ULONG>(queryLinesVisible(), 1);
    return movePlane(0, clampToLong(-n * lineHeight), MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evVScrollPageDown(OScrollbar*, LONG)
{
    int64_t n = std::max<ULONG>(queryLinesVisible(), 1);
    return movePlane(0, clampToLong(n * lineHeight), MOVE_UPDATE_BARS);
}

ULONG OEditorClient::evVScrollSliderPosition(OScrollbar*, LONG pos)
{
    // The slider gives the first visible line. Placing its top edge at the window's top means
    // planeTop = windowHeight + pos * lineHeight, and a negative pos counts as 0.
    scrollTo(windowHeight + static_cast<int64_t>(std::max<LONG>(pos, 0)) * lineHeight);
    return 1;
}

ULONG OEditorClient::evVScrollSliderTrack(OScrollbar* bar, LONG pos)
{
    return evVScrollSliderPosition(bar, pos);
}
