// The window manager's lock and the waits of its threads, on futexes.
// Every call of the layer takes the lock, so it must be cheap: one atomic
// operation to take it and one to give it back while nobody waits.
#pragma once

#include <atomic>
#include <cstdint>

namespace plat::wm {

class FutexLock {
public:
    constexpr FutexLock() = default;
    FutexLock(const FutexLock&) = delete;
    FutexLock& operator=(const FutexLock&) = delete;

    void lock()
    {
        uint32_t expected = kFree;
        if (!state_.compare_exchange_strong(expected, kLocked, std::memory_order_acquire,
                                            std::memory_order_relaxed)) [[unlikely]]
            lockContended(expected);
    }
    void unlock()
    {
        if (state_.exchange(kFree, std::memory_order_release) == kContended) [[unlikely]]
            wakeOne();
    }

private:
    static constexpr uint32_t kFree = 0, kLocked = 1, kContended = 2;
    void lockContended(uint32_t seen);
    void wakeOne();
    std::atomic<uint32_t> state_{kFree};
};

// A thread's wake-up signal. The owner waits with the lock held (which the
// wait gives up meanwhile); others signal it with the lock held. A signal
// between giving up the lock and sleeping is not lost: the wait compares
// the sequence number it saw under the lock.
class WakeSignal {
public:
    // Sleeps until signalled or until timeoutMs passes (negative: no limit);
    // may also return early. `unlock` and `relock` give up and retake the lock.
    template <class Lk>
    void wait(Lk& lk, int64_t timeoutMs = -1)
    {
        uint32_t seen = seq_.load(std::memory_order_relaxed);
        sleeping_ = true;
        lk.unlock();
        sleep(seen, timeoutMs);
        lk.lock();
        sleeping_ = false;
    }
    void signal()
    {
        if (!sleeping_)
            return;  // it will look at its work before it sleeps again
        seq_.fetch_add(1, std::memory_order_release);
        wakeAll();
    }

private:
    void sleep(uint32_t seen, int64_t timeoutMs);
    void wakeAll();
    std::atomic<uint32_t> seq_{0};
    bool sleeping_ = false;  // under the lock
};

} // namespace plat::wm
