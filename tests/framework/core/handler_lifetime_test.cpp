// Handlers and windows that come and go while a message is on its way: a
// slot that detaches its handler, deletes its window, or a window deleted
// with handlers still attached.
#include "fwtest.h"

#include "framework/controls/OButton.h"
#include "framework/core/OCharEventHandler.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OEventManager.h"
#include "framework/core/OPointerEventHandler.h"
#include "framework/core/OUserEventHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

// What a slot does before it lets its message go on.
using Action = std::function<void(OEventHandler*)>;

class CommandSlot : public OCommandEventHandler {
public:
    Action act;
    ULONG evCommand(OCommandEvent&) override { return act(this), 0; }
};

class UserSlot : public OUserEventHandler {
public:
    Action act;
    ULONG evUser(const OMsg&) override { return act(this), 0; }
};

class ClientSlot : public OClientEventHandler {
public:
    Action act;
    ULONG evHelp(USHORT) override { return act(this), 0; }
};

class CharSlot : public OCharEventHandler {
public:
    Action act;
    void key(OCharEvent&) override { act(this); }
    void charKeyDown(OCharEvent&) override {}
    void virtualKeyDown(OCharEvent&) override {}
};

class PointerSlot : public OPointerEventHandler {
public:
    Action act;
    void evButton1Down(OMouseEvent&) override { act(this); }
};

class ButtonSlot : public OButtonEventHandler {
public:
    Action act;
    ULONG evButtonClicked(OButton*) override { return act(this), 0; }
};

// Every family that lets a message go on after its slot ran, with a message
// that reaches that slot.
struct Family {
    const char* name;
    std::function<std::unique_ptr<OEventHandler>(Action)> make;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

template <class Slot>
std::unique_ptr<OEventHandler> make(Action act)
{
    auto slot = std::make_unique<Slot>();
    slot->act = std::move(act);
    return slot;
}

std::vector<Family> families()
{
    return {
        {"command", make<CommandSlot>, WM_COMMAND, MPFROMSHORT(5), MPFROM2SHORT(CMDSRC_MENU, 0)},
        {"user", make<UserSlot>, WM_USER + 1, nullptr, nullptr},
        {"client", make<ClientSlot>, WM_HELP, MPFROMSHORT(7), nullptr},
        {"char", make<CharSlot>, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0x1E), MPFROM2SHORT('a', 0)},
        {"pointer", make<PointerSlot>, WM_BUTTON1DOWN, MPFROM2SHORT(3, 4), nullptr},
        {"button", make<ButtonSlot>, WM_COMMAND, MPFROMSHORT(5), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0)},
    };
}

// Counts the messages that reach it; consumes nothing.
class Seen : public OEventHandler {
public:
    explicit Seen(ULONG msg) : msg(msg) {}
    OMsgResult event(LONG index, OWindow*, const OMsg& m) override
    {
        count += m.msg() == msg;
        return chain(index, m);
    }
    ULONG msg;
    int count = 0;
};

size_t countOf(HWND hwnd, ULONG msg)
{
    size_t n = 0;
    for (ULONG m : receivedMsgs(hwnd))
        n += m == msg;
    return n;
}

using HandlerLifetimeTest = FwTest;

} // namespace

// A slot that detaches its handler from the window and lets the message go
// on: the message goes on through that window's chain, never into the chain
// of another window the handler serves (whose entry fills the freed place),
// and is never dropped.
TEST_F(HandlerLifetimeTest, ASlotThatDetachesItsHandlerPassesTheMessageOnItsOwnChain)
{
    for (const Family& f : families()) {
        for (bool servesAnother : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (servesAnother ? ", serving another window" : ", alone"));
            TestWindow w(kRecordClass), other(kRecordClass);
            std::vector<std::string> log;
            Probe after("after", &log), otherAfter("other", &log);
            after.attach(&w);
            otherAfter.attach(&other);
            auto handler = f.make([&](OEventHandler* self) { self->stopHandlingEventsFor(&w); });
            handler->handleEventsFor(&w);
            if (servesAnother)
                handler->handleEventsFor(&other);

            WinSendMsg(w.handle(), f.msg, f.mp1, f.mp2);
            EXPECT_EQ(countOf(w.handle(), f.msg), 1u) << "the window it was sent to gets it";
            EXPECT_EQ(countOf(other.handle(), f.msg), 0u) << "no other window gets it";
            EXPECT_EQ(w.queryFirstEventHandler(), &after);
            handler->stopHandlingEventsFor(&other);
        }
    }
}

// The slot detaches the next handler as well: the message skips it, and the
// handler after it still sees the message.
TEST_F(HandlerLifetimeTest, HandlersDetachedOnTheWayAreSkipped)
{
    TestWindow w(kRecordClass);
    std::vector<std::string> log;
    Probe last("last", &log), middle("middle", &log);
    last.attach(&w);
    middle.attach(&w);
    UserSlot first;
    first.act = [&](OEventHandler* self) {
        self->stopHandlingEventsFor(&w);
        middle.stopHandlingEventsFor(&w);
    };
    first.handleEventsFor(&w);
    WinSendMsg(w.handle(), WM_USER + 1, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    EXPECT_EQ(countOf(w.handle(), WM_USER + 1), 1u);
}

// A slot that deletes the window object (which detaches its handlers) ends
// the message there: nothing touches the object afterwards.
TEST_F(HandlerLifetimeTest, ASlotThatDeletesItsWindowEndsTheMessage)
{
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        auto* w = new TestWindow(kRecordClass);
        HWND hwnd = w->handle();
        Seen after(f.msg);
        after.handleEventsFor(w);
        auto handler = f.make([&](OEventHandler*) { delete w; });
        handler->handleEventsFor(w);
        WinSendMsg(hwnd, f.msg, f.mp1, f.mp2);
        EXPECT_FALSE(WinIsWindow(app->handle(), hwnd));
        EXPECT_EQ(after.count, 0);
        EXPECT_EQ(countOf(hwnd, f.msg), 0u);
    }
}

// evClose may detach its handler or delete the window; the default answer
// still ends the thread's message loop.
TEST_F(HandlerLifetimeTest, CloseSurvivesItsHandlerLeaving)
{
    for (bool deleteWindow : {false, true}) {
        SCOPED_TRACE(deleteWindow ? "window deleted" : "handler detached");
        struct Closing : OClientEventHandler {
            std::function<void()> act;
            ULONG evClose() override { return act(), 1; }
        } client;
        auto* w = new TestWindow(kRecordClass);
        HWND hwnd = w->handle();
        client.act = [&] {
            if (deleteWindow)
                delete w;
            else
                client.stopHandlingEventsFor(w);
        };
        client.handleEventsFor(w);
        EXPECT_EQ(WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr), nullptr);
        OMsg waiting(0);
        ASSERT_TRUE(app->peekMsg(waiting));
        EXPECT_EQ(waiting.msg(), WM_QUIT);
        drain();
        if (!deleteWindow)
            delete w;
    }
}

// A window object deleted while handlers still serve it leaves them no
// pointer to it; the handlers go on serving their other windows.
TEST_F(HandlerLifetimeTest, DeletingAWindowDetachesItsHandlers)
{
    struct Counting : OUserEventHandler {
        LONG served() const { return queryWindowCount(); }
        int calls = 0;
        ULONG evUser(const OMsg&) override { return ++calls, 0; }
    } a, b;
    TestWindow kept(kRecordClass);
    auto* gone = new TestWindow(kRecordClass);
    a.handleEventsFor(gone);
    a.handleEventsFor(&kept);
    b.handleEventsFor(gone);
    delete gone;
    EXPECT_EQ(a.served(), 1);
    EXPECT_EQ(b.served(), 0);
    WinSendMsg(kept.handle(), WM_USER + 1, nullptr, nullptr);
    EXPECT_EQ(a.calls, 1);
    a.stopHandlingEventsFor(&kept);
}

// A handler deleted while attached leaves the chains of its windows.
TEST_F(HandlerLifetimeTest, DeletingAHandlerDetachesIt)
{
    TestWindow w(kRecordClass);
    std::vector<std::string> log;
    Probe last("last", &log);
    last.attach(&w);
    auto* users = new UserSlot;
    users->act = [](OEventHandler*) {};
    users->handleEventsFor(&w);
    delete users;
    EXPECT_EQ(w.queryFirstEventHandler(), &last);
    EXPECT_EQ(last.queryPrevEventHandler(&w), nullptr);
    WinSendMsg(w.handle(), WM_USER + 1, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
}

// Listeners that remove themselves or others while an event is sent: every
// listener still registered hears it once, a removed one not at all.
TEST(EventManagerLifetime, ListenersLeavingDuringASend)
{
    struct Listener : OEventListener {
        std::vector<int>* heard;
        int id;
        std::function<void()> act;
        void event(OEvent*) override
        {
            heard->push_back(id);
            if (act)
                act();
        }
    };
    std::vector<int> heard;
    Listener l[4];
    OEventManager manager;
    for (int i = 0; i < 4; ++i) {
        l[i].heard = &heard;
        l[i].id = i;
        manager.emAddHandler(&l[i]);
    }
    l[0].act = [&] { manager.emRemoveHandler(&l[0]); };
    l[1].act = [&] { manager.emRemoveHandler(&l[2]); };
    OEvent event(1);
    manager.emSendEvent(&event);
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 3}));
    heard.clear();
    manager.emSendEvent(&event);
    EXPECT_EQ(heard, (std::vector<int>{3, 1}));
}
