/*
 * Tests how OPointerEventHandler turns mouse messages into calls to one operation per message.
 * Each call gets an OMouseEvent with the window, the signed position and the shift-key state. When
 * the operation calls setProcessed, the message ends with result 1 and never reaches the window;
 * otherwise it passes on. WM_CONTROLPOINTER finds the child by its id. The handler also keeps a
 * pointer per served window in a table that is compacted in the same way as the handler's window
 * table.
 */
#include "fwtest.h"

#include "framework/core/OPointerEventHandler.h"

#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// Logs each decoded event; consumes it when asked.
class MouseLog : public OPointerEventHandler {
public:
    void evPointerMove(OMouseEvent& e) override { note("move", e); }
    void evControlPointer(OMouseEvent& e) override { note("controlPointer", e); }
    void evButton1Down(OMouseEvent& e) override { note("1down", e); }
    void evButton1Up(OMouseEvent& e) override { note("1up", e); }
    void evButton2Down(OMouseEvent& e) override { note("2down", e); }
    void evButton2Up(OMouseEvent& e) override { note("2up", e); }
    void evButton3Down(OMouseEvent& e) override { note("3down", e); }
    void evButton3Up(OMouseEvent& e) override { note("3up", e); }
    void evButton1Click(OMouseEvent& e) override { note("1click", e); }
    void evButton2Click(OMouseEvent& e) override { note("2click", e); }
    void evButton3Click(OMouseEvent& e) override { note("3click", e); }
    void evButton1DblClk(OMouseEvent& e) override { note("1dbl", e); }
    void evButton2DblClk(OMouseEvent& e) override { note("2dbl", e); }
    void evButton3DblClk(OMouseEvent& e) override { note("3dbl", e); }

    // When set, note marks every event processed, which is how a test makes the handler consume
    // the message.
    bool consume = false;
    std::vector<std::string> calls;
    // Copied after setProcessed, so the tests read the event as the operation left it.
    OMouseEvent last;

private:
    void note(const char* what, OMouseEvent& e)
    {
        calls.push_back(what);
        if (consume)
            e.setProcessed();
        last = e;
    }
};

using OPointerEventHandlerTest = FwTest;

} // namespace

// Every mouse message reaches its operation with the position (signed) and
// the shift keys; a consumed one yields 1 and goes no further.
TEST_F(OPointerEventHandlerTest, ButtonsAndMovesDecode)
{
    // Pairs each mouse message with the name its operation logs; every pair runs twice, once not
    // consumed and once consumed.
    const std::pair<ULONG, const char*> table[] = {
        {WM_MOUSEMOVE, "move"},     {WM_BUTTON1DOWN, "1down"},   {WM_BUTTON1UP, "1up"},
        {WM_BUTTON2DOWN, "2down"},  {WM_BUTTON2UP, "2up"},       {WM_BUTTON3DOWN, "3down"},
        {WM_BUTTON3UP, "3up"},      {WM_BUTTON1CLICK, "1click"}, {WM_BUTTON2CLICK, "2click"},
        {WM_BUTTON3CLICK, "3click"}, {WM_BUTTON1DBLCLK, "1dbl"},  {WM_BUTTON2DBLCLK, "2dbl"},
        {WM_BUTTON3DBLCLK, "3dbl"},
    };
    for (bool consume : {false, true}) {
        for (const auto& [msg, name] : table) {
            SCOPED_TRACE(std::string(name) + (consume ? " consumed" : ""));
            TestWindow w(kRecordClass);
            MouseLog log;
            log.consume = consume;
            log.handleEventsFor(&w);
            // -3 travels as the unsigned word 0xFFFD and must come back as -3. mp2's high word
            // carries KC_SHIFT | KC_ALT but not Ctrl.
            MRESULT result = WinSendMsg(w.handle(), msg, MPFROM2SHORT(12, static_cast<USHORT>(-3)),
                                        MPFROM2SHORT(0, KC_SHIFT | KC_ALT));
            ASSERT_EQ(log.calls, std::vector<std::string>{name});
            EXPECT_EQ(log.last.window(), &w);
            EXPECT_EQ(log.last.x(), 12);
            EXPECT_EQ(log.last.y(), -3);
            EXPECT_TRUE(log.last.isShiftKeyDown());
            EXPECT_TRUE(log.last.isAltKeyDown());
            EXPECT_FALSE(log.last.isCtrlKeyDown());
            EXPECT_EQ(reached(w.handle(), msg), !consume);
            if (consume) {
                // The result is checked only when consumed; otherwise it is whatever the window
                // procedure replied.
                EXPECT_EQ(LONGFROMMR(result), 1u);
            }
            log.stopHandlingEventsFor(&w);
        }
    }
}

// WM_CONTROLPOINTER names the child by id; consumed it ends with result 0,
// otherwise the window's procedure proposes the pointer.
TEST_F(OPointerEventHandlerTest, ControlPointerNamesTheChild)
{
    TestWindow w(kRecordClass);
    TestWindow child(kPlainClass, &w, 7);
    MouseLog log;
    log.handleEventsFor(&w);

    // Not consumed: the window procedure's reply comes back unchanged, and here it equals the
    // value sent in mp2.
    MRESULT proposed = WinSendMsg(w.handle(), WM_CONTROLPOINTER, MPFROMSHORT(7), MPFROMLONG(0x1234));
    EXPECT_EQ(log.last.window(), &child);
    EXPECT_EQ(LONGFROMMR(proposed), 0x1234u);

    log.consume = true;
    // No child has id 99, so the event has no window; consumed, the message ends with 0.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w.handle(), WM_CONTROLPOINTER, MPFROMSHORT(99), MPFROMLONG(0x1234))), 0u);
    EXPECT_EQ(log.last.window(), nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"controlPointer", "controlPointer"}));
    log.stopHandlingEventsFor(&w);
}

// The pointer of each window stays with it when other windows are detached
// and their table entries are refilled.
TEST_F(OPointerEventHandlerTest, PointerEntriesFollowTheirWindows)
{
    TestWindow a, b, c;
    MouseLog log;
    log.handleEventsFor(&a);
    log.handleEventsFor(&b);
    log.handleEventsFor(&c);
    // a keeps the default pointer; c gets the text pointer and b the wait pointer.
    log.setPointerText(&c);
    log.setPointerWait(&b);

    // The entries were a 0, b 1, c 2. Removing a moves c into slot 0, b stays in slot 1, and slot
    // 2 is cleared to handle 0.
    log.stopHandlingEventsFor(&a);  // c moves into a's place
    EXPECT_EQ(log.queryPointer(0).handle(), OPointerHandle::text.handle());
    EXPECT_EQ(log.queryPointer(1).handle(), OPointerHandle::wait.handle());
    EXPECT_EQ(log.queryPointer(2).handle(), 0u);

    // a is reattached into slot 2 and starts with handle 0, the arrow, not with c's old text
    // pointer.
    log.handleEventsFor(&a);  // a new window starts with the arrow
    EXPECT_EQ(log.queryPointer(2).handle(), 0u);
    log.stopHandlingEventsFor(&a);
    log.stopHandlingEventsFor(&b);
    log.stopHandlingEventsFor(&c);
}
