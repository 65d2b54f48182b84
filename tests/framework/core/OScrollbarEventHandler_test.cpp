/*
 * Tests OScrollbarEventHandler. It decodes WM_HSCROLL and WM_VSCROLL, where mp1 is the child id
 * and mp2 packs the position and the command, into one operation per direction and command. The id
 * is looked up among the window's children. If that child is an OScrollbar, the operation gets the
 * bar and a position in the bar's world units; otherwise it gets no bar and the raw position.
 * While the handler is enabled for the window, the scroll message ends there with result 0,
 * whatever the operation returns.
 */
#include "fwtest.h"

#include "framework/controls/OScrollbar.h"
#include "framework/core/OScrollbarEventHandler.h"

#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// One recorded operation call: the name of the operation, the scroll bar it was given and the
// position.
struct Call {
    std::string slot;
    OScrollbar* bar;
    LONG pos;
};

class ScrollLog : public OScrollbarEventHandler {
public:
    ULONG evHScrollLineLeft(OScrollbar* b, LONG p) override { return note("HLineLeft", b, p); }
    ULONG evHScrollLineRight(OScrollbar* b, LONG p) override { return note("HLineRight", b, p); }
    ULONG evHScrollPageLeft(OScrollbar* b, LONG p) override { return note("HPageLeft", b, p); }
    ULONG evHScrollPageRight(OScrollbar* b, LONG p) override { return note("HPageRight", b, p); }
    ULONG evHScrollSliderPosition(OScrollbar* b, LONG p) override { return note("HSliderPosition", b, p); }
    ULONG evHScrollSliderTrack(OScrollbar* b, LONG p) override { return note("HSliderTrack", b, p); }
    ULONG evHScrollEndScroll(OScrollbar* b, LONG p) override { return note("HEndScroll", b, p); }
    ULONG evVScrollLineUp(OScrollbar* b, LONG p) override { return note("VLineUp", b, p); }
    ULONG evVScrollLineDown(OScrollbar* b, LONG p) override { return note("VLineDown", b, p); }
    ULONG evVScrollPageUp(OScrollbar* b, LONG p) override { return note("VPageUp", b, p); }
    ULONG evVScrollPageDown(OScrollbar* b, LONG p) override { return note("VPageDown", b, p); }
    ULONG evVScrollSliderPosition(OScrollbar* b, LONG p) override { return note("VSliderPosition", b, p); }
    ULONG evVScrollSliderTrack(OScrollbar* b, LONG p) override { return note("VSliderTrack", b, p); }
    ULONG evVScrollEndScroll(OScrollbar* b, LONG p) override { return note("VEndScroll", b, p); }

    std::vector<Call> calls;

private:
    ULONG note(const char* slot, OScrollbar* b, LONG p)
    {
        calls.push_back(Call{slot, b, p});
        // The result is thrown away by the handler: the caller gets 0 even though every operation
        // here returns 1.
        return 1;  // ignored
    }
};

// Builds a scroll message: the child id goes in mp1, and mp2 holds the position as an unsigned low
// word and the command as the high word.
MRESULT sendScroll(HWND hwnd, ULONG msg, USHORT id, SHORT pos, USHORT cmd)
{
    return WinSendMsg(hwnd, msg, MPFROMSHORT(id), MPFROM2SHORT(static_cast<USHORT>(pos), cmd));
}

class OScrollbarEventHandlerTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        ensureSystemClass("#8");
    }
};

} // namespace

// Each direction and command selects its operation; the message ends there
// with result 0 whatever the operation returns.
TEST_F(OScrollbarEventHandlerTest, CommandsSelectTheirOperations)
{
    // Indexed by cmd - 1, so the names follow the command values from SB_LINEUP onward; slider
    // track comes before slider position.
    const char* horizontal[] = {"HLineLeft", "HLineRight", "HPageLeft", "HPageRight", "HSliderTrack",
                                "HSliderPosition", "HEndScroll"};
    const char* vertical[] = {"VLineUp", "VLineDown", "VPageUp", "VPageDown", "VSliderTrack", "VSliderPosition",
                              "VEndScroll"};
    TestWindow w(kRecordClass);
    ScrollLog log;
    log.handleEventsFor(&w);
    // The loop assumes the commands SB_LINEUP to SB_ENDSCROLL are consecutive and that SB_LINEUP
    // is 1, matching the cmd - 1 index.
    for (USHORT cmd = SB_LINEUP; cmd <= SB_ENDSCROLL; ++cmd) {
        SCOPED_TRACE(cmd);
        log.calls.clear();
        EXPECT_EQ(LONGFROMMR(sendScroll(w.handle(), WM_HSCROLL, 5, -7, cmd)), 0u);
        EXPECT_EQ(LONGFROMMR(sendScroll(w.handle(), WM_VSCROLL, 5, -7, cmd)), 0u);
        ASSERT_EQ(log.calls.size(), 2u);
        EXPECT_EQ(log.calls[0].slot, horizontal[cmd - 1]);
        EXPECT_EQ(log.calls[1].slot, vertical[cmd - 1]);
        // No child with that id: no scroll bar, the raw position.
        EXPECT_EQ(log.calls[0].bar, nullptr);
        EXPECT_EQ(log.calls[0].pos, -7);
    }
    log.calls.clear();
    // Command 8 lies past SB_ENDSCROLL. It calls no operation, yet the message still does not
    // reach the window.
    sendScroll(w.handle(), WM_VSCROLL, 5, 0, 8);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(reached(w.handle(), WM_VSCROLL));
    EXPECT_FALSE(reached(w.handle(), WM_HSCROLL));
    log.stopHandlingEventsFor(&w);
}

// The position of a scaled bar arrives in world units; a child with that id
// that is no OScrollbar counts as no scroll bar.
TEST_F(OScrollbarEventHandlerTest, PositionsArriveInWorldUnits)
{
    TestWindow w(kRecordClass);
    OScrollbar bar(5, &w, OScrollbar::STYLE_VERT);
    // With a world factor of 2, a raw slider position of 16000 arrives as 32000.
    bar.setPosition(32000, 16000, 64000);  // world factor 2
    TestWindow other(kPlainClass, &w, 6);
    ScrollLog log;
    log.handleEventsFor(&w);

    sendScroll(w.handle(), WM_VSCROLL, 5, 16000, SB_SLIDERTRACK);
    // Id 6 is a plain window and no OScrollbar, so the operation gets no bar and the raw 16000.
    sendScroll(w.handle(), WM_VSCROLL, 6, 16000, SB_SLIDERTRACK);
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].slot, "VSliderTrack");
    EXPECT_EQ(log.calls[0].bar, &bar);
    EXPECT_EQ(log.calls[0].pos, 32000);
    EXPECT_EQ(log.calls[1].bar, nullptr);
    EXPECT_EQ(log.calls[1].pos, 16000);
    log.stopHandlingEventsFor(&w);
}

// Other messages, and scroll messages for a disabled handler, go on.
TEST_F(OScrollbarEventHandlerTest, OthersPassOn)
{
    TestWindow w(kRecordClass);
    ScrollLog log;
    log.handleEventsFor(&w);
    // Disabled only for the one scroll message; the user message after enable is not a scroll
    // message, so it passes on as well.
    log.disable(&w);
    sendScroll(w.handle(), WM_VSCROLL, 5, 0, SB_LINEUP);
    log.enable(&w);
    WinSendMsg(w.handle(), WM_USER + 2, nullptr, nullptr);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(reached(w.handle(), WM_VSCROLL));
    EXPECT_TRUE(reached(w.handle(), WM_USER + 2));
    log.stopHandlingEventsFor(&w);
}
