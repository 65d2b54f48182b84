#include "framework/core/fwtest.h"

#include "framework/controls/OScrollbar.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fwtest;

namespace {

struct Sent {
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{0x" << std::hex << s.msg << ", 0x" << s.mp1 << ", 0x" << s.mp2 << std::dec << "}";
}

// The scroll-bar messages the bar received, oldest first.
std::vector<Sent> barMessages(HWND hwnd)
{
    std::vector<SPYMSG> log(SpyQueryMsgs(hwnd, nullptr, 0));
    log.resize(SpyQueryMsgs(hwnd, log.data(), static_cast<ULONG>(log.size())));
    std::vector<Sent> out;
    for (const SPYMSG& m : log)
        if (m.msg >= SBM_SETSCROLLBAR && m.msg <= SBM_SETTHUMBSIZE)
            out.push_back(Sent{m.msg, LONGFROMMP(m.mp1), LONGFROMMP(m.mp2)});
    return out;
}

ULONG two(USHORT lo, USHORT hi)
{
    return LONGFROMMP(MPFROM2SHORT(lo, hi));
}

// Answers SBM_QUERYPOS for the bar with a fixed bar position.
class QueryAnswer : public OEventHandler {
public:
    OMsgResult event(LONG index, OWindow*, const OMsg& msg) override
    {
        return msg.msg() == SBM_QUERYPOS ? OMsgResult(MRFROMSHORT(16000)) : chain(index, msg);
    }
};

class OScrollbarTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        ensureSystemClass("#8");
        owner = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 300, 300));
    }
    void TearDown() override
    {
        owner.reset();
        FwTest::TearDown();
    }

    std::unique_ptr<OScrollbar> newBar(const OStyle& style = OScrollbar::STYLE_VERT)
    {
        auto bar = std::make_unique<OScrollbar>(5, owner.get(), style);
        SpyStart(bar->handle());
        SpyClear();
        return bar;
    }

    std::unique_ptr<TestWindow> owner;
};

} // namespace

// A full update: range 0 to total - visible in bar units, the thumb, the
// factors; ranges above 32000 world units are scaled down.
TEST_F(OScrollbarTest, WorldRangesAreScaled)
{
    struct Case {
        LONG pos, visible, total;
        double world, bar;
        LONG p, span, thumbLo, thumbHi;
    };
    const Case cases[] = {
        {100, 50, 1000, 1.0, 1.0, 100, 950, 50, 1000},
        {0, 16000, 32000, 1.0, 1.0, 0, 16000, 16000, 32000},
        {0, 16000, 32001, 1.0000625, 32000.0 / 32001, 0, 16001, 15999, 32000},
        {32000, 16000, 64000, 2.0, 0.5, 16000, 24000, 8000, 32000},
        {100000, 1000, 1000000, 31.25, 0.032, 3200, 31968, 32, 32000},
        // The scaled span is 0: the world factor stays 1, nothing divides by 0.
        {0, 63999, 64000, 1.0, 0.5, 0, 1, 31999, 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto bar = newBar();
        bar->setPosition(c.pos, c.visible, c.total);
        EXPECT_DOUBLE_EQ(bar->queryWorldFactor(), c.world);
        EXPECT_DOUBLE_EQ(bar->queryBarFactor(), c.bar);
        EXPECT_EQ(barMessages(bar->handle()),
                  (std::vector<Sent>{{SBM_SETSCROLLBAR, static_cast<ULONG>(c.p), two(0, static_cast<USHORT>(c.span))},
                                     {SBM_SETTHUMBSIZE, two(static_cast<USHORT>(c.thumbLo),
                                                            static_cast<USHORT>(c.thumbHi)),
                                      0}}));
        EXPECT_TRUE(WinIsWindowEnabled(bar->handle()));
        EXPECT_EQ(bar->mapHumbToWorld(c.p), static_cast<LONG>(c.p * c.world));
    }
}

// With the same extents as last time only the position goes to the bar,
// scaled like the first; a last visible extent of 0 always updates fully.
TEST_F(OScrollbarTest, UnchangedExtentsSendOnlyThePosition)
{
    auto bar = newBar();
    bar->setPosition(32000, 16000, 64000);
    SpyClear();
    bar->setPosition(40000, 16000, 64000);
    EXPECT_EQ(barMessages(bar->handle()), (std::vector<Sent>{{SBM_SETPOS, 20000, 0}}));

    SpyClear();
    bar->setPosition(10, 0, 1000);
    bar->setPosition(20, 0, 1000);
    EXPECT_EQ(barMessages(bar->handle()).size(), 4u);
}

// A new bar is disabled; a visible extent below the total enables it and
// one that covers the total disables it again.
TEST_F(OScrollbarTest, EnabledOnlyWhileThereIsSomethingToScroll)
{
    auto bar = newBar();
    EXPECT_FALSE(WinIsWindowEnabled(bar->handle()));
    bar->setPosition(0, 10, 100);
    EXPECT_TRUE(WinIsWindowEnabled(bar->handle()));
    bar->setPosition(0, 100, 100);
    EXPECT_FALSE(WinIsWindowEnabled(bar->handle()));
    bar->setPosition(0, 150, 100);
    EXPECT_FALSE(WinIsWindowEnabled(bar->handle()));
}

TEST_F(OScrollbarTest, PositionsAndThumbUseTheScale)
{
    auto bar = newBar();
    QueryAnswer answer;
    answer.handleEventsFor(bar.get());
    bar->setPosition(0, 16000, 64000);
    SpyClear();
    bar->setPosition(30000);
    bar->setHumbSize(2000, 64000);
    EXPECT_EQ(barMessages(bar->handle()),
              (std::vector<Sent>{{SBM_SETPOS, 15000, 0}, {SBM_SETTHUMBSIZE, two(1000, 32000), 0}}));
    EXPECT_EQ(bar->querySliderPosition(0), 16000);
    EXPECT_EQ(bar->querySliderPosition(1), 32000);
    answer.stopHandlingEventsFor(bar.get());
}

TEST_F(OScrollbarTest, Orientation)
{
    auto vertical = newBar(OScrollbar::STYLE_VERT);
    auto horizontal = newBar(OScrollbar::STYLE_HORZ);
    EXPECT_EQ(vertical->isHorizontal(), 0u);
    EXPECT_EQ(horizontal->isHorizontal(), 1u);
    OSize v, h;
    vertical->querySize(v);
    horizontal->querySize(h);
    EXPECT_EQ(v.cx, 16);
    EXPECT_EQ(h.cy, 16);
}
