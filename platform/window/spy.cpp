// The message spy. Delivery checks one atomic flag; only while something is
// watched does it take the spy's own lock.
#include "platform/api/spy.h"
#include "platform/window/wmstate.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace plat::wm {

// True while any window or every window is being watched; written only under the spy's lock, with
// relaxed order.
std::atomic<bool> g_spyActive{false};

namespace {

// A runaway test must not eat the machine.
constexpr size_t kMaxRecords = 1u << 20;

struct Spy {
    std::mutex mutex;
    bool all = false;
    std::unordered_set<HWND> watched;
    std::vector<SPYMSG> log;
};

Spy& spy()
{
    // Never deleted, so it stays usable during static destruction.
    static Spy* s = new Spy;
    return *s;
}

void updateActive(Spy& s)
{
    g_spyActive.store(s.all || !s.watched.empty(), std::memory_order_relaxed);
}

} // namespace

void spyRecord(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG fl)
{
    Spy& s = spy();
    std::lock_guard<std::mutex> lk(s.mutex);
    // Records are dropped silently once the log holds kMaxRecords entries.
    if ((s.all || s.watched.count(hwnd)) && s.log.size() < kMaxRecords)
        s.log.push_back(SPYMSG{hwnd, msg, mp1, mp2, fl});
}

} // namespace plat::wm

using namespace plat;
using namespace plat::wm;

BOOL SpyStart(HWND hwnd)
{
    Spy& s = spy();
    std::lock_guard<std::mutex> lk(s.mutex);
    // A null handle means every window.
    if (hwnd)
        s.watched.insert(hwnd);
    else
        s.all = true;
    updateActive(s);
    return TRUE;
}

BOOL SpyStop(HWND hwnd)
{
    Spy& s = spy();
    std::lock_guard<std::mutex> lk(s.mutex);
    // A null handle stops all watching; the log is kept until SpyClear.
    if (hwnd) {
        s.watched.erase(hwnd);
    } else {
        s.all = false;
        s.watched.clear();
    }
    updateActive(s);
    return TRUE;
}

ULONG SpyQueryMsgs(HWND hwnd, PSPYMSG pmsg, ULONG cMax)
{
    Spy& s = spy();
    std::lock_guard<std::mutex> lk(s.mutex);
    ULONG total = 0;
    // Counts every matching record even past cMax, so a call with a null buffer returns the size
    // needed; with seven matches and cMax 5, five are copied and 7 is returned.
    for (const SPYMSG& m : s.log) {
        if (hwnd && m.hwnd != hwnd)
            continue;
        if (pmsg && total < cMax)
            pmsg[total] = m;
        ++total;
    }
    return total;
}

void SpyClear()
{
    Spy& s = spy();
    std::lock_guard<std::mutex> lk(s.mutex);
    s.log.clear();
}
