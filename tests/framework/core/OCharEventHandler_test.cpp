/*
 * Checks how OCharEventHandler splits WM_CHAR into its key, keyDown, charKeyDown and
 * virtualKeyDown operations. KeyLog records each call, tagged with the lock states the event
 * reports, and marks the event processed in one chosen operation. Each case then compares the
 * recorded calls and checks whether WM_CHAR reached the record-class window procedure. Further
 * tests show that lock states belong to the handler across windows, and that a disabled handler
 * leaves keys undecoded.
 */
#include "fwtest.h"

#include "framework/core/OCharEventHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fwtest;

namespace {

// Logs each call with the lock flags the event carried; consumes the key in
// the named operation.
class KeyLog : public OCharEventHandler {
public:
    void key(OCharEvent& e) override { note("key", e); }
    void keyDown(OCharEvent& e) override { note("keyDown", e); }
    void charKeyDown(OCharEvent& e) override { note("char", e); }
    void virtualKeyDown(OCharEvent& e) override { note("vkey", e); }

    std::string consumeIn;
    std::vector<std::string> calls;

private:
    // An entry looks like "keyDown+num+caps". consumeIn is matched against the tag ("char",
    // "vkey"), not the method name.
    void note(const char* what, OCharEvent& e)
    {
        std::string entry = what;
        if (e.isNumLockOn())
            entry += "+num";
        if (e.isCapsLockOn())
            entry += "+caps";
        calls.push_back(entry);
        if (consumeIn == what)
            e.setProcessed();
    }
};

MRESULT sendChar(HWND hwnd, USHORT flags, USHORT ch, USHORT vk)
{
    // mp1 packs the flags, a repeat count of 1 and a scan code. mp2 packs the character and the
    // virtual key.
    return WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(flags, 1, 0x1C), MPFROM2SHORT(ch, vk));
}

using OCharEventHandlerTest = FwTest;

} // namespace

// Which operations a key reaches, and whether the message goes on to the
// window's own procedure.
TEST_F(OCharEventHandlerTest, KeysReachTheirOperations)
{
    struct Case {
        const char* what;
        USHORT flags;
        USHORT ch;
        USHORT vk;
        std::string consumeIn;
        // `calls` lists the expected operations in order. `passedOn` says whether the window
        // procedure saw WM_CHAR.
        std::vector<std::string> calls;
        bool passedOn;
    };
    // With both KC_CHAR and KC_VIRTUALKEY set, the virtual key wins and no char call is made. A
    // release reaches only key. Consuming the key stops every later operation and keeps the
    // message from the window.
    const Case cases[] = {
        {"character", KC_CHAR, 'a', 0, "", {"key", "keyDown", "char"}, true},
        {"virtual key with a character", KC_CHAR | KC_VIRTUALKEY, '\r', VK_NEWLINE, "", {"key", "keyDown", "vkey"},
         true},
        {"virtual key", KC_VIRTUALKEY, 0, VK_LEFT, "vkey", {"key", "keyDown", "vkey"}, false},
        {"release", KC_CHAR | KC_KEYUP, 'a', 0, "", {"key"}, true},
        {"consumed in key", KC_CHAR, 'a', 0, "key", {"key"}, false},
        {"consumed in keyDown", KC_CHAR, 'a', 0, "keyDown", {"key", "keyDown"}, false},
        {"no character, no virtual key", KC_SCANCODE, 0, 0, "", {"key", "keyDown"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass gets a new window and log, so neither the records nor the reached-message
        // history carry over from the previous case.
        TestWindow w(kRecordClass);
        KeyLog log;
        log.consumeIn = c.consumeIn;
        log.handleEventsFor(&w);
        MRESULT result = sendChar(w.handle(), c.flags, c.ch, c.vk);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(reached(w.handle(), WM_CHAR), c.passedOn);
        if (!c.passedOn) {
            // A consumed key answers the send with 1.
            EXPECT_EQ(LONGFROMMR(result), 1u);
        }
        log.stopHandlingEventsFor(&w);
    }
}

// Num Lock and Caps Lock with the toggle flag switch the state on for every
// later key of the handler, without it off again.
TEST_F(OCharEventHandlerTest, LockStatesFollowTheToggleFlag)
{
    TestWindow a(kRecordClass), b(kRecordClass);
    KeyLog log;
    log.handleEventsFor(&a);
    log.handleEventsFor(&b);

    sendChar(a.handle(), KC_VIRTUALKEY | KC_TOGGLE, 0, VK_NUMLOCK);
    sendChar(b.handle(), KC_CHAR, 'x', 0);  // the state belongs to the handler, not the window
    sendChar(a.handle(), KC_VIRTUALKEY | KC_TOGGLE, 0, VK_CAPSLOCK);
    sendChar(a.handle(), KC_CHAR, 'y', 0);
    // The Num Lock toggle event already carries +num, and so does the key sent to window b. Caps
    // Lock adds +caps in the same way. Num Lock without the toggle flag turns num off, so that
    // event and 'z' show only +caps.
    sendChar(a.handle(), KC_VIRTUALKEY, 0, VK_NUMLOCK);
    sendChar(a.handle(), KC_CHAR, 'z', 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"key+num", "keyDown+num", "vkey+num",                    //
                                                   "key+num", "keyDown+num", "char+num",                    //
                                                   "key+num+caps", "keyDown+num+caps", "vkey+num+caps",     //
                                                   "key+num+caps", "keyDown+num+caps", "char+num+caps",     //
                                                   "key+caps", "keyDown+caps", "vkey+caps",                 //
                                                   "key+caps", "keyDown+caps", "char+caps"}));
    log.stopHandlingEventsFor(&a);
    log.stopHandlingEventsFor(&b);
}

// A disabled handler passes keys on undecoded; other messages always go on.
TEST_F(OCharEventHandlerTest, DisabledAndOtherMessagesPassOn)
{
    TestWindow w(kRecordClass);
    KeyLog log;
    log.consumeIn = "key";
    log.handleEventsFor(&w);
    // disable is per window. While it is off, not even key runs, so consumeIn "key" cannot stop
    // WM_CHAR.
    log.disable(&w);
    sendChar(w.handle(), KC_CHAR, 'a', 0);
    log.enable(&w);
    // Sent after enable; a non-key message reaches the window without any handler call.
    WinSendMsg(w.handle(), WM_USER + 1, nullptr, nullptr);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(reached(w.handle(), WM_CHAR));
    EXPECT_TRUE(reached(w.handle(), WM_USER + 1));
    log.stopHandlingEventsFor(&w);
}
