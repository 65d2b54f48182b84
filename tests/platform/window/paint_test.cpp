// Update regions and WM_PAINT: clipping rules, what moving and showing
// leave to repaint, WinBeginPaint/WinEndPaint, synchronous painting,
// suppressed updates, scrolling, and the geometry the graphics layer reads.
#include "wmtest.h"

#include "platform/graphics/toplevelsurfaces.h"
#include "platform/window/wm.h"

using namespace wmtest;
using plat::Region;

namespace {

class WmPaintTest : public WmTest {
protected:
    static long long updateArea(HWND h)
    {
        Region r;
        EXPECT_TRUE(plat::wm::updateRegion(h, &r));
        return r.area();
    }
    static RECTL updateBounds(HWND h)
    {
        RECTL r{};
        WinQueryUpdateRect(h, &r);
        return r;
    }
    static void validateAll(HWND h) { WinValidateRect(h, nullptr, TRUE); }
};

bool sameRect(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

TEST_F(WmPaintTest, InvalidationFollowsTheClippingStyles)
{
    // Parent 100 x 100; child C 20 x 20 at (10, 10); sibling S 30 x 30 at
    // (20, 20) above C, covering 10 x 10 of it.
    struct Case {
        const char* what;
        ULONG parentStyle, childStyle;
        BOOL includeChildren;
        long long parent, child, sibling;
    };
    const Case cases[] = {
        {"parent draws over its children", 0, 0, FALSE, 10000, 400, 900},
        {"clipped children stay valid", WS_CLIPCHILDREN, 0, FALSE, 8800, 0, 0},
        {"clipped children asked for", WS_CLIPCHILDREN, 0, TRUE, 8800, 400, 900},
        {"child clips its sibling", WS_CLIPCHILDREN, WS_CLIPSIBLINGS, TRUE, 8800, 300, 900},
    };
    for (const Case& c : cases) {
        HWND p = makeWindow(HWND_DESKTOP, WS_VISIBLE | c.parentStyle, 0, 0, 100, 100);
        HWND child = makeWindow(p, WS_VISIBLE | c.childStyle, 10, 10, 20, 20);
        HWND sibling = makeWindow(p, WS_VISIBLE, 20, 20, 30, 30);
        validateAll(p);
        ASSERT_TRUE(WinInvalidateRect(p, nullptr, c.includeChildren));
        EXPECT_EQ(updateArea(p), c.parent) << c.what;
        EXPECT_EQ(updateArea(child), c.child) << c.what;
        EXPECT_EQ(updateArea(sibling), c.sibling) << c.what;
        WinDestroyWindow(p);
    }
}

TEST_F(WmPaintTest, ARectangleIsClippedToTheWindowAndHiddenWindowsCollectNothing)
{
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 50, 50);
    validateAll(w);
    RECTL r{40, 40, 80, 80};
    WinInvalidateRect(w, &r, FALSE);
    EXPECT_TRUE(sameRect(updateBounds(w), RECTL{40, 40, 50, 50}));
    WinValidateRect(w, nullptr, FALSE);
    EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));

    HWND hidden = makeWindow(HWND_DESKTOP, 0, 0, 0, 50, 50);
    WinInvalidateRect(hidden, nullptr, TRUE);
    EXPECT_EQ(updateArea(hidden), 0);
    WinShowWindow(hidden, TRUE);  // shown: all of it
    EXPECT_EQ(updateArea(hidden), 2500);
    WinShowWindow(hidden, FALSE);  // hidden again: nothing pending
    EXPECT_EQ(updateArea(hidden), 0);
}

// A child that was waiting to be painted when its parent was hidden paints
// in the order of a fresh invalidation once the parent shows again: after
// the sibling above it, which would otherwise paint over it.
TEST_F(WmPaintTest, HidingAParentDropsTheChildrensPendingPaints)
{
    HWND p = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND below = makeWindow(p, WS_VISIBLE, 10, 10, 40, 20);
    HWND above = makeWindow(p, WS_VISIBLE, 0, 0, 60, 60);  // overlaps it, like a group box
    validateAll(p);
    drain(hab);
    WinInvalidateRect(below, nullptr, FALSE);
    WinShowWindow(p, FALSE);
    EXPECT_EQ(updateArea(below), 0);
    WinShowWindow(p, TRUE);
    SpyStart(0);
    drain(hab);
    std::vector<HWND> order;
    for (const SPYMSG& m : spyLog(0, {WM_PAINT}))
        order.push_back(m.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{p, above, below}));
}

TEST_F(WmPaintTest, WhatMovingAndSizingLeaveToRepaint)
{
    ASSERT_TRUE(WinRegisterClass(hab, "Redraw", testProc, CS_SIZEREDRAW, 0));
    HWND p = makeWindow(HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    HWND c = makeWindow(p, WS_VISIBLE, 0, 0, 20, 20);
    HWND r = WinCreateWindow(p, "Redraw", "", WS_VISIBLE, 100, 100, 20, 20, 0, HWND_TOP, 0, nullptr, nullptr);

    // A child that moves is painted anew; the place it left goes to the parent.
    validateAll(p);
    WinSetWindowPos(c, 0, 10, 0, 0, 0, SWP_MOVE);
    EXPECT_EQ(updateArea(c), 400);
    EXPECT_TRUE(sameRect(updateBounds(p), RECTL{0, 0, 10, 20}));

    // Growing without CS_SIZEREDRAW: only the new strips; shrinking hands
    // the rest back to the parent.
    validateAll(p);
    WinSetWindowPos(c, 0, 0, 0, 30, 20, SWP_SIZE);
    EXPECT_TRUE(sameRect(updateBounds(c), RECTL{20, 0, 30, 20}));
    EXPECT_EQ(updateArea(p), 0);
    validateAll(p);
    WinSetWindowPos(c, 0, 0, 0, 10, 20, SWP_SIZE);
    EXPECT_EQ(updateArea(c), 0);
    EXPECT_TRUE(sameRect(updateBounds(p), RECTL{20, 0, 40, 20}));

    // With CS_SIZEREDRAW all of it.
    validateAll(p);
    WinSetWindowPos(r, 0, 0, 0, 30, 30, SWP_SIZE);
    EXPECT_EQ(updateArea(r), 900);

    // A top-level window keeps its surface when it moves; SWP_NOREDRAW leaves everything.
    validateAll(p);
    WinSetWindowPos(p, 0, 300, 300, 0, 0, SWP_MOVE);
    EXPECT_EQ(updateArea(p), 0);
    WinSetWindowPos(c, 0, 50, 50, 0, 0, SWP_MOVE | SWP_NOREDRAW);
    EXPECT_EQ(updateArea(c), 0);
    EXPECT_EQ(updateArea(p), 0);

    // Destroying a child hands its place back to the parent.
    WinDestroyWindow(c);
    EXPECT_TRUE(sameRect(updateBounds(p), RECTL{50, 50, 60, 70}));
}

TEST_F(WmPaintTest, BeginPaintValidatesAndHandsOutAPresentationSpace)
{
    // The window manager's own paint tokens: the graphics layer steps aside.
    struct WithoutGraphics {
        WithoutGraphics() { plat::wm::setPaintHooks(nullptr); }
        ~WithoutGraphics() { plat::installWindowGraphics(); }
    } withoutGraphics;
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 50, 50);
    validateAll(w);
    RECTL r{5, 5, 15, 25};
    WinInvalidateRect(w, &r, FALSE);
    RECTL paint{};
    HPS hps = WinBeginPaint(w, 0, &paint);
    ASSERT_NE(hps, 0u);
    EXPECT_TRUE(sameRect(paint, r));
    EXPECT_FALSE(WinQueryUpdateRect(w, nullptr));
    HWND owner = 0;
    Region region;
    ASSERT_TRUE(plat::wm::paintTokenInfo(hps, &owner, &region));
    EXPECT_EQ(owner, w);
    EXPECT_EQ(region, Region(r));
    EXPECT_TRUE(WinEndPaint(hps));
    EXPECT_FALSE(WinEndPaint(hps));
    EXPECT_FALSE(plat::wm::paintTokenInfo(hps, nullptr, nullptr));
    // A presentation space passed in comes back; nothing to paint gives an empty rectangle.
    EXPECT_EQ(WinBeginPaint(w, 0x1234, &paint), 0x1234u);
    EXPECT_TRUE(sameRect(paint, RECTL{0, 0, 0, 0}));
    EXPECT_TRUE(WinEndPaint(0x1234));
    EXPECT_EQ(WinBeginPaint(0xDEAD0, 0, &paint), 0u);
}

TEST_F(WmPaintTest, UpdateWindowPaintsNowParentsFirst)
{
    HWND p = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND c1 = makeWindow(p, WS_VISIBLE, 0, 0, 10, 10);
    HWND c2 = makeWindow(p, WS_VISIBLE, 20, 0, 10, 10);
    validateAll(p);
    WinInvalidateRect(c1, nullptr, FALSE);
    WinInvalidateRect(p, nullptr, FALSE);  // no WS_CLIPCHILDREN: c1 and c2 too
    SpyStart(0);
    ASSERT_TRUE(WinUpdateWindow(p));
    EXPECT_SEQUENCE(0, {}, {{WM_PAINT, SPY_SENT, ANY, ANY, p},
                            {WM_PAINT, SPY_SENT, ANY, ANY, c2},
                            {WM_PAINT, SPY_SENT, ANY, ANY, c1}});
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(WmPaintTest, SyncPaintWindowsArePaintedBeforeTheCallReturns)
{
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE | WS_SYNCPAINT, 0, 0, 100, 100);
    SpyStart(w);
    WinInvalidateRect(w, nullptr, FALSE);
    EXPECT_SEQUENCE(w, {}, {{WM_PAINT, SPY_SENT}});
    EXPECT_EQ(updateArea(w), 0);
    // The scrolled-in strip too: a scroll with the style set repaints at once.
    SpyClear();
    RECTL area{0, 0, 100, 50};
    WinScrollWindow(w, 0, 10, &area, &area, 0, nullptr, SW_INVALIDATERGN);
    EXPECT_SEQUENCE(w, {}, {{WM_PAINT, SPY_SENT}});
    EXPECT_EQ(updateArea(w), 0);
}

TEST_F(WmPaintTest, DisabledUpdatesHoldBackPaintingUntilEnabled)
{
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 40, 40);
    drain(hab);
    ASSERT_TRUE(WinEnableWindowUpdate(w, FALSE));
    RECTL r{0, 0, 5, 5};
    WinInvalidateRect(w, &r, FALSE);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    Region vis;
    plat::wm::visibleRegion(w, &vis);
    EXPECT_TRUE(vis.isEmpty());  // nothing may be drawn meanwhile
    EXPECT_TRUE(WinIsWindowVisible(w));
    ASSERT_TRUE(WinEnableWindowUpdate(w, TRUE));
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_PAINT);
    EXPECT_EQ(updateArea(w), 1600);  // all of it: what was drawn meanwhile never showed
}

TEST_F(WmPaintTest, ScrollingShiftsTheUpdateRegionAndExposesAStrip)
{
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND child = makeWindow(w, WS_VISIBLE, 0, 0, 10, 10);
    validateAll(w);
    RECTL pending{0, 0, 10, 10};
    WinInvalidateRect(w, &pending, FALSE);
    RECTL strip{};
    EXPECT_EQ(WinScrollWindow(w, 0, 20, nullptr, nullptr, 0, &strip, SW_INVALIDATERGN), 2);
    EXPECT_TRUE(sameRect(strip, RECTL{0, 0, 100, 20}));
    Region expected(RECTL{0, 0, 100, 20});
    expected.unite(RECTL{0, 20, 10, 30});
    Region got;
    plat::wm::updateRegion(w, &got);
    EXPECT_EQ(got, expected);

    // Without SW_INVALIDATERGN only the pending part moves; with a scroll
    // rectangle only what is inside it.
    validateAll(w);
    RECTL inside{50, 50, 60, 60}, outside{0, 0, 10, 10};
    WinInvalidateRect(w, &inside, FALSE);
    WinInvalidateRect(w, &outside, FALSE);
    RECTL area{40, 40, 100, 100};
    EXPECT_EQ(WinScrollWindow(w, -5, 0, &area, nullptr, 0, &strip, 0), 2);
    EXPECT_TRUE(sameRect(strip, RECTL{95, 40, 100, 100}));
    Region expected2(RECTL{45, 50, 55, 60});
    expected2.unite(outside);
    plat::wm::updateRegion(w, &got);
    EXPECT_EQ(got, expected2);

    // Children move along when asked to.
    WinScrollWindow(w, 3, 4, nullptr, nullptr, 0, nullptr, SW_SCROLLCHILDREN);
    SWP swp{};
    WinQueryWindowPos(child, &swp);
    EXPECT_EQ(swp.x, 3);
    EXPECT_EQ(swp.y, 4);
    EXPECT_EQ(WinScrollWindow(w, 0, 0, nullptr, nullptr, 0, nullptr, 0), 1);  // nothing uncovered
    EXPECT_EQ(WinScrollWindow(0xDEAD0, 0, 1, nullptr, nullptr, 0, nullptr, 0), 0);
}

TEST_F(WmPaintTest, GeometryForPresentationSpaces)
{
    HWND top = makeWindow(HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 500, 500, 100, 100);
    HWND panel = makeWindow(top, WS_VISIBLE, 10, 10, 50, 50);
    HWND inner = makeWindow(panel, WS_VISIBLE | WS_CLIPSIBLINGS, 40, 40, 20, 20);  // sticks out of panel
    HWND cover = makeWindow(panel, WS_VISIBLE, 45, 0, 5, 50);  // above inner
    ASSERT_NE(cover, 0u);
    EXPECT_EQ(plat::wm::topLevelWindow(inner), top);
    EXPECT_EQ(plat::wm::topLevelWindow(top), top);
    EXPECT_EQ(plat::wm::topLevelWindow(HWND_DESKTOP), 0u);
    RECTL r{};
    ASSERT_TRUE(plat::wm::windowRectInTopLevel(inner, &r));
    EXPECT_TRUE(sameRect(r, RECTL{50, 50, 70, 70}));

    Region vis;
    ASSERT_TRUE(plat::wm::visibleRegion(inner, &vis));
    EXPECT_EQ(vis, Region(RECTL{0, 0, 5, 10}));  // panel clips to 10 x 10, cover takes 5 of it
    ASSERT_TRUE(plat::wm::visibleRegion(top, &vis));
    Region expected(RECTL{0, 0, 100, 100});
    expected.subtract(RECTL{10, 10, 60, 60});
    EXPECT_EQ(vis, expected);  // WS_CLIPCHILDREN
    WinShowWindow(top, FALSE);
    plat::wm::visibleRegion(inner, &vis);
    EXPECT_TRUE(vis.isEmpty());
    EXPECT_FALSE(plat::wm::visibleRegion(0xDEAD0, &vis));
}

} // namespace
