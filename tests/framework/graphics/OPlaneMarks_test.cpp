// Marks and the highlight on the drawing plane: every operation leaves the
// screen as a repaint of the plane with its marks shows it, and the mouse
// makes, moves and sizes marks.
#include "planefixture.h"

using namespace planetest;

namespace {

// A 300 x 200 plane in a 200 x 150 client, scrolled so that plane point
// (x, y) shows at client (x - 50, y - 40); marking on with up to 8 marks.
class PlaneMarks : public PlaneTest {
protected:
    void SetUp() override
    {
        PlaneTest::SetUp();
        makePlane(OSize(300, 200), 200, 150);
        plane->setPlaneSize(OSize(300, 200), 1, OAttr());
        client().movePlane(-50, 10, 0);
        client().enableMark(8);
        client().setFocus();
        drain();
        update();
    }
    // The screen holds exactly what a repaint draws.
    ::testing::AssertionResult inStep()
    {
        update();
        const Shot now = grab(clientHandle());
        const Shot fresh = repainted();
        if (now == fresh)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "first difference at " << firstDifference(now, fresh);
    }
    ORect mark(LONG i)
    {
        ORect r(-1, -1, -1, -1);
        client().queryMarkRect(i, r);
        return r;
    }
    // Client point of a plane point.
    LONG cx(LONG x) { return x + client().queryPlaneRect().xLeft; }
    LONG cy(LONG y) { return y + client().queryPlaneRect().yBottom; }
};

TEST_F(PlaneMarks, OperationsLeaveNothingBehind)
{
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"setMark", [&] { client().setMark(ORect(60, 50, 120, 90), 1); }},
        {"addMark", [&] { client().addMark(ORect(150, 60, 200, 130), 1); }},
        {"a handle held", [&] { press(1, cx(120), cy(90)); moveTo(cx(140), cy(100)); }},
        {"the handle released", [&] { release(1, cx(140), cy(100)); }},
        {"a mark moved", [&] { drag(1, cx(170), cy(100), cx(180), cy(80)); }},
        {"button 3 adds one", [&] { drag(3, cx(70), cy(100), cx(90), cy(110)); }},
        {"addMark while a new mark is drawn", [&] { press(3, cx(210), cy(50)); moveTo(cx(230), cy(70));
                                                    client().addMark(ORect(60, 150, 80, 170), 1);
                                                    release(3, cx(230), cy(70)); }},
        {"addMark while a mark is moved", [&] { press(1, cx(70), cy(160)); moveTo(cx(75), cy(168));
                                                client().addMark(ORect(220, 60, 240, 80), 1);
                                                release(1, cx(75), cy(168)); }},
        {"resetMark during a drag", [&] { press(1, cx(230), cy(70)); moveTo(cx(235), cy(75));
                                          client().resetMark(); release(1, cx(235), cy(75)); }},
        {"a new mark over everything", [&] { client().setMark(ORect(60, 50, 120, 90), 1);
                                             drag(1, cx(180), cy(150), cx(230), cy(180)); }},
        {"marking off", [&] { client().enableMark(-1); }},
        {"marking off again", [&] { client().enableMark(-1); }},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_TRUE(inStep()) << s.what;
    }
}

// The mend of addMark: a new mark being drawn is dropped, an existing one
// being sized is committed in order.
TEST_F(PlaneMarks, AddMarkDuringADrag)
{
    press(1, cx(40), cy(40));
    moveTo(cx(80), cy(70));
    EXPECT_EQ(client().addMark(ORect(100, 100, 120, 120), 1), 1u);
    EXPECT_EQ(client().queryMarkCount(), 1);
    EXPECT_EQ(str(mark(0)), "100,100,120,120");
    EXPECT_FALSE(client().isDragging());
    release(1, cx(80), cy(70));
    EXPECT_EQ(client().queryMarkCount(), 1);

    press(1, cx(100), cy(100));  // handle 1, dragged across the opposite corner
    moveTo(cx(130), cy(135));
    EXPECT_EQ(client().addMark(ORect(10, 10, 20, 20), 1), 1u);
    EXPECT_EQ(client().queryMarkCount(), 2);
    EXPECT_EQ(str(mark(0)), "120,120,130,135");
    EXPECT_EQ(str(mark(1)), "10,10,20,20");
    release(1, cx(130), cy(135));
    EXPECT_TRUE(inStep());
}

TEST_F(PlaneMarks, MouseMakesMovesAndSizesMarks)
{
    // A click without dragging leaves no mark, but tells the plane.
    press(1, cx(100), cy(100));
    release(1, cx(100), cy(100));
    EXPECT_EQ(client().queryMarkCount(), 0);
    EXPECT_EQ(client().isMarkShown(), 0u);
    EXPECT_EQ(plane->markChanges, 1);

    // A drag makes an ordered mark, whichever way it went.
    drag(1, cx(120), cy(110), cx(60), cy(70));
    EXPECT_EQ(str(mark(0)), "60,70,120,110");
    EXPECT_EQ(plane->markChanges, 2);

    // A corner handle dragged across the opposite corner.
    drag(1, cx(120), cy(110), cx(40), cy(50));
    EXPECT_EQ(str(mark(0)), "40,50,60,70");

    // An edge handle (part 8: the right edge's middle) changes x only.
    drag(1, cx(60), cy(60), cx(90), cy(30));
    EXPECT_EQ(str(mark(0)), "40,50,90,70");

    // Moved against the plane's right edge it stops at width - 1; the
    // anchor follows the pointer, so a move back takes the mark at once.
    client().movePlane(-1000, 0, 0);  // plane x 100..299 shown
    client().setMark(ORect(150, 50, 200, 70), 1);
    press(1, cx(170), cy(60));
    moveTo(cx(290), cy(60));
    EXPECT_EQ(str(mark(0)), "249,50,299,70");
    moveTo(cx(310), cy(60));  // outside the client: no move
    moveTo(cx(250), cy(60));
    release(1, cx(250), cy(60));
    EXPECT_EQ(str(mark(0)), "209,50,259,70");
    EXPECT_TRUE(inStep());
}

TEST_F(PlaneMarks, LimitsAndRefusals)
{
    client().enableMark(1);
    drag(1, cx(20), cy(20), cx(40), cy(40));
    drag(3, cx(100), cy(100), cx(120), cy(120));  // the limit is reached
    EXPECT_EQ(client().queryMarkCount(), 1);
    client().enableMark(0);
    client().resetMark();
    drag(3, cx(100), cy(100), cx(120), cy(120));
    EXPECT_EQ(client().queryMarkCount(), 0);
    drag(1, cx(100), cy(100), cx(120), cy(120));  // button 1 ignores the limit
    EXPECT_EQ(client().queryMarkCount(), 1);

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(client().addMark(ORect(i, i, i + 5, i + 5), 0), 1u);
    EXPECT_EQ(client().addMark(ORect(1, 1, 5, 5), 0), 0u);
    ORect untouched(7, 7, 7, 7);
    EXPECT_EQ(client().queryMarkRect(8, untouched), 0u);
    EXPECT_EQ(str(untouched), "7,7,7,7");

    client().lockMark(1);
    drag(1, cx(150), cy(150), cx(170), cy(170));
    EXPECT_EQ(client().queryMarkCount(), 8);
    client().enableMark(-1);
    EXPECT_EQ(client().addMark(ORect(1, 1, 5, 5), 0), 0u);
    EXPECT_EQ(client().setMark(ORect(1, 1, 5, 5), 0), 0u);
    EXPECT_EQ(client().resetMark(), 0u);
    EXPECT_TRUE(inStep());
}

// Dragging beyond the window scrolls by half the distance per tick, at most
// 64 pels; the dragged corner stays under the pointer.
TEST_F(PlaneMarks, AutoScrollSteps)
{
    press(1, cx(100), cy(100));
    client().stopTimer(OPlaneClient::MARK_TIMER);  // the test ticks itself
    struct Tick {
        LONG pointerX;
        LONG planeLeft;
    };
    // The plane starts at left -50: the first tick can scroll 50 at most.
    for (Tick t : {Tick{-100, 0}, Tick{250, -25}, Tick{600, -89}, Tick{100, -89}}) {
        moveTo(t.pointerX, 75);
        WinSendMsg(clientHandle(), WM_TIMER, MPFROMSHORT(OPlaneClient::MARK_TIMER), nullptr);
        EXPECT_EQ(client().queryPlaneRect().xLeft, t.planeLeft) << t.pointerX;
        EXPECT_TRUE(inStep()) << t.pointerX;
    }
    release(1, 100, 75);
    EXPECT_EQ(str(mark(0)), "100,100,189,115");
}

TEST_F(PlaneMarks, HighlightAndItsRemoval)
{
    const OColor red = OColor::RED;
    client().hiliteArea(ORect(80, 60, 120, 90), red, red, 0);
    update();
    Shot s = grab(clientHandle());
    EXPECT_EQ(s.at(cx(80), cy(60)), patternAt(80, 60) ^ 0xFF0000);
    EXPECT_EQ(s.at(cx(120), cy(90)), patternAt(120, 90) ^ 0xFF0000);  // corners included
    EXPECT_EQ(s.at(cx(121), cy(90)), patternAt(121, 90));
    EXPECT_TRUE(inStep());

    // A second area: nothing of the first stays, not even its far edges.
    client().hiliteArea(ORect(140, 100, 160, 120), red, red, 0);
    update();
    s = grab(clientHandle());
    EXPECT_EQ(s.at(cx(120), cy(90)), patternAt(120, 90));
    EXPECT_EQ(s.at(cx(100), cy(90)), patternAt(100, 90));
    EXPECT_TRUE(inStep());

    // Scrolled into view with a 10-pel margin.
    client().hiliteArea(ORect(270, 10, 290, 20), red, red, 1);
    EXPECT_EQ(client().queryPlaneRect().xLeft, 200 - 290 - 10);
    EXPECT_TRUE(inStep());

    // A press takes it away.
    press(1, cx(150), cy(100));
    release(1, cx(150), cy(100));
    EXPECT_EQ(client().isHiliteShown(), 0u);
    EXPECT_TRUE(inStep());
    // So does a new plane.
    client().hiliteArea(ORect(270, 10, 290, 20), red, red, 0);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    EXPECT_EQ(client().isHiliteShown(), 0u);
    EXPECT_TRUE(inStep());
}

} // namespace
