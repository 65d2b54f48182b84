// Window presentation spaces on real windows of the window manager.
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/graphics/graphicsstate.h"
#include "platform/graphics/pngfile.h"
#include "platform/graphics/toplevelsurfaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

MRESULT plainProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_PAINT)
        return nullptr;  // tests paint when they choose
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Each test gets its own anchor block, message queue and a 40x30 top-level window at (100,100),
// all released in TearDown.
class WindowGraphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_TRUE(WinRegisterClass(hab, "GfxTestClass", plainProc, 0, 8));
        top = make(HWND_DESKTOP, 0, 100, 100, 40, 30);
        ASSERT_NE(top, 0u);
    }
    void TearDown() override
    {
        WinDestroyWindow(top);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    HWND make(HWND parent, ULONG style, LONG x, LONG y, LONG cx, LONG cy)
    {
        return WinCreateWindow(parent, "GfxTestClass", "", WS_VISIBLE | style, x, y, cx, cy, 0, HWND_TOP, 0,
                               nullptr, nullptr);
    }
    // RGB colour-table mode makes the fill colour a plain RGB value rather than an index; the
    // rectangle is far larger than any test window, so clipping alone decides what gets painted.
    static void fill(HPS ps, uint32_t rgb)
    {
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        RECTL all{-1000, -1000, 1000, 1000};
        WinFillRect(ps, &all, static_cast<LONG>(rgb));
    }
    // The top-level surface, rows top first: '#' where the pel has the colour.
    std::vector<std::string> picture(uint32_t rgb)
    {
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(top);
        auto lock = plat::lockGraphics();
        std::vector<std::string> rows;
        // y counts down because surface rows run from the bottom up; rows[0] is the top row, so
        // for the 30-pel window row y is rows[29 - y].
        for (LONG y = surface->height() - 1; y >= 0; --y) {
            std::string row;
            for (LONG x = 0; x < surface->width(); ++x)
                row += surface->pixel(x, y) == rgb ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    uint32_t pel(LONG x, LONG y)
    {
        auto surface = plat::TopLevelSurfaces::instance().surfaceOf(top);
        auto lock = plat::lockGraphics();
        return surface->pixel(x, y);
    }
    long count(uint32_t rgb)
    {
        long n = 0;
        for (const std::string& row : picture(rgb))
            n += static_cast<long>(std::count(row.begin(), row.end(), '#'));
        return n;
    }

    HAB hab = 0;
    HMQ hmq = 0;
    HWND top = 0;
};

} // namespace

TEST_F(WindowGraphics, ChildrenDrawIntoTheTopLevelSurfaceClippedToWhatIsVisible)
{
    HPS whole = WinGetPS(top);
    fill(whole, kWhite);
    WinReleasePS(whole);
    HWND child = make(top, WS_CLIPSIBLINGS, 10, 5, 10, 10);
    // The child is 10x10 = 100 pels; the window above overlaps x 15..19, y 10..14, so
    // WS_CLIPSIBLINGS leaves 75 red, and (17,12) lies in the covered quarter.
    HWND above = make(top, 0, 15, 10, 10, 10);  // covers the child's upper right quarter
    ASSERT_NE(above, 0u);
    HPS ps = WinGetPS(child);
    ASSERT_NE(ps, 0u);
    fill(ps, kRed);
    WinReleasePS(ps);
    EXPECT_EQ(count(kRed), 100 - 25);
    EXPECT_EQ(pel(10, 5), kRed);
    EXPECT_EQ(pel(17, 12), kWhite);

    // A parent that clips its children leaves their area alone.
    WinSetWindowULong(top, QWL_STYLE, WinQueryWindowULong(top, QWL_STYLE) | WS_CLIPCHILDREN);
    HPS parent = WinGetPS(top);
    fill(parent, kWhite);
    WinReleasePS(parent);
    // With WS_CLIPCHILDREN set, filling the whole parent white leaves the 75 red pels untouched.
    EXPECT_EQ(count(kRed), 75);
}

TEST_F(WindowGraphics, PaintingClipsToTheUpdateRegion)
{
    HWND child = make(top, 0, 10, 5, 10, 10);
    // After everything is validated only the child's 4x3 corner is invalid, so the paint reaches
    // 12 pels; surface x 14 is child x 4, just outside.
    WinValidateRect(top, nullptr, TRUE);
    RECTL part{0, 0, 4, 3};
    WinInvalidateRect(child, &part, FALSE);
    RECTL paint{};
    HPS ps = WinBeginPaint(child, 0, &paint);
    ASSERT_NE(ps, 0u);
    EXPECT_EQ(paint.xRight, 4);
    fill(ps, kRed);
    EXPECT_TRUE(WinEndPaint(ps));
    EXPECT_EQ(count(kRed), 12);
    EXPECT_EQ(pel(10, 5), kRed);
    EXPECT_EQ(pel(14, 5), kWhite);
}

TEST_F(WindowGraphics, KeptSpacesFollowTheirWindow)
{
    HWND child = make(top, 0, 0, 0, 2, 2);
    SIZEL page{0, 0};
    // A micro space associated with the child's DC draws wherever the window currently is: child
    // (0,0) is surface (0,0), then (30,20) after the move.
    HPS ps = GpiCreatePS(hab, WinOpenWindowDC(child), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, 0u);
    POINTL origin{0, 0};
    GpiSetColor(ps, CLR_RED);
    GpiSetPel(ps, &origin);
    EXPECT_EQ(pel(0, 0), kRed);
    WinSetWindowPos(child, 0, 30, 20, 0, 0, SWP_MOVE);
    GpiSetPel(ps, &origin);
    EXPECT_EQ(pel(30, 20), kRed);
    // Hidden: nothing of it is visible, so nothing is drawn.
    WinShowWindow(child, FALSE);
    GpiSetColor(ps, CLR_BLUE);
    GpiSetPel(ps, &origin);
    // The blue pel is not drawn, so the earlier red remains.
    EXPECT_EQ(pel(30, 20), kRed);
    // The association is undone before the space is destroyed.
    GpiAssociate(ps, 0);
    GpiDestroyPS(ps);
}

// A micro space that a window keeps draws, outside a paint, on what is
// visible of the window; a paint through it clips to the update region only
// until the paint ends.
TEST_F(WindowGraphics, KeptMicroSpaceClipsToTheVisibleRegionOutsideAPaint)
{
    HPS whole = WinGetPS(top);
    fill(whole, kWhite);
    WinReleasePS(whole);
    HWND child = make(top, WS_CLIPSIBLINGS, 10, 5, 10, 10);
    ASSERT_NE(make(top, 0, 15, 10, 10, 10), 0u);  // covers the child's upper right quarter
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(hab, WinOpenWindowDC(child), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, 0u);
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    const RECTL all{-5, -5, 20, 20};
    WinValidateRect(child, nullptr, FALSE);
    RECTL part{0, 0, 4, 3};
    WinInvalidateRect(child, &part, FALSE);
    RECTL paint{};
    // Passing the kept space to WinBeginPaint returns that same space instead of a new one.
    ASSERT_EQ(WinBeginPaint(child, ps, &paint), ps);
    WinFillRect(ps, &all, static_cast<LONG>(kRed));
    EXPECT_TRUE(WinEndPaint(ps));
    EXPECT_EQ(count(kRed), 12);
    // Once the paint has ended, the same fill covers the child's whole visible area again: 100
    // less the 25 covered pels; (9,5), just left of the child, stays white although the rectangle
    // starts at -5.
    WinFillRect(ps, &all, static_cast<LONG>(kRed));
    EXPECT_EQ(count(kRed), 100 - 25);
    EXPECT_EQ(pel(17, 12), kWhite);
    EXPECT_EQ(pel(9, 5), kWhite);
    GpiAssociate(ps, 0);
    GpiDestroyPS(ps);
}

TEST_F(WindowGraphics, ScrollingMovesThePels)
{
    HPS ps = WinGetPS(top);
    fill(ps, kWhite);
    RECTL dot{2, 2, 4, 4};
    WinFillRect(ps, &dot, static_cast<LONG>(kRed));
    WinReleasePS(ps);
    // The 2x2 dot at x 2..3, y 2..3 moves by (5,1) to x 7..8, y 3..4.
    WinScrollWindow(top, 5, 1, nullptr, nullptr, 0, nullptr, 0);
    auto row = [&](LONG y) { return picture(kRed)[29 - y].substr(0, 10); };
    EXPECT_EQ(row(4), ".......##.");
    EXPECT_EQ(row(3), "..##...##.");  // the uncovered strip keeps its pels until it is repainted
    EXPECT_EQ(row(2), "..##......");

    // A window whose upper right corner lies under a sibling moves only its
    // own visible pels.
    HWND child = make(top, WS_CLIPSIBLINGS, 20, 5, 10, 10);
    HWND above = make(top, 0, 25, 10, 10, 10);
    HPS a = WinGetPS(above), c = WinGetPS(child);
    fill(a, 0x0000FF);
    fill(c, kRed);
    RECTL mark{0, 0, 2, 10};
    WinFillRect(c, &mark, static_cast<LONG>(kWhite));
    WinReleasePS(a);
    WinReleasePS(c);
    const long blue = count(0x0000FF);
    // Scrolling right by 4 moves the white columns to x 24..25; the blue count must stay the same,
    // x 24 is white in both the lower and the upper half, x 22 keeps its red, and (28,7) gets red
    // from x 24.
    WinScrollWindow(child, 4, 0, nullptr, nullptr, 0, nullptr, 0);
    EXPECT_EQ(count(0x0000FF), blue);
    for (LONG y : {7, 12}) {
        EXPECT_EQ(pel(24, y), kWhite) << y;
        EXPECT_EQ(pel(22, y), kRed) << y;
    }
    EXPECT_EQ(pel(28, 7), kRed);
}

TEST_F(WindowGraphics, FontsAndColoursFromPresentationParameters)
{
    const char font[] = "8.Courier";
    ASSERT_TRUE(WinSetPresParam(top, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    HWND child = WinCreateWindow(top, "GfxTestClass", "", WS_VISIBLE, 0, 0, 5, 5, top, HWND_TOP, 0, nullptr, nullptr);
    // The child's owner is top, so its space takes top's font; a nominal size of 80 means 8
    // points, counted in tenths.
    HPS ps = WinGetPS(child);  // the font comes down the owner chain
    FONTMETRICS fm{};
    ASSERT_TRUE(GpiQueryFontMetrics(ps, sizeof fm, &fm));
    EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED);
    EXPECT_EQ(fm.sNominalPointSize, 80);
    WinReleasePS(ps);

    LONG index = CLR_PALEGRAY, rgb = 0;
    WinSetPresParam(child, PP_BACKGROUNDCOLORINDEX, sizeof index, &index);
    // QPF_ID1COLORINDEX has the query return the stored index converted to RGB, which for
    // CLR_PALEGRAY is expected to be 0xCCCCCC.
    ASSERT_EQ(WinQueryPresParam(child, PP_BACKGROUNDCOLORINDEX, 0, nullptr, sizeof rgb, &rgb, QPF_ID1COLORINDEX),
              sizeof rgb);
    EXPECT_EQ(rgb, 0xCCCCCC);
}

TEST_F(WindowGraphics, DestroyedWindowsDrawNothingAndLoseTheirSurface)
{
    HWND other = make(HWND_DESKTOP, 0, 0, 0, 8, 8);
    HPS ps = WinGetPS(other);
    ASSERT_NE(ps, 0u);
    ASSERT_NE(plat::TopLevelSurfaces::instance().surfaceOf(other), nullptr);
    WinDestroyWindow(other);
    RECTL r{0, 0, 8, 8};
    // After its window is destroyed the space is still valid and the fill succeeds, but the window
    // no longer has a surface, and WinGetPS on the dead handle returns 0.
    EXPECT_TRUE(WinFillRect(ps, &r, CLR_RED));  // a valid space; its window is gone
    EXPECT_EQ(plat::TopLevelSurfaces::instance().surfaceOf(other), nullptr);
    EXPECT_TRUE(WinReleasePS(ps));
    EXPECT_EQ(WinGetPS(other), 0u);
}

TEST_F(WindowGraphics, ScreenshotOfAWindow)
{
    HWND child = make(top, 0, 10, 5, 6, 4);
    HPS ps = WinGetPS(child);
    fill(ps, kRed);
    // The child is 6x4, so (0,3) is its top-left pel.
    RECTL corner{0, 3, 1, 4};  // top left pel
    WinFillRect(ps, &corner, static_cast<LONG>(kWhite));
    WinReleasePS(ps);
    // The process id keeps test processes that run at the same time from sharing a file name.
    const std::string path = ::testing::TempDir() + "gfx_window_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(plat::TopLevelSurfaces::instance().writePng(child, path));
    LONG w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(plat::readPng(path, w, h, rgb));
    std::remove(path.c_str());
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // The pels come back as RGB bytes, three per pel; the white top-left pel comes first because
    // the file stores rows from the top, and bytes 3..5 hold the red pel next to it.
    EXPECT_EQ(rgb[0], 0xFF);  // white first: the file starts at the top
    EXPECT_EQ(rgb[2], 0xFF);
    EXPECT_EQ(rgb[3], 0xFF);  // then red
    EXPECT_EQ(rgb[5], 0x00);
    // writePng reports failure for a handle that has no surface.
    EXPECT_FALSE(plat::TopLevelSurfaces::instance().writePng(0xDEAD, path));
}
