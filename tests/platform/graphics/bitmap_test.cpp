/*
 * Checks bitmap creation, selection, drawing and querying through the presentation-space calls,
 * with one palette test at the end. Each test builds its own Canvas, a memory space with a 24-bit
 * bitmap already selected, and reads its pels back. Info packs a header and a colour table into
 * one block, so the same block serves as both the header and the info argument. Bitmap data runs
 * bottom row first with each row padded to 4 bytes. Point arrays name an inclusive target
 * rectangle, then an exclusive source rectangle or a source corner.
 */
#include "canvas.h"

#include "platform/api/dos.h"
#include "platform/kernel/module.h"
#include "platform/kernel/modulefile.h"

#include <gtest/gtest.h>

#include <cstring>

using gfxtest::Canvas;
using Picture = std::vector<std::string>;

namespace {

// A bitmap information block with room for a colour table.
struct Info {
    // Zeroes the whole block first, so unset header fields and unused colour entries read as zero.
    // cbFix 64 is the header length, and the colour table starts right after it at byte 64, 4
    // bytes per entry, so {R, G, B, W} fills bytes 64 to 79.
    Info(ULONG cx, ULONG cy, USHORT bits, std::vector<ULONG> colours = {})
    {
        std::memset(block, 0, sizeof block);
        auto* h = reinterpret_cast<BITMAPINFO2*>(block);
        h->cbFix = 64;
        h->cx = cx;
        h->cy = cy;
        h->cPlanes = 1;
        h->cBitCount = bits;
        if (!colours.empty())
            std::memcpy(block + 64, colours.data(), colours.size() * 4);
    }
    BITMAPINFO2* get() { return reinterpret_cast<BITMAPINFO2*>(block); }
    BITMAPINFOHEADER2* header() { return reinterpret_cast<BITMAPINFOHEADER2*>(block); }
    // Room for the 64-byte header plus 256 colour entries; the 4-byte alignment matches the ULONG
    // fields that get() and header() expose through their casts.
    alignas(4) unsigned char block[64 + 256 * 4];
};

// Colours as 0xRRGGBB, the same form that setPel, pel and picture use.
constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;

// 4 x 2 pels, 8 bits: bottom row R G B W, top row W B G R.
const BYTE kBits8[] = {0, 1, 2, 3, 3, 2, 1, 0};

} // namespace

TEST(Bitmaps, CreateFromBitsOfEveryDepth)
{
    Canvas c(4, 2);
    // Each case encodes the same 4 x 2 picture. The 8-bit one is kBits8. The 4-bit one packs two
    // indices per byte, high nibble first, so 0x01 0x23 is indices 0 1 2 3, and two zero bytes pad
    // the row to 4. The 24-bit one stores blue, green, red per pel, so red is 0, 0, 0xFF, and each
    // 12-byte row is already a multiple of 4.
    struct Case {
        USHORT bits;
        std::vector<BYTE> data;
    } cases[] = {
        {8, {0, 1, 2, 3, 3, 2, 1, 0}},
        {4, {0x01, 0x23, 0, 0, 0x32, 0x10, 0, 0}},
        {24, {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}},
    };
    for (const Case& k : cases) {
        Info info(4, 2, k.bits, {R, G, B, W});
        // CBM_INIT asks for the new bitmap to be filled from k.data, read through the format and
        // colour table in info.
        HBITMAP bm = GpiCreateBitmap(c.ps, info.header(), CBM_INIT, k.data.data(), info.get());
        ASSERT_NE(bm, 0u) << k.bits;
        POINTL at{0, 0};
        WinDrawBitmap(c.ps, bm, nullptr, &at, 0, 0, DBM_NORMAL);
        // Row 0 is the bottom row R G B W and row 1 the top row W B G R, so (1, 1) is blue.
        EXPECT_EQ(c.pel(0, 0), R) << k.bits;
        EXPECT_EQ(c.pel(3, 0), W) << k.bits;
        EXPECT_EQ(c.pel(1, 1), B) << k.bits;
        BITMAPINFOHEADER p{};
        EXPECT_TRUE(GpiQueryBitmapParameters(bm, &p));
        // In all three cases the query answers in the short 12-byte header form, whatever depth
        // was created.
        EXPECT_EQ(p.cbFix, 12u);
        EXPECT_EQ(p.cx, 4);
        EXPECT_EQ(p.cy, 2);
        EXPECT_EQ(p.cBitCount, k.bits);
        EXPECT_TRUE(GpiDeleteBitmap(bm));
    }
}

TEST(Bitmaps, RefusedFormatsAndSizes)
{
    Canvas c(1, 1);
    // The cases are zero width, zero height, and 40000 squeezed through SHORT, which wraps it to
    // -25536 and then to a huge ULONG. The last two are 40000 itself and a 7-bit depth; each must
    // be refused.
    struct Case {
        LONG cx, cy;
        USHORT bits;
    } cases[] = {{0, 5, 8}, {5, 0, 8}, {static_cast<SHORT>(40000), 5, 8}, {40000, 5, 8}, {5, 5, 7}};
    for (const Case& k : cases) {
        Info info(static_cast<ULONG>(k.cx), static_cast<ULONG>(k.cy), k.bits);
        EXPECT_EQ(GpiCreateBitmap(c.ps, info.header(), 0, nullptr, nullptr), 0u) << k.cx << "x" << k.cy;
    }
    // A valid header, so the two refusals below come only from CBM_INIT without bits and from the
    // null space handle.
    Info good(2, 2, 8);
    EXPECT_EQ(GpiCreateBitmap(c.ps, good.header(), CBM_INIT, nullptr, good.get()), 0u);  // no bits
    EXPECT_EQ(GpiCreateBitmap(0, good.header(), 0, nullptr, nullptr), 0u);              // no space
}

TEST(Bitmaps, SelectionIntoMemorySpaces)
{
    Canvas a(2, 2), b(2, 2);
    // Canvas a is 2 x 2 but bm is 3 x 3, so while bm is selected the space draws into, and reports
    // the size of, a 3 x 3 surface.
    Info info(3, 3, 24);
    HBITMAP bm = GpiCreateBitmap(a.ps, info.header(), 0, nullptr, nullptr);
    // A bitmap is selected into one space at a time.
    EXPECT_EQ(GpiSetBitmap(a.ps, bm), a.bitmap);
    EXPECT_EQ(GpiSetBitmap(b.ps, bm), HBM_ERROR);
    RECTL r{0, 0, 3, 3};
    // Green fills all nine pels of bm while it sits in a.
    WinFillRect(a.ps, &r, G);
    // Selecting 0 takes the bitmap out; drawing then goes nowhere.
    EXPECT_EQ(GpiSetBitmap(a.ps, 0), bm);
    // With no bitmap selected the fill still reports success; the green read back through b shows
    // the red never landed.
    EXPECT_TRUE(WinFillRect(a.ps, &r, R));
    EXPECT_EQ(GpiSetBitmap(b.ps, bm), b.bitmap);
    POINTL p{1, 1};
    EXPECT_EQ(GpiQueryPel(b.ps, &p), static_cast<LONG>(G));
    LONG caps[2];
    // Two values starting at CAPS_WIDTH come back as consecutive capabilities. Both are 3, the
    // size of bm rather than of the 2 x 2 canvas b.
    ASSERT_TRUE(DevQueryCaps(b.dc, CAPS_WIDTH, 2, caps));
    EXPECT_EQ(caps[0], 3);
    EXPECT_EQ(caps[1], 3);
    // Deleting a selected bitmap takes it out of its space first.
    EXPECT_TRUE(GpiDeleteBitmap(bm));
    // Nothing is selected in b after the delete, so reselecting b's own bitmap returns 0 as the
    // previous one, and the stale handle no longer deletes.
    EXPECT_EQ(GpiSetBitmap(b.ps, b.bitmap), 0u);
    EXPECT_FALSE(GpiDeleteBitmap(bm));
    // Puts a's own bitmap back, since bm displaced it and a's destructor deselects and deletes
    // a.bitmap.
    GpiSetBitmap(a.ps, a.bitmap);
}

TEST(Bitmaps, DrawBitsTargetIsInclusiveAndScales)
{
    Info info(4, 2, 8, {R, G, B, W});
    struct Case {
        // Each case's pts is the target lower-left and upper-right, both inclusive, then the
        // source lower-left and upper-right, the upper-right exclusive.
        POINTL pts[4];
        Picture red;
    } cases[] = {
        // One to one: target (1,1)-(4,2) inclusive, source (0,0)-(4,2) exclusive.
        {{{1, 1}, {4, 2}, {0, 0}, {4, 2}}, {"....#.", ".#....", "......"}},
        // A source part.
        {{{0, 0}, {1, 0}, {0, 0}, {2, 1}}, {"......", "......", "#....."}},
        // Twice the size.
        {{{0, 0}, {5, 2}, {0, 0}, {3, 1}}, {"##....", "##....", "##...."}},
    };
    for (const Case& k : cases) {
        // A black 6 x 3 canvas per case. In the first case source red at (0,0) lands at (1,1), and
        // the top-row red at source (3,1) at (4,2). In the second a 2 x 1 source (R G) leaves red
        // only at (0,0). In the third the 3 x 1 source R G B fills 6 x 3, each pel becoming 2 x 3,
        // so red takes columns 0 and 1 of every row.
        Canvas c(6, 3, 0);
        POINTL pts[4] = {k.pts[0], k.pts[1], k.pts[2], k.pts[3]};
        EXPECT_EQ(GpiDrawBits(c.ps, const_cast<BYTE*>(kBits8), info.get(), 4, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
        EXPECT_EQ(c.picture(R), k.red);
    }
}

TEST(Bitmaps, RasterOperations)
{
    // P is the pattern, the target's foreground colour set below; S is the source and D the
    // destination. M keeps each expected value to 24 bits, since ~ on a uint32_t also sets the top
    // byte. For example, ROP_NOTSRCCOPY gives ~0x33CC33 & 0xFFFFFF = 0xCC33CC.
    const uint32_t P = 0x0F0F0F, S = 0x33CC33, D = 0x5A5A5A, M = 0xFFFFFF;
    struct Case {
        LONG rop;
        uint32_t expected;
    } cases[] = {
        {ROP_SRCCOPY, S},           {ROP_NOTSRCCOPY, ~S & M},       {ROP_SRCAND, S & D},
        {ROP_SRCPAINT, S | D},      {ROP_SRCINVERT, S ^ D},         {ROP_SRCERASE, S & ~D & M},
        {ROP_NOTSRCERASE, ~(S | D) & M}, {ROP_MERGECOPY, P & S},    {ROP_MERGEPAINT, (~S | D) & M},
        {ROP_PATCOPY, P},           {ROP_PATPAINT, (P | ~S | D) & M}, {ROP_PATINVERT, P ^ D},
        {ROP_DSTINVERT, ~D & M},    {ROP_ZERO, 0},                  {ROP_ONE, M},
    };
    for (const Case& k : cases) {
        Canvas source(2, 2, S), target(2, 2, D);
        GpiSetColor(target.ps, P);
        // Target corners (0,0) and (1,1) inclusive, then the source lower-left, so all four target
        // pels are written and (1,1) is checked.
        POINTL pts[3] = {{0, 0}, {1, 1}, {0, 0}};
        EXPECT_EQ(GpiBitBlt(target.ps, source.ps, 3, pts, k.rop, BBO_IGNORE), GPI_OK);
        EXPECT_EQ(target.pel(1, 1), k.expected) << std::hex << "rop " << k.rop;
    }
}

TEST(Bitmaps, BlitWithinOneSurfaceOverlaps)
{
    Canvas c(6, 1, 0);
    for (LONG x = 0; x < 6; ++x)
        c.setPel(x, 0, static_cast<uint32_t>(x + 1));
    // Move pels 0..3 right by two, as a scroll does.
    POINTL pts[3] = {{2, 0}, {5, 0}, {0, 0}};
    GpiBitBlt(c.ps, c.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    // Pels start as 1 to 6, and target x 2 to 5 gets the old pels 1 2 3 4, giving 1 2 1 2 3 4.
    // Copying left to right from the already overwritten pels would give 1 2 1 2 1 2 instead.
    EXPECT_EQ(c.pels(), (std::vector<uint32_t>{1, 2, 1, 2, 3, 4}));
}

// Whole rows copied between surfaces of one width, as a window's back
// buffer is: clipping cuts them, a source offset moves them, and rows the
// source does not have are left alone; a blit within one surface still
// reads what it had before it writes.
TEST(Bitmaps, WholeRowCopiesKeepClipAndSourceBounds)
{
    // Each source pel encodes its place: pel (x, y) is 0x100 * (y + 1) + x + 1, so row 2 holds
    // 0x301 to 0x304. expectedRow(y) rebuilds source row y in that form.
    Canvas source(4, 6, 0);
    for (LONG y = 0; y < 6; ++y)
        for (LONG x = 0; x < 4; ++x)
            source.setPel(x, y, static_cast<uint32_t>(0x100 * (y + 1) + x + 1));
    auto expectedRow = [](LONG y) {
        return std::vector<uint32_t>{0x101u + 0x100u * y, 0x102u + 0x100u * y, 0x103u + 0x100u * y,
                                     0x104u + 0x100u * y};
    };
    auto rowOf = [](Canvas& c, LONG y) {
        std::vector<uint32_t> row;
        for (LONG x = 0; x < 4; ++x)
            row.push_back(c.pel(x, y));
        return row;
    };
    // The target background, which every row the blit leaves alone keeps.
    const std::vector<uint32_t> untouched(4, 0xEEEEEE);
    {
        // Rows 0..3 of the target from rows 2..5 of the source, clipped to
        // rows 1..3: row 0 stays.
        Canvas target(4, 5, 0xEEEEEE);
        RECTL clip{0, 1, 4, 4};
        GpiIntersectClipRectangle(target.ps, &clip);
        // Target rows 0 to 3 inclusive come from source rows starting at 2, so target row y gets
        // source row y + 2. The clip's yTop of 4 is exclusive, which keeps rows 1 to 3.
        POINTL pts[3] = {{0, 0}, {3, 3}, {0, 2}};
        EXPECT_EQ(GpiBitBlt(target.ps, source.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
        EXPECT_EQ(rowOf(target, 0), untouched);
        for (LONG y = 1; y < 4; ++y)
            EXPECT_EQ(rowOf(target, y), expectedRow(y + 2)) << y;
        EXPECT_EQ(rowOf(target, 4), untouched);
    }
    {
        // A source that ends early: target rows past it stay.
        Canvas target(4, 5, 0xEEEEEE);
        // Target rows 0 to 4 come from source row 3 onwards. The 6-row source has only rows 3, 4
        // and 5, so target rows 0 to 2 get those and rows 3 and 4 keep 0xEEEEEE.
        POINTL pts[3] = {{0, 0}, {3, 4}, {0, 3}};
        GpiBitBlt(target.ps, source.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
        for (LONG y = 0; y < 3; ++y)
            EXPECT_EQ(rowOf(target, y), expectedRow(y + 3)) << y;
        EXPECT_EQ(rowOf(target, 3), untouched);
        EXPECT_EQ(rowOf(target, 4), untouched);
    }
    {
        // Two clip rectangles: the rows between them stay.
        Canvas target(4, 6, 0xEEEEEE);
        RECTL hole{0, 2, 4, 4};
        // Excluding rows 2 and 3 from the whole surface leaves two clip rectangles, rows 0 to 1
        // and rows 4 to 5.
        GpiExcludeClipRectangle(target.ps, &hole);
        POINTL pts[3] = {{0, 0}, {3, 5}, {0, 0}};
        GpiBitBlt(target.ps, source.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
        for (LONG y : {0L, 1L, 4L, 5L})
            EXPECT_EQ(rowOf(target, y), expectedRow(y)) << y;
        EXPECT_EQ(rowOf(target, 2), untouched);
        EXPECT_EQ(rowOf(target, 3), untouched);
    }
    {
        // Up by two within one surface, as a scroll does.
        Canvas c(4, 6, 0);
        for (LONG y = 0; y < 6; ++y)
            for (LONG x = 0; x < 4; ++x)
                c.setPel(x, y, static_cast<uint32_t>(0x100 * (y + 1) + x + 1));
        // Target rows 2 to 5 come from rows 0 to 3 of the same surface. Rows 2 and 3 are both read
        // and written, so row 4 must receive the old row 2, not the copy just put there.
        POINTL pts[3] = {{0, 2}, {3, 5}, {0, 0}};
        GpiBitBlt(c.ps, c.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
        for (LONG y = 2; y < 6; ++y)
            EXPECT_EQ(rowOf(c, y), expectedRow(y - 2)) << y;
    }
}

TEST(Bitmaps, MonochromeBitmapsTakeTheGivenColours)
{
    Canvas c(8, 1, 0x777777);
    // One row of 8 pels in the first byte, leftmost pel in the high bit, padded to 4 bytes; the
    // table holds black and white.
    Info info(8, 1, 1, {0x000000, 0xFFFFFF});
    const BYTE bits[4] = {0xA5, 0, 0, 0};  // 1 0 1 0 0 1 0 1
    HBITMAP mono = GpiCreateBitmap(c.ps, info.header(), CBM_INIT, bits, info.get());
    ASSERT_NE(mono, 0u);
    POINTL at{0, 0};
    // With DBM_NORMAL each 1 bit takes the foreground R and each 0 bit the background B, whatever
    // the table holds.
    WinDrawBitmap(c.ps, mono, nullptr, &at, R, B, DBM_NORMAL);
    EXPECT_EQ(c.picture(R), Picture{"#.#..#.#"});
    EXPECT_EQ(c.picture(B), Picture{".#.##.#."});
    // Shrunk into a rectangle (every other pel) and inverted.
    RECTL into{0, 0, 4, 1};
    // DBM_STRETCH reads the pointer as a RECTL, hence the cast; 8 pels shrink into 4. The
    // expectations mean pels 1, 3, 5 and 7 (bits 0 0 1 1) are kept, giving B B R R, which
    // DBM_INVERT turns into the complements of B and R.
    WinDrawBitmap(c.ps, mono, nullptr, reinterpret_cast<POINTL*>(&into), R, B, DBM_STRETCH | DBM_INVERT);
    EXPECT_EQ(c.picture(~R & W).front().substr(0, 4), "..##");
    EXPECT_EQ(c.picture(~B & W).front().substr(0, 4), "##..");
    GpiDeleteBitmap(mono);
}

TEST(Bitmaps, QueryBitsRoundTrip)
{
    Canvas c(3, 2, 0);
    c.setPel(0, 0, 0x123456);
    c.setPel(2, 1, 0xABCDEF);
    // The size starts at 0 x 0 and the query fills it in, as the cx check shows.
    Info info(0, 0, 24);
    // Two rows of 3 pels at 3 bytes each: 9 bytes, padded to 12 per row.
    BYTE buffer[2 * 12] = {};
    EXPECT_EQ(GpiQueryBitmapBits(c.ps, 0, 2, buffer, info.get()), 2);
    EXPECT_EQ(info.get()->cx, 3u);
    EXPECT_EQ(buffer[0], 0x56);  // blue first
    EXPECT_EQ(buffer[2], 0x12);
    // Row 1 starts at byte 12 and pel 2 at byte 6 of it; that first byte is the blue of 0xABCDEF.
    EXPECT_EQ(buffer[12 + 6], 0xEF);
    // Drawing them back gives the same picture.
    Canvas d(3, 2, 0);
    // Target (0,0)-(2,1) inclusive from source (0,0)-(3,2) exclusive: the full 3 x 2, one to one.
    POINTL pts[4] = {{0, 0}, {2, 1}, {0, 0}, {3, 2}};
    GpiDrawBits(d.ps, buffer, info.get(), 4, pts, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(d.pels(), c.pels());
}

TEST(Bitmaps, LoadFromAResourceModule)
{
    resmod::ModuleContents contents;
    // 2 x 2, rows from the bottom: red green / blue white; alpha is dropped.
    contents.bitmaps[7] = {2, 2, 0, 0, {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF}};
    std::vector<BYTE> bytes;
    ASSERT_TRUE(resmod::encodeModule(contents, bytes));
    HMODULE mod = 0;
    ASSERT_EQ(resmod::loadModuleFromMemory(bytes.data(), bytes.size(), "bitmaps", &mod), NO_ERROR);

    Canvas c(4, 4, 0);
    // The module has no bitmap with id 8, so the load returns 0.
    EXPECT_EQ(GpiLoadBitmap(c.ps, mod, 8, 0, 0), 0u);
    HBITMAP own = GpiLoadBitmap(c.ps, mod, 7, 0, 0);
    // Asking for 4 x 4 scales the 2 x 2 bitmap so each pel covers 2 x 2. Green at (1,0) then
    // covers x 2 to 3 and y 0 to 1, the lower right of the picture.
    HBITMAP big = GpiLoadBitmap(c.ps, mod, 7, 4, 4);
    ASSERT_NE(own, 0u);
    ASSERT_NE(big, 0u);
    BITMAPINFOHEADER p{};
    GpiQueryBitmapParameters(own, &p);
    EXPECT_EQ(p.cx, 2);
    POINTL at{0, 0};
    WinDrawBitmap(c.ps, own, nullptr, &at, 0, 0, DBM_NORMAL);
    EXPECT_EQ(c.pel(0, 0), R);
    EXPECT_EQ(c.pel(1, 0), G);
    EXPECT_EQ(c.pel(0, 1), B);
    EXPECT_EQ(c.pel(1, 1), W);
    WinDrawBitmap(c.ps, big, nullptr, &at, 0, 0, DBM_NORMAL);
    EXPECT_EQ(c.picture(G), (Picture{"....", "....", "..##", "..##"}));
    GpiDeleteBitmap(own);
    GpiDeleteBitmap(big);
    DosFreeModule(mod);
}

TEST(Palettes, SelectedPaletteGivesIndexColours)
{
    Canvas c(1, 1);
    // LCOL_RESET brings back the default index table, undoing the canvas's RGB mode so the queries
    // below resolve indices.
    GpiCreateLogColorTable(c.ps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr);
    const ULONG table[3] = {0x010203, 0x040506, 0x070809};
    HPAL pal = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 3, table);
    ASSERT_NE(pal, 0u);
    // Returns the previously selected palette, 0 for none.
    EXPECT_EQ(GpiSelectPalette(c.ps, pal), 0u);
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 2), 0x070809);
    const ULONG change = 0x0A0B0C;
    EXPECT_TRUE(GpiSetPaletteEntries(pal, LCOLF_CONSECRGB, 2, 1, &change));
    // Index 3 is past the end of the three-entry palette, so this change is refused.
    EXPECT_FALSE(GpiSetPaletteEntries(pal, LCOLF_CONSECRGB, 3, 1, &change));
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 2), 0x0A0B0C);
    ULONG out[3] = {};
    // With a null buffer the call returns the entry count.
    EXPECT_EQ(GpiQueryPaletteInfo(pal, 0, 0, 0, 0, nullptr), 3);
    // Asking for 5 entries from index 1 returns only the 2 that exist, so out[1] holds index 2.
    EXPECT_EQ(GpiQueryPaletteInfo(pal, 0, 0, 1, 5, out), 2);
    EXPECT_EQ(out[1], 0x0A0B0Cu);
    // Selecting 0 takes it out; deleting it takes it out of every space.
    EXPECT_EQ(GpiSelectPalette(c.ps, 0), pal);
    // Deselected, index 2 falls back to the default table's value.
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 2), 0xFF0000);
    GpiSelectPalette(c.ps, pal);
    EXPECT_TRUE(GpiDeletePalette(pal));
    EXPECT_EQ(GpiQueryRGBColor(c.ps, 0, 2), 0xFF0000);
    // The deleted handle can no longer be selected, and with nothing selected, selecting 0 returns
    // 0.
    EXPECT_EQ(GpiSelectPalette(c.ps, pal), PAL_ERROR);
    EXPECT_EQ(GpiSelectPalette(c.ps, 0), 0u);
}
