// The drawing plane: placing, resizing, scrolling, painting (margins,
// border, shadow, frame, corners), suspended drawing and the keys.
#include "planefixture.h"

#include "framework/graphics/OPlaneGeometry.h"

#include <atomic>
#include <thread>

using namespace planetest;

namespace {

using Geometry = OPlaneGeometry;

TEST(PlaneGeometry, Placement)
{
    struct Case {
        const char* what;
        OSize plane;
        OAttr attr;
        const char* expected;
    };
    const OSize client(100, 80);
    const Case cases[] = {
        {"a small plane is centred", OSize(40, 30), OAttr(), "30,25,70,55"},
        {"a wide plane starts at its left edge, its top at the top", OSize(300, 200), OAttr(), "0,-120,300,80"},
        {"centred although wide", OSize(300, 200), OPlane::ATTR_HORZCENTER | OPlane::ATTR_VERTCENTER,
         "-100,-60,200,140"},
        {"one axis each", OSize(50, 200), OAttr(), "25,-120,75,80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(Geometry::place(c.plane, client, c.attr)), c.expected) << c.what;
}

TEST(PlaneGeometry, FramedPlacement)
{
    struct Case {
        const char* what;
        OPoint frameAt;
        OAttr attr;
        const char* expected;
    };
    // A 1000 x 800 plane with a 200 x 100 frame in a 300 x 200 window.
    const Case cases[] = {
        {"right adjust: the frame's right edge 8 pels from the window's", OPoint(500, 300),
         OPlane::ATTR_RIGHTADJUST | OPlane::ATTR_TOPADJUST, "-408,-208,592,592"},
        {"right adjust that would open a left margin keeps left 0", OPoint(50, 300), OPlane::ATTR_RIGHTADJUST,
         "0,-600,1000,200"},
        {"left and bottom adjust", OPoint(500, 300), OPlane::ATTR_LEFTADJUST | OPlane::ATTR_BOTTOMADJUST,
         "-492,-292,508,508"},
        {"left adjust at the plane's right end opens no margin", OPoint(790, 300), OPlane::ATTR_LEFTADJUST,
         "-700,-600,300,200"},
        {"centred on the frame", OPoint(500, 300), OPlane::ATTR_HORZCENTER | OPlane::ATTR_VERTCENTER,
         "-450,-250,550,550"},
        {"centred near the origin opens no margin", OPoint(0, 0), OPlane::ATTR_HORZCENTER | OPlane::ATTR_VERTCENTER,
         "0,0,1000,800"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(Geometry::placeFramed(OSize(1000, 800), OSize(200, 100), c.frameAt, OSize(300, 200), c.attr)),
                  c.expected)
            << c.what;
    EXPECT_EQ(str(Geometry::placeFramed(OSize(100, 80), OSize(20, 10), OPoint(5, 5), OSize(300, 200), OAttr())),
              "100,60,200,140");
}

TEST(PlaneGeometry, ResizeMoveAndAutoScroll)
{
    // A wider window centres the plane; shrinking from the left edge keeps
    // the plane in place on the screen, until a margin would open.
    EXPECT_EQ(str(Geometry::resized(ORect(-50, -20, 250, 180), OSize(400, 300), 0, 0)), "50,50,350,250");
    EXPECT_EQ(str(Geometry::resized(ORect(-50, -20, 250, 180), OSize(180, 150), 20, 0)), "-70,-20,230,180");
    EXPECT_EQ(str(Geometry::resized(ORect(-10, -20, 290, 180), OSize(180, 150), -30, 0)), "0,-20,300,180");

    // movePlane's limits: a plane scrolled 30 pels from its right end.
    LONG dx = 1000, dy = -1000;
    Geometry::limitMove(ORect(-30, -120, 270, 80), OSize(240, 80), dx, dy);
    EXPECT_EQ(dx, 30);
    EXPECT_EQ(dy, 0);
    dx = -1000;
    Geometry::limitMove(ORect(-60, 0, 240, 80), OSize(240, 80), dx, dy);
    EXPECT_EQ(dx, 0);

    struct Step {
        LONG pos;
        LONG step;
    };
    for (Step s : {Step{-100, 50}, Step{-200, 64}, Step{-1, 0}, Step{0, 0}, Step{150, 0}, Step{160, -5},
                   Step{1000, -64}})
        EXPECT_EQ(Geometry::autoScrollStep(s.pos, 150), s.step) << s.pos;

    EXPECT_EQ(Geometry::intoView(20, 40, -100, 150), 90);    // left of the window
    EXPECT_EQ(Geometry::intoView(200, 260, -10, 150), -110); // beyond its right edge
    EXPECT_EQ(Geometry::intoView(20, 40, 0, 150), 0);
}

using PlanePaint = PlaneTest;

// A plane smaller than the window: centred, in the margin's colour around
// it, a pale grey border line, and a two-pel dark grey shadow right and
// below; it does not scroll.
TEST_F(PlanePaint, SmallPlaneMarginsBorderAndShadow)
{
    makePlane(OSize(40, 30), 100, 80);
    plane->setPlaneSize(OSize(40, 30), 1, OAttr());
    update();
    EXPECT_EQ(str(client().queryPlaneRect()), "30,25,70,55");
    const Shot s = grab(clientHandle());
    struct Pel {
        LONG x, y;
        ULONG rgb;
    };
    const Pel pels[] = {
        {0, 0, BLACK},        {99, 79, BLACK},       {28, 40, BLACK},       {74, 40, BLACK},
        {29, 25, PALEGRAY},   {29, 55, PALEGRAY},    {29, 24, BLACK},       {30, 55, PALEGRAY},
        {70, 55, PALEGRAY},   {70, 25, PALEGRAY},    {71, 25, DARKGRAY},    {72, 52, DARKGRAY},
        {72, 53, BLACK},      {73, 40, BLACK},       {30, 24, DARKGRAY},    {70, 24, DARKGRAY},
        {32, 22, DARKGRAY},   {70, 23, DARKGRAY},    {31, 22, BLACK},       {50, 21, BLACK},
        {30, 25, patternAt(0, 0)}, {69, 54, patternAt(39, 29)}, {45, 33, patternAt(15, 8)},
    };
    for (const Pel& p : pels)
        EXPECT_EQ(s.at(p.x, p.y), p.rgb) << p.x << "," << p.y;

    LONG dx = 10, dy = 10;
    EXPECT_EQ(client().movePlane(&dx, &dy, 0), 0u);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // Any part repainted alone gives the same pels as the whole.
    for (ORect part : {ORect(0, 0, 31, 26), ORect(69, 20, 75, 60), ORect(25, 50, 80, 60), ORect(40, 0, 60, 80)}) {
        client().invalidate(part, FALSE);
        update();
        EXPECT_EQ(grab(clientHandle()), s) << str(part);
    }
}

// A wide plane scrolls its pels and paints only the uncovered strip, which
// ends as a full repaint would show it.
TEST_F(PlanePaint, ScrollingPaintsOnlyTheUncoveredStrip)
{
    makePlane(OSize(300, 200), 120, 90);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    update();
    EXPECT_EQ(str(client().queryPlaneRect()), "0,-110,300,90");
    plane->targets.clear();
    EXPECT_EQ(client().movePlane(-25, 0, 0), 1u);
    ASSERT_EQ(plane->targets.size(), 1u);  // painted before movePlane returned
    EXPECT_EQ(str(plane->targets[0]), "95,0,120,90");
    plane->targets.clear();
    LONG dx = 0, dy = 1000;
    client().movePlane(&dx, &dy, 0);
    EXPECT_EQ(dy, 90);  // the pels scrolled: no more than the window
    EXPECT_EQ(str(client().queryPlaneRect()), "-25,0,275,200");
    const Shot scrolled = grab(clientHandle());
    EXPECT_EQ(scrolled.at(0, 0), patternAt(25, 0));
    EXPECT_EQ(scrolled, repainted()) << firstDifference(scrolled, repainted());

    // At the right end a further scroll stops exactly there.
    client().movePlane(-150, 0, 0);
    dx = 1000;
    dy = 0;
    EXPECT_EQ(client().movePlane(&dx, &dy, 0), 1u);
    EXPECT_EQ(dx, 120);  // the plane moved 175, the pels no more than the window
    EXPECT_EQ(client().movePlane(-1000, 0, 0), 1u);
    EXPECT_EQ(client().movePlane(-1000, 0, 0), 0u);
    EXPECT_EQ(str(client().queryPlaneRect()), "-180,0,120,200");
    EXPECT_EQ(grab(clientHandle()), repainted());
}

// ATTR_KEEPPOSITION keeps the scroll position for a bitmap plane of the
// same size only; the scroll bars follow the plane.
TEST_F(PlanePaint, KeepPositionAndScrollbars)
{
    makePlane(OSize(300, 200), 136, 106, 0);  // client 120 x 90 inside the bars
    OScrollbar& vbar = plane->queryVertScrollbar();
    OScrollbar& hbar = plane->queryHorzScrollbar();
    plane->setPlaneSize(OSize(300, 200), 1, OPlane::ATTR_KEEPPOSITION);  // kind 0 before: placed
    EXPECT_EQ(str(client().queryPlaneRect()), "0,-110,300,90");
    EXPECT_EQ(vbar.querySliderPosition(1), 0);
    client().movePlane(-40, 30, 0);
    EXPECT_EQ(hbar.querySliderPosition(1), 40);
    EXPECT_EQ(vbar.querySliderPosition(1), 30);
    plane->setPlaneSize(OSize(300, 200), 1, OPlane::ATTR_KEEPPOSITION);
    EXPECT_EQ(str(client().queryPlaneRect()), "-40,-80,260,120");
    plane->setPlaneSize(OSize(301, 200), 1, OPlane::ATTR_KEEPPOSITION);
    EXPECT_EQ(str(client().queryPlaneRect()), "0,-110,301,90");
    EXPECT_EQ(hbar.querySliderPosition(1), 0);
    plane->clearPlane();
    EXPECT_EQ(client().queryPlaneKind(), 0u);
    plane->setPlaneSize(OSize(300, 200), 2, OAttr());
    client().movePlane(-40, 0, 0);
    plane->setPlaneSize(OSize(20, 20), 3, OPlane::ATTR_KEEPPOSITION);  // another kind: kept
    EXPECT_EQ(str(client().queryPlaneRect()), "-40,-110,260,90");
}

// A resize keeps a wide plane in place and centres a small one.
TEST_F(PlanePaint, ResizingFollowsTheWindow)
{
    makePlane(OSize(300, 200), 120, 90);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    client().movePlane(-50, 0, 0);
    plane->setRect(ORect(0, 0, 400, 300));
    EXPECT_EQ(str(client().queryPlaneRect()), "50,50,350,250");
    plane->setRect(ORect(0, 0, 200, 150));
    EXPECT_EQ(str(client().queryPlaneRect()), "0,0,300,200");
    drain();
    EXPECT_EQ(grab(clientHandle()), repainted());
}

// A frame in a larger plane: the plane outside it shows the surround
// colour, the picture inside.
TEST_F(PlanePaint, FrameShowsTheSurroundOutsideIt)
{
    makePlane(OSize(100, 50), 300, 200);
    plane->setPlaneSize(OSize(260, 180), OSize(100, 50), OPoint(20, 30), 1, OAttr());
    update();
    const ORect r = client().queryPlaneRect();
    EXPECT_EQ(str(r), "20,10,280,190");
    const Shot s = grab(clientHandle());
    EXPECT_EQ(s.at(r.xLeft + 19, r.yBottom + 30), WHITE);
    EXPECT_EQ(s.at(r.xLeft + 20, r.yBottom + 30), patternAt(0, 0));
    EXPECT_EQ(s.at(r.xLeft + 119, r.yBottom + 79), patternAt(99, 49));
    EXPECT_EQ(s.at(r.xLeft + 120, r.yBottom + 79), WHITE);
    EXPECT_EQ(s.at(r.xLeft + 50, r.yBottom + 80), WHITE);
    EXPECT_EQ(s.at(r.xLeft + 259, r.yBottom + 179), WHITE);
}

// Corner markers: pale grey dots inside the plane's corners, gone again
// after resetCorner.
TEST_F(PlanePaint, CornerMarkers)
{
    makePlane(OSize(200, 100), 220, 120);
    plane->setPlaneSize(OSize(200, 100), 1, OAttr());
    update();
    const Shot plain = grab(clientHandle());
    client().setCorner(OPlane::ATTR_CORNER_RT | OPlane::ATTR_CORNER_LB, 1);
    update();
    const ORect r = client().queryPlaneRect();  // s = 5, radius 2
    Shot s = grab(clientHandle());
    EXPECT_EQ(s.at(r.xRight - 3, r.yTop - 3), PALEGRAY);
    EXPECT_EQ(s.at(r.xLeft + 2, r.yBottom + 2), PALEGRAY);
    EXPECT_EQ(s.at(r.xLeft + 2, r.yTop - 3), plain.at(r.xLeft + 2, r.yTop - 3));
    EXPECT_EQ(s, repainted());
    client().resetCorner(1);
    update();
    EXPECT_EQ(grab(clientHandle()), plain);
    EXPECT_EQ(client().queryCorners()(), 0u);
}

// While drawing is suspended, paints draw nothing; resuming invalidates
// exactly the union of what was asked for.
TEST_F(PlanePaint, SuspendedDrawingRepaintsTheUnionWhenResumed)
{
    makePlane(OSize(300, 200), 120, 90);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    update();
    const Shot before = grab(clientHandle());
    plane->targets.clear();
    client().enableDraw(0);
    // Another window covers two parts of the plane and goes again.
    for (ORect part : {ORect(10, 10, 30, 20), ORect(60, 40, 90, 70)}) {
        fwtest::TestWindow cover(fwtest::kPlainClass, top.get(), 2, part, WS_VISIBLE);
        drain();
    }
    drain();
    EXPECT_TRUE(plane->targets.empty());
    RECTL pendingNone{};
    EXPECT_FALSE(WinQueryUpdateRect(clientHandle(), &pendingNone));
    plane->targets.clear();
    client().enableDraw(1);
    RECTL asked{};
    ASSERT_TRUE(WinQueryUpdateRect(clientHandle(), &asked));
    EXPECT_EQ(str(ORect(asked.xLeft, asked.yBottom, asked.xRight, asked.yTop)), "10,10,90,70");
    update();
    ASSERT_EQ(plane->targets.size(), 1u);
    EXPECT_EQ(str(plane->targets[0]), "10,10,90,70");
    EXPECT_EQ(grab(clientHandle()), before);
}

// Keys: Ctrl+Down pages the vertical bar; Home on a plane lower than the
// window does nothing; End and Home scroll a tall plane.
TEST_F(PlanePaint, Keys)
{
    makePlane(OSize(300, 200), 136, 106, 0);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    const HWND vbar = plane->queryVertScrollbar().handle();
    SpyStart(vbar);
    client().setFocus();
    AutoTypeKey(VK_DOWN, 0, KC_CTRL);
    AutoTypeKey(VK_LEFT, 0, 0);
    drain();
    std::vector<SPYMSG> log(64);
    log.resize(SpyQueryMsgs(vbar, log.data(), 64));
    std::vector<USHORT> keys;
    for (const SPYMSG& m : log)
        if (m.msg == WM_CHAR && m.fl == SPY_POSTED)
            keys.push_back(SHORT2FROMMP(m.mp2));
    EXPECT_EQ(keys, std::vector<USHORT>{VK_PAGEDOWN});
    EXPECT_EQ(client().endPosition(), 1u);
    EXPECT_EQ(client().queryPlaneRect().yBottom, 0);
    EXPECT_EQ(client().homePosition(), 1u);
    EXPECT_EQ(client().queryPlaneRect().yTop, 90);
    plane->setPlaneSize(OSize(300, 50), 1, OAttr());
    EXPECT_EQ(client().homePosition(), 0u);
    EXPECT_EQ(client().endPosition(), 0u);
}

// A thread that suspends and resumes drawing while the owner paints: the
// lock keeps the flags and the pending area whole, and the last resume
// leaves the window as a full repaint shows it.
using PlaneThread = PlaneTest;

TEST_F(PlaneThread, EnablingDrawWhileTheOwnerPaints)
{
    makePlane(OSize(300, 200), 120, 90);
    plane->setPlaneSize(OSize(300, 200), 1, OAttr());
    update();
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 300; ++i) {
            client().enableDraw(0);
            client().enableDraw(1);
        }
        done = true;
    });
    int rounds = 0;
    while (!done.load() || rounds < 50) {
        RECTL r{rounds % 100, rounds % 80, rounds % 100 + 20, rounds % 80 + 10};
        WinInvalidateRect(clientHandle(), &r, FALSE);
        update();
        drain();
        ++rounds;
    }
    other.join();
    client().enableDraw(1);
    drain();
    update();
    EXPECT_EQ(grab(clientHandle()), repainted());
}

} // namespace
