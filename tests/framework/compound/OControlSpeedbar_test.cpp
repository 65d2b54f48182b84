// The speedbar and the state line on the headless desktop: where the
// controls go, how large the bar becomes, and what it paints, read back in
// pels.
#include "framework/core/fwtest.h"

#include "framework/compound/OControlSpeedbar.h"
#include "framework/graphics/OBitmap.h"
#include "framework/graphics/OBitmapInfo.h"
#include "framework/graphics/OPresentationSpace.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

using Bar = OControlSpeedbar;

// A control for the bar: a predefined class of the given size and, when
// `attr` is not 0, the attributes it is added with.
struct Item {
    ULONG classId;
    LONG cx;
    LONG cy;
    ULONG attr = 0;
};

constexpr ULONG BUTTON = WC_BUTTON;
constexpr ULONG TEXT = WC_STATIC;
constexpr ULONG ENTRY = WC_ENTRYFIELD;
constexpr ULONG SPIN = WC_SPINBUTTON;

class SpeedbarTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        parent = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 400, 300), WS_VISIBLE);
        ASSERT_NE(parent->handle(), 0u);
    }
    void TearDown() override
    {
        controls.clear();
        bar.reset();
        parent.reset();
        FwTest::TearDown();
    }

    // A bar of the style at the lower left of the parent, shown, with the
    // items added in order.
    void makeBar(const OStyle& style, OSize size, const std::vector<Item>& items)
    {
        bar = std::make_unique<Bar>(20, parent.get(), style);
        ASSERT_NE(bar->handle(), 0u);
        bar->setSize(size);
        bar->show();
        for (const Item& item : items)
            ASSERT_EQ(add(item), 0);
    }

    LONG add(const Item& item)
    {
        ULONG style = WS_VISIBLE | (item.classId == SPIN ? SPBS_MASTER : 0) | (item.classId == TEXT ? SS_TEXT : 0);
        HWND hwnd = WinCreateWindow(parent->handle(), WC_ID(item.classId), "", style, 0, 0, item.cx, item.cy, 0,
                                    HWND_TOP, 100 + static_cast<ULONG>(controls.size()), nullptr, nullptr);
        EXPECT_NE(hwnd, 0u);
        controls.push_back(std::make_unique<OWindow>(OWindowHandle(hwnd)));
        OWindow* w = controls.back().get();
        return item.attr ? bar->addControl(w, OAttr(item.attr)) : bar->addControl(w);
    }

    // The bar's rectangle as placed, and each control's in bar coordinates.
    ORect barRect() const { return windowRect(bar->handle()); }
    ORect controlRect(size_t i) const { return windowRect(controls[i]->handle()); }

    ULONG pel(LONG x, LONG y)
    {
        ULONG rgb = 0xDEADBEEF;
        EXPECT_TRUE(AutoQueryPel(bar->handle(), x, y, &rgb)) << x << "," << y;
        return rgb;
    }
    ULONG rgbOf(LONG color)
    {
        HPS hps = WinGetPS(bar->handle());
        ULONG rgb = static_cast<ULONG>(GpiQueryRGBColor(hps, 0, color));
        WinReleasePS(hps);
        return rgb;
    }
    void paintNow()
    {
        bar->invalidate();
        ASSERT_TRUE(AutoWaitIdle(20000));
        dark = rgbOf(CLR_DARKGRAY);
        white = rgbOf(CLR_WHITE);
        pale = rgbOf(CLR_PALEGRAY);
    }

    std::unique_ptr<TestWindow> parent;
    std::unique_ptr<Bar> bar;
    std::vector<std::unique_ptr<OWindow>> controls;
    ULONG dark = 0, white = 0, pale = 0;
};

struct LayoutCase {
    const char* what;
    ULONG style;
    OSize start;
    std::vector<Item> items;
    std::vector<ORect> rects;  // bar coordinates
    OSize size;                // the bar afterwards
};

} // namespace

// Units are 2 pels without the state-line style; the headless screen is
// 1024 pels wide, so a state line has 4 (vertical) and 6 (horizontal).
TEST_F(SpeedbarTest, LayoutTable)
{
    const ULONG d0 = Bar::ATTR_DISTANCE0(), d3 = Bar::ATTR_DISTANCE3(), d4 = Bar::ATTR_DISTANCE4();
    const std::vector<LayoutCase> cases = {
        {"buttons of one width: the widest, 2 apart; the bar the tallest plus 4",
         Bar::STYLE_BUTTONSAMEWIDTH.first(),
         {300, 40},
         {{BUTTON, 20, 20}, {BUTTON, 30, 20}, {BUTTON, 25, 20}},
         {{2, 2, 32, 22}, {34, 2, 64, 22}, {66, 2, 96, 22}},
         {300, 24}},
        {"distance 0 touches the edge and the control before",
         0,
         {300, 40},
         {{BUTTON, 20, 16, d0}, {BUTTON, 20, 16, d0}, {BUTTON, 20, 16}},
         {{0, 2, 20, 18}, {20, 2, 40, 18}, {42, 2, 62, 18}},
         {300, 20}},
        {"a text 10 high sits 5 pels lower than a button 20 high",
         0,
         {300, 40},
         {{BUTTON, 40, 20}, {TEXT, 50, 10}},
         {{2, 2, 42, 22}, {44, 7, 94, 17}},
         {300, 24}},
        {"buttons of one height; other controls keep theirs",
         Bar::STYLE_BUTTONSAMEHEIGHT.first(),
         {300, 40},
         {{BUTTON, 20, 10}, {BUTTON, 20, 18}, {ENTRY, 30, 12}},
         {{2, 2, 22, 20}, {24, 2, 44, 20}, {46, 8, 76, 20}},
         {300, 22}},
        {"a column from the top; the bar the widest plus 4",
         Bar::STYLE_VERTICAL.first(),
         {100, 200},
         {{BUTTON, 30, 20}, {BUTTON, 40, 20, d3}},
         {{2, 178, 32, 198}, {2, 152, 42, 172}},
         {44, 200}},
        {"a state line has wider units",
         Bar::STYLE_STATELINE.first(),
         {300, 40},
         {{TEXT, 50, 12}, {TEXT, 40, 12, d4}},
         {{6, 4, 56, 16}, {80, 4, 120, 16}},
         {300, 20}},
        {"an empty bar is two units high", 0, {300, 40}, {}, {}, {300, 4}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeBar(OStyle(c.style), c.start, c.items);
        bar->arrangeControls(1);
        ORect b = barRect();
        EXPECT_EQ(b.width(), c.size.cx);
        EXPECT_EQ(b.height(), c.size.cy);
        ASSERT_EQ(c.rects.size(), controls.size());
        for (size_t i = 0; i < c.rects.size(); ++i)
            EXPECT_TRUE(sameRect(controlRect(i), c.rects[i])) << i << ": " << str(controlRect(i));
        controls.clear();
        bar.reset();
    }
}

// The layout stays with the controls: resizing the bar moves them along
// (they hang from its top edge), and a layout not applied at once is
// applied by the next resize.
TEST_F(SpeedbarTest, ControlsFollowTheBar)
{
    makeBar(OStyle(), OSize(300, 40), {{BUTTON, 20, 20}, {TEXT, 40, 10}});
    bar->arrangeControls(0);
    EXPECT_EQ(barRect().height(), 24);
    EXPECT_TRUE(sameRect(controlRect(0), ORect(2, 2, 22, 22))) << str(controlRect(0));
    bar->setSize(OSize(300, 50));
    EXPECT_TRUE(sameRect(controlRect(0), ORect(2, 28, 22, 48))) << str(controlRect(0));
    EXPECT_TRUE(sameRect(controlRect(1), ORect(24, 33, 64, 43))) << str(controlRect(1));
}

TEST_F(SpeedbarTest, TheThirtyThirdControlIsRefused)
{
    makeBar(OStyle(), OSize(600, 40), {});
    for (int i = 0; i < Bar::MAX_CONTROLS; ++i)
        ASSERT_EQ(add({BUTTON, 10, 10}), 0) << i;
    EXPECT_EQ(add({BUTTON, 10, 10}), -1);
    // Refused means not held: removing it finds nothing.
    EXPECT_EQ(bar->removeControl(controls.back().get()), 0u);
    EXPECT_EQ(bar->removeControl(controls.front().get()), 1u);
    EXPECT_EQ(bar->addControl(controls.back().get()), 0);
    EXPECT_EQ(bar->addControl(nullptr), -1);
}

// The third control keeps its own distance and border after the second
// goes: 4 units from the first, and no frame.
TEST_F(SpeedbarTest, RemovingAControlKeepsTheOthersAttributes)
{
    const ULONG third = Bar::ATTR_DISTANCE4() | Bar::ATTR_NOBORDER();
    makeBar(Bar::STYLE_STATELINE, OSize(300, 40), {{TEXT, 40, 12}, {TEXT, 40, 12}, {TEXT, 40, 12, third}});
    EXPECT_EQ(bar->removeControl(controls[1].get()), 1u);
    EXPECT_EQ(bar->removeControl(controls[1].get()), 0u);
    controls[1]->hide();  // still the bar's child: out of the way
    bar->arrangeControls(1);
    EXPECT_TRUE(sameRect(controlRect(0), ORect(6, 4, 46, 16))) << str(controlRect(0));
    EXPECT_TRUE(sameRect(controlRect(2), ORect(70, 4, 110, 16))) << str(controlRect(2));
    paintNow();
    EXPECT_EQ(pel(5, 10), dark);   // the first text's sunken frame
    EXPECT_EQ(pel(69, 10), pale);  // none round the third
    EXPECT_EQ(pel(110, 10), pale);
}

struct PelCase {
    LONG x;
    LONG y;  // negative: counted from the bar's top (-1 the top row)
    char color;  // 'd' dark gray, 'w' white, 'p' pale gray (the background)
};

struct PaintCase {
    const char* what;
    ULONG style;
    std::vector<Item> items;
    std::vector<PelCase> pels;
};

// What the bar paints around its controls, on a bar 300 pels wide.
TEST_F(SpeedbarTest, PaintTable)
{
    const ULONG top = Bar::ATTR_TOPBORDER();
    const std::vector<PaintCase> cases = {
        {"a sunken bar: dark left and top, white right and bottom",
         0,
         {{BUTTON, 20, 20}},
         {{0, 10, 'd'}, {150, -1, 'd'}, {299, 10, 'w'}, {150, 0, 'w'}, {150, 10, 'p'}}},
        {"a raised bar",
         Bar::STYLE_TOPBORDER.first(),
         {{BUTTON, 20, 20}},
         {{0, 10, 'w'}, {150, -1, 'w'}, {299, 10, 'd'}, {150, 0, 'd'}}},
        {"no border",
         Bar::STYLE_NOBORDER.first(),
         {{BUTTON, 20, 20}},
         {{0, 10, 'p'}, {150, -1, 'p'}, {299, 10, 'p'}, {150, 0, 'p'}}},
        {"an empty state line is one raised panel across the whole width",
         Bar::STYLE_STATELINE.first(),
         {},
         {{0, 0, 'w'}, {0, 4, 'w'}, {150, -1, 'w'}, {299, 4, 'd'}, {150, 0, 'd'}, {150, 4, 'p'}}},
        // Text (6,6)-(46,18), button (52,4)-(82,20), raised text (88,6)-(128,18).
        {"texts in panels, closed at a button; a raised field",
         Bar::STYLE_STATELINE.first(),
         {{TEXT, 40, 12}, {BUTTON, 30, 16}, {TEXT, 40, 12, top}},
         {{5, 12, 'd'},    // sunken frame: dark left
          {20, 18, 'd'},   // and top
          {46, 12, 'w'},   // white right
          {20, 5, 'w'},    // and bottom
          {0, 12, 'w'},    // the first panel: white left and top, dark bottom
          {30, -1, 'w'},
          {30, 0, 'd'},
          {49, 12, 'd'},   // closed before the button
          {85, 12, 'w'},   // a new panel opens after it
          {87, 12, 'w'},   // raised frame: white left
          {128, 12, 'd'},  // dark right
          {200, -1, 'w'},  // the last panel runs to the right edge
          {299, 12, 'd'},
          {200, 0, 'd'},
          {200, 12, 'p'}}},
        {"a spin button gets no frame",
         Bar::STYLE_STATELINE.first(),
         {{SPIN, 60, 16}},
         {{5, 10, 'p'}, {66, 10, 'p'}, {0, 10, 'w'}}},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeBar(OStyle(c.style), OSize(300, 40), c.items);
        bar->arrangeControls(1);
        paintNow();
        const LONG height = barRect().height();
        for (const PelCase& p : c.pels) {
            const ULONG expected = p.color == 'd' ? dark : p.color == 'w' ? white : pale;
            const LONG y = p.y < 0 ? height + p.y : p.y;
            EXPECT_EQ(pel(p.x, y), expected) << p.x << "," << y;
        }
        controls.clear();
        bar.reset();
    }
}

// A bitmap tiles the background from the bar's lower left corner; one
// without pels (a failed one) leaves the background colour.
TEST_F(SpeedbarTest, TiledBackground)
{
    makeBar(Bar::STYLE_NOBORDER, OSize(100, 40), {});
    // Three by two pels, bottom row first: blue green bits per pel.
    const ULONG tile[2][3] = {{0x102030, 0x405060, 0x708090}, {0xA0B0C0, 0xD0E0F0, 0x010203}};
    char bits[2][12] = {};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            bits[y][3 * x] = static_cast<char>(tile[y][x] & 0xFF);
            bits[y][3 * x + 1] = static_cast<char>((tile[y][x] >> 8) & 0xFF);
            bits[y][3 * x + 2] = static_cast<char>((tile[y][x] >> 16) & 0xFF);
        }
    OBitmapInfo info(OSize(3, 2), nullptr, 24);
    OBitmap bitmap(*bar, info, &bits[0][0]);
    ASSERT_NE(bitmap.handle(), 0u);
    bar->setBitmap(&bitmap);
    paintNow();
    for (LONG x : {0L, 1L, 2L, 3L, 50L, 98L, 99L})
        for (LONG y : {0L, 1L, 2L, 39L})
            EXPECT_EQ(pel(x, y), tile[y % 2][x % 3]) << x << "," << y;

    OBitmap empty(*bar, info, nullptr);  // no bits: no bitmap
    ASSERT_EQ(empty.handle(), 0u);
    bar->setBitmap(&empty);
    paintNow();
    EXPECT_EQ(pel(0, 0), pale);
    EXPECT_EQ(pel(99, 39), pale);

    bar->setBitmap(nullptr);
    paintNow();
    EXPECT_EQ(pel(50, 20), pale);
}
