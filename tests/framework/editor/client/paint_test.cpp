// What the view shows, read back in pels: text, the marked block in stream
// and rectangle mode, the cursor and the colours of highlighted lines.
#include "viewtest.h"

using namespace viewtest;

namespace {

using ViewPaintTest = ViewTest;

} // namespace

// A stream block from column 2 of line 0 to column 3 of line 2: the first
// line is marked from its start column to the window's right edge, the
// middle line across the whole row, the last line up to the end column and
// not beyond; unmarked text keeps the background.
TEST_F(ViewPaintTest, StreamBlockAcrossThreeLines)
{
    open(300, 200, "abcdef\r\nghijkl\r\nmnopqr\r\nstuvwx");
    view->edSetCursorPos(2, 0);
    view->edSetStartMark();
    view->edSetCursorPos(3, 2);
    view->edSetEndMark();
    view->edSetCursorPos(0, 3);  // the cursor out of the way
    idle();
    ULONG mark = rgb(OColor::PALEGRAY), white = rgb(OColor::WHITE);
    EXPECT_TRUE(cellsAre(0, 0, 2, white));
    EXPECT_TRUE(cellsAre(0, 2, 6, mark));
    EXPECT_TRUE(stripIs(0, colX(0, 6), 300, mark));
    EXPECT_TRUE(cellsAre(1, 0, 6, mark));
    EXPECT_TRUE(stripIs(1, colX(1, 6), 300, mark));
    EXPECT_TRUE(cellsAre(2, 0, 3, mark));
    EXPECT_TRUE(cellsAre(2, 3, 6, white));
    EXPECT_TRUE(stripIs(2, colX(2, 6), 300, white));
    EXPECT_TRUE(cellsAre(3, 0, 6, white));
}

// A rectangle reaches beyond the end of a short line: the columns past the
// text are marked too, and only those columns.
TEST_F(ViewPaintTest, RectanglePastTheLineEnd)
{
    open(300, 200, "abcdefghij\r\nab\r\nabcdefghij");
    view->edSetBlockMode(1);
    view->edSetCursorPos(3, 0);
    view->edSetStartMark();
    view->edSetCursorPos(6, 2);
    view->edSetEndMark();
    view->edSetCursorPos(0, 2);
    idle();
    ULONG mark = rgb(OColor::PALEGRAY), white = rgb(OColor::WHITE);
    for (LONG l : {0, 2}) {
        SCOPED_TRACE(l);
        EXPECT_TRUE(cellsAre(l, 0, 3, white));
        EXPECT_TRUE(cellsAre(l, 3, 6, mark));
        EXPECT_TRUE(cellsAre(l, 6, 10, white));
    }
    // On the short line the marked columns lie beyond its text, one space
    // width each.
    EXPECT_TRUE(cellsAre(1, 0, 3, white));
    EXPECT_TRUE(stripIs(1, colX(1, 3), colX(1, 6), mark));
    EXPECT_TRUE(stripIs(1, colX(1, 6), 300, white));
    EXPECT_EQ(colX(1, 3) - colX(1, 2), view->queryCharWidth(' ') / 256);
}

// The cursor stands where its column is, also beyond the end of the line
// (one space width per extra column), one line high.
TEST_F(ViewPaintTest, CursorBeyondTheEndOfALine)
{
    open(300, 200, "abc\r\nxy");
    AUTOCARET caret;
    view->edSetCursorPos(6, 1);
    idle();
    ASSERT_TRUE(AutoQueryCaret(view->handle(), &caret));
    LONG space = view->queryCharWidth(' ') / 256;
    EXPECT_EQ(caret.rcl.xLeft, colX(1, 2) + 4 * space);
    EXPECT_EQ(caret.rcl.yBottom, static_cast<LONG>(view->lineBottom(1)));
    EXPECT_EQ(caret.rcl.yTop - caret.rcl.yBottom, view->queryLineHeight());
    EXPECT_TRUE(caret.fShown);
}

// With the LaTeX configuration, \section{A} % note $x$ shows the command
// blue, the braces dark cyan, the A black and the comment dark green.
TEST_F(ViewPaintTest, HighlightedLatexLine)
{
    open(400, 100, "\\section{A} $x$ % note");
    view->loadSyntaxHiliteStateTable(latexConfig().c_str());
    view->edSetCursorPos(30, 0);
    idle();
    ULONG blue = rgb(OColor::BLUE), cyan = rgb(OColor::DARKCYAN), black = rgb(OColor::BLACK),
          green = rgb(OColor::DARKGREEN), red = rgb(OColor::DARKRED);
    struct Cell {
        LONG column;
        ULONG colour;
    } cells[] = {{1, blue}, {7, blue}, {8, cyan}, {9, black}, {10, cyan}, {12, red}, {13, red}, {14, red},
                 {16, green}, {20, green}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(inkColour(0, c.column, {blue, cyan, black, green, red}), c.colour);
    }
}
