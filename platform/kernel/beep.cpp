// DosBeep: every beep is recorded for the automation interface and handed to
// the display backend's sink, if one is attached.
#include "platform/kernel/beep.h"

#include "platform/api/automation.h"
#include "platform/api/dos.h"
#include "platform/kernel/thread.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace kernel {
namespace {

// The most recent beeps; a long session must not grow the log without end.
constexpr size_t BEEP_LOG_SIZE = 4096;

struct BeepLog {
    std::mutex lock;
    std::deque<AUTOBEEP> beeps;
    std::atomic<BeepSink> sink{nullptr};
};

BeepLog& beepLog()
{
    static BeepLog* log = new BeepLog;  // static destructors may still beep
    return *log;
}

} // namespace

void setBeepSink(BeepSink sink) { beepLog().sink.store(sink); }

} // namespace kernel

using namespace kernel;

APIRET DosBeep(ULONG frequency, ULONG duration)
{
    if (frequency < BEEP_MIN_FREQUENCY || frequency > BEEP_MAX_FREQUENCY)
        return ERROR_INVALID_FREQUENCY;
    BeepLog& log = beepLog();
    {
        KernelLock lk(log.lock);
        if (log.beeps.size() == BEEP_LOG_SIZE)
            log.beeps.pop_front();
        log.beeps.push_back({frequency, duration});
    }
    if (BeepSink sink = log.sink.load())
        sink(frequency, duration);
    return NO_ERROR;
}

std::vector<AUTOBEEP> AutoQueryBeeps()
{
    BeepLog& log = beepLog();
    KernelLock lk(log.lock);
    return {log.beeps.begin(), log.beeps.end()};
}

void AutoClearBeeps()
{
    BeepLog& log = beepLog();
    KernelLock lk(log.lock);
    log.beeps.clear();
}
