// Threads: ordinals, creation, waiting, suspension.
//
// Host threads are detached pthreads; what callers see is our own record per
// thread. A thread made by DosCreateThread keeps its record after it ends
// until one DosWaitThread has reported it (like a child process until it is
// reaped), so waiting never races with the end of the thread.
//
// Suspension: pthreads cannot stop another thread, so DosSuspendThread sends
// the thread a signal whose handler parks it on a futex until
// DosResumeThread. A thread inside one of our locked sections only notes the
// request and parks when it leaves the section; a parked thread therefore
// never holds a kernel lock, and resuming takes no lock the parked thread
// could hold. The handler does nothing but atomics and futex calls.
#include "platform/kernel/thread.h"

#include "platform/api/automation.h"
#include "platform/api/dos.h"

#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>

namespace kernel {
namespace {

// Our own code (message loops, the session runner, sanitizer builds) needs
// more than the small stacks callers ask for.
constexpr size_t STACK_FLOOR = 1024 * 1024;

// Bits of ThreadRecord::stopped.
constexpr uint32_t PARKED = 1;
constexpr uint32_t BLOCKED = 2;
constexpr uint32_t ENDED = 4;

struct ThreadRecord {
    TID tid = 0;
    pthread_t thread{};
    bool created = false;  // by DosCreateThread: may be waited for
    bool ended = false;    // guarded by the table lock
    ULONG stackRequested = 0;
    ULONG stackActual = 0;
    std::atomic<uint32_t> suspended{0};  // 1 while a suspension is asked for
    std::atomic<uint32_t> stopped{0};    // PARKED | BLOCKED | ENDED
    std::atomic<uint32_t> changes{0};    // bumped after `stopped` or `suspended` changed
    std::atomic<uint32_t> watchers{0};   // suspenders waiting on `changes`
};

struct ThreadTable {
    std::mutex lock;
    std::condition_variable ended;  // a created thread has ended
    std::map<TID, std::shared_ptr<ThreadRecord>> threads;
    TID nextTid = 2;  // 1 is the main thread's
};

// Never destroyed: threads and static destructors may still call in at exit.
ThreadTable& table()
{
    static ThreadTable* t = new ThreadTable;
    return *t;
}

// What the signal handler reads must not need a lazy TLS allocation.
#define ZL_TLS __attribute__((tls_model("initial-exec"))) thread_local
ZL_TLS TID tlsTid = 0;
ZL_TLS ThreadRecord* tlsRecord = nullptr;
ZL_TLS std::atomic<int> tlsDepth{0};
ZL_TLS std::atomic<int> tlsPending{0};

long futex(std::atomic<uint32_t>* word, int op, uint32_t value)
{
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, nullptr, nullptr, 0);
}

void futexWait(std::atomic<uint32_t>* word, uint32_t expected) { futex(word, FUTEX_WAIT_PRIVATE, expected); }
void futexWakeAll(std::atomic<uint32_t>* word) { futex(word, FUTEX_WAKE_PRIVATE, INT32_MAX); }

void notifyWatchers(ThreadRecord* r)
{
    r->changes.fetch_add(1);
    if (r->watchers.load() != 0)
        futexWakeAll(&r->changes);
}

void setStopped(ThreadRecord* r, uint32_t bit)
{
    r->stopped.fetch_or(bit);
    notifyWatchers(r);
}

void clearStopped(ThreadRecord* r, uint32_t bit) { r->stopped.fetch_and(~bit); }

// Async-signal-safe: atomics and futex calls only.
void park(ThreadRecord* r)
{
    setStopped(r, PARKED);
    while (r->suspended.load() != 0)
        futexWait(&r->suspended, 1);
    clearStopped(r, PARKED);
}

int suspendSignal() { return SIGRTMIN + 4; }

void onSuspendSignal(int)
{
    int savedErrno = errno;
    if (ThreadRecord* r = tlsRecord) {
        if (tlsDepth.load() > 0)
            tlsPending.store(1);
        else
            park(r);
    }
    errno = savedErrno;
}

void installSuspendHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction sa = {};
        sa.sa_handler = onSuspendSignal;
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        sigaction(suspendSignal(), &sa, nullptr);
    });
}

void setSuspendSignalBlocked(bool blocked, sigset_t* old = nullptr)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, suspendSignal());
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, old);
}

void threadEnded(const std::shared_ptr<ThreadRecord>& rec)
{
    setSuspendSignalBlocked(true);  // no parking from here on
    tlsRecord = nullptr;
    semaphoresThreadEnded(rec->tid);
    {
        ThreadTable& t = table();
        KernelLock lk(t.lock);
        rec->ended = true;
        if (!rec->created)
            t.threads.erase(rec->tid);  // nobody can wait for it
        t.ended.notify_all();
    }
    setStopped(rec.get(), ENDED);
}

// Threads we did not create learn of their end through a thread_local
// destructor.
struct ForeignThreadAnchor {
    std::shared_ptr<ThreadRecord> record;
    ~ForeignThreadAnchor()
    {
        if (record)
            threadEnded(record);
    }
};
thread_local ForeignThreadAnchor tlsAnchor;

TID registerForeignThread()
{
    auto rec = std::make_shared<ThreadRecord>();
    rec->thread = pthread_self();
    tlsRecord = rec.get();  // before anyone can find it and signal it
    ThreadTable& t = table();
    {
        KernelLock lk(t.lock);
        rec->tid = gettid() == getpid() ? 1 : t.nextTid++;
        t.threads[rec->tid] = rec;
    }
    tlsTid = rec->tid;
    tlsAnchor.record = rec;
    return rec->tid;
}

struct StartBlock {
    std::shared_ptr<ThreadRecord> record;
    PFNTHREAD pfn;
    void* arg;
};

void* threadMain(void* p)
{
    std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(p));
    std::shared_ptr<ThreadRecord> rec = start->record;
    tlsTid = rec->tid;
    tlsRecord = rec.get();
    struct EndGuard {
        std::shared_ptr<ThreadRecord>& rec;
        ~EndGuard() { threadEnded(rec); }
    } endGuard{rec};
    // The creator kept the signal blocked until the record was in place.
    setSuspendSignalBlocked(false);
    if (rec->suspended.load() != 0)
        park(rec.get());  // CREATE_SUSPENDED
    PFNTHREAD pfn = start->pfn;
    void* arg = start->arg;
    start.reset();
    pfn(arg);
    return nullptr;
}

size_t hostStackSize(ULONG requested)
{
    size_t size = std::max<size_t>({requested, STACK_FLOOR, static_cast<size_t>(PTHREAD_STACK_MIN)});
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// A record that can still be signalled; null when there is none.
std::shared_ptr<ThreadRecord> findLive(ThreadTable& t, TID tid)
{
    auto it = t.threads.find(tid);
    if (it == t.threads.end() || it->second->ended)
        return nullptr;
    return it->second;
}

} // namespace

TID currentTid()
{
    if (tlsTid != 0)
        return tlsTid;
    return registerForeignThread();
}

KernelSection::KernelSection() { tlsDepth.fetch_add(1); }

KernelSection::~KernelSection()
{
    if (tlsDepth.fetch_sub(1) != 1 || tlsPending.exchange(0) == 0)
        return;
    if (ThreadRecord* r = tlsRecord; r && r->suspended.load() != 0)
        park(r);
}

BlockedInKernel::BlockedInKernel()
{
    if (tlsRecord)
        setStopped(tlsRecord, BLOCKED);
}

BlockedInKernel::~BlockedInKernel()
{
    if (tlsRecord)
        clearStopped(tlsRecord, BLOCKED);
}

Deadline::Deadline(ULONG timeoutMs)
{
    if (timeoutMs == SEM_IMMEDIATE_RETURN)
        immediate = true;
    else if (timeoutMs != SEM_INDEFINITE_WAIT)
        until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace kernel

using namespace kernel;

APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, void* arg, ULONG flags, ULONG cbStack)
{
    if (!ptid || !pfn || (flags & ~CREATE_SUSPENDED) != 0)
        return ERROR_INVALID_PARAMETER;
    auto rec = std::make_shared<ThreadRecord>();
    rec->created = true;
    rec->stackRequested = cbStack;
    size_t stack = hostStackSize(cbStack);
    rec->stackActual = static_cast<ULONG>(std::min<size_t>(stack, 0xFFFFFFFF));
    if (flags & CREATE_SUSPENDED)
        rec->suspended.store(1);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (pthread_attr_setstacksize(&attr, stack) != 0) {
        pthread_attr_destroy(&attr);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    auto* start = new StartBlock{rec, pfn, arg};
    ThreadTable& t = table();
    int rc;
    {
        // The new thread cannot end, nor be signalled, before it is listed.
        KernelLock lk(t.lock);
        rec->tid = t.nextTid++;
        sigset_t oldMask;
        setSuspendSignalBlocked(true, &oldMask);
        rc = pthread_create(&rec->thread, &attr, threadMain, start);
        pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
        if (rc == 0)
            t.threads[rec->tid] = rec;
    }
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete start;
        return rc == EAGAIN ? ERROR_MAX_THRD_REACHED : ERROR_NOT_ENOUGH_MEMORY;
    }
    *ptid = rec->tid;
    return NO_ERROR;
}

APIRET DosWaitThread(PTID ptid, ULONG option)
{
    if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT))
        return ERROR_INVALID_PARAMETER;
    TID self = currentTid();
    TID wanted = *ptid;
    if (wanted == self)
        return ERROR_INVALID_THREADID;
    ThreadTable& t = table();
    KernelLock lk(t.lock);
    for (;;) {
        bool waitable = false;
        for (auto it = wanted ? t.threads.find(wanted) : t.threads.begin(); it != t.threads.end(); ++it) {
            ThreadRecord& r = *it->second;
            if (r.created && r.tid != self) {
                waitable = true;
                if (r.ended) {
                    *ptid = r.tid;
                    t.threads.erase(it);
                    return NO_ERROR;
                }
            }
            if (wanted)
                break;
        }
        if (!waitable)
            return ERROR_INVALID_THREADID;
        if (option == DCWW_NOWAIT)
            return ERROR_THREAD_NOT_TERMINATED;
        BlockedInKernel blocked;
        t.ended.wait(lk.lock);
    }
}

APIRET DosSuspendThread(TID tid)
{
    std::shared_ptr<ThreadRecord> rec;
    ThreadTable& t = table();
    {
        KernelLock lk(t.lock);
        rec = findLive(t, tid);
        if (!rec)
            return ERROR_INVALID_THREADID;
        if (rec->suspended.exchange(1) != 0)
            return NO_ERROR;  // not counted
        installSuspendHandler();
        pthread_kill(rec->thread, suspendSignal());
    }
    // The caller itself parks as the section above ends. For another thread,
    // return once it is parked, blocked in the kernel or gone.
    if (rec.get() != tlsRecord) {
        rec->watchers.fetch_add(1);
        for (;;) {
            uint32_t seen = rec->changes.load();
            if (rec->stopped.load() != 0 || rec->suspended.load() == 0)
                break;
            futexWait(&rec->changes, seen);
        }
        rec->watchers.fetch_sub(1);
    }
    return NO_ERROR;
}

APIRET DosResumeThread(TID tid)
{
    std::shared_ptr<ThreadRecord> rec;
    {
        ThreadTable& t = table();
        KernelLock lk(t.lock);
        rec = findLive(t, tid);
        if (!rec)
            return ERROR_INVALID_THREADID;
        if (rec->suspended.exchange(0) == 0)
            return ERROR_NOT_FROZEN;
    }
    futexWakeAll(&rec->suspended);
    notifyWatchers(rec.get());  // a suspender still waiting gives up
    return NO_ERROR;
}

TID DosQueryCurrentThreadId() { return currentTid(); }

APIRET AutoQueryThreadStack(TID tid, PULONG pcbRequested, PULONG pcbActual)
{
    ThreadTable& t = table();
    KernelLock lk(t.lock);
    auto it = t.threads.find(tid);
    if (it == t.threads.end() || !it->second->created)
        return ERROR_INVALID_THREADID;
    if (pcbRequested)
        *pcbRequested = it->second->stackRequested;
    if (pcbActual)
        *pcbActual = it->second->stackActual;
    return NO_ERROR;
}
