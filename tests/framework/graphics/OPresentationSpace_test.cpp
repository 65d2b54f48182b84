#include "framework/core/fwtest.h"

#include "framework/core/OClientEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/gpi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fwtest;

namespace {

constexpr LONG RED = 0xFF0000;
constexpr LONG WHITE = 0xFFFFFF;

// A memory device context with a micro presentation space in RGB mode and
// an 8 x 8 bitmap selected into it, filled white.
class MemorySurface {
public:
    explicit MemorySurface(const OAnchorBlockHandle& hab) : dc(hab), ps(dc)
    {
        GpiCreateLogColorTable(ps.handle(), 0, LCOLF_RGB, 0, 0, nullptr);
        BITMAPINFOHEADER2 header{};
        header.cbFix = sizeof header;
        header.cx = 8;
        header.cy = 8;
        header.cPlanes = 1;
        header.cBitCount = 24;
        bitmap = OBitmapHandle(GpiCreateBitmap(ps.handle(), &header, 0, nullptr, nullptr));
        previous = ps.setBitmap(&bitmap);
        RECTL all{0, 0, 8, 8};
        WinFillRect(ps.handle(), &all, WHITE);
    }
    ~MemorySurface()
    {
        ps.setBitmap(nullptr);
        GpiDeleteBitmap(bitmap.handle());
    }

    LONG pel(LONG x, LONG y)
    {
        POINTL p{x, y};
        return GpiQueryPel(ps.handle(), &p);
    }
    // Which pels of the bitmap are red, as rows from the top.
    std::vector<std::string> redRows()
    {
        std::vector<std::string> rows;
        for (LONG y = 7; y >= 0; --y) {
            std::string row;
            for (LONG x = 0; x < 8; ++x)
                row += pel(x, y) == RED ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    OMemoryDC dc;
    OMicroPS ps;
    OBitmapHandle bitmap;
    HBITMAP previous = 0;
};

using OPresentationSpaceTest = FwTest;

} // namespace

// Selecting a bitmap returns the one selected before; null takes it out.
TEST_F(OPresentationSpaceTest, BitmapSelection)
{
    MemorySurface s(*app);
    ASSERT_NE(s.ps.handle(), 0u);
    ASSERT_NE(s.bitmap.handle(), 0u);
    EXPECT_EQ(s.previous, 0u);
    EXPECT_EQ(s.dc.queryWidth(), 8);
    EXPECT_EQ(s.dc.queryHeight(), 8);
    EXPECT_EQ(s.ps.setBitmap(nullptr), s.bitmap.handle());
    EXPECT_EQ(s.ps.setBitmap(nullptr), 0u);
    EXPECT_EQ(s.ps.setBitmap(&s.bitmap), 0u);
}

// Raw bits: the point forms draw one to one; the rectangle forms scale, and
// their right and top edges are exclusive.
TEST_F(OPresentationSpaceTest, DrawBits)
{
    LONG colors[2] = {WHITE, RED};
    OBitmapInfo info(OSize(2, 2), colors, 1);
    char bits[8] = {'\xC0', 0, 0, 0, '\x40', 0, 0, 0};  // rows bottom up: "##", ".#"
    {
        MemorySurface s(*app);
        s.ps.drawBits(OPoint(2, 3), info, bits);
        EXPECT_EQ(s.redRows(), (std::vector<std::string>{"........", "........", "........", "...#....",
                                                         "..##....", "........", "........", "........"}));
    }
    {
        MemorySurface s(*app);
        s.ps.drawBits(ORect(1, 1, 5, 5), ORect(0, 0, 2, 2), info, bits);
        EXPECT_EQ(s.redRows(), (std::vector<std::string>{"........", "........", "........", "...##...",
                                                         "...##...", ".####...", ".####...", "........"}));
    }
    {
        MemorySurface s(*app);
        s.ps.drawBits(info, bits);
        s.ps.drawBits(OPoint(4, 0), info, bits, OPresentationSpace::ATTR_NOTSRCCOPY);
        EXPECT_EQ(s.pel(0, 0), RED);
        EXPECT_EQ(s.pel(0, 1), WHITE);
        EXPECT_EQ(s.pel(4, 0), 0x00FFFF);  // inverted red
        EXPECT_EQ(s.pel(4, 1), 0);         // inverted white
    }
}

// The ellipse reaches its radii from the current position, and the arc
// parameters are as they were before.
TEST_F(OPresentationSpaceTest, FillArcKeepsTheArcParameters)
{
    MemorySurface s(*app);
    ARCPARAMS before{1, 2, 0, 0};
    GpiSetArcParams(s.ps.handle(), &before);
    GpiSetColor(s.ps.handle(), RED);
    POINTL centre{4, 4};
    GpiMove(s.ps.handle(), &centre);
    EXPECT_NE(s.ps.fillArc(OSize(3, 2)), GPI_ERROR);
    ARCPARAMS after{};
    GpiQueryArcParams(s.ps.handle(), &after);
    EXPECT_EQ(after.lP, 1);
    EXPECT_EQ(after.lQ, 2);
    EXPECT_EQ(after.lR, 0);
    EXPECT_EQ(after.lS, 0);
    EXPECT_EQ(s.pel(4, 4), RED);
    EXPECT_EQ(s.pel(7, 4), RED);
    EXPECT_EQ(s.pel(4, 6), RED);
    EXPECT_EQ(s.pel(0, 4), WHITE);
    EXPECT_EQ(s.pel(4, 7), WHITE);
}

// Spaces and contexts that could not be had stay 0 and release nothing; a
// window's own context outlives its object.
TEST_F(OPresentationSpaceTest, OwnershipOfHandles)
{
    {
        OPresentationSpace none;
        EXPECT_EQ(none.handle(), 0u);
        OMicroPS noDevice{ODeviceContextHandle(0)};
        EXPECT_EQ(noDevice.handle(), 0u);
        OWindow nothing;
        OWinPS noWindow(nothing);
        EXPECT_EQ(noWindow.handle(), 0u);
        OPaintPS noPaint(nothing);
        EXPECT_EQ(noPaint.handle(), 0u);
    }
    TestWindow w(kPlainClass, nullptr, 1, ORect(0, 0, 40, 30), WS_VISIBLE);
    HDC first;
    {
        OWinDC dc(w);
        first = dc.handle();
        ASSERT_NE(first, 0u);
        EXPECT_EQ(dc.queryWidth(), 40);
        EXPECT_EQ(dc.queryHeight(), 30);
    }
    EXPECT_EQ(WinQueryWindowDC(w.handle()), first);
    OWinDC again(w);
    EXPECT_EQ(again.handle(), first);
    OMicroPS ps(again);
    EXPECT_NE(ps.handle(), 0u);
}

namespace {

// Records the paint rectangle of each paint cycle.
class PaintRecorder : public OClientEventHandler {
public:
    ULONG evPaint() override
    {
        OPaintPS ps(*window);
        rects.push_back(ps.queryPaintRect());
        return 1;
    }
    OWindow* window = nullptr;
    std::vector<ORect> rects;
};

} // namespace

TEST_F(OPresentationSpaceTest, PaintSpaceCoversTheInvalidArea)
{
    TestWindow w(kPlainClass, nullptr, 1, ORect(0, 0, 100, 80), WS_VISIBLE);
    PaintRecorder painter;
    painter.window = &w;
    painter.handleEventsFor(&w);
    WinUpdateWindow(w.handle());
    painter.rects.clear();
    w.invalidate(ORect(10, 20, 30, 40), FALSE);
    WinUpdateWindow(w.handle());
    ASSERT_EQ(painter.rects.size(), 1u);
    EXPECT_EQ(str(painter.rects[0]), str(ORect(10, 20, 30, 40)));
    painter.stopHandlingEventsFor(&w);
}

// A control paints its background in its background colour.
TEST_F(OPresentationSpaceTest, ControlPaintsItsBackground)
{
    OControl control(1, nullptr);
    control.showRect(ORect(0, 0, 50, 40));
    WinUpdateWindow(control.handle());
    OWinPS ps(control);
    POINTL p{25, 20};
    EXPECT_EQ(GpiQueryPel(ps.handle(), &p), CLR_PALEGRAY);
}
