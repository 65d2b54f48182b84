/*
 * Tests how OControl lays out edge bars, scroll bars and one child window, and how it converts
 * between client and window sizes. The fixture places a 400 x 300 control in a 600 x 500 parent,
 * and bar() builds sized OControlActionbar windows in that parent. Cases state the inner rectangle
 * as insets: left and bottom positive, right and top negative. Rectangles are compared through
 * str(), so a mismatch prints readable values.
 */
#include "fwtest.h"

#include "framework/controls/OScrollbar.h"
#include "framework/core/OControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

// attr holds raw attribute bits. Only the thickness across the edge counts: a top bar given cx 1
// still spans all 400.
struct BarSpec {
    ULONG attr;
    LONG cx;
    LONG cy;
};

struct LayoutCase {
    const char* what;
    std::vector<BarSpec> bars;
    LONG vscrollWidth;   // 0: no vertical scroll bar
    // `barRects` follows the order in which the bars were added. Empty rectangles stand for
    // windows a case does not have.
    LONG hscrollHeight;  // 0: no horizontal scroll bar
    ORect inner;
    std::vector<ORect> barRects;
    ORect vscroll;
    ORect hscroll;
    ORect child;
};

class OControlTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        ensureSystemClass("#8");
        // The parent is larger than the control, so the control can be resized later without being
        // clipped.
        parent = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 600, 500));
        control = std::make_unique<OControl>(10, parent.get());
        ASSERT_NE(control->handle(), 0u);
        control->setSize(OSize(400, 300));
    }
    void TearDown() override
    {
        // Torn down in reverse order of creation: the control first, then the parent it was
        // created in.
        control.reset();
        parent.reset();
        FwTest::TearDown();
    }

    std::unique_ptr<OControlActionbar> bar(ULONG id, LONG cx, LONG cy)
    {
        auto b = std::make_unique<OControlActionbar>(id, parent.get());
        b->setSize(OSize(cx, cy));
        return b;
    }

    std::unique_ptr<TestWindow> parent;
    std::unique_ptr<OControl> control;
};

} // namespace

// The layout of tool bars, scroll bars and the single child in a control of
// 400 x 300, applied at once.
TEST_F(OControlTest, LayoutRules)
{
    // Second case traced: top 30, bottom 20, left 40, right 50 and scroll bars of 16. The inset is
    // 36 at the bottom (20 + 16) and 66 on the right (50 + 16). The vertical bar sits at 334..350,
    // the horizontal one at 20..36, and the side bars fill only 20..270, between the top and
    // bottom bars.
    const LayoutCase cases[] = {
        {"top bar and vertical scroll bar", {{0x8, 400, 30}}, 20, 0, ORect(0, 0, -20, -30),
         {ORect(0, 270, 400, 300)}, ORect(380, 0, 400, 270), {}, ORect(0, 0, 380, 270)},
        {"every edge and both scroll bars",
         {{0x8, 1, 30}, {0x2, 1, 20}, {0x1, 40, 1}, {0x4, 50, 1}},
         16,
         16,
         ORect(40, 36, -66, -30),
         {ORect(0, 270, 400, 300), ORect(0, 0, 400, 20), ORect(0, 20, 40, 270), ORect(350, 20, 400, 270)},
         ORect(334, 36, 350, 270),
         ORect(40, 20, 334, 36),
         ORect(40, 36, 334, 270)},
        {"two top bars stack below each other", {{0x8, 1, 30}, {0x8, 1, 20}}, 0, 0, ORect(0, 0, 0, -50),
         {ORect(0, 270, 400, 300), ORect(0, 250, 400, 270)}, {}, {}, ORect(0, 0, 400, 250)},
        {"top wins over left", {{0x8 | 0x1, 70, 30}}, 0, 0, ORect(0, 0, 0, -30), {ORect(0, 270, 400, 300)}, {}, {},
         ORect(0, 0, 400, 270)},
        {"a hidden bar takes no room", {{0x80000000 | 0x8, 400, 30}}, 0, 0, ORect(0, 0, 0, 0), {}, {}, {},
         ORect(0, 0, 400, 300)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the fixture's control with a new one, so no added window or layout
        // carries over.
        control = std::make_unique<OControl>(10, parent.get());
        control->setSize(OSize(400, 300));
        std::vector<std::unique_ptr<OControlActionbar>> bars;
        for (const BarSpec& b : c.bars) {
            bars.push_back(bar(100 + static_cast<ULONG>(bars.size()), b.cx, b.cy));
            ASSERT_EQ(control->addControl(bars.back().get(), OAttr(b.attr)), 0u);
        }
        std::unique_ptr<OScrollbar> vscroll, hscroll;
        if (c.vscrollWidth) {
            vscroll = std::make_unique<OScrollbar>(200, parent.get(), OScrollbar::STYLE_VERT);
            // The 50 along the bar's length is ignored; only the width of 20 or 16 shapes the
            // layout.
            vscroll->setSize(OSize(c.vscrollWidth, 50));
            ASSERT_EQ(control->addControl(vscroll.get()), 0u);
        }
        if (c.hscrollHeight) {
            hscroll = std::make_unique<OScrollbar>(201, parent.get(), OScrollbar::STYLE_HORZ);
            hscroll->setSize(OSize(50, c.hscrollHeight));
            ASSERT_EQ(control->addControl(hscroll.get()), 0u);
        }
        // The child starts at a dummy rectangle so that any change proves the layout moved it.
        TestWindow child(kPlainClass, parent.get(), 300, ORect(1, 1, 2, 2));
        ASSERT_EQ(control->addControl(&child), 0u);

        control->arrangeControls(1);

        EXPECT_EQ(str(control->queryInnerRect()), str(c.inner));
        for (size_t i = 0; i < c.barRects.size(); ++i)
            EXPECT_EQ(str(windowRect(bars[i]->handle())), str(c.barRects[i])) << "bar " << i;
        if (vscroll) {
            EXPECT_EQ(str(windowRect(vscroll->handle())), str(c.vscroll));
        }
        if (hscroll) {
            EXPECT_EQ(str(windowRect(hscroll->handle())), str(c.hscroll));
        }
        EXPECT_EQ(str(windowRect(child.handle())), str(c.child));
        // addControl reparents the window into the control.
        EXPECT_EQ(WinQueryWindow(child.handle(), QW_PARENT), control->handle());
    }
}

// The layout stays with the children: resizing the control moves them, and
// arranging without the apply flag moves nothing yet.
TEST_F(OControlTest, ResizeReappliesTheLayout)
{
    auto top = bar(100, 400, 30);
    TestWindow child(kPlainClass, parent.get(), 300, ORect(1, 1, 2, 2));
    control->addControl(top.get(), OControl::ATTR_POSTOP);
    control->addControl(&child);
    // Flag 0 records the layout without moving anything until the next resize.
    control->arrangeControls(0);
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(1, 1, 2, 2)));

    control->setSize(OSize(500, 200));
    // At 500 x 200 the 30-high top bar moves to 170..200 and the child fills the rest.
    EXPECT_EQ(str(windowRect(top->handle())), str(ORect(0, 170, 500, 200)));
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(0, 0, 500, 170)));
}

// With several children none is placed: the application positions them.
TEST_F(OControlTest, SeveralChildrenAreNotPlaced)
{
    TestWindow a(kPlainClass, parent.get(), 300, ORect(5, 6, 50, 60));
    TestWindow b(kPlainClass, parent.get(), 301, ORect(7, 8, 70, 80));
    control->addControl(&a);
    control->addControl(&b);
    control->arrangeControls(1);
    EXPECT_EQ(str(windowRect(a.handle())), str(ORect(5, 6, 50, 60)));
    EXPECT_EQ(str(windowRect(b.handle())), str(ORect(7, 8, 70, 80)));
}

TEST_F(OControlTest, HidingABarGivesItsRoomBack)
{
    auto top = bar(100, 400, 30);
    auto left = bar(101, 40, 10);
    TestWindow child(kPlainClass, parent.get(), 300, ORect(1, 1, 2, 2));
    control->addControl(top.get(), OControl::ATTR_POSTOP);
    control->addControl(left.get(), OControl::ATTR_POSLEFT);
    control->addControl(&child);
    control->arrangeControls(1);
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(40, 0, 400, 270)));

    // Hidden by id and applied at once: the left bar and the child grow back to the full height of
    // 300.
    control->hideControl(100, 1);
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(40, 0, 400, 300)));
    EXPECT_EQ(str(windowRect(left->handle())), str(ORect(0, 0, 40, 300)));
    EXPECT_FALSE(WinIsWindowVisible(top->handle()));

    control->showControl(100, 1);
    EXPECT_EQ(str(windowRect(child.handle())), str(ORect(40, 0, 400, 270)));
    EXPECT_EQ(str(windowRect(left->handle())), str(ORect(0, 0, 40, 270)));
}

// Both tables hold eight entries; a ninth entry is refused and its window
// keeps its parent.
TEST_F(OControlTest, NinthEntryIsRefused)
{
    std::vector<std::unique_ptr<TestWindow>> children;
    std::vector<std::unique_ptr<OControlActionbar>> bars;
    for (ULONG i = 0; i < 9; ++i) {
        children.push_back(std::make_unique<TestWindow>(kPlainClass, parent.get(), 300 + i, ORect(0, 0, 5, 5)));
        bars.push_back(bar(100 + i, 400, 10));
    }
    for (ULONG i = 0; i < 8; ++i) {
        EXPECT_EQ(control->addControl(children[i].get()), 0u);
        EXPECT_EQ(control->addControl(bars[i].get(), OControl::ATTR_POSTOP), 0u);
    }
    // Children and bars each hold eight entries. The ninth of each, and a null window, return
    // ADD_REFUSED without being reparented.
    EXPECT_EQ(control->addControl(children[8].get()), OControl::ADD_REFUSED);
    EXPECT_EQ(control->addControl(bars[8].get(), OControl::ATTR_POSTOP), OControl::ADD_REFUSED);
    EXPECT_EQ(control->addControl(static_cast<OWindow*>(nullptr)), OControl::ADD_REFUSED);
    EXPECT_EQ(WinQueryWindow(children[8]->handle(), QW_PARENT), parent->handle());
    EXPECT_EQ(WinQueryWindow(bars[8]->handle(), QW_PARENT), parent->handle());

    control->arrangeControls(1);
    // Eight top bars of 10 give a top inset of 80.
    EXPECT_EQ(control->queryInnerRect().yTop, -80);  // eight bars of 10
}

// Client and window sizes differ by the insets; sizes that are not
// positive are refused and left alone.
TEST_F(OControlTest, ClientSizeConversions)
{
    auto top = bar(100, 400, 30);
    OScrollbar vscroll(200, parent.get(), OScrollbar::STYLE_VERT);
    vscroll.setSize(OSize(20, 10));
    control->addControl(top.get(), OControl::ATTR_POSTOP);
    control->addControl(&vscroll);
    control->arrangeControls(0);

    OSize size(380, 270);
    // A client of 380 x 270 plus the 20-wide scroll bar and the 30-high top bar gives 400 x 300.
    EXPECT_EQ(control->calcWindowSizeFromClient(size), 1u);
    EXPECT_EQ(size.cx, 400);
    EXPECT_EQ(size.cy, 300);
    for (OSize bad : {OSize(0, 100), OSize(100, -1)}) {
        OSize s = bad;
        EXPECT_EQ(control->calcWindowSizeFromClient(s), 0u);
        EXPECT_EQ(s.cx, bad.cx);
        EXPECT_EQ(s.cy, bad.cy);
    }
    OSize client;
    control->queryClientSize(client);
    EXPECT_EQ(client.cx, 380);
    EXPECT_EQ(client.cy, 270);

    // 100 x 50 plus the same insets becomes 120 x 80.
    EXPECT_TRUE(control->setWindowSizeToClient(OSize(100, 50)));
    OSize now;
    control->querySize(now);
    EXPECT_EQ(now.cx, 120);
    EXPECT_EQ(now.cy, 80);
}
