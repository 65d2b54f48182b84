// Sliders: the slider information in both units, ticks and scale texts,
// dragging the arm, keys, clicks on the shaft and the buttons, and the
// notifications with their positions.
#include "../window/wmtest.h"

#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/toplevelsurfaces.h"

#include <vector>

using namespace wmtest;

namespace {

// 11 increments 20 pels apart: the range is 200 pels. In a window 240 x 40
// the shaft starts 2 pels in and the arm (10 pels) has its centre 7 + pels
// from the left edge, at height 20.
constexpr LONG kArmX0 = 7;
constexpr LONG kMidY = 20;

// Each test gets a visible 300 x 200 owner and a default slider with id 9, with the spy already on
// the owner, so notes() sees only the WM_CONTROL notifications the test itself causes.
class SliderTest : public WmTest {
protected:
    void SetUp() override
    {
        WmTest::SetUp();
        owner = makeWindow(HWND_DESKTOP, WS_VISIBLE, 50, 50, 300, 200);
        // make(0, 9) gives a plain horizontal slider at y 10; kArmX0 and kMidY describe its
        // geometry.
        slider = make(0, 9);
        ASSERT_NE(slider, 0u);
        // Spying starts after the slider exists, so the log begins empty of anything its creation
        // produced.
        SpyStart(owner);
    }

    // The id also picks the height: y = 10 + 50 * (id - 9), so id 9 sits at y 10, id 10 at y 60
    // and id 11 at y 110, stacking sliders 50 pels apart.
    HWND make(ULONG style, ULONG id, LONG cx = 240, LONG cy = 40)
    {
        // 11 increments with 20 pels between them make 10 gaps of 20, the 200-pel range every
        // position in these tests is measured against.
        SLDCDATA data{sizeof(SLDCDATA), 11, 20, 0, 0};
        return WinCreateWindow(owner, WC_ID(WC_SLIDER), "", WS_VISIBLE | style, 10, 10 + 50 * (id - 9), cx, cy,
                               owner, HWND_TOP, id, &data, nullptr);
    }

    // The attribute and the unit travel packed in mp1; the default unit, SMA_RANGEVALUE, gives
    // positions in pels.
    MRESULT info(HWND h, USHORT kind, USHORT unit = SMA_RANGEVALUE)
    {
        return WinSendMsg(h, SLM_QUERYSLIDERINFO, MPFROM2SHORT(kind, unit), nullptr);
    }
    // The arm position counted in increments; a zero handle means the fixture's slider.
    LONG increment(HWND h = 0) { return static_cast<LONG>(LONGFROMMR(info(h ? h : slider, SMA_ARMPOSITION, SMA_INCREMENTVALUE))); }
    // The low short of the arm position in pels; the high short is the range length, as the (0,
    // 200) reply in SliderInfoInBothUnits shows.
    LONG pels(HWND h = 0) { return SHORT1FROMMR(info(h ? h : slider, SMA_ARMPOSITION)); }

    // x and y go packed into mp1 as two USHORTs; y defaults to the shaft's height, so most calls
    // name only a point along the shaft.
    void mouse(ULONG msg, LONG x, LONG y = kMidY, HWND h = 0)
    {
        WinSendMsg(h ? h : slider, msg, MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)), nullptr);
    }
    // One virtual-key press with a repeat count of 1; the reply is TRUE when the slider took the
    // key and FALSE when it passed it on.
    BOOL key(USHORT vk, HWND h = 0)
    {
        return static_cast<BOOL>(LONGFROMMR(
            WinSendMsg(h ? h : slider, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, vk))));
    }

public:
    // (code, mp2) of the owner's WM_CONTROL notifications since the last call.
    struct Note {
        // The notification code, taken from the high short of mp1.
        USHORT code;
        // mp2: an arm position in pels for the tracking and change codes, the slider's handle for
        // the focus codes.
        ULONG value;
        // Defaulted equality lets whole vectors of notes be compared in one EXPECT_EQ.
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes()
    {
        std::vector<Note> got;
        for (const SPYMSG& m : spyLog(owner, {WM_CONTROL})) {
            // Every notification must be sent, not posted, so it has reached the owner before the
            // call that caused it returns.
            EXPECT_EQ(m.fl, SPY_SENT);
            got.push_back({SHORT2FROMMP(m.mp1), LONGFROMMP(m.mp2)});
        }
        // Clearing makes each call return only what came since the previous one; tests call
        // notes() on its own just to throw the log away.
        SpyClear();
        return got;
    }

protected:
    HWND owner = 0, slider = 0;
};

using Notes = std::vector<SliderTest::Note>;

TEST_F(SliderTest, SliderInfoInBothUnits)
{
    // The shaft is 210 long and 6 high, which is the 200-pel range plus the 10-pel arm; it starts
    // 2 pels in, with its bottom 3 below kMidY.
    EXPECT_EQ(info(slider, SMA_SHAFTDIMENSIONS), MRFROM2SHORT(210, 6));
    EXPECT_EQ(info(slider, SMA_SHAFTPOSITION), MRFROM2SHORT(2, kMidY - 3));
    EXPECT_EQ(info(slider, SMA_ARMDIMENSIONS), MRFROM2SHORT(10, 20));
    EXPECT_EQ(info(slider, SMA_ARMPOSITION), MRFROM2SHORT(0, 200));

    struct Case {
        USHORT unit;
        ULONG value;
        BOOL result;
        LONG incrementAfter;
        LONG pelsAfter;
    };
    // The cases run in order, each on the state the previous one left: 3 increments is 3 * 20 = 60
    // pels; 70 pels lies halfway between increments 3 (60) and 4 (80) and counts as 4, while 69
    // counts as 3, and in both the arm stays on the exact pel; 11 increments and 201 pels lie past
    // the end and are refused, leaving the arm at 200.
    const Case cases[] = {
        {SMA_INCREMENTVALUE, 3, TRUE, 3, 60},
        {SMA_RANGEVALUE, 70, TRUE, 4, 70},  // between increments: the nearer one counts
        {SMA_RANGEVALUE, 69, TRUE, 3, 69},
        {SMA_INCREMENTVALUE, 10, TRUE, 10, 200},
        {SMA_INCREMENTVALUE, 11, FALSE, 10, 200},
        {SMA_RANGEVALUE, 201, FALSE, 10, 200},
        {SMA_INCREMENTVALUE, 0, TRUE, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LONGFROMMR(WinSendMsg(slider, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_ARMPOSITION, c.unit),
                                        MPFROMLONG(c.value))),
                  c.result)
            << c.value;
        EXPECT_EQ(increment(), c.incrementAfter) << c.value;
        EXPECT_EQ(pels(), c.pelsAfter) << c.value;
    }
    // Every move of the arm told the owner where it went; refusals nothing.
    EXPECT_EQ(notes(), (Notes{{SLN_CHANGE, 60}, {SLN_CHANGE, 70}, {SLN_CHANGE, 69}, {SLN_CHANGE, 200},
                              {SLN_CHANGE, 0}}));

    // Setting the shaft dimensions changes only the breadth, from 6 to 8; the length stays 210.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(slider, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SHAFTDIMENSIONS, 0), MPFROMLONG(8))));
    EXPECT_EQ(info(slider, SMA_SHAFTDIMENSIONS), MRFROM2SHORT(210, 8));
    // An attribute the slider does not know is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(slider, SLM_SETSLIDERINFO, MPFROM2SHORT(99, 0), MPFROMLONG(8))));
}

TEST_F(SliderTest, TicksAndScaleTexts)
{
    // SMA_SETALLTICKS sizes every tick at once; tick 10 is then set on its own, so tick 7 keeps 5
    // while tick 10 has 9.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(slider, SLM_SETTICKSIZE, MPFROM2SHORT(SMA_SETALLTICKS, 5), nullptr)));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(slider, SLM_SETTICKSIZE, MPFROM2SHORT(10, 9), nullptr)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(slider, SLM_QUERYTICKSIZE, MPFROMSHORT(7), nullptr)), 5u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(slider, SLM_QUERYTICKSIZE, MPFROMSHORT(10), nullptr)), 9u);
    // Ticks run from 0 to 10, so tick 11 has no size.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(slider, SLM_QUERYTICKSIZE, MPFROMSHORT(11), nullptr)), 0u);
    // Tick 2 lies 2 * 20 = 40 pels past the arm's home centre, at the top of the shaft (kMidY +
    // 3).
    EXPECT_EQ(WinSendMsg(slider, SLM_QUERYTICKPOS, MPFROMSHORT(2), nullptr), MRFROM2SHORT(kArmX0 + 40, kMidY + 3));

    EXPECT_TRUE(LONGFROMMR(WinSendMsg(slider, SLM_SETSCALETEXT, MPFROMSHORT(5), MPFROMP("Mitte"))));
    // Tick 11 does not exist, so a text for it is refused.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(slider, SLM_SETSCALETEXT, MPFROMSHORT(11), MPFROMP("x"))));
    // The buffer is filled with '#' so that any write past the 3 bytes allowed shows up.
    char buf[4] = {'#', '#', '#', '#'};
    // A 3-byte buffer holds 2 characters and the terminator, and the reply counts only the 2
    // characters.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(slider, SLM_QUERYSCALETEXT, MPFROM2SHORT(5, 3), MPFROMP(buf))), 2u);
    EXPECT_STREQ(buf, "Mi");
    EXPECT_EQ(buf[3], '#');
}

TEST_F(SliderTest, DraggingTracksAndReleasingChanges)
{
    // Pressing on the arm's centre captures the mouse and tells the owner the slider has the
    // focus.
    mouse(WM_BUTTON1DOWN, kArmX0, kMidY);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), slider);
    // While dragging, the arm follows the pointer pel by pel with SLN_SLIDERTRACK; only the
    // release sends SLN_CHANGE, and it also frees the capture.
    mouse(WM_MOUSEMOVE, kArmX0 + 43);
    mouse(WM_MOUSEMOVE, kArmX0 + 43);  // no move, no notification
    mouse(WM_MOUSEMOVE, 500);           // beyond the end: held at the end
    mouse(WM_MOUSEMOVE, kArmX0 + 45);
    mouse(WM_BUTTON1UP, kArmX0 + 45);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(notes(), (Notes{{SLN_SETFOCUS, slider},
                              {SLN_SLIDERTRACK, 43},
                              {SLN_SLIDERTRACK, 200},
                              {SLN_SLIDERTRACK, 45},
                              {SLN_CHANGE, 45}}));

    // Taken by its edge, the arm keeps the offset; put back where it was,
    // nothing changed.
    mouse(WM_BUTTON1DOWN, kArmX0 + 45 + 3);
    // Pressed 3 pels right of the arm's centre and moved to 13, the arm goes to 45 + 10 = 55; back
    // at 3 it returns to 45, so the release sends no SLN_CHANGE, and no SLN_SETFOCUS either, since
    // the slider already has the focus.
    mouse(WM_MOUSEMOVE, kArmX0 + 45 + 13);
    mouse(WM_BUTTON1UP, kArmX0 + 45 + 3);
    EXPECT_EQ(notes(), (Notes{{SLN_SLIDERTRACK, 55}, {SLN_SLIDERTRACK, 45}}));
    EXPECT_EQ(pels(), 45);
}

TEST_F(SliderTest, SnappingSlidersComeToRestOnAnIncrement)
{
    // A second slider with id 10, at y 60.
    HWND snap = make(SLS_SNAPTOINCREMENT, 10);
    // Whatever creating it produced is dropped, so notes() starts with this drag.
    SpyClear();
    mouse(WM_BUTTON1DOWN, kArmX0, kMidY, snap);
    mouse(WM_MOUSEMOVE, kArmX0 + 52, kMidY, snap);
    mouse(WM_BUTTON1UP, kArmX0 + 52, kMidY, snap);
    // Tracking reports the raw 52; on release the arm snaps to the nearer increment, 3 at 60 pels
    // (52 is 8 from 60 and 12 from 40).
    EXPECT_EQ(notes(), (Notes{{SLN_SETFOCUS, snap}, {SLN_SLIDERTRACK, 52}, {SLN_CHANGE, 60}}));
    EXPECT_EQ(increment(snap), 3);
}

TEST_F(SliderTest, KeysMoveByIncrementsAwayFromOrTowardsHome)
{
    HWND homeRight = make(SLS_HOMERIGHT, 10);
    // A vertical slider needs a tall window, so its size is given the other way round: 40 x 240.
    HWND vertical = make(SLS_VERTICAL, 11, 40, 240);
    struct Case {
        HWND hwnd;
        USHORT vk;
        BOOL taken;
        LONG incrementAfter;
    };
    // Each case starts from where the previous one left that slider: keys pointing away from home
    // add one increment and keys pointing towards it take one away; End and Home jump to increment
    // 10 and increment 0; a key past either end is still taken, leaving the arm where it is.
    std::vector<Case> cases = {
        {slider, VK_RIGHT, TRUE, 1},
        {slider, VK_RIGHT, TRUE, 2},
        {slider, VK_LEFT, TRUE, 1},
        {slider, VK_END, TRUE, 10},
        {slider, VK_RIGHT, TRUE, 10},
        {slider, VK_HOME, TRUE, 0},
        {slider, VK_LEFT, TRUE, 0},
        {slider, VK_UP, FALSE, 0},  // not along this shaft: on to the owner
        {homeRight, VK_LEFT, TRUE, 1},
        {homeRight, VK_RIGHT, TRUE, 0},
        {vertical, VK_UP, TRUE, 1},
        {vertical, VK_DOWN, TRUE, 0},
        {vertical, VK_RIGHT, FALSE, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key(c.vk, c.hwnd), c.taken) << c.hwnd << " " << c.vk;
        EXPECT_EQ(increment(c.hwnd), c.incrementAfter) << c.hwnd << " " << c.vk;
    }
    // An arm resting between increments steps to the next one either way.
    WinSendMsg(slider, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_ARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(30));
    // 30 pels lies between increments 1 (20) and 2 (40): Right goes to 40, and after the reset
    // Left goes to 20.
    key(VK_RIGHT);
    EXPECT_EQ(pels(), 40);
    WinSendMsg(slider, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_ARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(30));
    key(VK_LEFT);
    EXPECT_EQ(pels(), 20);
}

TEST_F(SliderTest, ClicksOnTheShaftAndTheButtonsStep)
{
    // A click on the shaft at x 150, right of the arm, steps the arm one increment towards the
    // click, from 0 to 1.
    mouse(WM_BUTTON1DOWN, 150);
    mouse(WM_BUTTON1UP, 150);
    EXPECT_EQ(increment(), 1);
    // x 3 is left of the arm, whose centre is now at 27, so the arm steps back to 0, this time on
    // the press alone.
    mouse(WM_BUTTON1DOWN, 2 + 1);
    EXPECT_EQ(increment(), 0);

    // With the buttons on the right the shaft is shorter; spread increments
    // (no spacing) fill what is left.
    SLDCDATA data{sizeof(SLDCDATA), 5, 0, 0, 0};
    // Id 12 at y 100, with 5 increments and a spacing of 0.
    HWND buttons = WinCreateWindow(owner, WC_ID(WC_SLIDER), "", WS_VISIBLE | SLS_BUTTONSRIGHT, 10, 100, 240, 40,
                                   owner, HWND_TOP, 12, &data, nullptr);
    // 240 less 2 at the left, 2 at the right, two buttons of 16 and another 2 leaves 202 pels of
    // shaft.
    EXPECT_EQ(info(buttons, SMA_SHAFTDIMENSIONS), MRFROM2SHORT(240 - 2 - 2 - 2 * 16 - 2, 6));
    // 8 pels in from the right button's outer edge: x 230 is its middle.
    mouse(WM_BUTTON1DOWN, 240 - 2 - 8, kMidY, buttons);  // the right button
    mouse(WM_BUTTON1UP, 240 - 2 - 8, kMidY, buttons);
    EXPECT_EQ(increment(buttons), 1);
    // One button width further left, x 214, hits the left button, which steps back to 0.
    mouse(WM_BUTTON1DOWN, 240 - 2 - 16 - 8, kMidY, buttons);  // the left one
    EXPECT_EQ(increment(buttons), 0);
}

TEST_F(SliderTest, ReadOnlySliderCannotBeMovedByTheUser)
{
    // A read-only slider with id 10: dragging, clicking the shaft and pressing keys all follow,
    // and none of them moves the arm.
    HWND ro = make(SLS_READONLY, 10);
    mouse(WM_BUTTON1DOWN, kArmX0, kMidY, ro);
    mouse(WM_MOUSEMOVE, kArmX0 + 50, kMidY, ro);
    mouse(WM_BUTTON1UP, kArmX0 + 50, kMidY, ro);
    mouse(WM_BUTTON1DOWN, 150, kMidY, ro);
    // The key is still reported as taken, yet the arm stays put.
    EXPECT_TRUE(key(VK_RIGHT, ro));
    EXPECT_EQ(pels(ro), 0);
    // Pressing the mouse still gives the read-only slider the focus.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ro);
    WinSendMsg(ro, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_ARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(2));
    EXPECT_EQ(increment(ro), 2);  // the program still can
    // Throws away what the clicks produced, so that only the loss of focus is checked next.
    notes();
    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(notes(), (Notes{{SLN_KILLFOCUS, ro}}));
}

TEST_F(SliderTest, RibbonStripFillsFromHomeToTheArm)
{
    HWND ribbon = make(SLS_RIBBONSTRIP, 10);
    // Increment 5 puts the arm 5 * 20 = 100 pels from home.
    WinSendMsg(ribbon, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_ARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(5));
    // Paints the owner and its children so the surface holds the ribbon.
    WinUpdateWindow(owner);
    const uint32_t hilite = static_cast<uint32_t>(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    SWP swp{};
    // The slider's position within the owner turns slider coordinates into coordinates on the
    // owner's surface.
    WinQueryWindowPos(ribbon, &swp);
    auto surface = plat::TopLevelSurfaces::instance().surfaceOf(owner);
    // The graphics lock is held while pixels are read from the surface.
    auto lock = plat::lockGraphics();
    // 50 pels from home lies between home and the arm at 100, so the ribbon is drawn there in the
    // highlight colour; 150 lies past the arm, so it is not.
    EXPECT_EQ(surface->pixel(swp.x + kArmX0 + 50, swp.y + kMidY), hilite);
    EXPECT_NE(surface->pixel(swp.x + kArmX0 + 150, swp.y + kMidY), hilite);
}

} // namespace
