// Thread bookkeeping that the kernel's other files share: the calling
// thread's ordinal, the locked sections that suspension must not break into,
// and the kernel waits a suspender may count as "stopped".
#pragma once

#include "platform/api/base.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace kernel {

// The calling thread's ordinal; a thread not made by DosCreateThread is
// registered here on its first call.
TID currentTid();

// A stretch of kernel code that holds a kernel lock. A suspension that
// arrives inside it is carried out when the outermost section ends, so a
// parked thread never holds one of our locks.
class KernelSection {
public:
    KernelSection();
    ~KernelSection();
    KernelSection(const KernelSection&) = delete;
    KernelSection& operator=(const KernelSection&) = delete;
};

// The calling thread is blocked in a kernel wait. It makes no progress, so a
// suspender need not wait for it to park; it parks when it leaves the kernel.
class BlockedInKernel {
public:
    BlockedInKernel();
    ~BlockedInKernel();
    BlockedInKernel(const BlockedInKernel&) = delete;
    BlockedInKernel& operator=(const BlockedInKernel&) = delete;
};

// A kernel mutex held inside a section (the section outlives the lock).
class KernelLock {
public:
    explicit KernelLock(std::mutex& m) : lock(m) {}
    KernelSection section;  // declared first: entered before, left after the lock
    std::unique_lock<std::mutex> lock;
};

// A wait limit in the API's terms: SEM_INDEFINITE_WAIT, SEM_IMMEDIATE_RETURN
// or milliseconds.
class Deadline {
public:
    explicit Deadline(ULONG timeoutMs);
    // Waits on cv until ready() holds; false when the limit passed first.
    template <class Ready>
    bool wait(std::condition_variable& cv, KernelLock& lk, Ready ready) const
    {
        if (ready())
            return true;
        if (immediate)
            return false;
        BlockedInKernel blocked;
        if (!until) {
            cv.wait(lk.lock, ready);
            return true;
        }
        return cv.wait_until(lk.lock, *until, ready);
    }

private:
    bool immediate = false;
    std::optional<std::chrono::steady_clock::time_point> until;
};

// Called for every registered thread when it ends (semaphore.cpp): its mutexes
// and the critical section are given up.
void semaphoresThreadEnded(TID tid);

} // namespace kernel
