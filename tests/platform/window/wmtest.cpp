/*
 * Helpers shared by the window tests. WmTest::SetUp opens an anchor block and queue, clears the
 * script, registers kTestClass with testProc and kTestWindowData bytes, then stops and empties the
 * spy; TearDown undoes this in reverse. testProc offers each message to the single global script
 * first and falls back to WinDefWindowProc. spyLog reads the spy's records, and sameSequence
 * compares them entry by entry against expected Msg values, treating ANY as a wildcard, and prints
 * the whole log on failure. waitFor polls a condition, and drain fetches and dispatches until the
 * queue is empty.
 */
#include "wmtest.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

namespace wmtest {

namespace {

// One script serves every window of the test class on every thread; setScript replaces it
// outright.
Script g_script;

} // namespace

std::string msgName(ULONG msg)
{
    static const std::map<ULONG, const char*> names = {
        {WM_NULL, "WM_NULL"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SHOW, "WM_SHOW"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ADJUSTWINDOWPOS, "WM_ADJUSTWINDOWPOS"},
        {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"},
        {WM_QUERYWINDOWPARAMS, "WM_QUERYWINDOWPARAMS"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_HELP, "WM_HELP"},
        {WM_PAINT, "WM_PAINT"},
        {WM_TIMER, "WM_TIMER"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_PRESPARAMCHANGED, "WM_PRESPARAMCHANGED"},
        {WM_CONTROL, "WM_CONTROL"},
        {WM_FOCUSCHANGE, "WM_FOCUSCHANGE"},
        {WM_CHAR, "WM_CHAR"},
        {WM_CONTROLPOINTER, "WM_CONTROLPOINTER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"},
        {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON1CLICK, "WM_BUTTON1CLICK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
        {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
        {WM_BUTTON2CLICK, "WM_BUTTON2CLICK"},
        {WM_BUTTON3DOWN, "WM_BUTTON3DOWN"},
        {WM_BUTTON3UP, "WM_BUTTON3UP"},
        {WM_BUTTON3DBLCLK, "WM_BUTTON3DBLCLK"},
        {WM_BUTTON3CLICK, "WM_BUTTON3CLICK"},
        {WM_BEGINDRAG, "WM_BEGINDRAG"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_MENUEND, "WM_MENUEND"},
    };
    auto it = names.find(msg);
    if (it != names.end())
        return it->second;
    std::ostringstream os;
    // Messages without a name are shown as an offset from WM_USER when at or above it, otherwise
    // in hex.
    if (msg >= WM_USER)
        os << "WM_USER+" << (msg - WM_USER);
    else
        os << "msg 0x" << std::hex << msg;
    return os.str();
}

std::string describe(const SPYMSG& m)
{
    std::ostringstream os;
    os << msgName(m.msg) << (m.fl == SPY_SENT ? " sent" : " posted") << " to " << m.hwnd << " (mp1 " << m.mp1
       << ", mp2 " << m.mp2 << ")";
    return os.str();
}

std::vector<SPYMSG> spyLog(HWND hwnd, const std::vector<ULONG>& only)
{
    // The first call, with no buffer, is used for the count; the second fills the buffer, and
    // resize keeps only as many entries as it reports.
    std::vector<SPYMSG> all(SpyQueryMsgs(hwnd, nullptr, 0));
    all.resize(SpyQueryMsgs(hwnd, all.data(), static_cast<ULONG>(all.size())));
    if (only.empty())
        return all;
    std::vector<SPYMSG> out;
    for (const SPYMSG& m : all)
        if (std::find(only.begin(), only.end(), m.msg) != only.end())
            out.push_back(m);
    return out;
}

::testing::AssertionResult sameSequence(const std::vector<SPYMSG>& log, const std::vector<Msg>& expected,
                                        HWND defaultHwnd)
{
    std::ostringstream all;
    for (const SPYMSG& m : log)
        all << "\n    " << describe(m);
    // Runs to the longer length so that a missing or an extra message is reported, each with the
    // full log.
    for (size_t i = 0; i < std::max(log.size(), expected.size()); ++i) {
        if (i >= log.size())
            return ::testing::AssertionFailure()
                   << "missing message " << i << ": " << msgName(expected[i].msg) << "; log:" << all.str();
        if (i >= expected.size())
            return ::testing::AssertionFailure() << "extra message " << i << ": " << describe(log[i])
                                                 << "; log:" << all.str();
        const Msg& e = expected[i];
        const SPYMSG& m = log[i];
        // A Msg hwnd of 0 means defaultHwnd; when that is 0 too, as when spying on all windows,
        // the window is not compared.
        HWND hwnd = e.hwnd ? e.hwnd : defaultHwnd;
        // msg and fl are always compared; mp1 and mp2 only when not ANY.
        if (m.msg != e.msg || m.fl != e.fl || (hwnd && m.hwnd != hwnd) || (e.mp1 != ANY && m.mp1 != e.mp1) ||
            (e.mp2 != ANY && m.mp2 != e.mp2)) {
            SPYMSG want{hwnd, e.msg, e.mp1, e.mp2, e.fl};
            return ::testing::AssertionFailure() << "message " << i << ": expected " << describe(want) << ", got "
                                                 << describe(m) << "; log:" << all.str();
        }
    }
    return ::testing::AssertionSuccess();
}

void setScript(Script s)
{
    g_script = std::move(s);
}

MRESULT testProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A script result of nullopt lets the message fall through to WinDefWindowProc.
    if (g_script)
        if (std::optional<MRESULT> r = g_script(hwnd, msg, mp1, mp2))
            return *r;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND makeWindow(HWND parent, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id, HWND owner, HWND behind)
{
    return WinCreateWindow(parent, kTestClass, "", style, x, y, cx, cy, owner, behind, id, nullptr, nullptr);
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    auto end = std::chrono::steady_clock::now() + timeout;
    // done is checked at least once; between checks the loop sleeps 200 microseconds and gives
    // false once the timeout has passed.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // polling, not synchronising
    }
    return true;
}

std::vector<QMSG> drain(HAB hab)
{
    std::vector<QMSG> got;
    QMSG q;
    // A filter of 0, 0, 0 with PM_REMOVE takes any message; messages posted while dispatching are
    // fetched too, until a peek finds none.
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        got.push_back(q);
        WinDispatchMsg(hab, &q);
    }
    return got;
}

void WmTest::SetUp()
{
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    setScript(nullptr);
    // Every test starts with the test class registered anew and with the spy stopped and empty.
    ASSERT_TRUE(WinRegisterClass(hab, kTestClass, testProc, 0, kTestWindowData));
    SpyStop(0);
    SpyClear();
}

void WmTest::TearDown()
{
    setScript(nullptr);  // scripts capture the test body's locals
    SpyStop(0);
    SpyClear();
    // The queue goes before WinTerminate, the reverse of SetUp.
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

} // namespace wmtest
