/*
 * Pure arithmetic behind the view's painting and hit testing, with no window state. It works on a
 * line's running x positions in 1/256 pel (length + 1 entries, which the binary searches below
 * need to be nondecreasing) and on the marking's two corners.
 */
#include "framework/editor/client/viewlogic.h"

#include <algorithm>

namespace editview {

bool markedColumns(OPoint start, OPoint end, bool rectangle, LONG line, LONG length, ColumnSpan* span)
{
    if (start.x == end.x && start.y == end.y)
        return false;
    OPoint from = start, to = end;
    if (to.y < from.y || (to.y == from.y && to.x < from.x))
        std::swap(from, to);
    if (line < from.y || line > to.y)
        return false;
    ColumnSpan s;
    if (rectangle) {
        s.from = std::min(start.x, end.x);
        s.to = std::max(start.x, end.x);
    } else {
        s.from = line == from.y ? from.x : 0;
        s.to = line == to.y ? std::min(to.x, length) : ColumnSpan::OPEN_END;
    }
    if (s.from >= s.to)
        return false;
    *span = s;
    return true;
}

int64_t columnPosition(const LONG* xPositions, LONG length, LONG spaceWidth, int64_t column)
{
    if (column <= 0)
        return 0;
    if (length <= 0 || !xPositions)
        return column * spaceWidth;
    if (column <= length)
        return xPositions[column];
    // With xPositions[3] = 6400 and a space width of 2048, column 5 of a 3-character line lies at
    // 6400 + 2 * 2048 = 10496.
    return xPositions[length] + (column - length) * spaceWidth;
}

LONG firstCharEndingAfter(const LONG* xPositions, LONG length, int64_t x)
{
    if (length <= 0 || !xPositions)
        return length;
    // The first i with xPositions[i + 1] > x.
    const LONG* end = xPositions + length + 1;
    const LONG* p = std::upper_bound(xPositions + 1, end, x, [](int64_t v, LONG e) { return v < e; });
    // With positions 0, 1000, 2000, 3000 and x = 1500, the search stops at 2000, index 2, which
    // gives character 1; an x at or past the last edge gives length.
    return static_cast<LONG>(p - xPositions) - 1;
}

LONG lastCharStartingBefore(const LONG* xPositions, LONG length, int64_t x)
{
    if (length <= 0 || !xPositions)
        return -1;
    // The last i < length with xPositions[i] < x.
    const LONG* end = xPositions + length;
    const LONG* p = std::lower_bound(xPositions, end, x, [](LONG e, int64_t v) { return e < v; });
    // With the same positions and x = 1500, lower_bound stops at index 2, which gives 1; x = 0
    // gives -1.
    return static_cast<LONG>(p - xPositions) - 1;
}

LONG columnAt(const LONG* xPositions, LONG length, LONG spaceWidth, int64_t x)
{
    if (x < 0)
        x = 0;
    int64_t textEnd = length > 0 && xPositions ? xPositions[length] : 0;
    if (x < textEnd) {
        // Characters of width 0 share their position with the next one;
        // the first that ends beyond x holds it.
        return firstCharEndingAfter(xPositions, length, x);
    }
    // Past the text only whole space widths count: textEnd 3000, spaceWidth 1000 and x 5500 give
    // length + 2; a width of 0 gives length.
    int64_t beyond = spaceWidth > 0 ? (x - textEnd) / spaceWidth : 0;
    int64_t column = std::max<LONG>(length, 0) + beyond;
    return static_cast<LONG>(std::min<int64_t>(column, INT32_MAX));
}

} // namespace editview
