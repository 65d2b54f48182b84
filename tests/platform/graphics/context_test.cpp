#include "canvas.h"

#include "platform/graphics/extras.h"

#include <gtest/gtest.h>

using gfxtest::Canvas;
using gfxtest::FakeWindows;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000;
constexpr HWND kWindow = 0x100, kOther = 0x101;

void fillAll(HPS ps, uint32_t rgb)
{
    RECTL r{-1000, -1000, 1000, 1000};
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    WinFillRect(ps, &r, static_cast<LONG>(rgb));
}

// The pels of the fake surface that have the colour, as rows top first.
std::vector<std::string> picture(FakeWindows& w, uint32_t rgb)
{
    std::vector<std::string> rows;
    for (LONG y = w.surface->height() - 1; y >= 0; --y) {
        std::string row;
        for (LONG x = 0; x < w.surface->width(); ++x)
            row += w.pel(x, y) == rgb ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(Contexts, MemoryContextsAndSpaces)
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 0, nullptr, 0), 0u);  // no printers here
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, 0u);
    EXPECT_EQ(GpiQueryPS(ps, nullptr), PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    EXPECT_EQ(GpiQueryDevice(ps), dc);
    // A context serves one space at a time.
    EXPECT_EQ(GpiCreatePS(0, dc, &page, PU_PELS | GPIA_ASSOC), 0u);
    EXPECT_EQ(GpiCreatePS(0, 0x20FFFFFF, &page, PU_PELS | GPIA_ASSOC), 0u);
    // A space taken off its context cannot select a bitmap.
    EXPECT_TRUE(GpiAssociate(ps, 0));
    EXPECT_EQ(GpiQueryDevice(ps), 0u);
    EXPECT_EQ(GpiSetBitmap(ps, 0), HBM_ERROR);
    EXPECT_TRUE(GpiAssociate(ps, dc));
    EXPECT_EQ(GpiSetBitmap(ps, 0), 0u);
    EXPECT_TRUE(GpiDestroyPS(ps));
    EXPECT_FALSE(GpiDestroyPS(ps));
    EXPECT_EQ(DevCloseDC(dc), DEV_OK);
    EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);
    LONG caps[1];
    EXPECT_FALSE(DevQueryCaps(dc, CAPS_WIDTH, 1, caps));
}

TEST(Contexts, WindowSpacesOfUnknownWindowsFail)
{
    EXPECT_EQ(WinGetPS(kWindow), 0u);
    EXPECT_EQ(WinOpenWindowDC(kWindow), 0u);
}

TEST(WindowSpaces, DrawAtTheWindowsPlaceClippedToItsVisibleRegion)
{
    FakeWindows w(8, 6);
    w.place(kWindow, POINTL{2, 1}, SIZEL{5, 4});
    // Something above covers the window's upper right corner.
    w.windows[kWindow].visible.subtract(RECTL{3, 2, 5, 4});
    HPS ps = WinGetPS(kWindow);
    ASSERT_NE(ps, 0u);
    fillAll(ps, kRed);
    EXPECT_EQ(picture(w, kRed), (std::vector<std::string>{
                                    "........",
                                    "..###...",
                                    "..###...",
                                    "..#####.",
                                    "..#####.",
                                    "........",
                                }));
    // Window coordinates start at the window's lower left.
    POINTL p{0, 0};
    GpiSetColor(ps, kWhite);
    GpiSetPel(ps, &p);
    EXPECT_EQ(w.pel(2, 1), kWhite);
    // The space's own context goes with it.
    const HDC own = GpiQueryDevice(ps);
    LONG caps[1];
    EXPECT_TRUE(DevQueryCaps(own, CAPS_WIDTH, 1, caps));
    EXPECT_EQ(caps[0], 5);
    EXPECT_TRUE(WinReleasePS(ps));
    EXPECT_FALSE(WinReleasePS(ps));
    EXPECT_FALSE(DevQueryCaps(own, CAPS_WIDTH, 1, caps));
    EXPECT_EQ(WinGetPS(kOther), 0u);  // not a window
}

TEST(WindowSpaces, PaintClipsToTheUpdateRegion)
{
    FakeWindows w(6, 4);
    w.place(kWindow, POINTL{0, 0}, SIZEL{6, 4});
    HPS ps = plat::beginWindowPaint(kWindow, 0, plat::Region(RECTL{1, 1, 3, 3}));
    ASSERT_NE(ps, 0u);
    fillAll(ps, kRed);
    RECTL box;
    EXPECT_EQ(GpiQueryClipBox(ps, &box), RGN_RECT);
    EXPECT_EQ(box.xRight, 3);
    EXPECT_TRUE(plat::endWindowPaint(ps));
    EXPECT_EQ(picture(w, kRed), (std::vector<std::string>{"......", ".##...", ".##...", "......"}));
    // The paint space is gone with the paint.
    EXPECT_FALSE(GpiSetColor(ps, 0));

    // Painting through a kept space clips only while the paint lasts.
    HDC dc = WinOpenWindowDC(kWindow);
    EXPECT_EQ(WinOpenWindowDC(kWindow), dc);
    SIZEL page{0, 0};
    HPS kept = GpiCreatePS(0, dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(kept, 0u);
    EXPECT_EQ(plat::beginWindowPaint(kWindow, kept, plat::Region(RECTL{5, 0, 6, 1})), kept);
    fillAll(kept, kWhite);
    EXPECT_EQ(w.pel(5, 0), kWhite);
    EXPECT_EQ(w.pel(1, 1), kRed);
    plat::endWindowPaint(kept);
    fillAll(kept, kWhite);
    EXPECT_EQ(w.pel(1, 1), kWhite);
    EXPECT_EQ(DevCloseDC(dc), DEV_ERROR);  // the window's own context stays
    GpiDestroyPS(kept);
}

TEST(WindowSpaces, KeptSpaceFollowsTheWindowAndStopsWhenItIsDestroyed)
{
    FakeWindows w(10, 4);
    w.place(kWindow, POINTL{0, 0}, SIZEL{2, 2});
    SIZEL page{0, 0};
    HPS ps = GpiCreatePS(0, WinOpenWindowDC(kWindow), &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    POINTL origin{0, 0};
    GpiSetColor(ps, CLR_RED);
    GpiSetPel(ps, &origin);
    EXPECT_EQ(w.pel(0, 0), kRed);
    // The window moves: the same space now draws at the new place.
    w.place(kWindow, POINTL{6, 2}, SIZEL{2, 2});
    GpiSetPel(ps, &origin);
    EXPECT_EQ(w.pel(6, 2), kRed);
    // A surface that shrinks without notice is never drawn past.
    {
        auto lock = plat::lockGraphics();
        w.surface->resize(7, 3);
    }
    RECTL all{-100, -100, 100, 100};
    EXPECT_TRUE(WinFillRect(ps, &all, CLR_RED));
    EXPECT_EQ(w.pel(6, 2), kRed);
    // Gone: drawing does nothing, the space itself stays valid until freed.
    plat::windowDestroyed(kWindow);
    GpiSetColor(ps, CLR_BLUE);
    GpiSetPel(ps, &origin);
    EXPECT_EQ(w.pel(6, 2), kRed);
    EXPECT_EQ(WinQueryWindowDC(kWindow), 0u);
    EXPECT_TRUE(GpiDestroyPS(ps));
}

TEST(WindowSpaces, TakeTheWindowsFont)
{
    FakeWindows w(4, 4);
    w.place(kWindow, POINTL{0, 0}, SIZEL{4, 4}, "8.Courier");
    w.place(kOther, POINTL{0, 0}, SIZEL{4, 4});
    HPS mono = WinGetPS(kWindow), plain = WinGetPS(kOther);
    FONTMETRICS a{}, b{};
    GpiQueryFontMetrics(mono, sizeof a, &a);
    GpiQueryFontMetrics(plain, sizeof b, &b);
    EXPECT_TRUE(a.fsType & FM_TYPE_FIXED);
    EXPECT_EQ(a.sNominalPointSize, 80);
    EXPECT_FALSE(b.fsType & FM_TYPE_FIXED);
    // A font set on the space wins over the window's.
    plat::setFontNameSize(plain, "12.Courier");
    GpiQueryFontMetrics(plain, sizeof b, &b);
    EXPECT_EQ(b.sNominalPointSize, 120);
    WinReleasePS(mono);
    WinReleasePS(plain);
}
