// The split canvas: its arithmetic as a table, the children it places, the
// bars it paints, and a bar dragged or moved by the keyboard.
#include "framework/graphics/planefixture.h"

#include "framework/compound/OSplitCanvas.h"

#include <memory>

using namespace planetest;

namespace {

using Entry = OSplitCanvas::Entry;

std::vector<Entry> table(std::initializer_list<LONG> percentages)
{
    std::vector<Entry> t;
    for (LONG p : percentages)
        t.push_back(Entry{nullptr, p, 0, 0});
    return t;
}

std::string ends(const std::vector<Entry>& t)
{
    std::string s;
    for (const Entry& e : t)
        s += (s.empty() ? "" : " ") + std::to_string(e.start) + "-" + std::to_string(e.end) + "/" +
             std::to_string(e.percentage);
    return s;
}

TEST(SplitCanvasArithmetic, BarWidthAndSpans)
{
    EXPECT_EQ(OSplitCanvas::barWidthFor(4), 6);
    EXPECT_EQ(OSplitCanvas::barWidthFor(5), 8);
    EXPECT_EQ(OSplitCanvas::barWidthFor(3), 4);
    EXPECT_EQ(OSplitCanvas::barWidthFor(2), 4);

    struct Case {
        std::initializer_list<LONG> percentages;
        LONG extent;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 2}, 300, "0-100/1 100-300/2"},
        {{50, 50}, 300, "0-150/50 150-300/50"},
        {{7}, 300, "0-300/7"},
        {{1, 1, 1, 1}, 301, "0-75/1 75-150/1 150-225/1 225-301/1"},
        {{0, 0, 0}, 300, "0-100/0 100-200/0 200-300/0"},  // no shares: equal spans
        {{60000, 60000}, 100000, "0-50000/60000 50000-100000/60000"},  // beyond 32 bits on the way
    };
    for (const Case& c : cases) {
        std::vector<Entry> t = table(c.percentages);
        OSplitCanvas::computeSpans(t.data(), static_cast<LONG>(t.size()), c.extent);
        EXPECT_EQ(ends(t), c.expected) << c.extent;
    }

    std::vector<Entry> t = table({1, 2, 3});
    OSplitCanvas::computeSpans(t.data(), 3, 300);  // ends 50, 150, 300
    LONG low, high;
    OSplitCanvas::spanOfWindow(t.data(), 3, 0, 6, 300, low, high);
    EXPECT_EQ(std::to_string(low) + "," + std::to_string(high), "0,47");
    OSplitCanvas::spanOfWindow(t.data(), 3, 1, 6, 300, low, high);
    EXPECT_EQ(std::to_string(low) + "," + std::to_string(high), "53,147");
    OSplitCanvas::spanOfWindow(t.data(), 3, 2, 6, 300, low, high);
    EXPECT_EQ(std::to_string(low) + "," + std::to_string(high), "153,300");
    for (auto [p, bar] : {std::pair{46, -1}, {47, 0}, {52, 0}, {53, -1}, {147, 1}, {152, 1}, {299, -1}})
        EXPECT_EQ(OSplitCanvas::barAt(t.data(), 3, p, 6), bar) << p;
    OSplitCanvas::computeSpans(t.data(), 1, 300);
    EXPECT_EQ(OSplitCanvas::barAt(t.data(), 1, 297, 6), -1);  // one window: no bar
}

TEST(SplitCanvasArithmetic, Tracking)
{
    struct Case {
        const char* what;
        std::initializer_list<LONG> percentages;
        int bar;
        LONG t;  // the band's near edge when the tracking ends
        bool changed;
        const char* expected;
    };
    const Case cases[] = {
        {"50/50 dragged to 57", {50, 50}, 0, 57, true, "0-60/20 60-300/80"},
        {"whole shares: 1/2 dragged to 150 stays 1/2", {1, 2}, 0, 147, true, "0-150/1 150-300/2"},
        {"not below the canvas' edge", {50, 50}, 0, -40, true, "0-6/2 6-300/98"},
        {"not past the next bar", {1, 1, 1}, 0, 250, true, "0-194/1 194-200/1 200-300/1"},
        {"not past the bar before", {1, 1, 1}, 1, 10, true, "0-100/1 100-106/0 106-300/2"},
        {"beside an empty window", {1, 0, 1}, 0, 120, true, "0-123/0 123-150/1 150-300/1"},
    };
    for (const Case& c : cases) {
        std::vector<Entry> t = table(c.percentages);
        OSplitCanvas::computeSpans(t.data(), static_cast<LONG>(t.size()), 300);
        EXPECT_EQ(OSplitCanvas::applyTrack(t.data(), static_cast<LONG>(t.size()), c.bar, c.t, 6), c.changed)
            << c.what;
        EXPECT_EQ(ends(t), c.expected) << c.what;
    }
    // No room for the bar to move, and no extent at all: nothing changes.
    for (LONG extent : {10, 0}) {
        std::vector<Entry> small = table({1, 1});
        OSplitCanvas::computeSpans(small.data(), 2, extent);
        const std::string before = ends(small);
        EXPECT_FALSE(OSplitCanvas::applyTrack(small.data(), 2, 0, 0, 6)) << extent;
        EXPECT_FALSE(OSplitCanvas::applyTrack(small.data(), 2, 1, 0, 6)) << extent;
        EXPECT_EQ(ends(small), before);
    }
}

// A 200 x 300 canvas with bars horizontal and two child windows.
class SplitCanvasTest : public PlaneTest {
protected:
    void make(std::initializer_list<int> percentages, bool withNull = false)
    {
        top = std::make_unique<fwtest::TestWindow>(fwtest::kPlainClass, nullptr, 1, ORect(300, 200, 500, 500),
                                                   WS_VISIBLE);
        canvas = std::make_unique<OSplitCanvas>(5, top.get());
        ULONG id = 10;
        for (int p : percentages) {
            auto child = std::make_unique<fwtest::TestWindow>(fwtest::kPlainClass, canvas.get(), id++,
                                                              ORect(0, 0, 1, 1), WS_VISIBLE);
            canvas->setSplitWindowPercentage(withNull && id == 12 ? nullptr : child.get(), p);
            children.push_back(std::move(child));
        }
        canvas->setRect(ORect(0, 0, 200, 300));
        canvas->show();
        drain();
        WinUpdateWindow(canvas->handle());
    }
    void TearDown() override
    {
        children.clear();
        canvas.reset();
        PlaneTest::TearDown();
    }
    std::string rectOf(size_t i) { return str(fwtest::windowRect(children[i]->handle())); }
    // The canvas' desktop point.
    POINTL at(LONG x, LONG y)
    {
        POINTL p{x, y};
        WinMapWindowPoints(canvas->handle(), HWND_DESKTOP, &p, 1);
        return p;
    }
    // The order in which the children got a new size since the log began.
    std::vector<HWND> sized()
    {
        std::vector<SPYMSG> log(256);
        log.resize(SpyQueryMsgs(0, log.data(), 256));
        std::vector<HWND> out;
        for (const SPYMSG& m : log)
            if (m.msg == WM_SIZE)
                out.push_back(m.hwnd);
        return out;
    }

    std::unique_ptr<OSplitCanvas> canvas;
    std::vector<std::unique_ptr<fwtest::TestWindow>> children;
};

TEST_F(SplitCanvasTest, PlacesTheWindowsAndPaintsTheBar)
{
    make({1, 2});
    EXPECT_EQ(canvas->queryBarWidth(), 6);
    EXPECT_EQ(rectOf(0), "0,0,200,97");
    EXPECT_EQ(rectOf(1), "0,103,200,300");
    const Shot s = grab(canvas->handle());
    for (LONG y : {98, 99, 100, 101})
        EXPECT_EQ(s.at(50, y), PALEGRAY) << y;
    EXPECT_EQ(s.at(0, 97), DARKGRAY);
    EXPECT_EQ(s.at(199, 102), WHITE);

    // A change of width only keeps the bar where it is.
    canvas->setRect(ORect(0, 0, 150, 300));
    EXPECT_EQ(rectOf(0), "0,0,150,97");
    EXPECT_EQ(rectOf(1), "0,103,150,300");
    // New shares take effect at the next change of height.
    canvas->setSplitWindowPercentage(children[0].get(), 2);
    canvas->setRect(ORect(0, 0, 150, 200));
    EXPECT_EQ(rectOf(0), "0,0,150,97");
    EXPECT_EQ(rectOf(1), "0,103,150,200");
}

TEST_F(SplitCanvasTest, NullWindowKeepsItsShareAndBar)
{
    make({1, 1, 1}, true);
    EXPECT_EQ(rectOf(0), "0,0,200,97");
    EXPECT_EQ(rectOf(1), "0,0,1,1");  // not placed
    EXPECT_EQ(rectOf(2), "0,203,200,300");
    canvas->setSplitWindowPercentage(nullptr, 5);  // the same entry
    EXPECT_EQ(canvas->queryCount(), 3);
    EXPECT_EQ(canvas->queryEntry(1).percentage, 5);
}

// Dragged with the mouse: the band follows, the release applies it, the
// window that shrinks gets its size first, the bar is painted anew.
TEST_F(SplitCanvasTest, DraggingABar)
{
    make({50, 50});
    SpyStart(0);
    SpyClear();
    const POINTL from = at(100, 150), to = at(100, 60);
    AutoMouseButton(1, TRUE, from.x, from.y);
    AutoMouseMove(to.x, to.y);
    AutoMouseButton(1, FALSE, to.x, to.y);
    drain();
    EXPECT_EQ(canvas->queryEntry(0).end, 60);
    EXPECT_EQ(canvas->queryEntry(0).percentage, 20);
    EXPECT_EQ(canvas->queryEntry(1).percentage, 80);
    EXPECT_EQ(rectOf(0), "0,0,200,57");
    EXPECT_EQ(rectOf(1), "0,63,200,300");
    EXPECT_EQ(sized(), (std::vector<HWND>{children[0]->handle(), children[1]->handle()}));
    WinUpdateWindow(canvas->handle());
    EXPECT_EQ(grab(canvas->handle()).at(20, 59), PALEGRAY);
    SpyStop(0);

    // Later resizing keeps the new proportion.
    canvas->setRect(ORect(0, 0, 200, 600));
    EXPECT_EQ(canvas->queryEntry(0).end, 120);
}

// Esc during tracking changes nothing: shares, spans, windows and pels.
TEST_F(SplitCanvasTest, EscDuringTrackingChangesNothing)
{
    make({1, 2});
    const Shot before = grab(canvas->handle());
    SpyStart(0);
    SpyClear();
    canvas->setFocus();
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_ESC, 0x1B, 0);
    canvas->trackSplitBar(0);
    drain();
    WinUpdateWindow(canvas->handle());
    EXPECT_EQ(canvas->queryEntry(0).end, 100);
    EXPECT_EQ(canvas->queryEntry(0).percentage, 1);
    EXPECT_EQ(canvas->queryEntry(1).percentage, 2);
    EXPECT_EQ(rectOf(0), "0,0,200,97");
    EXPECT_TRUE(sized().empty());
    EXPECT_EQ(grab(canvas->handle()), before);
    SpyStop(0);
}

// Ctrl+Alt with the orientation's letter tracks the first bar by keyboard,
// once the program lets the canvas hear its keys.
TEST_F(SplitCanvasTest, KeyboardTracksTheFirstBar)
{
    make({1, 2});
    canvas->OCharEventHandler::handleEventsFor(canvas.get());
    canvas->setFocus();
    AutoTypeKey(0, 'v', KC_CTRL | KC_ALT);  // the other orientation's letter
    AutoTypeKey(0, 'h', KC_CTRL | KC_ALT);
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_UP, 0, 0);
    AutoTypeKey(VK_NEWLINE, '\r', 0);
    drain();
    EXPECT_EQ(canvas->queryEntry(0).end, 116);
    EXPECT_EQ(rectOf(0), "0,0,200,113");
    canvas->OCharEventHandler::stopHandlingEventsFor(canvas.get());
}

} // namespace
