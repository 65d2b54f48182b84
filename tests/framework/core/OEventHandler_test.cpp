/*
 * Tests how handlers chain on a window and how they decode messages. A window's handlers form a
 * doubly linked chain, newest first, and a sent message walks the enabled handlers until one
 * consumes it; otherwise it reaches the window procedure. Users, Client and Commands record what
 * they decode and return a settable reply, and that reply decides whether the message stops. One
 * handler keeps a table of the windows it serves: 16 entries, and a removal moves the last entry
 * into the freed place. The last test covers OEventManager, whose listener list holds 8.
 */
#include "fwtest.h"

#include "framework/core/OClientEventHandler.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OEventManager.h"
#include "framework/core/OUserEventHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

using Log = std::vector<std::string>;

// Walks the window's chain forwards and checks every back link on the way.
Log chainOf(OWindow& w, const std::vector<Probe*>& probes)
{
    // Only handlers that are among the given probes are named, so other handlers in the chain are
    // walked and checked but left out of the result.
    Log names;
    OEventHandler* prev = nullptr;
    // Links belong to one window, so next and prev take the window; a handler that serves several
    // windows has a separate pair of links in each chain.
    for (OEventHandler* h = w.queryFirstEventHandler(); h; h = h->queryNextEventHandler(&w)) {
        // The first handler must report no previous handler, and every later one must point back
        // at the handler visited just before it.
        EXPECT_EQ(h->queryPrevEventHandler(&w), prev);
        for (Probe* p : probes)
            if (p == h)
                names.push_back(p->name);
        prev = h;
    }
    return names;
}

// Clears the shared log, then sends WM_USER + 1 synchronously. Each probe appends its name as the
// message passes, so the result is the order in which the chain was walked.
Log sendThrough(OWindow& w, Log& log)
{
    log.clear();
    WinSendMsg(w.handle(), WM_USER + 1, nullptr, nullptr);
    return log;
}

// Records the number of each user message it is given. A nonzero reply consumes the message and
// the caller gets 0; a reply of 0 passes it on.
class Users : public OUserEventHandler {
public:
    std::vector<ULONG> got;
    ULONG reply = 1;
    ULONG evUser(const OMsg& msg) override
    {
        got.push_back(msg.msg());
        return reply;
    }
};

// Records every decoded client notification with its arguments.
class Client : public OClientEventHandler {
public:
    // One entry per decoded notification: the notification's name, followed by its decoded
    // arguments.
    Log calls;
    // Returned by every notification except close. With 1, WM_PAINT and WM_TIMER end at this
    // handler with result 0; with 0 they go on to the window.
    ULONG reply = 0;
    // For evClose, 0 refuses the close. The message then ends without default processing and
    // without WM_QUIT, as CloseThatIsRefusedDoesNothing checks.
    ULONG closeReply = 1;

    ULONG evPaint() override { return note("paint"); }
    ULONG evSetFocus(ULONG v) override { return note("setFocus " + std::to_string(v)); }
    ULONG evFocusChange(ULONG v) override { return note("focusChange " + std::to_string(v)); }
    ULONG evActivate(ULONG v) override { return note("activate " + std::to_string(v)); }
    // The first size is the new one and the second the old one. Sent as mp1 (10, 20) and mp2 (300,
    // -2), the call logs "size 300x-2 from 10x20", with the sign kept.
    ULONG evSize(OSize& n, OSize& o) override
    {
        return note("size " + std::to_string(n.cx) + "x" + std::to_string(n.cy) + " from " + std::to_string(o.cx) +
                    "x" + std::to_string(o.cy));
    }
    ULONG evClose() override
    {
        note("close");
        return closeReply;
    }
    ULONG evTimer(USHORT id) override { return note("timer " + std::to_string(id)); }
    ULONG evHelp(USHORT id) override { return note("help " + std::to_string(id)); }

private:
    ULONG note(const std::string& s)
    {
        calls.push_back(s);
        return reply;
    }
};

// Records the command id and the decoded source. A reply of 1 consumes the command, and the caller
// gets 1; a reply of 0 passes it on.
class Commands : public OCommandEventHandler {
public:
    ULONG reply = 1;
    std::vector<std::pair<USHORT, ULONG>> got;
    ULONG evCommand(OCommandEvent& e) override
    {
        got.emplace_back(e.command(), e.source());
        return reply;
    }
};

} // namespace

using EventHandlerTest = FwTest;

TEST_F(EventHandlerTest, NewestHandlerIsAskedFirst)
{
    TestWindow w(kRecordClass);
    Log log;
    Probe a("A", &log), b("B", &log);
    a.attach(&w);
    b.attach(&w);
    // b was attached last, so it heads the chain and is asked before a. The window still receives
    // the message because neither probe consumes it.
    EXPECT_EQ(sendThrough(w, log), (Log{"B", "A"}));
    EXPECT_EQ(receivedMsgs(w.handle()).back(), WM_USER + 1u) << "the last handler passes it to the window";

    // Detaching the head makes a the head again.
    b.stopHandlingEventsFor(&w);
    EXPECT_EQ(w.queryFirstEventHandler(), &a);
    EXPECT_EQ(sendThrough(w, log), (Log{"A"}));

    // Attached again after a is gone, b is the only handler, so it has no next link.
    b.handleEventsFor(&w);
    a.stopHandlingEventsFor(&w);
    EXPECT_EQ(w.queryFirstEventHandler(), &b);
    EXPECT_EQ(b.queryNextEventHandler(&w), nullptr);
    EXPECT_EQ(sendThrough(w, log), (Log{"B"}));

    b.handleEventsFor(&w);  // already served: no second entry
    EXPECT_EQ(sendThrough(w, log), (Log{"B"}));
}

TEST_F(EventHandlerTest, DetachingFirstMiddleOrLastKeepsTheChain)
{
    struct Case {
        int detach;
        Log remaining;
    } cases[] = {{2, {"B", "A"}}, {1, {"C", "A"}}, {0, {"C", "B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detach);
        TestWindow w(kRecordClass);
        Log log;
        Probe a("A", &log), b("B", &log), cc("C", &log);
        std::vector<Probe*> probes{&a, &b, &cc};
        for (Probe* p : probes)
            p->attach(&w);
        ASSERT_EQ(chainOf(w, probes), (Log{"C", "B", "A"}));
        probes[c.detach]->stopHandlingEventsFor(&w);
        EXPECT_EQ(chainOf(w, probes), c.remaining);
        EXPECT_EQ(sendThrough(w, log), c.remaining);
        // A second detach must leave the chain exactly as it was.
        probes[c.detach]->stopHandlingEventsFor(&w);  // not served any more: nothing happens
        EXPECT_EQ(chainOf(w, probes), c.remaining);
    }
}

// One handler serving several windows: removing an entry moves the last
// one into its place, enabled state and links included.
TEST_F(EventHandlerTest, TableCompactionKeepsEachWindowsState)
{
    TestWindow w1(kRecordClass), w2(kRecordClass), w3(kRecordClass);
    Log log;
    Users users;
    Probe below("below", &log);
    below.attach(&w3);
    for (OWindow* w : {&w1, &w2, &w3})
        users.handleEventsFor(w);
    // Disabling w3 before the compaction checks that the enabled flag moves along with the entry.
    users.disable(&w3);
    users.stopHandlingEventsFor(&w1);  // w3's entry moves into the freed place

    EXPECT_EQ(WinSendMsg(w3.handle(), WM_USER + 1, nullptr, nullptr), recordedReply(WM_USER + 1))
        << "still disabled: passed on to the window";
    // below was attached to w3 before users, so it follows users in w3's chain. Reaching it proves
    // that w3's next link moved with the entry.
    EXPECT_EQ(log, (Log{"below"})) << "still linked to the next handler";
    EXPECT_TRUE(users.got.empty());
    // w2 is still served and enabled, and the default reply of 1 consumes the message, so the
    // caller gets 0.
    EXPECT_EQ(WinSendMsg(w2.handle(), WM_USER + 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(users.got.size(), 1u);
    WinSendMsg(w1.handle(), WM_USER + 1, nullptr, nullptr);
    EXPECT_EQ(users.got.size(), 1u) << "w1 is not served any more";

    users.enable(&w3);
    EXPECT_EQ(WinSendMsg(w3.handle(), WM_USER + 1, nullptr, nullptr), nullptr);
    EXPECT_EQ(users.got.size(), 2u);
    users.stopHandlingEventsFor(&w2);
    users.stopHandlingEventsFor(&w3);
}

TEST_F(EventHandlerTest, SeventeenthWindowIsRefused)
{
    std::vector<std::unique_ptr<TestWindow>> windows;
    Users users;
    // The first 16 attachments fill the table; the 17th is refused without any error being
    // reported.
    for (int i = 0; i < 17; ++i) {
        windows.push_back(std::make_unique<TestWindow>(kRecordClass));
        users.handleEventsFor(windows.back().get());
    }
    OWindow& last = *windows.back();
    EXPECT_EQ(last.queryFirstEventHandler(), nullptr);
    EXPECT_EQ(WinSendMsg(last.handle(), WM_USER + 1, nullptr, nullptr), recordedReply(WM_USER + 1));
    EXPECT_TRUE(users.got.empty());
    EXPECT_EQ(users.enter(&last, nullptr, OMsg(WM_USER + 1)).value(), nullptr) << "not served: 0, not passed on";
    // The last message the window received is still the one sent just above, so the direct enter
    // call added nothing.
    EXPECT_TRUE(receivedMsgs(last.handle()).back() == WM_USER + 1u && users.got.empty());

    // Freeing any one entry makes room again.
    users.stopHandlingEventsFor(windows[5].get());
    users.handleEventsFor(&last);
    EXPECT_EQ(last.queryFirstEventHandler(), &users) << "a freed entry can be used again";
    // Detaching windows[5] a second time does nothing, as in the detach tests.
    for (int i = 0; i < 17; ++i)
        users.stopHandlingEventsFor(windows[i].get());
}

// What reaches the window procedure's caller: a consumed command gives 1,
// a consumed user message or notification 0, and anything passed on the
// window's own reply, unchanged through every handler.
TEST_F(EventHandlerTest, ConsumedAndPassedOnResults)
{
    TestWindow w(kRecordClass);
    Commands commands;
    Users users;
    Client client;
    commands.handleEventsFor(&w);
    users.handleEventsFor(&w);
    // client was attached last, so the chain runs client, users, commands and then the window;
    // each handler sees only the messages it decodes.
    client.handleEventsFor(&w);

    struct Case {
        ULONG msg;
        ULONG reply;
        MRESULT expected;
        bool reachesWindow;
    } cases[] = {
        {WM_COMMAND, 1, MRFROMLONG(1), false},
        {WM_COMMAND, 0, recordedReply(WM_COMMAND), true},
        {WM_USER + 1, 1, nullptr, false},
        {WM_USER + 1, 0, recordedReply(WM_USER + 1), true},
        {WM_USER, 1, recordedReply(WM_USER), true},
        {WM_PAINT, 1, nullptr, false},
        {WM_TIMER, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.msg) + " reply " + std::to_string(c.reply));
        commands.reply = users.reply = client.reply = c.reply;
        size_t before = received(w.handle()).size();
        EXPECT_EQ(WinSendMsg(w.handle(), c.msg, nullptr, nullptr), c.expected);
        // The number of recorded messages growing tells whether the message got past all handlers
        // to the window.
        EXPECT_EQ(received(w.handle()).size() > before, c.reachesWindow);
    }
    EXPECT_EQ(users.got.size(), 2u) << "WM_USER itself is not delivered";
    client.stopHandlingEventsFor(&w);
    users.stopHandlingEventsFor(&w);
    commands.stopHandlingEventsFor(&w);
}

TEST_F(EventHandlerTest, CommandsAreDecodedAndPassedOnWithTheirSource)
{
    TestWindow w(kRecordClass), button(kRecordClass);
    Log log;
    Probe after("after", &log);
    Commands commands;
    // after is attached first, so it sits behind commands and receives whatever commands passes
    // on.
    after.attach(&w);
    commands.handleEventsFor(&w);
    // With reply 0 every command passes on, so all four sources get decoded.
    commands.reply = 0;
    for (USHORT source : {CMDSRC_PUSHBUTTON, CMDSRC_MENU, CMDSRC_ACCELERATOR, CMDSRC_OTHER})
        WinSendMsg(w.handle(), WM_COMMAND, MPFROMSHORT(404), MPFROM2SHORT(source, 0));
    using Got = std::vector<std::pair<USHORT, ULONG>>;
    // Accelerator and other both decode to SOURCE_OTHER.
    EXPECT_EQ(commands.got, (Got{{404, OCommandEvent::SOURCE_PUSHBUTTON},
                                 {404, OCommandEvent::SOURCE_MENU},
                                 {404, OCommandEvent::SOURCE_OTHER},
                                 {404, OCommandEvent::SOURCE_OTHER}}));
    EXPECT_EQ(OCommandEvent(OMsg(WM_COMMAND, nullptr, MPFROMSHORT(1))).source(), 2u);

    // WM_USER + 3 is no command, so commands passes it on together with the source it was given;
    // after records that source.
    commands.enter(&w, &button, OMsg(WM_USER + 3));
    EXPECT_EQ(after.lastSource, &button) << "a command handler hands the source on";
    commands.stopHandlingEventsFor(&w);
}

TEST_F(EventHandlerTest, ClientNotificationsAreDecoded)
{
    TestWindow w(kRecordClass);
    Client client;
    client.handleEventsFor(&w);
    HWND h = w.handle();
    WinSendMsg(h, WM_PAINT, nullptr, nullptr);
    WinSendMsg(h, WM_SETFOCUS, MPFROMHWND(h), MPFROMSHORT(1));
    // The low word 0xFFFF is sign-extended to -1, which as a ULONG reads 4294967295; the high word
    // 7 is ignored.
    WinSendMsg(h, WM_FOCUSCHANGE, MPFROMHWND(h), MPFROM2SHORT(0xFFFF, 7));
    WinSendMsg(h, WM_ACTIVATE, MPFROMSHORT(1), MPFROMHWND(h));
    WinSendMsg(h, WM_SIZE, MPFROM2SHORT(10, 20), MPFROM2SHORT(300, static_cast<USHORT>(-2)));
    // Only the low word is the timer id: 5 is logged and 9 is dropped.
    WinSendMsg(h, WM_TIMER, MPFROM2SHORT(5, 9), nullptr);
    WinSendMsg(h, WM_HELP, MPFROMSHORT(2000), nullptr);
    EXPECT_EQ(client.calls, (Log{"paint", "setFocus 1", "focusChange 4294967295", "activate 1",
                                 "size 300x-2 from 10x20", "timer 5", "help 2000"}));
    // client.reply defaults to 0, so each notification passes on to the window; WM_HELP was sent
    // last.
    EXPECT_EQ(receivedMsgs(h).back(), WM_HELP) << "not consumed: passed on";
    client.stopHandlingEventsFor(&w);
}

TEST_F(EventHandlerTest, DisabledClientHandlerLetsPaintThrough)
{
    TestWindow w(kRecordClass);
    Client client;
    // A reply of 1 would consume WM_PAINT, so the window receiving it shows that the disabled
    // handler was skipped entirely.
    client.reply = 1;
    client.handleEventsFor(&w);
    client.disable(&w);
    WinSendMsg(w.handle(), WM_PAINT, nullptr, nullptr);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(receivedMsgs(w.handle()).back(), WM_PAINT);
    client.stopHandlingEventsFor(&w);
}

TEST_F(EventHandlerTest, CloseThatIsRefusedDoesNothing)
{
    TestWindow w(kRecordClass);
    Client client;
    client.closeReply = 0;
    client.handleEventsFor(&w);
    EXPECT_EQ(WinSendMsg(w.handle(), WM_CLOSE, nullptr, nullptr), nullptr);
    EXPECT_EQ(client.calls, (Log{"close"}));
    EXPECT_NE(receivedMsgs(w.handle()).back(), WM_CLOSE) << "the system default must not run";
    OMsg waiting(0);
    // peekMsg returning false means the queue is empty: a refused close posts no WM_QUIT.
    EXPECT_FALSE(app->peekMsg(waiting)) << "no WM_QUIT";
    client.stopHandlingEventsFor(&w);
}

TEST_F(EventHandlerTest, DefaultCloseEndsTheMessageLoop)
{
    TestWindow w(kRecordClass);
    // The base class's own evClose is used here, and that lets the close go through.
    OClientEventHandler client;
    client.handleEventsFor(&w);
    ASSERT_TRUE(w.postMsg(OMsg(WM_CLOSE)));
    SpyStart(w.handle());
    // messageLoop returns 0 once WM_QUIT arrives, which happens only because the default close
    // handling posted it.
    EXPECT_EQ(app->messageLoop(), 0);
    EXPECT_EQ(spiedMsgs(w.handle()), (std::vector<ULONG>{WM_CLOSE})) << "WM_QUIT is not dispatched";
    EXPECT_NE(receivedMsgs(w.handle()).back(), WM_CLOSE);
    client.stopHandlingEventsFor(&w);
}

TEST(EventManager, Listeners)
{
    struct Listener : OEventListener {
        std::vector<LONG>* order;
        LONG id;
        // Each listener logs id * 100 + event type. The event below has type 3, so listener 7 logs
        // 703.
        void event(OEvent* e) override { order->push_back(id * 100 + e->type); }
    };
    std::vector<LONG> order;
    std::array<Listener, 9> listeners;
    for (LONG i = 0; i < 9; ++i)
        listeners[i].order = &order, listeners[i].id = i;

    OEventManager manager;
    OEvent event(3, 4, 5);
    EXPECT_EQ(manager.emSendEvent(&event), 0u) << "nobody to tell";
    for (LONG i = 0; i < 8; ++i)
        EXPECT_EQ(manager.emAddHandler(&listeners[i]), 1u);
    // The list holds 8 listeners, so the ninth is refused with 0.
    EXPECT_EQ(manager.emAddHandler(&listeners[8]), 0u);
    EXPECT_EQ(manager.queryCount(), 8);
    EXPECT_EQ(manager.emRemoveHandler(&listeners[1]), 1u);
    EXPECT_EQ(manager.emRemoveHandler(&listeners[1]), 0u);
    // Adding listener 0 a second time returns 1 but adds no second entry.
    EXPECT_EQ(manager.emAddHandler(&listeners[0]), 1u);
    EXPECT_EQ(manager.queryCount(), 7) << "already registered: unchanged";

    EXPECT_EQ(manager.emSendEvent(&event), 1u);
    // Removing listener 1 moved listener 7 into slot 1, so the broadcast order is 0, 7, 2, 3, 4,
    // 5, 6.
    EXPECT_EQ(order, (std::vector<LONG>{3, 703, 203, 303, 403, 503, 603})) << "the last took the removed place";
    order.clear();
    EXPECT_EQ(manager.emSendEvent(&event, nullptr), 0u);
    // A targeted send reaches listeners[8] even though it was never registered; a null target
    // gives 0.
    EXPECT_EQ(manager.emSendEvent(&event, &listeners[8]), 1u);
    EXPECT_EQ(order, (std::vector<LONG>{803}));
}
