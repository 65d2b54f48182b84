// The view's arithmetic, kept apart from its window: where a column stands,
// which column lies under a point, which columns of a line the marking
// covers, which lines the window shows.
#pragma once

#include "framework/core/OPoint.h"
#include "platform/api/base.h"

#include <climits>
#include <cstdint>

namespace editview {

// A pel or line figure held inside the 32-bit range.
inline LONG clampToLong(int64_t v)
{
    return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// A run of columns, `to` exclusive; OPEN_END when it runs past the end of
// the line and on across the rest of the row.
struct ColumnSpan {
    static constexpr LONG OPEN_END = INT32_MAX;
    LONG from = 0;
    LONG to = 0;
};

// The columns of `line` that the marking between the two corners covers, or
// false when the line is not marked. A stream block covers its first line
// from the start column on and every line up to its last whole, the area
// right of the text included; on the last line it ends at the end column,
// at most at the end of the text. A rectangle covers the same columns on
// every line, also beyond the end of a line.
bool markedColumns(OPoint start, OPoint end, bool rectangle, LONG line, LONG length, ColumnSpan* span);

// The position of a column in 1/256 pel from column 0: within the text from
// the line's running sums (length + 1 entries), beyond it one space width
// per column.
int64_t columnPosition(const LONG* xPositions, LONG length, LONG spaceWidth, int64_t column);

// The column under a position (1/256 pel from column 0, not negative):
// the character whose box holds it; beyond the text counted in spaces.
LONG columnAt(const LONG* xPositions, LONG length, LONG spaceWidth, int64_t x);

// The first character whose right edge lies beyond `x`, and the last one
// whose left edge lies before `x` (both 1/256 pel from column 0); -1 or
// `length` when there is none.
LONG firstCharEndingAfter(const LONG* xPositions, LONG length, int64_t x);
LONG lastCharStartingBefore(const LONG* xPositions, LONG length, int64_t x);

// Lines on a plane whose line 0 has its top edge at `planeTop` (window
// coordinates, y up) in a window `height` pels high.
inline int64_t firstVisibleLine(int64_t planeTop, LONG height, LONG lineHeight)
{
    int64_t above = planeTop - height;
    return above <= 0 ? 0 : above / lineHeight;
}
// The last line that reaches into the window (not limited by the document).
inline int64_t lastVisibleLine(int64_t planeTop, LONG lineHeight)
{
    return planeTop <= 0 ? -1 : (planeTop - 1) / lineHeight;
}
// Screen lines needed for a window: every line that can reach into it.
inline LONG screenLinesFor(LONG height, LONG lineHeight)
{
    if (height <= 0 || lineHeight <= 0)
        return 1;
    return static_cast<LONG>((static_cast<int64_t>(height) + lineHeight - 1) / lineHeight + 1);
}

} // namespace editview
