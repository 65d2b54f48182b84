// The view's arithmetic without a window: marked columns per line, column
// positions and the column under a position.
#include "framework/editor/client/viewlogic.h"

#include <gtest/gtest.h>

using editview::ColumnSpan;

namespace {

constexpr LONG OPEN = ColumnSpan::OPEN_END;

} // namespace

// Corners may come in either order. A line block marks its first line from the start column to
// OPEN, lines between entirely, and its last line up to the end column, clipped to the line
// length. A single line is clipped to its text and is unmarked if the text ends before the block.
// A rectangle marks the same columns on every line, whatever its length, and marks nothing when
// its two columns are equal.
TEST(ViewLogic, MarkedColumns)
{
    struct Case {
        const char* what;
        OPoint start, end;
        bool rectangle;
        LONG line, length;
        bool marked;
        LONG from, to;
    };
    const Case cases[] = {
        {"nothing marked", OPoint(3, 1), OPoint(3, 1), false, 1, 10, false, 0, 0},
        {"line above the block", OPoint(3, 1), OPoint(2, 4), false, 0, 10, false, 0, 0},
        {"first line: from the start column across the row", OPoint(3, 1), OPoint(2, 4), false, 1, 10, true, 3, OPEN},
        {"corners either way round", OPoint(2, 4), OPoint(3, 1), false, 1, 10, true, 3, OPEN},
        {"line in between: all of it, however long", OPoint(3, 1), OPoint(2, 4), false, 2, 9000, true, 0, OPEN},
        {"last line: up to the end column", OPoint(3, 1), OPoint(2, 4), false, 4, 10, true, 0, 2},
        {"last line shorter than the end column", OPoint(3, 1), OPoint(8, 4), false, 4, 5, true, 0, 5},
        {"one line", OPoint(6, 2), OPoint(2, 2), false, 2, 10, true, 2, 6},
        {"one line, all beyond the text", OPoint(12, 2), OPoint(15, 2), false, 2, 10, false, 0, 0},
        {"first line starting beyond the text", OPoint(12, 2), OPoint(1, 3), false, 2, 10, true, 12, OPEN},
        {"rectangle, past a short line", OPoint(6, 1), OPoint(3, 3), true, 2, 2, true, 3, 6},
        {"rectangle, one column wide nothing", OPoint(3, 1), OPoint(3, 3), true, 2, 9, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnSpan span;
        ASSERT_EQ(editview::markedColumns(c.start, c.end, c.rectangle, c.line, c.length, &span), c.marked);
        if (c.marked) {
            EXPECT_EQ(span.from, c.from);
            EXPECT_EQ(span.to, c.to);
        }
    }
}

// Characters of 2, 3 and 0 pels (in 1/256), spaces of 4 beyond the text.
TEST(ViewLogic, ColumnsAndPositions)
{
    // Start of each character, with the end of the text last: 512 - 0 and 1280 - 512 give 2 and 3
    // pels, and the third character has no width.
    const LONG x[] = {0, 512, 1280, 1280};
    const LONG space = 1024;
    EXPECT_EQ(editview::columnPosition(x, 3, space, 0), 0);
    EXPECT_EQ(editview::columnPosition(x, 3, space, 2), 1280);
    EXPECT_EQ(editview::columnPosition(x, 3, space, 5), 1280 + 2 * 1024);
    EXPECT_EQ(editview::columnPosition(nullptr, 0, space, 3), 3 * 1024);
    // The result passes the 32-bit range, so it is checked against a 64-bit value.
    EXPECT_EQ(editview::columnPosition(x, 3, space, 0x7FFFFFFF), 1280 + int64_t{0x7FFFFFFF - 3} * 1024);

    struct Hit {
        int64_t x;
        LONG column;
    } hits[] = {{-5, 0}, {0, 0}, {511, 0}, {512, 1}, {1279, 1}, {1280, 3}, {1280 + 1023, 3}, {1280 + 1024, 4}};
    for (const Hit& h : hits)
        EXPECT_EQ(editview::columnAt(x, 3, space, h.x), h.column) << h.x;
    // With no characters, 5000 / 1024 leaves column 4.
    EXPECT_EQ(editview::columnAt(nullptr, 0, space, 5000), 4);

    EXPECT_EQ(editview::firstCharEndingAfter(x, 3, 0), 0);
    // Character 1 runs from 512 to 1280, so it is the first to end after 600.
    EXPECT_EQ(editview::firstCharEndingAfter(x, 3, 600), 1);
    EXPECT_EQ(editview::firstCharEndingAfter(x, 3, 5000), 3);
    EXPECT_EQ(editview::lastCharStartingBefore(x, 3, 600), 1);
    EXPECT_EQ(editview::lastCharStartingBefore(x, 3, 1), 0);
    // No character starts before position 0, so -1 comes back.
    EXPECT_EQ(editview::lastCharStartingBefore(x, 3, 0), -1);
}

TEST(ViewLogic, VisibleLines)
{
    // A 100-pel window of 13-pel lines with line 0 at the top shows lines 0
    // to 7 (the last one in part).
    EXPECT_EQ(editview::firstVisibleLine(100, 100, 13), 0);
    EXPECT_EQ(editview::lastVisibleLine(100, 13), 7);
    EXPECT_EQ(editview::firstVisibleLine(100 + 26, 100, 13), 2);
    // Both results equal the lines needed to cover the height, rounded up, plus one: 8 + 1 and 0 +
    // 1.
    EXPECT_EQ(editview::screenLinesFor(100, 13), 9);
    EXPECT_EQ(editview::screenLinesFor(0, 13), 1);
}
