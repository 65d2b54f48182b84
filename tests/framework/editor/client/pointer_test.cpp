// The view's pointer: placing the cursor, marking by dragging with the
// capture, running on while the pointer is outside, extending the marking.
#include "viewtest.h"

#include "framework/editor/OEditorPopupMenu.h"

#include "platform/api/ctl.h"

using namespace viewtest;

namespace {

class ViewPointerTest : public ViewTest {
protected:
    POINTL at(LONG lineNumber, LONG column) const
    {
        return toDesktop(colX(lineNumber, column) + 1, rowY(lineNumber));
    }
};

} // namespace

// A click right of the text places the cursor in virtual space, counting
// columns in space widths; a click below the last line on the last line.
TEST_F(ViewPointerTest, ClickPlacesTheCursor)
{
    open(300, 200, "abc\r\nxy");
    LONG space = view->queryCharWidth(' ') / 256;
    POINTL p = toDesktop(colX(0, 3) + 5 * space + space / 2, rowY(0));
    ASSERT_TRUE(AutoClick(1, p.x, p.y));
    idle();
    EXPECT_EQ(cursorPos().x, 8);
    EXPECT_EQ(cursorPos().y, 0);
    p = toDesktop(colX(1, 1) + 1, 5);
    ASSERT_TRUE(AutoClick(1, p.x, p.y));
    idle();
    EXPECT_EQ(cursorPos().x, 1);
    EXPECT_EQ(cursorPos().y, 1);
    EXPECT_FALSE(view->edIsMarked());
}

// Dragging marks from the press to the release, with the pointer captured;
// Shift with a press and a button-3 press extend the marking.
TEST_F(ViewPointerTest, DragMarksAndPressesExtend)
{
    open(300, 200, "abcdef\r\nghijkl\r\nmnopqr");
    POINTL from = at(0, 2), over = at(1, 4), to = at(2, 3);
    ASSERT_TRUE(AutoMouseButton(1, TRUE, from.x, from.y));
    ASSERT_TRUE(AutoMouseMove(over.x, over.y));
    idle();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), view->handle());
    EXPECT_EQ(cursorPos().y, 1);
    ASSERT_TRUE(AutoMouseButton(1, FALSE, to.x, to.y));
    idle();
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(cursorPos().x, 3);
    EXPECT_EQ(cursorPos().y, 2);
    ASSERT_TRUE(view->edIsMarked());
    EXPECT_EQ(inkColour(1, 0, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));
    EXPECT_EQ(cellBackground(1, 0), rgb(OColor::PALEGRAY));
    EXPECT_EQ(cellBackground(0, 1), rgb(OColor::WHITE));

    // Button 3 moves the end of the marking to line 1.
    POINTL extend = at(1, 1);
    ASSERT_TRUE(AutoClick(3, extend.x, extend.y));
    idle();
    EXPECT_EQ(cursorPos().y, 1);
    EXPECT_TRUE(view->edIsMarked());
    EXPECT_EQ(cellBackground(2, 0), rgb(OColor::WHITE));
    EXPECT_EQ(cellBackground(1, 0), rgb(OColor::PALEGRAY));
}

// With button 1 held below the window, the marking runs on two lines per
// tick of the timer until the last line.
TEST_F(ViewPointerTest, MarkingRunsOnBelowTheWindow)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "row\r\n";
    open(300, 100, text);
    POINTL from = at(0, 1);
    ASSERT_TRUE(AutoMouseButton(1, TRUE, from.x, from.y));
    POINTL below = toDesktop(50, -30);
    ASSERT_TRUE(AutoMouseMove(below.x, below.y));
    EXPECT_TRUE(serveUntil([&] { return cursorPos().y >= 10; }));
    EXPECT_EQ(cursorPos().y % 2, 0);
    EXPECT_GE(view->queryFirstVisibleLine(), 1);
    ASSERT_TRUE(AutoMouseButton(1, FALSE, below.x, below.y));
    idle();
    EXPECT_TRUE(view->edIsMarked());
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

// The context menu enables what can act: nothing marked and nothing changed
// leaves paste, clear, copy, cut and save disabled; a marking enables
// clear, copy and cut, a change save.
TEST_F(ViewPointerTest, ContextMenuItems)
{
    open(300, 200, "abcdef");
    OEditorPopupMenu* menu = view->queryPopupMenu();
    ASSERT_NE(menu->handle(), 0u);
    auto enabled = [&](ULONG id) {
        return (LONGFROMMR(WinSendMsg(menu->handle(), MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))) &
                MIA_DISABLED) == 0;
    };
    menu->evOpen();
    for (ULONG id = 1; id <= 5; ++id)
        EXPECT_FALSE(enabled(id)) << id;
    view->edSetCursorPos(2, 0);
    view->edSetEndMark();
    view->edInsertChar('x');
    menu->evOpen();
    EXPECT_TRUE(enabled(5));
    view->edSetCursorPos(0, 0);
    view->edSetStartMark();
    view->edSetCursorPos(2, 0);
    view->edSetEndMark();
    menu->evOpen();
    for (ULONG id = 2; id <= 4; ++id)
        EXPECT_TRUE(enabled(id)) << id;
}
