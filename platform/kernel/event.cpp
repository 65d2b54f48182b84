// Event semaphores: manual reset with a post count.
#include "platform/kernel/semaphore.h"

using namespace kernel;

APIRET DosCreateEventSem(PCSZ pszName, PHEV phev, ULONG flAttr, BOOL fState)
{
    if (!phev || !validPlainAttributes(flAttr))
        return ERROR_INVALID_PARAMETER;
    // The semaphore starts with a post count of 1 or 0, depending on fState.
    auto sem = std::make_unique<Semaphore>(SemKind::Event);
    sem->posts = fState ? 1 : 0;
    SemLock lk;
    return createSemaphore(lk, pszName, std::move(sem), phev);
}

APIRET DosOpenEventSem(PCSZ pszName, PHEV phev)
{
    if (!phev)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    return openSemaphore(lk, pszName, SemKind::Event, phev);
}

APIRET DosCloseEventSem(HEV hev)
{
    SemLock lk;
    return closeSemaphore(lk, hev, SemKind::Event);
}

APIRET DosPostEventSem(HEV hev)
{
    SemLock lk;
    Semaphore* s = lk.find(hev, SemKind::Event);
    if (!s)
        return ERROR_INVALID_HANDLE;
    // The post count is capped at 0xFFFF; a post at the cap is refused and changes nothing.
    if (s->posts == 0xFFFF)
        return ERROR_TOO_MANY_POSTS;
    ++s->posts;
    // The generation wakes waiters that started before this post, even if a reset brings the count
    // back to zero before they run.
    ++s->generation;
    lk.notifyAll();
    // The post is still counted when an earlier one was not yet reset; the return code only
    // reports that case.
    return s->posts > 1 ? ERROR_ALREADY_POSTED : NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, PULONG pulPostCt)
{
    SemLock lk;
    Semaphore* s = lk.find(hev, SemKind::Event);
    if (!s)
        return ERROR_INVALID_HANDLE;
    // The count is reported even when the semaphore turns out to be already reset.
    if (pulPostCt)
        *pulPostCt = s->posts;
    if (s->posts == 0)
        return ERROR_ALREADY_RESET;
    s->posts = 0;
    return NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout)
{
    SemLock lk;
    Semaphore* s = lk.find(hev, SemKind::Event);
    if (!s)
        return ERROR_INVALID_HANDLE;
    uint64_t startGeneration = s->generation;
    ++s->waiters;  // keeps s alive: a busy semaphore cannot be closed
    // The wait ends when the semaphore is posted now, or was posted at any time since the wait
    // began, as the changed generation shows. A false result means the timeout passed first.
    bool posted = lk.wait(ulTimeout, [&] { return s->posts > 0 || s->generation != startGeneration; });
    --s->waiters;
    return posted ? NO_ERROR : ERROR_TIMEOUT;
}

APIRET DosQueryEventSem(HEV hev, PULONG pulPostCt)
{
    if (!pulPostCt)
        return ERROR_INVALID_PARAMETER;
    SemLock lk;
    Semaphore* s = lk.find(hev, SemKind::Event);
    if (!s)
        return ERROR_INVALID_HANDLE;
    *pulPostCt = s->posts;
    return NO_ERROR;
}
