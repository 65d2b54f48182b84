// The view's plane and screen lines: tall and wide windows, long lines,
// scrolling, fonts, replaced highlighting tables, the repainting that
// changes cause, and the automatic line break.
#include "viewtest.h"

#include "framework/controls/OScrollbar.h"
#include "platform/api/ctl.h"

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace viewtest;

namespace {

using ViewLayoutTest = ViewTest;

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + (i + 1 < count ? "\r\n" : "");
    return text;
}

} // namespace

// A window taller than 100 lines paints every line, also after a smaller
// font made room for more of them.
TEST_F(ViewLayoutTest, TallWindowPaintsEveryLine)
{
    open(300, 1500, numberedLines(300));
    LONG shown = 1500 / view->queryLineHeight();
    ASSERT_GT(shown, 100);
    EXPECT_GE(view->queryScreenLineCapacity(), shown);
    ULONG black = rgb(OColor::BLACK);
    EXPECT_EQ(inkColour(shown - 1, 0, {black}), black);
    view->selectNewFont("6.Courier");
    idle();
    LONG more = 1500 / view->queryLineHeight();
    ASSERT_GT(more, shown);
    EXPECT_EQ(inkColour(more - 1, 0, {black}), black);
    EXPECT_EQ(view->queryFirstVisibleLine(), 0);
}

// A line of 400 columns: End brings its end into view (the plane is as wide
// as the cursor needs), the last character shows; Home goes back.
TEST_F(ViewLayoutTest, LineOf400Columns)
{
    std::string longLine(399, 'a');
    longLine += 'Z';
    open(300, 100, longLine + "\r\nshort");
    WinSendMsg(view->handle(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_END));
    idle();
    EXPECT_EQ(cursorPos().x, 400);
    AUTOCARET caret;
    ASSERT_TRUE(AutoQueryCaret(view->handle(), &caret));
    EXPECT_GE(caret.rcl.xLeft, 0);
    EXPECT_LT(caret.rcl.xLeft, 300);
    EXPECT_LT(view->queryXOrigin(), 0);
    EXPECT_GE(view->queryXExtent(), caret.rcl.xLeft + 100);
    EXPECT_EQ(inkColour(0, 399, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));
    WinSendMsg(view->handle(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_HOME));
    idle();
    EXPECT_EQ(view->queryXOrigin(), 0);
}

// Typing far to the right keeps the cursor in view: the plane grows with it
// beyond its usual 2000 pels.
TEST_F(ViewLayoutTest, TypingBeyondThePlaneStaysInView)
{
    open(300, 100, "x");
    LONG space = view->queryCharWidth(' ') / 256;
    LONG column = 2500 / space;
    view->edSetCursorPos(static_cast<ULONG>(column), 0);
    view->edInsertChar('Q');
    idle();
    AUTOCARET caret;
    ASSERT_TRUE(AutoQueryCaret(view->handle(), &caret));
    EXPECT_GE(caret.rcl.xLeft, 0);
    EXPECT_LT(caret.rcl.xLeft, 300);
    EXPECT_GT(view->queryXExtent() - view->queryXOrigin(), OEditorClient::PLANE_WIDTH);
    EXPECT_EQ(inkColour(0, column, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));
}

// Scroll bars: the vertical slider makes a line the first one; the
// horizontal range of a window wider than 2000 pels covers the window and
// column 0 stays at the left edge.
TEST_F(ViewLayoutTest, ScrollBars)
{
    frame = std::make_unique<OFrame>(1, nullptr, "view", OFrame::FRAME_TITLEBAR);
    OScrollbar h(8, frame.get(), OScrollbar::STYLE_HORZ), v(9, frame.get(), OScrollbar::STYLE_VERT);
    view = std::make_unique<OEditorClient>(FID_CLIENT, frame.get(), &h, &v, *module, &globals);
    OSize size(2200, 200);
    frame->calcWindowSizeFromClient(size);
    WinSetWindowPos(frame->handle(), HWND_TOP, 0, 0, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    view->edPasteBlock(numberedLines(100).c_str());
    idle();
    EXPECT_EQ(view->queryXOrigin(), 0);
    EXPECT_FALSE(WinIsWindowEnabled(h.handle()));
    view->evVScrollSliderPosition(&v, 30);
    EXPECT_EQ(view->queryFirstVisibleLine(), 30);
    EXPECT_EQ(v.querySliderPosition(1), 30);
    view->evVScrollLineUp(&v, 0);
    EXPECT_EQ(view->queryFirstVisibleLine(), 29);
    view->evHScrollLineLeft(&h, 0);
    EXPECT_EQ(view->queryXOrigin(), 0);
    view->evVScrollSliderPosition(&v, 1000);  // never past the last line
    EXPECT_LE(view->queryPlaneBottom(), 0);
    EXPECT_GT(view->queryPlaneBottom(), -view->queryLineHeight());
    view.reset();
}

// A typed character repaints its line from its column to the end of its
// text, and nothing else.
TEST_F(ViewLayoutTest, TypingRepaintsFromTheColumnOn)
{
    open(300, 200, "abcdefghij\r\nklmnopqrst\r\nuvwxyz");
    view->edSetCursorPos(4, 1);
    idle();
    WinEnableWindowUpdate(view->handle(), TRUE);
    view->edInsertChar('X');
    RECTL update;
    ASSERT_TRUE(WinQueryUpdateRect(view->handle(), &update));
    EXPECT_EQ(update.xLeft, colX(1, 4));
    EXPECT_EQ(update.xRight, colX(1, 11));
    EXPECT_EQ(update.yBottom, static_cast<LONG>(view->lineBottom(1)));
    EXPECT_EQ(update.yTop, static_cast<LONG>(view->lineBottom(1)) + view->queryLineHeight());
    idle();
    EXPECT_EQ(line(1), "klmnXopqrst");
}

// Message 4097 marks a whole line with the cursor at its start; a line
// beyond the document changes nothing.
TEST_F(ViewLayoutTest, MarkLineMessage)
{
    open(300, 200, numberedLines(10));
    WinSendMsg(view->handle(), OEditorClient::UM_MARK_LINE, MPFROMLONG(7), nullptr);
    EXPECT_EQ(cursorPos().x, 0);
    EXPECT_EQ(cursorPos().y, 7);
    EXPECT_TRUE(view->edIsMarked());
    idle();
    EXPECT_EQ(cellBackground(7, 0), rgb(OColor::PALEGRAY));
    EXPECT_EQ(cellBackground(7, 5), rgb(OColor::PALEGRAY));
    EXPECT_EQ(cellBackground(6, 0), rgb(OColor::WHITE));
    view->edSetStartMark();
    WinSendMsg(view->handle(), OEditorClient::UM_MARK_LINE, MPFROMLONG(10), nullptr);
    EXPECT_FALSE(view->edIsMarked());
    EXPECT_EQ(cursorPos().y, 7);
}

// Emptying the last line with the delete-line command beeps.
TEST_F(ViewLayoutTest, EmptyingTheLastLineBeeps)
{
    open(300, 200, "abc\r\ndef");
    view->edSetCursorPos(1, 1);
    AutoClearBeeps();
    view->edDeleteLine();
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{2000, 25}}));
    idle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"abc", ""}));
    EXPECT_EQ(inkColour(1, 1, {rgb(OColor::BLACK)}), 0xFFFFFFFFu);
}

// A new configuration replaces the tables: the lines in view are coloured
// with the new ones at once, and none keeps the old.
TEST_F(ViewLayoutTest, ReplacedHighlightingTables)
{
    open(400, 100, "\\begin % x");
    view->loadSyntaxHiliteStateTable(latexConfig().c_str());
    idle();
    ULONG blue = rgb(OColor::BLUE), red = rgb(OColor::RED), green = rgb(OColor::GREEN), black = rgb(OColor::BLACK);
    EXPECT_EQ(inkColour(0, 1, {blue, red, green, black}), blue);
    view->loadSyntaxHiliteStateTable("state (0, black, white) state (1, black, white) state (2, black, white)\r\n"
                                     "state (3, green, white)\r\n"
                                     "trans (0, {%}, 3, 1) trans (3, {_1.._255}, 3, 1)\r\n");
    idle();
    EXPECT_EQ(inkColour(0, 1, {blue, red, green, black}), black);
    EXPECT_EQ(inkColour(0, 7, {blue, red, green, black}), green);
    view->edSetCursorPos(0, 0);
    view->edInsertChar('%');
    idle();
    EXPECT_EQ(inkColour(0, 3, {blue, red, green, black}), green);
}

// The automatic line break at the window's edge breaks a line only once the
// cursor reaches the edge; at a column as the document does.
TEST_F(ViewLayoutTest, AutomaticLineBreak)
{
    open(200, 200);
    view->editSetWrap(1, 0);
    ULONG edge = 0, atColumn = 0;
    LONG column = 5;
    view->editQueryWrap(&edge, &atColumn, &column);
    EXPECT_EQ(edge, 1u);
    EXPECT_EQ(atColumn, 0u);
    ASSERT_TRUE(AutoTypeText("aaaa bbbb "));
    idle();
    EXPECT_EQ(view->edQueryLineCount(), 1u);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(AutoTypeText("cccc "));
    idle();
    ASSERT_GT(view->edQueryLineCount(), 1u);
    for (std::string l : lines())
        EXPECT_LE(view->columnX(0, static_cast<LONG>(l.size())) - view->queryXOrigin(), 200 + 5 * view->queryCharWidth('c') / 256)
            << l;
    EXPECT_EQ(view->queryXOrigin(), 0);

    view.reset();
    frame.reset();
    open(400, 200, "aaaa bbbb cccc dddd");
    view->editSetWrap(1, 18);
    view->edSetCursorPos(19, 0);
    ASSERT_TRUE(AutoTypeText("e"));
    idle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"aaaa bbbb cccc", "dddde"}));
    EXPECT_EQ(cursorPos().x, 5);
}

// Search marks the match, which shows in the mark colours; replace-all and
// saving write exactly the expected bytes.
TEST_F(ViewLayoutTest, SearchReplaceAndSave)
{
    open(300, 200, "one two\r\ntwo three\r\nfour");
    EXPECT_EQ(view->edSearchStringDown("two", 0, 1), 1u);
    idle();
    EXPECT_EQ(cursorPos().x, 7);
    EXPECT_EQ(cellBackground(0, 4), rgb(OColor::PALEGRAY));
    EXPECT_EQ(cellBackground(0, 3), rgb(OColor::WHITE));
    EXPECT_EQ(view->edChangeAllDown("two", "2", 1, 1), 1u);
    idle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"one 2", "2 three", "four"}));
    EXPECT_EQ(inkColour(1, 0, {rgb(OColor::BLACK)}), rgb(OColor::BLACK));

    // No file dialog: asking for a name counts as cancelled.
    EXPECT_EQ(view->edSaveAs(), 1u);
    std::string path = testing::TempDir() + "view_save.txt";
    std::remove(path.c_str());
    { std::ofstream(path) << "old"; }
    view->loadFile(path.c_str());
    view->edPasteBlock("new\r\ntext");
    EXPECT_EQ(view->edSave(), 0u);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "new\ntextold");
    std::remove(path.c_str());
}

// The file name shows in the title of the frame two levels up (frame,
// control, view); a view straight in a frame leaves the frame's title.
TEST_F(ViewLayoutTest, FileNameInTheFrameTitle)
{
    open(300, 200);
    view->edFileMessage(OEditor::EDFILE_NAME_CHANGED, 0, const_cast<char*>("/x/a.tex"));
    char title[64] = {};
    WinQueryWindowText(frame->handle(), sizeof title, title);
    EXPECT_STREQ(title, "view");
    view.reset();

    OClientWindow control(FID_CLIENT, frame.get());
    view = std::make_unique<OEditorClient>(FID_CLIENT, &control, nullptr, nullptr, *module, &globals);
    view->edFileMessage(OEditor::EDFILE_NAME_CHANGED, 0, const_cast<char*>("/x/a.tex"));
    WinQueryWindowText(frame->handle(), sizeof title, title);
    EXPECT_STREQ(title, "/x/a.tex");
    view.reset();
}
