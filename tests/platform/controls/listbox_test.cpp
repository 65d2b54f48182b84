/*
 * Tests the list box control through its LM_ messages, mouse and keyboard input, painting, and
 * sends from another thread, using the ListsTest fixture's owner window and spy. The ListBoxTest
 * helpers wrap WinSendMsg so that each check reads as a plain value: makeList creates a control
 * with id 403 under the owner, insert, text, texts, selection and select turn LM_ messages into
 * strings and indices, and rowPoint and clickRow turn a row number into a point inside the
 * control. Tests that check notifications first call heard() to drop what creation and insertion
 * produced. The owner then receives messages in the order the control sends them.
 */
#include "listsfixture.h"

#include <thread>

namespace {

using namespace liststest;

class ListBoxTest : public ListsTest {
protected:
    // Every list is 200 wide at (10,10) with id 403, the id the notification checks expect;
    // EXPECT_NE does not stop the test, so a failed creation still returns 0.
    HWND makeList(ULONG style = 0, LONG cy = 200)
    {
        HWND l = make(WC_LISTBOX, style, 10, 10, 200, cy, 403);
        EXPECT_NE(l, 0u);
        return l;
    }
    static SHORT send(HWND l, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr)
    {
        // Only the low 16 bits are kept, as a signed value, so answers such as LIT_NONE and
        // LIT_ERROR compare as the negative constants; a count above 32767 would wrap.
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(l, msg, mp1, mp2)));
    }
    static SHORT insert(HWND l, SHORT where, const char* text)
    {
        // The index goes through USHORT so negative codes such as LIT_END or LIT_SORTASCENDING
        // fill the 16-bit field unchanged.
        return send(l, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(where)), MPFROMP(text));
    }
    static std::string text(HWND l, SHORT i)
    {
        char buf[64];
        // The buffer size travels in the high short, so the control cuts longer texts to 63
        // characters plus the terminator.
        send(l, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buf), buf);
        return buf;
    }
    static std::vector<std::string> texts(HWND l)
    {
        std::vector<std::string> out;
        // The count is asked again on each pass, so the loop follows the list's current length.
        for (SHORT i = 0; i < send(l, LM_QUERYITEMCOUNT); ++i)
            out.push_back(text(l, i));
        return out;
    }
    // Walks the selection as a caller does: LIT_FIRST, then from the last found.
    static std::vector<SHORT> selection(HWND l)
    {
        std::vector<SHORT> out;
        // Each query starts after the index found last, so the indices come back in ascending
        // order whatever order they were selected in; a single-selection list yields at most one.
        for (SHORT i = send(l, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))); i != LIT_NONE;
             i = send(l, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(i))))
            out.push_back(i);
        return out;
    }
    static void select(HWND l, SHORT i, bool on = true)
    {
        send(l, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(on));
    }
    static LONG rowHeight(HWND l) { return static_cast<LONG>(LONGFROMMR(WinSendMsg(l, LM_QUERYITEMHEIGHT, nullptr, nullptr))); }
    // A point in row `row` (counted from the top of the view).
    static POINTL rowPoint(HWND l, LONG row)
    {
        RECTL r;
        WinQueryWindowRect(l, &r);
        // Rows are counted down from the top edge, 2 pels in, and the point lands at the middle of
        // the row: with yTop 200 and rows 16 high, row 0 gives y 190 and row 1 gives 174. x 20
        // lies over the text area.
        return POINTL{20, r.yTop - 2 - row * rowHeight(l) - rowHeight(l) / 2};
    }
    static void clickRow(HWND l, LONG row, USHORT kc = 0)
    {
        POINTL p = rowPoint(l, row);
        // Sends button down and then up at the same point, carrying kc as the shift-key flags,
        // which is what the extended-selection test relies on.
        click(l, p.x, p.y, kc);
    }
};

TEST_F(ListBoxTest, InsertPositionsAndSorting)
{
    struct Step {
        SHORT where;
        const char* text;
        // For example, with the list a,b inserting "c" at index 2 answers 2 and gives a,b,c.
        SHORT index;  // what LM_INSERTITEM answers
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> want;
    } cases[] = {
        {"end and index", {{LIT_END, "b", 0}, {0, "a", 0}, {LIT_END, "d", 2}, {2, "c", 2}, {99, "e", 4}},
         {"a", "b", "c", "d", "e"}},
        {"count as index appends", {{0, "x", 0}, {1, "y", 1}}, {"x", "y"}},
        {"ascending ignores case, equal ones keep order",
         {{LIT_SORTASCENDING, "pear", 0}, {LIT_SORTASCENDING, "Apple", 0}, {LIT_SORTASCENDING, "apple", 1},
          {LIT_SORTASCENDING, "zoo", 3}},
         {"Apple", "apple", "pear", "zoo"}},
        {"descending", {{LIT_SORTDESCENDING, "b", 0}, {LIT_SORTDESCENDING, "c", 0}, {LIT_SORTDESCENDING, "a", 2}},
         {"c", "b", "a"}},
        {"bad index refused", {{0, "a", 0}, {-9, "b", LIT_ERROR}}, {"a"}},
        {"null text is an empty item", {{LIT_END, nullptr, 0}}, {""}},
    };
    // Each case gets a fresh list that is destroyed afterwards, so indices always start from an
    // empty list.
    for (const Case& c : cases) {
        HWND l = makeList();
        // In "end and index", 99 is past the four items and appends as index 4; in the ascending
        // case "apple" lands at 1, after the equal "Apple", and "zoo" at 3.
        for (const Step& s : c.steps)
            EXPECT_EQ(insert(l, s.where, s.text), s.index) << c.name;
        EXPECT_EQ(texts(l), c.want) << c.name;
        WinDestroyWindow(l);
    }
}

TEST_F(ListBoxTest, QueriesDeleteAndItemData)
{
    HWND l = makeList();
    for (const char* t : {"english", "german", "french"})
        insert(l, LIT_END, t);
    // Index 1 is "german", 6 characters; index 3 equals the count and is refused.
    EXPECT_EQ(send(l, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 6);
    EXPECT_EQ(send(l, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3)), LIT_ERROR);
    char small[4];
    // A 4-byte buffer holds three characters and the terminator, and the answer is the number
    // copied.
    EXPECT_EQ(send(l, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof small), small), 3);  // cut to the buffer
    EXPECT_STREQ(small, "eng");

    int tag = 0;
    // The handle is stored as given, so the same pointer must come back from LM_QUERYITEMHANDLE.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(l, LM_SETITEMHANDLE, MPFROMSHORT(2), &tag)));
    EXPECT_EQ(WinSendMsg(l, LM_QUERYITEMHANDLE, MPFROMSHORT(2), nullptr), &tag);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(l, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("deutsch"))));

    struct Search {
        USHORT flags;
        SHORT after;
        const char* what;
        SHORT want;
    } searches[] = {{0, LIT_FIRST, "FRENCH", 2},           {LSS_CASESENSITIVE, LIT_FIRST, "FRENCH", LIT_NONE},
                    {LSS_PREFIX, LIT_FIRST, "de", 1},       {LSS_SUBSTRING, LIT_FIRST, "NGL", 0},
                    {LSS_SUBSTRING, 0, "e", 1},             {LSS_PREFIX, 2, "e", 0}};  // wraps
    for (const Search& s : searches)
        EXPECT_EQ(send(l, LM_SEARCHSTRING, MPFROM2SHORT(s.flags, static_cast<USHORT>(s.after)), MPFROMP(s.what)), s.want)
            << s.what;

    select(l, 2);
    // Deleting index 0 with three items left answers 2 and shifts french from 2 to 1 together with
    // its selection and handle.
    EXPECT_EQ(send(l, LM_DELETEITEM, MPFROMSHORT(0)), 2);  // items left
    EXPECT_EQ(texts(l), (std::vector<std::string>{"deutsch", "french"}));
    EXPECT_EQ(selection(l), (std::vector<SHORT>{1}));  // the selection moved with its item
    EXPECT_EQ(WinSendMsg(l, LM_QUERYITEMHANDLE, MPFROMSHORT(1), nullptr), &tag);
    // Deleting the selected item leaves nothing selected rather than selecting a neighbour.
    send(l, LM_DELETEITEM, MPFROMSHORT(1));
    EXPECT_EQ(selection(l), std::vector<SHORT>{});
    EXPECT_EQ(send(l, LM_DELETEITEM, MPFROMSHORT(5)), LIT_ERROR);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(l, LM_DELETEALL, nullptr, nullptr)));
    EXPECT_EQ(send(l, LM_QUERYITEMCOUNT), 0);
}

TEST_F(ListBoxTest, SingleSelectionKeepsOneAndTellsTheOwner)
{
    HWND l = makeList();
    for (const char* t : {"a", "english", "b", "english"})
        insert(l, LIT_END, t);
    // Clears the spy, so only the notifications from the selections below are counted.
    heard();
    select(l, 1);
    select(l, 3);  // replaces the previous one
    select(l, 3);  // no change, no notification
    EXPECT_EQ(selection(l), (std::vector<SHORT>{3}));
    // Two LN_SELECT: one for 1 and one for 3; repeating 3 adds none, and selecting 3 also dropped
    // 1 without a separate notification.
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SELECT, LN_SELECT}));
    select(l, 3, false);
    EXPECT_EQ(send(l, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), LIT_NONE);
    // Index 4 equals the count of four items, so the selection is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(l, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE))));
}

TEST_F(ListBoxTest, MultipleSelectionIsWalkedFromFirstToLast)
{
    HWND l = makeList(LS_MULTIPLESEL);
    for (int i = 0; i < 6; ++i)
        insert(l, LIT_END, "item");
    for (SHORT i : {4, 1, 2})
        select(l, i);
    EXPECT_EQ(selection(l), (std::vector<SHORT>{1, 2, 4}));
    // Row 2 was selected and is cleared; row 5 is added, leaving 1, 4 and 5.
    clickRow(l, 2);  // a click toggles in a multiple-selection list
    clickRow(l, 5);
    EXPECT_EQ(selection(l), (std::vector<SHORT>{1, 4, 5}));
    // LIT_NONE with FALSE clears every selection at once.
    select(l, LIT_NONE, false);
    EXPECT_EQ(selection(l), std::vector<SHORT>{});
}

TEST_F(ListBoxTest, ClicksAndKeysSelectAndNotify)
{
    HWND l = makeList();
    for (const char* t : {"alpha", "beta", "gamma", "delta", "beetle"})
        insert(l, LIT_END, t);
    heard();
    // The click gives the list the focus (LN_SETFOCUS) and selects beta at 1.
    clickRow(l, 1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), l);
    vkey(l, VK_DOWN);
    vkey(l, VK_END);
    vkey(l, VK_END);  // already there: no notification
    vkey(l, VK_HOME);
    // From alpha at 0, 'b' finds beta at 1; 'B' then searches after beta and finds beetle at 4, so
    // the search ignores case and starts past the current item.
    typeChar(l, 'b');  // type-ahead: the next item starting with b
    typeChar(l, 'B');
    vkey(l, VK_NEWLINE);
    // The double click alone reports LN_ENTER but leaves the selection on beetle, as the selection
    // check below shows.
    WinSendMsg(l, WM_BUTTON1DBLCLK, mouseAt(rowPoint(l, 0).x, rowPoint(l, 0).y), mouseKeys());
    // Six LN_SELECT: the click, Down, the first End, Home and the two typed letters.
    EXPECT_EQ(heard(), (std::vector<Heard>{{WM_CONTROL, LN_SETFOCUS, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_SELECT, 403},
                                           {WM_CONTROL, LN_ENTER, 403},
                                           {WM_CONTROL, LN_ENTER, 403}}));
    EXPECT_EQ(selection(l), (std::vector<SHORT>{4}));
    // Moving the focus away gives LN_KILLFOCUS and nothing else.
    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_KILLFOCUS}));
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndCtrl)
{
    HWND l = makeList(LS_EXTENDEDSEL);
    for (int i = 0; i < 8; ++i)
        insert(l, LIT_END, "row");
    clickRow(l, 1);
    // The plain click on row 1 set the anchor; Shift extends from it to row 4.
    clickRow(l, 4, KC_SHIFT);  // the range from the anchor
    EXPECT_EQ(selection(l), (std::vector<SHORT>{1, 2, 3, 4}));
    clickRow(l, 6, KC_CTRL);  // adds one
    clickRow(l, 2, KC_CTRL);  // takes one away
    EXPECT_EQ(selection(l), (std::vector<SHORT>{1, 3, 4, 6}));
    // The Ctrl click made 2 the anchor and cursor; Shift+Down moves the cursor to 3 and replaces
    // the selection with the range 2..3.
    vkey(l, VK_DOWN, KC_SHIFT);  // from the anchor (2) to 3
    EXPECT_EQ(selection(l), (std::vector<SHORT>{2, 3}));
    clickRow(l, 0);  // a plain click starts again
    EXPECT_EQ(selection(l), (std::vector<SHORT>{0}));
}

TEST_F(ListBoxTest, TopIndexNeverScrollsPastTheLastFullPage)
{
    // 4 + 5 * 20 leaves room for exactly five rows of 20 pels plus 4 pels, and LS_NOADJUSTPOS
    // keeps that height as given.
    HWND l = makeList(LS_NOADJUSTPOS, 4 + 5 * 20);
    send(l, LM_SETITEMHEIGHT, MPFROMLONG(20));
    for (int i = 0; i < 12; ++i)
        insert(l, LIT_END, "line");
    heard();
    // Asking for the last item shows the last page: items 7..11.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(l, LM_SETTOPINDEX, MPFROMSHORT(11), nullptr)));
    // With 12 items and 5 visible rows the highest top index is 12 - 5 = 7.
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 7);
    // Only the one change of top index is reported.
    EXPECT_EQ(codes(), (std::vector<USHORT>{LN_SCROLL}));
    // Index 12 equals the count and is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(l, LM_SETTOPINDEX, MPFROMSHORT(12), nullptr)));
    send(l, LM_SETTOPINDEX, MPFROMSHORT(2));
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 2);
    // The bar follows, and its messages scroll the list.
    HWND bar = WinWindowFromID(l, 1);
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(send(bar, SBM_QUERYPOS), 2);
    // The high short of the range is its upper limit, the highest top index, 7.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr)) >> 16, 7u);
    // Keys sent to the bar scroll the list: Down moves the top by one row, End to the last full
    // page.
    vkey(bar, VK_DOWN);
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 3);
    vkey(bar, VK_END);
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 7);
    // Selecting an item out of view brings it into view.
    select(l, 0);
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 0);
    // Deleting shortens the list and the top follows.
    for (int i = 0; i < 10; ++i)
        send(l, LM_DELETEITEM, MPFROMSHORT(0));
    EXPECT_EQ(send(l, LM_QUERYTOPINDEX), 0);
    EXPECT_EQ(send(bar, SBM_QUERYPOS), 0);
}

TEST_F(ListBoxTest, HeightIsCutToWholeRowsUnlessTold)
{
    // Only used to read the default row height before the lists under test are made.
    HWND probe = makeList(LS_NOADJUSTPOS);
    LONG row = rowHeight(probe);
    // For a row of 16 pels: 4 + 80 + 8 = 92.
    LONG asked = 4 + 5 * row + row / 2;  // five and a half rows
    for (ULONG style : {0u, LS_NOADJUSTPOS}) {
        HWND l = make(WC_LISTBOX, style, 10, 10, 200, asked, 403);
        SWP swp;
        WinQueryWindowPos(l, &swp);
        // Without LS_NOADJUSTPOS the height is cut down to whole rows: 92 becomes 84 for a 16-pel
        // row.
        EXPECT_EQ(swp.cy, style ? asked : 4 + 5 * row) << style;
        // The cut is taken from the bottom, so y moves up and the top stays at 10 + asked.
        EXPECT_EQ(swp.y + swp.cy, 10 + asked) << style;  // the top edge stays
        WinSetWindowPos(l, 0, 0, 0, 200, asked + row, SWP_SIZE);
        WinQueryWindowPos(l, &swp);
        // A resize is cut the same way: asked + row, 6.5 rows, becomes 4 + 6 * row.
        EXPECT_EQ(swp.cy, style ? asked + row : 4 + 6 * row) << style;
        WinDestroyWindow(l);
    }
}

TEST_F(ListBoxTest, SelectedItemAndFocusRectangleAreDrawn)
{
    HWND l = makeList();
    for (const char* t : {"one", "two", "three"})
        insert(l, LIT_END, t);
    select(l, 1);
    paintAll();
    POINTL p1 = rowPoint(l, 1), p0 = rowPoint(l, 0);
    uint32_t hilite = sysColor(SYSCLR_HILITEBACKGROUND);
    uint32_t window = sysColor(SYSCLR_WINDOW);
    // Right of the text: the row's background.
    EXPECT_EQ(pel(l, 150, p1.y), hilite);
    EXPECT_EQ(pel(l, 150, p0.y), window);
    // The text of the selected row is drawn light on the highlight.
    uint32_t ink = sysColor(SYSCLR_HILITEFOREGROUND);
    // Takes bits 8 to 15, the green channel of a 0xRRGGBB value.
    auto green = [](uint32_t rgb) { return (rgb >> 8) & 0xFF; };
    bool sawInk = false;
    for (LONG x = 3; x < 60; ++x)
        for (LONG y = p1.y - 5; y <= p1.y + 5; ++y)
            sawInk |= pel(l, x, y) != hilite && green(pel(l, x, y)) > green(ink) / 2;
    EXPECT_TRUE(sawInk);

    // With the focus the cursor row gets a dotted frame: its edge differs
    // from the fill at every other pel.
    LONG top = rowPoint(l, 1).y + rowHeight(l) / 2 - 1;  // the row's top pel line (approx.)
    auto edge = [&]() {
        std::vector<uint32_t> row;
        for (LONG x = 60; x < 70; ++x)
            row.push_back(pel(l, x, top));
        return row;
    };
    auto before = edge();
    WinSetFocus(HWND_DESKTOP, l);
    paintAll();
    // With the focus the samples change, and after the focus moves back to the owner they match
    // the first samples again.
    EXPECT_NE(edge(), before);
    WinSetFocus(HWND_DESKTOP, owner);
    paintAll();
    EXPECT_EQ(edge(), before);
}

TEST_F(ListBoxTest, TextScrolledSidewaysStaysInsideTheFrame)
{
    HWND l = makeList(LS_HORZSCROLL);
    for (int i = 0; i < 5; ++i)
        insert(l, LIT_END, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    for (int i = 0; i < 3; ++i)
        WinSendMsg(l, WM_HSCROLL, MPFROMSHORT(2), MPFROM2SHORT(0, SB_LINERIGHT));
    paintAll();
    for (LONG row = 0; row < 5; ++row) {
        LONG y = rowPoint(l, row).y;
        // At every row, pel 0 must still be the dark edge and pel 1 the frame colour, so the
        // scrolled text is clipped inside the frame.
        EXPECT_EQ(pel(l, 0, y), sysColor(SYSCLR_BUTTONDARK)) << row;
        EXPECT_EQ(pel(l, 1, y), sysColor(SYSCLR_WINDOWFRAME)) << row;
    }
}

// The tool's output list: a worker thread appends thousands of lines with
// synchronous sends while the list's thread runs its message loop.
using ListBoxThread = ListBoxTest;

TEST_F(ListBoxThread, WorkerInsertsWhileOwnerLoops)
{
    HWND l = makeList(LS_HORZSCROLL);
    constexpr int kLines = 3000;
    std::thread worker([l] {
        // The thread needs its own anchor block and queue before it may send to the list.
        HAB wab = WinInitialize(0);
        HMQ wmq = WinCreateMsgQueue(wab, 0);
        for (int i = 0; i < kLines; ++i) {
            std::string line = "tex.exe: line " + std::to_string(i);
            // Inserting at the current count appends, as the "count as index appends" case shows.
            auto n = SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr));
            WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(n), MPFROMP(line.c_str()));
        }
        auto n = SHORT1FROMMR(WinSendMsg(l, LM_QUERYITEMCOUNT, nullptr, nullptr));
        // Asks for the last item, which the list turns into the last full page.
        WinSendMsg(l, LM_SETTOPINDEX, MPFROMSHORT(static_cast<USHORT>(n - 1)), nullptr);
        // WM_QUIT goes to the queue of the list's thread, the test thread, and ends its WinGetMsg
        // loop below.
        WinPostMsg(l, WM_QUIT, nullptr, nullptr);
        WinDestroyMsgQueue(wmq);
        WinTerminate(wab);
    });
    QMSG q;
    // The sends from the worker are handled while this thread waits in WinGetMsg; without this
    // loop the worker would block on its first send.
    while (WinGetMsg(hab, &q, 0, 0, 0))
        WinDispatchMsg(hab, &q);
    worker.join();
    ASSERT_EQ(send(l, LM_QUERYITEMCOUNT), kLines);
    EXPECT_EQ(text(l, kLines - 1), "tex.exe: line 2999");
    EXPECT_EQ(text(l, 1234), "tex.exe: line 1234");
    SHORT top = send(l, LM_QUERYTOPINDEX);
    EXPECT_GT(top, kLines - 20);  // the last line is in view
    EXPECT_LT(top, kLines - 1);   // and the view is full
}

} // namespace
