// The semaphore table shared by the event, mutex and multiple-wait files.
//
// One lock guards every semaphore, the name table and the critical section;
// one condition variable wakes every waiter on any change. A multiple wait
// watches several semaphores at once, and the programs built on this layer
// have a handful of threads, so one lock keeps the rules simple: each waiter
// re-checks its own condition under the lock.
#pragma once

#include "platform/api/dos.h"
#include "platform/kernel/thread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kernel {

enum class SemKind { Event, Mutex, MuxWait };

struct Semaphore {
    explicit Semaphore(SemKind k) : kind(k) {}

    SemKind kind;
    HSEM handle = 0;
    std::string name;     // upper-cased key in the name table, empty if unnamed
    ULONG opens = 1;      // the semaphore goes away with its last close
    ULONG waiters = 0;    // threads blocked on this very semaphore
    ULONG muxRefs = 0;    // multiple-wait semaphores that list it
    // Closed for good but still listed by a multiple-wait semaphore: its
    // handle is invalid, and the entry goes when the last list drops it.
    bool closed = false;

    // Event: post count, and a generation bumped by every post so that a
    // waiter notices a post that was reset again before it woke (a pulse).
    ULONG posts = 0;
    uint64_t generation = 0;

    // Mutex: owning thread and its request count.
    TID owner = 0;
    ULONG requests = 0;
    bool ownerDied = false;

    // Multiple wait.
    ULONG waitMode = 0;  // DCMW_WAIT_ANY or DCMW_WAIT_ALL
    std::vector<SEMRECORD> members;
};

struct SemTable;
SemTable& semTable();

// The semaphore lock, taken by every semaphore call. While another thread
// owns the critical section it waits until the section is left.
class SemLock {
public:
    SemLock();
    ~SemLock();
    SemLock(const SemLock&) = delete;
    SemLock& operator=(const SemLock&) = delete;

    TID self() const { return self_; }
    // The semaphore of that handle (and kind), or null.
    Semaphore* find(HSEM h) const;
    Semaphore* find(HSEM h, SemKind kind) const;
    // A member listed by a multiple-wait semaphore; it may be closed.
    Semaphore& member(HSEM h) const;
    // A multiple-wait semaphore no longer lists h.
    void dropMuxRef(HSEM h);
    // Waits (with the lock released) until ready() holds and no other thread
    // owns the critical section; false when the limit passed first.
    template <class Ready>
    bool wait(ULONG timeoutMs, Ready ready)
    {
        return Deadline(timeoutMs).wait(changed(), lk_, [&] { return gateOpen() && ready(); });
    }
    // Wakes every waiter to re-check its condition.
    void notifyAll();

private:
    bool gateOpen() const;
    std::condition_variable& changed() const;

    TID self_;
    KernelLock lk_;
};

// Entry points shared by the three kinds: the creation of the name, handle
// and table entry, opening by name or handle, and the final close.
APIRET createSemaphore(SemLock& lk, PCSZ name, std::unique_ptr<Semaphore> sem, HSEM* out);
APIRET openSemaphore(SemLock& lk, PCSZ name, SemKind kind, HSEM* inOut);
// Drops one open. The last close fails with ERROR_SEM_BUSY while a thread
// waits on the semaphore or another thread owns the mutex.
APIRET closeSemaphore(SemLock& lk, HSEM h, SemKind kind);

// Mutex rules the multiple wait shares: may `self` take it now, and take it.
bool mutexAvailable(const Semaphore& m, TID self);
APIRET takeMutex(Semaphore& m, TID self);

// Attribute check for event and mutex creation.
inline bool validPlainAttributes(ULONG flAttr) { return (flAttr & ~DC_SEM_SHARED) == 0; }

} // namespace kernel
