/*
 * Slow paths of the futex lock and wake signal in the header: sleeping while the lock is
 * contended, waking one waiter on unlock, and waits on a sequence number, with or without a time
 * limit. All futexes are process-private.
 */
#include "platform/window/futexlock.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::wm {

namespace {

long futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* timeout)
{
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op | FUTEX_PRIVATE_FLAG, value, timeout, nullptr,
                   0);
}

} // namespace

void FutexLock::lockContended(uint32_t seen)
{
    // Mark the lock contended, so that its holder wakes a sleeper when done.
    if (seen != kContended)
        seen = state_.exchange(kContended, std::memory_order_acquire);
    while (seen != kFree) {
        futex(&state_, FUTEX_WAIT, kContended, nullptr);
        // Each retry stores kContended rather than kLocked, because another waiter may still sleep
        // and the next unlock must wake it.
        seen = state_.exchange(kContended, std::memory_order_acquire);
    }
}

void FutexLock::wakeOne()
{
    futex(&state_, FUTEX_WAKE, 1, nullptr);
}

void WakeSignal::sleep(uint32_t seen, int64_t timeoutMs)
{
    if (timeoutMs < 0) {
        futex(&seq_, FUTEX_WAIT, seen, nullptr);
        return;
    }
    // For example, 2500 ms becomes 2 s and 500000000 ns. FUTEX_WAIT treats this as a relative
    // timeout.
    timespec ts{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1000000};
    futex(&seq_, FUTEX_WAIT, seen, &ts);
}

void WakeSignal::wakeAll()
{
    futex(&seq_, FUTEX_WAKE, INT_MAX, nullptr);
}

} // namespace plat::wm
