// Mutex semaphores: recursive, owned by a thread ordinal.
#include "platform/kernel/semaphore.h"

#include <unistd.h>

using namespace kernel;

APIRET DosCreateMutexSem(PCSZ pszName, PHMTX phmtx, ULONG flAttr, BOOL fState)
{
    if (!phmtx || !validPlainAttributes(flAttr))
        return ERROR_INVALID_PARAMETER;
    auto sem = std::make_unique<Semaphore>(SemKind::Mutex);
    SemLock lk;
    if (fState) {
        sem->owner = lk.self();
        sem->requests = 1;
    }
    return createSemaphore(lk, pszName, std::move(sem), phmtx);
}

APIRET DosOpenMutexSem(PCSZ pszName, PHMTX phmtx)
{
    if (!phmtx)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    return openSemaphore(lk, pszName, SemKind::Mutex, phmtx);
}

APIRET DosCloseMutexSem(HMTX hmtx)
{
    SemLock lk;
    return closeSemaphore(lk, hmtx, SemKind::Mutex);
}

APIRET DosRequestMutexSem(HMTX hmtx, ULONG ulTimeout)
{
    SemLock lk;
    Semaphore* s = lk.find(hmtx, SemKind::Mutex);
    if (!s)
        return ERROR_INVALID_HANDLE;
    ++s->waiters;
    // The predicate also accepts the calling thread as owner, so the mutex is recursive. The
    // waiters count is raised only while this thread is inside the wait.
    bool free = lk.wait(ulTimeout, [&] { return s->owner == 0 || s->owner == lk.self(); });
    --s->waiters;
    return free ? takeMutex(*s, lk.self()) : ERROR_TIMEOUT;
}

APIRET DosReleaseMutexSem(HMTX hmtx)
{
    SemLock lk;
    Semaphore* s = lk.find(hmtx, SemKind::Mutex);
    if (!s)
        return ERROR_INVALID_HANDLE;
    // Only the owning thread may release. Each release undoes one request: after three requests,
    // the third release sets owner to 0 and wakes every waiter so each re-checks its predicate.
    if (s->owner != lk.self() || s->requests == 0)
        return ERROR_NOT_OWNER;
    if (--s->requests == 0) {
        s->owner = 0;
        lk.notifyAll();
    }
    return NO_ERROR;
}

APIRET DosQueryMutexSem(HMTX hmtx, PID* ppid, PTID ptid, PULONG pulCount)
{
    SemLock lk;
    Semaphore* s = lk.find(hmtx, SemKind::Mutex);
    if (!s)
        return ERROR_INVALID_HANDLE;
    // The owner field holds only a thread ordinal, so an owned mutex always reports this process's
    // id. An unowned one reports 0.
    if (ppid)
        *ppid = s->owner ? static_cast<PID>(getpid()) : 0;
    if (ptid)
        *ptid = s->owner;
    if (pulCount)
        *pulCount = s->requests;
    // The outputs are filled in before ERROR_SEM_OWNER_DIED is returned, so callers still get the
    // owner and count.
    return s->ownerDied ? ERROR_SEM_OWNER_DIED : NO_ERROR;
}
