#include "listsfixture.h"

namespace {

using namespace liststest;

// A vertical bar 16 x 200 at (10, 10): arrows 16 pels long at both ends,
// range 0..100, thumb a quarter of the shaft.
class ScrollBarTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        bar = make(WC_SCROLLBAR, SBS_VERT, 10, 10, 16, 200, 7);
        ASSERT_NE(bar, 0u);
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(50), MPFROM2SHORT(0, 100));
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(25, 100), nullptr);
        heard();
    }
    SHORT pos() { return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr))); }

    HWND bar = 0;
};

constexpr Heard vs(USHORT code, SHORT pos)
{
    return {WM_VSCROLL, code, pos};
}

TEST_F(ScrollBarTest, ArrowClickReportsLineThenEndAndRepeatsWhileHeld)
{
    WinSendMsg(bar, WM_BUTTON1DOWN, mouseAt(8, 195), mouseKeys());  // the up arrow
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), bar);
    WinSendMsg(bar, WM_TIMER, MPFROMLONG(1), nullptr);  // the repeat timer fires
    WinSendMsg(bar, WM_BUTTON1UP, mouseAt(8, 195), mouseKeys());
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_LINEUP, 50), vs(SB_LINEUP, 50), vs(SB_ENDSCROLL, 50)}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);

    WinSendMsg(bar, WM_BUTTON1DOWN, mouseAt(8, 4), mouseKeys());  // the down arrow
    WinSendMsg(bar, WM_MOUSEMOVE, mouseAt(100, 100), mouseKeys());  // dragged off it:
    WinSendMsg(bar, WM_TIMER, MPFROMLONG(1), nullptr);              // no repeat
    WinSendMsg(bar, WM_BUTTON1UP, mouseAt(100, 100), mouseKeys());
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_LINEDOWN, 50), vs(SB_ENDSCROLL, 50)}));
}

TEST_F(ScrollBarTest, ShaftClicksPageTowardThePointer)
{
    // Position 0: the thumb sits at the top of the shaft.
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(0), nullptr);
    click(bar, 8, 30);
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(100), nullptr);
    click(bar, 8, 170);
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_PAGEDOWN, 0), vs(SB_ENDSCROLL, 0), vs(SB_PAGEUP, 100),
                                           vs(SB_ENDSCROLL, 100)}));
    // Held: a page scroll repeats only until the thumb reaches the pointer.
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(0), nullptr);
    WinSendMsg(bar, WM_BUTTON1DOWN, mouseAt(8, 30), mouseKeys());
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(100), nullptr);  // the owner scrolled past the pointer
    WinSendMsg(bar, WM_TIMER, MPFROMLONG(1), nullptr);
    WinSendMsg(bar, WM_BUTTON1UP, mouseAt(8, 30), mouseKeys());
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_PAGEDOWN, 0), vs(SB_ENDSCROLL, 100)}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenPositions)
{
    // Shaft 168 pels, thumb 42, travel 126 for 100 units; at 50 the thumb
    // starts 63 pels below the shaft's top (window y 121..78).
    WinSendMsg(bar, WM_BUTTON1DOWN, mouseAt(8, 100), mouseKeys());
    WinSendMsg(bar, WM_MOUSEMOVE, mouseAt(8, 100), mouseKeys());   // not moved: nothing
    WinSendMsg(bar, WM_MOUSEMOVE, mouseAt(8, 37), mouseKeys());    // 63 pels down: the end
    WinSendMsg(bar, WM_MOUSEMOVE, mouseAt(8, -300), mouseKeys());  // beyond: still the end
    WinSendMsg(bar, WM_MOUSEMOVE, mouseAt(8, 163), mouseKeys());   // 63 pels up: the start
    WinSendMsg(bar, WM_BUTTON1UP, mouseAt(8, 163), mouseKeys());
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_SLIDERTRACK, 100), vs(SB_SLIDERTRACK, 0), vs(SB_SLIDERPOSITION, 0),
                                           vs(SB_ENDSCROLL, 50)}));
    EXPECT_EQ(pos(), 50);  // the bar moves when its owner says so
}

TEST_F(ScrollBarTest, KeysScrollLikeTheMouse)
{
    for (USHORT vk : {VK_UP, VK_DOWN, VK_PAGEUP, VK_PAGEDOWN, VK_HOME, VK_END})
        vkey(bar, vk);
    vkey(bar, VK_LEFT);  // not this bar's direction: goes to the owner as a key
    EXPECT_EQ(heard(), (std::vector<Heard>{vs(SB_LINEUP, 50), vs(SB_ENDSCROLL, 50), vs(SB_LINEDOWN, 50),
                                           vs(SB_ENDSCROLL, 50), vs(SB_PAGEUP, 50), vs(SB_ENDSCROLL, 50),
                                           vs(SB_PAGEDOWN, 50), vs(SB_ENDSCROLL, 50), vs(SB_SLIDERPOSITION, 0),
                                           vs(SB_ENDSCROLL, 50), vs(SB_SLIDERPOSITION, 100),
                                           vs(SB_ENDSCROLL, 50)}));
}

TEST_F(ScrollBarTest, HorizontalBarReportsHScroll)
{
    HWND h = make(WC_SCROLLBAR, SBS_HORZ, 10, 250, 200, 16, 8);
    WinSendMsg(h, SBM_SETSCROLLBAR, MPFROMSHORT(3), MPFROM2SHORT(0, 10));
    click(h, 4, 8);  // the left arrow
    vkey(h, VK_RIGHT);
    EXPECT_EQ(heard(), (std::vector<Heard>{{WM_HSCROLL, SB_LINELEFT, 3}, {WM_HSCROLL, SB_ENDSCROLL, 3},
                                           {WM_HSCROLL, SB_LINERIGHT, 3}, {WM_HSCROLL, SB_ENDSCROLL, 3}}));
}

TEST_F(ScrollBarTest, EmptyRangeOrDisabledBarIsInert)
{
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    click(bar, 8, 195);
    vkey(bar, VK_DOWN);
    WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(5), MPFROM2SHORT(0, 10));
    WinEnableWindow(bar, FALSE);
    click(bar, 8, 195);
    EXPECT_TRUE(heard().empty());
}

TEST_F(ScrollBarTest, PositionStaysInsideTheRange)
{
    struct Case {
        SHORT first, last, set;
        SHORT want;
    } cases[] = {{0, 100, 50, 50}, {0, 100, 150, 100}, {0, 100, -5, 0}, {-20, -10, 0, -10}, {5, 5, 9, 5}};
    for (const Case& c : cases) {
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(c.set)),
                   MPFROM2SHORT(static_cast<USHORT>(c.first), static_cast<USHORT>(c.last)));
        EXPECT_EQ(pos(), c.want) << c.first << ".." << c.last << " set " << c.set;
        WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(static_cast<USHORT>(c.set)), nullptr);
        EXPECT_EQ(pos(), c.want);
        MRESULT range = WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr);
        EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMR(range)), c.first);
        EXPECT_EQ(static_cast<SHORT>(LONGFROMMR(range) >> 16), c.last);
    }
}

TEST_F(ScrollBarTest, ThumbIsDrawnWhereThePositionSays)
{
    uint32_t shaft = sysColor(SYSCLR_SCROLLBAR);
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(0), nullptr);
    paintAll();
    EXPECT_NE(pel(bar, 8, 170), shaft);  // thumb at the top
    EXPECT_EQ(pel(bar, 8, 30), shaft);
    WinSendMsg(bar, SBM_SETPOS, MPFROMSHORT(100), nullptr);
    paintAll();
    EXPECT_EQ(pel(bar, 8, 170), shaft);
    EXPECT_NE(pel(bar, 8, 30), shaft);  // and at the bottom
}

} // namespace
