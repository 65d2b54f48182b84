// Bitmaps, their format descriptions, palettes and pointers as framework
// objects: what each constructor makes, what it leaves behind, and the
// sizes and headers that must never make anything go wrong.
#include "framework/core/fwtest.h"

#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPalette.h"
#include "framework/graphics/OPointer.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/graphics/graphicsstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace fwtest;

namespace {

// Live palettes, and spaces that hold one selected.
struct PaletteCensus {
    size_t palettes = 0;
    size_t selected = 0;
    bool operator==(const PaletteCensus&) const = default;
};

PaletteCensus paletteCensus()
{
    plat::GraphicsState& st = plat::GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    PaletteCensus c;
    st.palettes.forEach([&](HPAL, const plat::Palette&) { ++c.palettes; });
    st.spaces.forEach([&](HPS, const plat::PresentationSpace& ps) { c.selected += ps.palette != 0; });
    return c;
}

size_t liveSpaces()
{
    plat::GraphicsState& st = plat::GraphicsState::instance();
    std::lock_guard<std::mutex> lock(st.lock);
    size_t n = 0;
    st.spaces.forEach([&](HPS, const plat::PresentationSpace&) { ++n; });
    return n;
}

// A memory space in RGB mode to read a bitmap's pels through.
class BitmapReader {
public:
    explicit BitmapReader(const OAnchorBlockHandle& hab) : dc(hab), ps(dc)
    {
        GpiCreateLogColorTable(ps.handle(), 0, LCOLF_RGB, 0, 0, nullptr);
    }
    ULONG pel(OBitmap& bitmap, LONG x, LONG y)
    {
        ps.setBitmap(&bitmap);
        POINTL p{x, y};
        LONG rgb = GpiQueryPel(ps.handle(), &p);
        ps.setBitmap(nullptr);
        return static_cast<ULONG>(rgb);
    }
    OMemoryDC dc;
    OMicroPS ps;
};

class OBitmapTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        window = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 60, 40), WS_VISIBLE);
        reader = std::make_unique<BitmapReader>(*app);
    }
    void TearDown() override
    {
        reader.reset();
        window.reset();
        FwTest::TearDown();
    }
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<BitmapReader> reader;
};

struct InfoCase {
    const char* what;
    USHORT bitCount;
    bool colors;
    LONG used;  // -1: the three-argument constructor
    ULONG field;
    size_t copied;
};

const BYTE* colorTable(const OBitmapInfo& info)
{
    return reinterpret_cast<const BYTE*>(info.pbmpinfo()) + OBitmapInfo::HEADER_SIZE;
}

} // namespace

TEST_F(OBitmapTest, InfoCopiesTheColoursItsFormatHas)
{
    std::vector<LONG> source(300);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<LONG>(0x010101 * (i + 1));
    const InfoCase cases[] = {
        {"24 bits carry no colour table", 24, true, -1, 0, 0},
        {"8 bits without colours copy none", 8, false, -1, 0, 0},
        {"8 bits copy 256", 8, true, -1, 0, 256},
        {"4 bits copy 16", 4, true, -1, 0, 16},
        {"8 bits, all 256 used: the field stays 0", 8, true, 256, 0, 256},
        {"8 bits, 16 used", 8, true, 16, 16, 16},
        {"1 bit, 2 used", 1, true, 2, 0, 2},
        {"8 bits, more used than the table holds: 256", 8, true, 300, 256, 256},
        {"24 bits keep no count", 24, true, 16, 0, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<OBitmapInfo> info =
            c.used < 0 ? std::make_unique<OBitmapInfo>(OSize(5, 3), c.colors ? source.data() : nullptr, c.bitCount)
                       : std::make_unique<OBitmapInfo>(OSize(5, 3), c.colors ? source.data() : nullptr, c.bitCount,
                                                       static_cast<USHORT>(c.used));
        EXPECT_EQ(info->pbmpinfo()->cbFix, 64u);
        EXPECT_EQ(info->cx(), 5u);
        EXPECT_EQ(info->cy(), 3u);
        EXPECT_EQ(info->cPlanes(), 1);
        EXPECT_EQ(info->cBitCount(), c.bitCount);
        EXPECT_EQ(info->pbmpinfo()->cclrUsed, c.field);
        // Copied entries match the source; the rest of the table is zero.
        std::vector<LONG> table(OBitmapInfo::MAX_COLORS);
        std::memcpy(table.data(), colorTable(*info), table.size() * sizeof(LONG));
        for (size_t i = 0; i < table.size(); ++i)
            ASSERT_EQ(table[i], i < c.copied ? source[i] : 0) << i;
    }
    OBitmapInfo empty;
    EXPECT_EQ(empty.pbmpinfo()->cbFix, 0u);
}

// The size forms take each side as a 16-bit signed value; a side that does
// not fit makes no bitmap at all, never one of a wrapped size.
TEST_F(OBitmapTest, SizesBeyondSixteenBitsMakeNoBitmap)
{
    OWinPS ps(*window);
    struct {
        OSize size;
        bool made;
    } const cases[] = {
        {{100, 50}, true}, {{32767, 1}, true}, {{40000, 10}, false}, {{10, 32768}, false},
        {{70000, 10}, false}, {{65536 + 8, 8}, false}, {{-5, 10}, false}, {{0, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.cx) + "x" + std::to_string(c.size.cy));
        OBitmap bitmap(ps, c.size, 24);
        OBitmapInfo info(c.size, nullptr, 24);
        const size_t rowBytes = (static_cast<size_t>(std::max<LONG>(c.size.cx, 0)) * 24 + 31) / 32 * 4;
        std::vector<char> bits(c.made ? rowBytes * static_cast<size_t>(c.size.cy) : 64, 0);
        OBitmap initialised(ps, c.size, 24, info, bits.data());
        for (OBitmap* b : {&bitmap, &initialised}) {
            OSize s;
            b->querySize(s);
            if (c.made) {
                EXPECT_NE(b->handle(), 0u);
                EXPECT_EQ(s.cx, c.size.cx);
                EXPECT_EQ(s.cy, c.size.cy);
                EXPECT_EQ(b->cBitCount(), 24);
            } else {
                EXPECT_EQ(b->handle(), 0u);
                EXPECT_EQ(s.cx, 0);
                EXPECT_EQ(s.cy, 0);
                EXPECT_EQ(b->cBitCount(), 0);
                EXPECT_EQ(b->cclrUsed(), 0u);
            }
        }
    }
}

// Bits in a 4-bit format keep their colours through every form; the window
// form makes a palette of the format's 16 colours for the creation and
// leaves none behind, selected or alive.
TEST_F(OBitmapTest, BitsKeepTheirColours)
{
    LONG colors[16];
    for (LONG i = 0; i < 16; ++i)
        colors[i] = 0x100000 * i + 0x000100 * (15 - i) + 7;
    OBitmapInfo info(OSize(4, 2), colors, 4);
    EXPECT_EQ(OBitmap::paletteSize(info), 16u);
    char bits[8] = {0x01, 0x23, 0, 0, '\x45', '\x6F', 0, 0};  // rows from the bottom
    const PaletteCensus before = paletteCensus();
    const size_t spaces = liveSpaces();

    OBitmap fromWindow(*window, info, bits);
    EXPECT_EQ(paletteCensus(), before);
    EXPECT_EQ(liveSpaces(), spaces);
    OWinPS ps(*window);
    testing::internal::CaptureStdout();
    OBitmap fromSpace(ps, info, bits);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OBitmap::OBitmap (const OPresentationSpace &ps, const OBitmapInfo &info, BYTE *pData)\n");
    OBitmap sized(ps, OSize(4, 2), 4, info, bits);

    const int expected[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 15}};
    for (OBitmap* b : {&fromWindow, &fromSpace, &sized}) {
        ASSERT_NE(b->handle(), 0u);
        EXPECT_EQ(b->cx(), 4u);
        EXPECT_EQ(b->cy(), 2u);
        EXPECT_EQ(b->cBitCount(), 4);
        EXPECT_EQ(b->cclrUsed(), 16u);
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 4; ++x)
                EXPECT_EQ(reader->pel(*b, x, y), static_cast<ULONG>(colors[expected[y][x]])) << x << "," << y;
    }
}

// The window form reads the colour table after the header, whose size it
// never takes beyond 64 bytes, and never builds a palette larger than the
// format has colours (nor than 256). Under the address sanitizer a read
// past the info's block fails the test.
TEST_F(OBitmapTest, WindowFormBoundsWhatItReads)
{
    struct {
        const char* what;
        USHORT bitCount;
        ULONG headerSize;
        ULONG used;
        ULONG palette;
    } const cases[] = {
        {"4 bits, no count: 16", 4, 64, 0, 16},
        {"4 bits, 5 used", 4, 64, 5, 5},
        {"4 bits, more used than 16", 4, 64, 1000, 16},
        {"8 bits, more used than 256", 8, 64, 70000, 256},
        {"a header that claims to be huge", 8, 5000, 0, 256},
        {"a short header has no count", 8, 16, 7, 256},
        {"24 bits have no palette", 24, 64, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OBitmapInfo info(OSize(2, 2), nullptr, c.bitCount);
        info.pbmpinfo()->cbFix = c.headerSize;
        info.pbmpinfo()->cclrUsed = c.used;
        EXPECT_EQ(OBitmap::paletteSize(info), c.palette);
        std::vector<char> bits(16, 0);
        const PaletteCensus before = paletteCensus();
        OBitmap bitmap(*window, info, bits.data());
        EXPECT_EQ(paletteCensus(), before);
    }
}

TEST_F(OBitmapTest, ColoursUsed)
{
    OWinPS ps(*window);
    struct {
        LONG bitCount;
        ULONG used;
    } const cases[] = {{1, 2}, {8, 256}, {24, 0}, {32, 0}};
    for (const auto& c : cases) {
        OBitmap b(ps, OSize(2, 2), c.bitCount);
        EXPECT_EQ(b.cclrUsed(), c.used) << c.bitCount;
    }
    OBitmapInfo five(OSize(2, 2), nullptr, 4, 5);
    char bits[8] = {};
    OBitmap b(*window, five, bits);
    EXPECT_EQ(b.cclrUsed(), 5u);
}

// Bitmap resources load in their own size through a space or a window; a
// missing one gives handle 0; the window form gives its space back.
TEST_F(OBitmapTest, FromTheModule)
{
    resmod::ModuleContents c;
    c.bitmaps[7] = {3, 2, 0, 0, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF010203, 0xFF040506, 0xFF070809}};
    loadModule(c);
    OWinPS ps(*window);
    const size_t spaces = liveSpaces();
    OBitmap fromWindow(*window, 7, module());
    EXPECT_EQ(liveSpaces(), spaces);
    OBitmap fromSpace(ps, 7, module());
    for (OBitmap* b : {&fromWindow, &fromSpace}) {
        ASSERT_NE(b->handle(), 0u);
        EXPECT_EQ(b->cx(), 3u);
        EXPECT_EQ(b->cy(), 2u);
        EXPECT_EQ(reader->pel(*b, 0, 0), 0xFF0000u);
        EXPECT_EQ(reader->pel(*b, 2, 1), 0x070809u);
    }
    OBitmap missing(ps, 8, module());
    EXPECT_EQ(missing.handle(), 0u);
    EXPECT_EQ(missing.cx(), 0u);

    HBITMAP gone;
    {
        OBitmap temporary(ps, 7, module());
        gone = temporary.handle();
    }
    BITMAPINFOHEADER header{};
    EXPECT_FALSE(GpiQueryBitmapParameters(gone, &header));
}

// A palette made from a table belongs to its object; one wrapped from a
// handle is never deleted.
TEST_F(OBitmapTest, PaletteOwnership)
{
    LONG table[3] = {0x010203, 0x040506, 0x070809};
    const OAnchorBlockHandle hab(*window);
    HPAL made;
    {
        OPalette owned(hab, 3, table);
        made = owned.handle();
        ASSERT_NE(made, 0u);
        LONG change = 0x0A0B0C;
        EXPECT_TRUE(owned.setPaletteEntries(1, 1, &change));
        LONG out[3] = {};
        EXPECT_EQ(owned.queryPaletteEntries(0, 3, out), 3);
        EXPECT_EQ(out[1], 0x0A0B0C);
        OPalette borrowed(made);
        OWinPS ps(*window);
        OPalette empty(ps);
        EXPECT_EQ(empty.handle(), 0u);
    }
    EXPECT_EQ(GpiQueryPaletteInfo(made, 0, 0, 0, 0, nullptr), static_cast<LONG>(PAL_ERROR));

    HPAL foreign = GpiCreatePalette(hab.handle(), 0, LCOLF_CONSECRGB, 3, reinterpret_cast<ULONG*>(table));
    { OPalette borrowed(foreign); }
    EXPECT_EQ(GpiQueryPaletteInfo(foreign, 0, 0, 0, 0, nullptr), 3);
    EXPECT_TRUE(GpiDeletePalette(foreign));
}

// A pointer from the module shows when set; destroying it while it shows
// puts the arrow back.
TEST_F(OBitmapTest, PointerFromTheModule)
{
    resmod::ModuleContents c;
    c.pointers[20] = {2, 2, 1, 0, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000}};
    loadModule(c);
    const HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    {
        OPointer none;
        EXPECT_EQ(none.handle(), 0u);
        OPointer missing(21, module());
        EXPECT_EQ(missing.handle(), 0u);
        OPointer hand(20, module());
        ASSERT_NE(hand.handle(), 0u);
        EXPECT_NE(hand.handle(), arrow);
        EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, hand));
        EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), hand.handle());
    }
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), arrow);
}
