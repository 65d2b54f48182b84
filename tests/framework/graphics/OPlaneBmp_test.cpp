// The bitmap plane: a device bitmap or raw bits shown on the plane, framed
// in a larger plane, kept in place or placed afresh, cleared; the copied
// format stays bounded and outlives the caller's; a bitmap without a handle
// is said once per paint.
#include "planefixture.h"

#include "framework/graphics/OPlaneBmp.h"

#include <algorithm>
#include <cstring>

using namespace planetest;

namespace {

// 24-bit bits of the pattern, rows bottom up, four-byte aligned.
std::vector<char> patternBits(OSize size)
{
    const LONG stride = (size.cx * 3 + 3) / 4 * 4;
    std::vector<char> bits(static_cast<size_t>(stride) * size.cy, 0);
    for (LONG y = 0; y < size.cy; ++y)
        for (LONG x = 0; x < size.cx; ++x) {
            const ULONG c = patternAt(x, y);
            char* p = &bits[static_cast<size_t>(y) * stride + x * 3];
            p[0] = static_cast<char>(c & 0xFF);
            p[1] = static_cast<char>((c >> 8) & 0xFF);
            p[2] = static_cast<char>((c >> 16) & 0xFF);
        }
    return bits;
}

// A bitmap whose handle is lost after it was made.
class LostBitmap : public OBitmap {
public:
    using OBitmap::OBitmap;
    void lose()
    {
        GpiDeleteBitmap(hbm_);
        hbm_ = 0;
    }
};

class PlaneBmp : public fwtest::FwTest {
protected:
    void make(LONG cx, LONG cy)
    {
        top = std::make_unique<fwtest::TestWindow>(fwtest::kPlainClass, nullptr, 1,
                                                   ORect(300, 200, 300 + cx, 200 + cy), WS_VISIBLE);
        plane = std::make_unique<OPlaneBmp>(7, top.get());
        plane->setRect(ORect(0, 0, cx, cy));
        plane->show();
        drain();
    }
    void TearDown() override
    {
        bitmaps.clear();
        plane.reset();
        top.reset();
        FwTest::TearDown();
    }
    std::unique_ptr<LostBitmap>& bitmap(OSize size)
    {
        OBitmapInfo info(size, nullptr, 24);
        std::vector<char> bits = patternBits(size);
        return bitmaps.emplace_back(std::make_unique<LostBitmap>(*top, info, bits.data()));
    }
    HWND client() { return plane->queryClient().handle(); }
    Shot shown()
    {
        drain();
        WinUpdateWindow(client());
        return grab(client());
    }
    // The plane point shown at a client pel, from the plane rectangle.
    OPoint planeAt(LONG x, LONG y)
    {
        ORect r;
        plane->queryPlaneRect(r);
        return OPoint(x - r.xLeft, y - r.yBottom);
    }
    std::string barPositions()
    {
        auto of = [](OScrollbar& bar) {
            HWND h = bar.handle();
            return std::to_string(SHORT1FROMMR(WinSendMsg(h, SBM_QUERYPOS, nullptr, nullptr))) + "/" +
                   std::to_string(SHORT2FROMMR(WinSendMsg(h, SBM_QUERYRANGE, nullptr, nullptr)));
        };
        return of(plane->queryHorzScrollbar()) + " " + of(plane->queryVertScrollbar());
    }

    std::unique_ptr<fwtest::TestWindow> top;
    std::unique_ptr<OPlaneBmp> plane;
    std::vector<std::unique_ptr<LostBitmap>> bitmaps;
};

} // namespace

TEST_F(PlaneBmp, ShowsTheBitmapKeepsOrReplacesItsPlaceAndClears)
{
    make(200, 150);
    OBitmap& first = *bitmap(OSize(500, 400));
    plane->setBitmap(&first, OAttr());
    Shot s = shown();
    for (const POINTL p : {POINTL{0, 0}, POINTL{s.cx - 1, 0}, POINTL{37, s.cy - 1}}) {
        const OPoint at = planeAt(p.x, p.y);
        EXPECT_EQ(s.at(p.x, p.y), patternAt(at.x, at.y)) << p.x << "," << p.y;
    }
    EXPECT_EQ(plane->queryClient().queryPlaneKind(), 1u);

    // Scrolled, then the same size again with KEEPPOSITION: still there.
    plane->queryClient().movePlane(-60, 40, 0);
    ORect scrolled;
    plane->queryPlaneRect(scrolled);
    OBitmap& same = *bitmap(OSize(500, 400));
    plane->setBitmap(&same, OPlane::ATTR_KEEPPOSITION);
    ORect now;
    plane->queryPlaneRect(now);
    EXPECT_EQ(str(now), str(scrolled));
    const Shot before = grab(client());
    EXPECT_EQ(shown(), before);

    // Another size is placed afresh, its top at the window's top.
    OBitmap& other = *bitmap(OSize(300, 400));
    plane->setBitmap(&other, OPlane::ATTR_KEEPPOSITION);
    plane->queryPlaneRect(now);
    EXPECT_EQ(now.xLeft, 0);
    RECTL c{};
    WinQueryWindowRect(client(), &c);
    EXPECT_EQ(now.yTop, c.yTop);
    EXPECT_NE(str(now), str(scrolled));
    s = shown();
    const OPoint at = planeAt(10, 10);
    EXPECT_EQ(s.at(10, 10), patternAt(at.x, at.y));

    // Null empties the plane: the margin's colour only, both bars at zero.
    plane->setBitmap(static_cast<OBitmap*>(nullptr), OAttr());
    s = shown();
    const Shot empty{s.cx, s.cy, std::vector<ULONG>(s.pels.size(), BLACK)};
    EXPECT_EQ(s, empty) << firstDifference(s, empty);
    EXPECT_EQ(barPositions(), "0/0 0/0");
    EXPECT_EQ(plane->queryClient().queryPlaneKind(), 0u);
}

TEST_F(PlaneBmp, FramedPictureOnAWhitePlane)
{
    make(300, 200);
    OBitmap& picture = *bitmap(OSize(100, 50));
    plane->setBitmap(&picture, OSize(800, 600), OPoint(20, 30), OAttr());
    // Scroll so that the frame and some plane around it are in view.
    plane->queryClient().movePlane(0, -(plane->queryClient().queryPlaneRect().yBottom), 0);
    const Shot s = shown();
    ORect r;
    plane->queryPlaneRect(r);
    ASSERT_EQ(r.xLeft, 0);
    ASSERT_EQ(r.yBottom, 0);
    for (LONG y = 0; y < 150; ++y)
        for (LONG x = 0; x < 200; ++x) {
            const bool inside = x >= 20 && x < 120 && y >= 30 && y < 80;
            const ULONG want = inside ? patternAt(x - 20, y - 30) : WHITE;
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
}

// A picture may carry one mark, which the user draws with button 1;
// button 3 adds none beside it.
TEST_F(PlaneBmp, OneMarkOnAPicture)
{
    make(200, 150);
    plane->setBitmap(bitmap(OSize(200, 150)).get(), OAttr());
    WinSetFocus(HWND_DESKTOP, client());
    auto dragAcross = [&](ULONG button, LONG x1, LONG y1, LONG x2, LONG y2) {
        AutoAdvanceInputClock(1000);
        POINTL a{x1, y1}, b{x2, y2};
        WinMapWindowPoints(client(), HWND_DESKTOP, &a, 1);
        WinMapWindowPoints(client(), HWND_DESKTOP, &b, 1);
        AutoMouseButton(button, TRUE, a.x, a.y);
        drain();
        AutoMouseMove(b.x, b.y);
        drain();
        AutoMouseButton(button, FALSE, b.x, b.y);
        drain();
    };
    dragAcross(1, 20, 20, 80, 70);
    EXPECT_EQ(plane->queryClient().queryMarkCount(), 1);
    dragAcross(3, 100, 20, 150, 70);
    EXPECT_EQ(plane->queryClient().queryMarkCount(), 1);
    ORect mark;
    ASSERT_TRUE(plane->queryMarkRect(0, mark));
    const OPoint from = planeAt(20, 20);
    EXPECT_EQ(str(mark), str(ORect(from.x, from.y, from.x + 60, from.y + 50)));
}

// The plane draws bits through its own copy of the format: the caller's
// may go, and a header or a colour count the format cannot have copies no
// more than the format holds.
TEST_F(PlaneBmp, BitsThroughABoundedCopyOfTheFormat)
{
    make(200, 150);
    const OSize size(120, 90);
    std::vector<char> bits = patternBits(size);
    {
        OBitmapInfo info(size, nullptr, 24);
        plane->setBitmap(info, bits.data(), OAttr());
    }
    Shot s = shown();
    const OPoint at = planeAt(50, 50);
    EXPECT_EQ(s.at(50, 50), patternAt(at.x, at.y));

    struct Case {
        const char* what;
        USHORT bitCount;
        ULONG colorsUsed;
        ULONG cbFix;
        ULONG copied;  // colour entries that arrive
    };
    const Case cases[] = {
        {"a 4-bit format has 16 colours whatever it says", 4, 200, 64, 16},
        {"an 8-bit format never more than 256", 8, 100000, 64, 256},
        {"a set count below the full one", 8, 7, 64, 7},
        {"no table above 8 bits", 24, 50, 64, 0},
        {"a header longer than ours: nothing past it", 8, 0, 5000, 0},
    };
    for (const Case& c : cases) {
        OBitmapInfo info(OSize(4, 4), nullptr, c.bitCount);
        BITMAPINFO2* b = info.pbmpinfo();
        auto* table = reinterpret_cast<ULONG*>(reinterpret_cast<BYTE*>(b) + OBitmapInfo::HEADER_SIZE);
        for (ULONG i = 0; i < OBitmapInfo::MAX_COLORS; ++i)
            table[i] = 0x010000 + i;
        b->cclrUsed = c.colorsUsed;
        b->cbFix = c.cbFix;
        std::vector<char> small(64, 0);
        plane->setBitmap(info, small.data(), OAttr());
        const BITMAPINFO2* copy = plane->queryBitmapInfo().pbmpinfo();
        const auto* got = reinterpret_cast<const ULONG*>(reinterpret_cast<const BYTE*>(copy) + OBitmapInfo::HEADER_SIZE);
        ULONG arrived = 0;
        while (arrived < OBitmapInfo::MAX_COLORS && got[arrived] == 0x010000 + arrived)
            ++arrived;
        EXPECT_EQ(arrived, c.copied) << c.what;
        EXPECT_EQ(copy->cbFix, c.cbFix) << c.what;
        shown();  // draws, or the platform refuses the format; never more
    }
}

TEST_F(PlaneBmp, BitmapWithoutAHandleIsSaidOncePerPaint)
{
    make(200, 150);
    auto& lost = bitmap(OSize(100, 80));
    plane->setBitmap(lost.get(), OAttr());
    shown();
    lost->lose();
    for (int paint = 0; paint < 2; ++paint) {
        plane->queryClient().invalidate();
        ::testing::internal::CaptureStdout();
        shown();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Invalid bitmap handle\n") << paint;
    }
}
