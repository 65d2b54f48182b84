// Test support for the window manager: a fixture with an anchor block and a
// queue, a test class whose procedure tests can script, and message-sequence
// assertions through the spy.
#pragma once

#include "platform/api/spy.h"
#include "platform/api/win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wmtest {

// A parameter that the comparison ignores.
inline const MPARAM ANY = reinterpret_cast<MPARAM>(~static_cast<uintptr_t>(0) - 0x10);

struct Msg {
    ULONG msg;
    ULONG fl;  // SPY_SENT or SPY_POSTED
    MPARAM mp1 = ANY;
    MPARAM mp2 = ANY;
    HWND hwnd = 0;  // 0: the window the log was taken for
};

std::string msgName(ULONG msg);
std::string describe(const SPYMSG& m);

// The recorded messages of one window (0: all), optionally only those listed.
std::vector<SPYMSG> spyLog(HWND hwnd, const std::vector<ULONG>& only = {});

// Compares a log with the expected sequence; explains the first difference.
::testing::AssertionResult sameSequence(const std::vector<SPYMSG>& log, const std::vector<Msg>& expected,
                                        HWND defaultHwnd);

#define EXPECT_SEQUENCE(hwnd, only, ...) \
    EXPECT_TRUE(::wmtest::sameSequence(::wmtest::spyLog(hwnd, only), __VA_ARGS__, hwnd))

// Per-message behaviour of the test class; nullopt passes the message on to
// WinDefWindowProc. Set before threads start.
using Script = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;
void setScript(Script s);
MRESULT testProc(HWND, ULONG, MPARAM, MPARAM);

constexpr const char* kTestClass = "WmTestClass";
constexpr ULONG kTestWindowData = 16;

// Creates a window of the test class.
HWND makeWindow(HWND parent, ULONG style = WS_VISIBLE, LONG x = 0, LONG y = 0, LONG cx = 100, LONG cy = 100,
                ULONG id = 0, HWND owner = 0, HWND behind = HWND_TOP);

// Waits for a condition with a generous timeout, never by sleeping blindly.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Fetches and dispatches until the queue has nothing left; returns the
// messages fetched.
std::vector<QMSG> drain(HAB hab);

class WmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HAB hab = 0;
    HMQ hmq = 0;
};

} // namespace wmtest
