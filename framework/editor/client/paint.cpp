// Painting: each line in runs of equal highlighting state, the marked
// columns in the mark colours, the rest of the row in the background; and
// the invalidation that notifications ask for.
#include "framework/editor/OEditorClient.h"

#include "framework/editor/client/viewlogic.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

#include <algorithm>

namespace {

using editview::clampToLong;

// Each edge is held inside the 32-bit range; a box with no width or height paints nothing, so
// callers may pass ranges that collapsed when clamped.
void fill(OPresentationSpace& ps, int64_t left, int64_t bottom, int64_t right, int64_t top, const OColor& colour)
{
    if (left >= right || bottom >= top)
        return;
    RECTL r{clampToLong(left), clampToLong(bottom), clampToLong(right), clampToLong(top)};
    WinFillRect(ps.handle(), &r, static_cast<LONG>(colour()));
}

} // namespace

// The screen lines are brought up to date first; the area below the plane's last line gets the
// background, and each buffered line meeting the rectangle is painted.
ULONG OEditorClient::evPaint()
{
    OPaintPS ps(*this);
    ORect r = ps.queryPaintRect();
    updateScreenBuffer();
    if (r.yBottom < planeBottom)
        fill(ps, r.xLeft, r.yBottom, r.xRight, std::min<int64_t>(r.yTop, planeBottom), background);
    if (screenLineCount > 0 && r.yTop > r.yBottom) {
        // Lines that meet the rectangle: from the one holding its top row
        // to the one holding its bottom row.
        int64_t first = std::max<int64_t>((planeTop - r.yTop) / lineHeight, firstScreenLine);
        int64_t last = std::min<int64_t>((planeTop - r.yBottom - 1) / lineHeight, lastScreenLine);
        for (int64_t line = first; line <= last; ++line)
            paintLine(ps, r, static_cast<LONG>(line));
    }
    return 1;
}

void OEditorClient::paintLine(OPresentationSpace& ps, const ORect& rect, LONG line)
{
    const SCRSEG* s = bufferedLine(line);
    if (!s)
        return;
    LONG y = clampToLong(lineBottom(line));
    // A screen line whose arrays could not be made shows as empty.
    LONG length = s->xPositions && s->attributes ? s->length : 0;
    editview::ColumnSpan mark;
    // The marking uses the full line length, so marked space beyond the text is still found when
    // missing arrays leave length at 0.
    bool marked = editview::markedColumns(markStart, markEnd, blockMode, line, s->length, &mark);
    bool toEnd = true;
    if (length > 0) {
        // Positions are in 1/256 pel from column 0, so the rectangle's edges are shifted by
        // xOrigin and scaled to match.
        int64_t left = (static_cast<int64_t>(rect.xLeft) - xOrigin) * 256;
        int64_t right = (static_cast<int64_t>(rect.xRight) - xOrigin) * 256;
        LONG from = editview::firstCharEndingAfter(s->xPositions, length, left);
        LONG to = editview::lastCharStartingBefore(s->xPositions, length, right);
        for (LONG i = from; i <= to;) {
            unsigned char state = s->attributes[i];
            LONG end = i + 1;
            while (end <= to && s->attributes[end] == state)
                ++end;
            // The run in up to three pieces: before, inside and after the
            // marked columns.
            LONG cuts[4] = {i, end, end, end};
            if (marked) {
                // A run from 3 to 10 marked on columns 5 to 8 gives cuts 3, 5, 8, 10. A mark that
                // misses the run empties the middle piece and one outer piece, and OPEN_END takes
                // the middle piece to the run's end.
                cuts[1] = std::clamp(mark.from, i, end);
                cuts[2] = std::clamp(mark.to, cuts[1], end);
            }
            for (int k = 0; k < 3; ++k) {
                bool inMark = k == 1;
                if (cuts[k + 1] > cuts[k])
                    drawLine(ps, rect, y, s, cuts[k], cuts[k + 1] - cuts[k], inMark ? markText : stateText[state],
                             inMark ? markBackground : stateBackground[state]);
            }
            i = end;
        }
        // When `to` stops short of the last character, some character starts at or past the
        // rectangle's right edge, so no space after the text lies inside it.
        toEnd = to >= length - 1;
    }
    if (toEnd) {
        // Marked space starts at the text's end at the earliest. A stream mark ending inside the
        // text has markTo at most length, so the flag is 0 and the row stays background.
        LONG markFrom = marked ? std::max(mark.from, length) : 0;
        LONG markTo = marked ? mark.to : 0;
        drawSpace(ps, rect, y, s, markFrom, markTo, marked && markTo > markFrom ? 1 : 0, markBackground, background);
    }
}

// The box runs from the left edge of `column` to that of column + count, a full line high, and is
// filled in back; the text goes at the baseline. Ranges outside the line draw nothing.
void OEditorClient::drawLine(OPresentationSpace& ps, const ORect&, LONG y, const SCRSEG* line, LONG column, LONG count,
                             const OColor& text, const OColor& back)
{
    if (!line || !line->xPositions || count <= 0 || column < 0 || column + count > line->length)
        return;
    int64_t x0 = xOrigin + static_cast<int64_t>(line->xPositions[column]) / 256;
    int64_t x1 = xOrigin + static_cast<int64_t>(line->xPositions[column + count]) / 256;
    fill(ps, x0, y, x1, static_cast<int64_t>(y) + lineHeight, back);
    GpiSetColor(ps.handle(), static_cast<LONG>(text()));
    POINTL at{clampToLong(x0), y + baseline};
    GpiCharStringAt(ps.handle(), &at, count, line->text + column);
}

// The row is filled from the text's end (or the rectangle's left edge, if that is further right)
// to the rectangle's right edge. Columns past the text are a space width apart, and OPEN_END means
// the right edge. A mark splits the fill into three pieces kept in order within the row.
void OEditorClient::drawSpace(OPresentationSpace& ps, const ORect& rect, LONG y, const SCRSEG* line, LONG fromColumn,
                              LONG toColumn, ULONG marked, const OColor& markBack, const OColor& back)
{
    LONG length = line && line->xPositions ? line->length : 0;
    const LONG* pos = line ? line->xPositions : nullptr;
    auto xOf = [&](LONG column) {
        if (column == editview::ColumnSpan::OPEN_END)
            return static_cast<int64_t>(rect.xRight);
        return xOrigin + editview::columnPosition(pos, length, spaceWidth(), column) / 256;
    };
    int64_t textEnd = std::max<int64_t>(xOf(length), rect.xLeft);
    int64_t top = static_cast<int64_t>(y) + lineHeight;
    if (!marked || toColumn <= fromColumn) {
        fill(ps, textEnd, y, rect.xRight, top, back);
        return;
    }
    int64_t m0 = std::clamp<int64_t>(xOf(fromColumn), textEnd, rect.xRight);
    int64_t m1 = std::clamp<int64_t>(xOf(toColumn), m0, rect.xRight);
    fill(ps, textEnd, y, m0, top, back);
    fill(ps, m0, y, m1, top, markBack);
    fill(ps, m1, y, rect.xRight, top, back);
}

// ---------------------------------------------------------------------------
// Invalidation

void OEditorClient::invalidateColumns(LONG line, int64_t fromX, int64_t toX)
{
    int64_t bottom = lineBottom(line);
    int64_t top = bottom + lineHeight;
    fromX = std::max<int64_t>(fromX, 0);
    toX = std::min<int64_t>(toX, windowWidth);
    bottom = std::max<int64_t>(bottom, 0);
    top = std::min<int64_t>(top, windowHeight);
    if (fromX >= toX || bottom >= top)
        return;
    invalidate(ORect(static_cast<LONG>(fromX), static_cast<LONG>(bottom), static_cast<LONG>(toX),
                     static_cast<LONG>(top)),
               FALSE);
}

void OEditorClient::invalidateLines(LONG first, LONG last)
{
    if (last < first)
        std::swap(first, last);
    // Lines count downward while y grows upward, so the band's bottom comes from the later line
    // and its top from the earlier one.
    int64_t bottom = std::max<int64_t>(lineBottom(last), 0);
    int64_t top = std::min<int64_t>(lineBottom(first) + lineHeight, windowHeight);
    if (bottom >= top || windowWidth <= 0)
        return;
    invalidate(ORect(0, static_cast<LONG>(bottom), windowWidth, static_cast<LONG>(top)), FALSE);
}

// A changed marking repaints the rows between the old and the new moving
// corner; in block mode only the columns the rectangles involve, on the
// lines in view.
void OEditorClient::invalidateMarkChange(const OPoint* start, const OPoint* newEnd, const OPoint* oldStart,
                                         const OPoint* oldEnd)
{
    if (!start || !newEnd || !oldStart || !oldEnd)
        return;
    if (!blockMode) {
        // The end corner's rows are always repainted; the start corner's rows only when it moved.
        invalidateLines(oldEnd->y, newEnd->y);
        if (oldStart->y != start->y || oldStart->x != start->x)
            invalidateLines(oldStart->y, start->y);
        return;
    }
    LONG top = std::min({start->y, newEnd->y, oldStart->y, oldEnd->y});
    LONG bottom = std::max({start->y, newEnd->y, oldStart->y, oldEnd->y});
    LONG left = std::min({start->x, newEnd->x, oldStart->x, oldEnd->x});
    LONG right = std::max({start->x, newEnd->x, oldStart->x, oldEnd->x});
    LONG firstShown = std::max(top, queryFirstVisibleLine());
    int64_t lastShown = std::min<int64_t>(bottom, editview::lastVisibleLine(planeTop, lineHeight));
    for (int64_t line = firstShown; line <= lastShown; ++line) {
        LONG l = static_cast<LONG>(line);
        // The range runs one pel past column right's edge, so it is not empty when left equals
        // right.
        invalidateColumns(l, columnX(l, left), columnX(l, right) + 1);
    }
}
