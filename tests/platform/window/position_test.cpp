// Positions, sizes, z-order, frames' minimise/maximise, showing, enabling
// and coordinate mapping.
#include "wmtest.h"

using namespace wmtest;

namespace {

// Adds nothing to WmTest; it only gives these tests their own suite name.
class WmPositionTest : public WmTest {};

// Each case gets a fresh visible child at (10, 10) 50 x 40 and compares the positioning messages
// it receives. For example, "same size" gets WM_ADJUSTWINDOWPOS but no WM_SIZE, and SWP_NOADJUST
// drops WM_ADJUSTWINDOWPOS while WM_SIZE still arrives.
TEST_F(WmPositionTest, SetWindowPosSendsWhatChanged)
{
    HWND parent = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 400, 300);
    // WM_SIZE packs width and height with MPFROM2SHORT, old size in mp1 and new in mp2, so "size"
    // expects 50 x 40 then 60 x 45. When both change, WM_SIZE is expected before WM_MOVE.
    struct Case {
        const char* what;
        LONG x, y, cx, cy;
        ULONG fl;
        std::vector<Msg> expected;
    };
    // Every case starts from (10, 10) 50 x 40, visible.
    const Case cases[] = {
        {"size", 0, 0, 60, 45, SWP_SIZE,
         {{WM_ADJUSTWINDOWPOS, SPY_SENT}, {WM_SIZE, SPY_SENT, MPFROM2SHORT(50, 40), MPFROM2SHORT(60, 45)}}},
        {"move", 20, 30, 0, 0, SWP_MOVE, {{WM_ADJUSTWINDOWPOS, SPY_SENT}, {WM_MOVE, SPY_SENT}}},
        {"move and size", 20, 30, 60, 45, SWP_MOVE | SWP_SIZE,
         {{WM_ADJUSTWINDOWPOS, SPY_SENT}, {WM_SIZE, SPY_SENT}, {WM_MOVE, SPY_SENT}}},
        {"same size", 0, 0, 50, 40, SWP_SIZE, {{WM_ADJUSTWINDOWPOS, SPY_SENT}}},
        {"no adjusting", 0, 0, 60, 45, SWP_SIZE | SWP_NOADJUST, {{WM_SIZE, SPY_SENT}}},
        {"hide", 0, 0, 0, 0, SWP_HIDE, {{WM_SHOW, SPY_SENT, MPFROMSHORT(FALSE)}}},
        {"show while shown", 0, 0, 0, 0, SWP_SHOW, {}},
        {"z-order only", 0, 0, 0, 0, SWP_ZORDER, {}},
    };
    for (const Case& c : cases) {
        HWND w = makeWindow(parent, WS_VISIBLE, 10, 10, 50, 40);
        SpyStart(w);
        // HWND_BOTTOM goes with every case, but only the flags decide what changes; the z-order
        // case shows that restacking sends none of the four logged messages.
        EXPECT_TRUE(WinSetWindowPos(w, HWND_BOTTOM, c.x, c.y, c.cx, c.cy, c.fl)) << c.what;
        EXPECT_TRUE(sameSequence(spyLog(w, {WM_ADJUSTWINDOWPOS, WM_SIZE, WM_MOVE, WM_SHOW}), c.expected, w))
            << c.what;
        // Destroying the window and stopping the spy each round starts the next case from an
        // untouched window and an empty log.
        WinDestroyWindow(w);
        SpyStop(0);
    }
    // Created without WS_VISIBLE, so showing it is a real change and sends WM_SHOW with TRUE, the
    // counterpart of the "hide" case.
    HWND hidden = makeWindow(parent, 0, 10, 10, 50, 40);
    SpyStart(hidden);
    EXPECT_TRUE(WinShowWindow(hidden, TRUE));
    EXPECT_SEQUENCE(hidden, {WM_SHOW}, {{WM_SHOW, SPY_SENT, MPFROMSHORT(TRUE)}});
}

// The handler clamps the width while the request is being adjusted, so the window ends at 200 x
// 120 rather than 500 x 120, and WM_SIZE already reports the clamped size.
TEST_F(WmPositionTest, AdjustWindowPosMayChangeTheRequest)
{
    setScript([](HWND, ULONG msg, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (msg == WM_ADJUSTWINDOWPOS) {
            // mp1 points at the SWP about to be applied; editing it in place is how the handler
            // alters the request.
            auto* swp = static_cast<SWP*>(mp1);
            swp->cx = std::min<LONG>(swp->cx, 200);  // a maximum width
        }
        return std::nullopt;
    });
    HWND w = makeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    SpyStart(w);
    WinSetWindowPos(w, 0, 0, 0, 500, 120, SWP_SIZE);
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(swp.cx, 200);
    EXPECT_EQ(swp.cy, 120);
    EXPECT_SEQUENCE(w, {WM_SIZE}, {{WM_SIZE, SPY_SENT, MPFROM2SHORT(100, 100), MPFROM2SHORT(200, 120)}});
}

TEST_F(WmPositionTest, FramesKeepTheirRestoreWords)
{
    // Registered as a frame class so its windows carry the restore and minimise words read below.
    ASSERT_TRUE(WinRegisterClass(hab, "TestFrame", testProc, CS_FRAME, 24));
    HWND f = WinCreateWindow(HWND_DESKTOP, "TestFrame", "", WS_VISIBLE, 100, 50, 300, 200, 0, HWND_TOP, 0, nullptr,
                             nullptr);
    ASSERT_NE(f, 0u);
    // Each word is cast to SHORT so that a negative coordinate compares as signed.
    auto words = [&] {
        return std::vector<SHORT>{static_cast<SHORT>(WinQueryWindowUShort(f, QWS_XRESTORE)),
                                  static_cast<SHORT>(WinQueryWindowUShort(f, QWS_YRESTORE)),
                                  static_cast<SHORT>(WinQueryWindowUShort(f, QWS_CXRESTORE)),
                                  static_cast<SHORT>(WinQueryWindowUShort(f, QWS_CYRESTORE))};
    };
    SWP swp{};
    // Maximise: fills the parent, remembers where it was.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_SHOW | SWP_MAXIMIZE));
    WinQueryWindowPos(f, &swp);
    EXPECT_EQ(swp.fl & (SWP_MAXIMIZE | SWP_MINIMIZE), SWP_MAXIMIZE);
    // Maximising fills the parent, so this expects the desktop to measure 1024 x 768 here.
    EXPECT_EQ(swp.cx, 1024);
    EXPECT_EQ(swp.cy, 768);
    EXPECT_EQ(words(), (std::vector<SHORT>{100, 50, 300, 200}));
    // Minimise from maximised: the restore words stay, the icon goes where asked.
    ASSERT_TRUE(WinSetWindowPos(f, 0, -5, 7, 0, 0, SWP_MOVE | SWP_MINIMIZE));
    WinQueryWindowPos(f, &swp);
    EXPECT_EQ(swp.fl & (SWP_MAXIMIZE | SWP_MINIMIZE), SWP_MINIMIZE);
    EXPECT_EQ(swp.x, -5);
    EXPECT_EQ(static_cast<SHORT>(WinQueryWindowUShort(f, QWS_XMINIMIZE)), -5);
    EXPECT_EQ(static_cast<SHORT>(WinQueryWindowUShort(f, QWS_YMINIMIZE)), 7);
    EXPECT_EQ(words(), (std::vector<SHORT>{100, 50, 300, 200}));
    // Restore: back to the saved rectangle.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    WinQueryWindowPos(f, &swp);
    EXPECT_EQ(swp.fl & (SWP_MAXIMIZE | SWP_MINIMIZE), 0u);
    EXPECT_EQ(std::vector<LONG>({swp.x, swp.y, swp.cx, swp.cy}), std::vector<LONG>({100, 50, 300, 200}));
    // Restore words written by the caller win, as when a saved position is shown again.
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    // Only the x and width words are rewritten; y and height keep 50 and 200, as saved by this
    // second maximise.
    WinSetWindowUShort(f, QWS_XRESTORE, 1);
    WinSetWindowUShort(f, QWS_CXRESTORE, 77);
    ASSERT_TRUE(WinSetWindowPos(f, 0, 0, 0, 0, 0, SWP_RESTORE));
    WinQueryWindowPos(f, &swp);
    EXPECT_EQ(swp.x, 1);
    EXPECT_EQ(swp.cx, 77);

    // A window without frame words ignores the state flags.
    HWND plain = makeWindow(HWND_DESKTOP, WS_VISIBLE, 5, 5, 10, 10);
    // The call succeeds, but no state flag is recorded and the size stays 10.
    ASSERT_TRUE(WinSetWindowPos(plain, 0, 0, 0, 0, 0, SWP_MAXIMIZE));
    WinQueryWindowPos(plain, &swp);
    EXPECT_EQ(swp.fl, 0u);
    EXPECT_EQ(swp.cx, 10);
}

TEST_F(WmPositionTest, ZOrder)
{
    HWND p = makeWindow(HWND_DESKTOP);
    HWND a = makeWindow(p), b = makeWindow(p), c = makeWindow(p);  // top: c, b, a
    // Walks from QW_TOP through QW_NEXT until a zero handle, giving the stacking order with the
    // top window first.
    auto order = [&] {
        std::vector<HWND> v;
        for (HWND h = WinQueryWindow(p, QW_TOP); h; h = WinQueryWindow(h, QW_NEXT))
            v.push_back(h);
        return v;
    };
    // Each new child goes on top, so the last one made comes first.
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    WinSetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    // Naming a sibling puts the window directly below it: a moves from top to below c.
    WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER);  // behind c
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
    WinSetWindowPos(b, 0xDEAD0, 0, 0, 0, 0, SWP_ZORDER);  // not a sibling: unchanged
    WinSetWindowPos(b, c, 0, 0, 0, 0, 0);                 // no SWP_ZORDER: unchanged
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
    SWP swp{};
    WinQueryWindowPos(a, &swp);
    // hwndInsertBehind reports the sibling directly above, or HWND_TOP for the topmost window.
    EXPECT_EQ(swp.hwndInsertBehind, c);
    WinQueryWindowPos(b, &swp);
    EXPECT_EQ(swp.hwndInsertBehind, HWND_TOP);
}

// Positions are relative to the parent's lower-left corner, so grand's origin on the desktop is
// (100 + 10 + 1, 200 + 20 + 2) = (111, 222).
TEST_F(WmPositionTest, RectanglesAndMappingInPelsFromTheLowerLeft)
{
    HWND top = makeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 200, 300, 300);
    HWND child = makeWindow(top, WS_VISIBLE, 10, 20, 50, 60);
    HWND grand = makeWindow(child, WS_VISIBLE, 1, 2, 5, 5);
    RECTL r{};
    ASSERT_TRUE(WinQueryWindowRect(child, &r));
    // The window rectangle uses the window's own coordinates: origin (0, 0), size 50 x 60.
    EXPECT_EQ(std::vector<LONG>({r.xLeft, r.yBottom, r.xRight, r.yTop}), std::vector<LONG>({0, 0, 50, 60}));
    struct Case {
        HWND from, to;
        POINTL in, out;
    };
    // A zero source behaves like the desktop, the reverse of the first case. Mapping child to top
    // adds child's offset (10, 20), and top to child subtracts it.
    const Case cases[] = {
        {grand, HWND_DESKTOP, {0, 0}, {111, 222}},
        {0, grand, {111, 222}, {0, 0}},
        {child, top, {5, 5}, {15, 25}},
        {top, child, {0, 0}, {-10, -20}},
        {grand, grand, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        // Two points are mapped and the second is checked, so the count is honoured beyond the
        // first point.
        POINTL pts[2] = {c.in, c.in};
        ASSERT_TRUE(WinMapWindowPoints(c.from, c.to, pts, 2));
        EXPECT_EQ(pts[1].x, c.out.x);
        EXPECT_EQ(pts[1].y, c.out.y);
    }
    POINTL p{0, 0};
    // An unknown source handle fails, and so does a count of zero.
    EXPECT_FALSE(WinMapWindowPoints(0xDEAD0, top, &p, 1));
    EXPECT_FALSE(WinMapWindowPoints(top, child, &p, 0));

    // (112, 223) lies inside grand, which covers 111..115 by 222..226 on the desktop. TRUE
    // descends to the deepest child, while FALSE stops at the desktop's direct child.
    POINTL hit{112, 223};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &hit, TRUE), grand);
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &hit, FALSE), top);
    POINTL miss{5, 5};
    // (5, 5) in top's coordinates is below and left of child at (10, 20), so top itself is hit; a
    // point left of top gives 0.
    EXPECT_EQ(WinWindowFromPoint(top, &miss, TRUE), top);
    POINTL outside{-1, 5};
    EXPECT_EQ(WinWindowFromPoint(top, &outside, TRUE), 0u);
}

TEST_F(WmPositionTest, VisibilityAndEnabling)
{
    HWND top = makeWindow(HWND_DESKTOP, 0);
    HWND child = makeWindow(top, WS_VISIBLE);
    HWND object = makeWindow(HWND_OBJECT, WS_VISIBLE);
    EXPECT_FALSE(WinIsWindowVisible(child));  // a hidden parent hides it
    WinShowWindow(top, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(child));
    EXPECT_FALSE(WinIsWindowVisible(object));  // object windows are never seen
    EXPECT_TRUE(WinIsWindowShowing(child));
    // Sizing to 0 x 0 keeps the window visible but leaves it nothing to show.
    WinSetWindowPos(child, 0, 0, 0, 0, 0, SWP_SIZE);
    EXPECT_FALSE(WinIsWindowShowing(child));  // nothing of it left to see

    SpyStart(child);
    // Both disabling calls return TRUE, but only actual changes of state send WM_ENABLE, so
    // exactly two are expected.
    EXPECT_TRUE(WinEnableWindow(child, FALSE));
    EXPECT_TRUE(WinEnableWindow(child, FALSE));  // no change, no message
    EXPECT_FALSE(WinIsWindowEnabled(child));
    EXPECT_TRUE(WinEnableWindow(child, TRUE));
    EXPECT_TRUE(WinIsWindowEnabled(child));
    EXPECT_SEQUENCE(child, {}, {{WM_ENABLE, SPY_SENT, MPFROMSHORT(FALSE)}, {WM_ENABLE, SPY_SENT, MPFROMSHORT(TRUE)}});
    EXPECT_FALSE(WinEnableWindow(0xDEAD0, TRUE));
}

} // namespace
