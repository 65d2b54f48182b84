/*
 * Wraps the system's event, mutex and mux-wait semaphores, each object owning one handle in hsem_,
 * where 0 means none. Named semaphores get the "\SEM32\" prefix through semName. System results
 * are cut to 16 bits, and FAILED marks create or open failures, including names refused locally.
 */
#include "framework/services/OSemaphore.h"

#include <cstdio>

namespace {

constexpr USHORT FAILED = 0xffff;

USHORT cut(APIRET rc) { return static_cast<USHORT>(rc); }

// "\SEM32\" + name. A name that does not fit is refused, never cut.
constexpr size_t SEM_NAME_MAX = 127;
using SemName = char[SEM_NAME_MAX + 1];

bool semName(const char* name, SemName& out)
{
    int n = std::snprintf(out, sizeof out, "\\SEM32\\%s", name);
    // The 7-character prefix leaves room for names of up to 120 characters: "ready" becomes
    // "\SEM32\ready".
    return n >= 0 && static_cast<size_t>(n) <= SEM_NAME_MAX;
}

} // namespace

// ---------------------------------------------------------------------------
// OEventSem

OEventSem::OEventSem() { create(nullptr); }

OEventSem::OEventSem(const OBitFlag& attr)
{
    // Unnamed, created in the reset state with the given attributes.
    if (DosCreateEventSem(nullptr, &hsem_, attr(), FALSE) != NO_ERROR)
        hsem_ = 0;
}

OEventSem::OEventSem(const char* name, ULONG createSwitch)
{
    // Nonzero creates the named semaphore; zero opens an existing one.
    if (createSwitch)
        create(name);
    else
        open(name);
}

OEventSem::~OEventSem() { close(); }

USHORT OEventSem::create(const char* name)
{
    // Closing first means a failed create leaves no handle rather than the old one.
    close();
    SemName full;
    if (name && !semName(name, full))
        return FAILED;
    if (DosCreateEventSem(name ? full : nullptr, &hsem_, 0, FALSE) != NO_ERROR) {
        hsem_ = 0;
        return FAILED;
    }
    return 0;
}

USHORT OEventSem::open(const char* name)
{
    close();
    SemName full;
    // Only a named semaphore can be opened, so null is refused.
    if (!name || !semName(name, full))
        return FAILED;
    if (DosOpenEventSem(full, &hsem_) != NO_ERROR) {
        hsem_ = 0;
        return FAILED;
    }
    return 0;
}

USHORT OEventSem::close()
{
    if (hsem_ != 0) {
        DosCloseEventSem(hsem_);
        hsem_ = 0;
    }
    return 0;
}

USHORT OEventSem::reset()
{
    ULONG count;
    // Discards the post count.
    return reset(&count);
}

USHORT OEventSem::reset(ULONG* postCount) { return cut(DosResetEventSem(hsem_, postCount)); }

USHORT OEventSem::post() { return cut(DosPostEventSem(hsem_)); }

USHORT OEventSem::wait() { return wait(SEM_INDEFINITE_WAIT); }

USHORT OEventSem::wait(ULONG ms) { return cut(DosWaitEventSem(hsem_, ms)); }

USHORT OEventSem::pulse()
{
    // No other semaphore call of the process comes between post and reset.
    DosEnterCritSec();
    DosPostEventSem(hsem_);
    ULONG count;
    APIRET rc = DosResetEventSem(hsem_, &count);
    DosExitCritSec();
    // The reset's code is returned; the post's result is not checked.
    return cut(rc);
}

// ---------------------------------------------------------------------------
// OMutexSem

OMutexSem::OMutexSem() : OMutexSem(nullptr) {}

OMutexSem::OMutexSem(const char* name)
{
    SemName full;
    // A name that does not fit returns without creating a semaphore.
    if (name && !semName(name, full))
        return;
    // Created unowned; a null name makes it unnamed.
    if (DosCreateMutexSem(name ? full : nullptr, &hsem_, 0, FALSE) != NO_ERROR)
        hsem_ = 0;
}

OMutexSem::~OMutexSem()
{
    if (hsem_ != 0)
        DosCloseMutexSem(hsem_);
}

USHORT OMutexSem::request(ULONG ms) { return cut(DosRequestMutexSem(hsem_, ms)); }

USHORT OMutexSem::request() { return request(SEM_INDEFINITE_WAIT); }

USHORT OMutexSem::release() { return cut(DosReleaseMutexSem(hsem_)); }

// ---------------------------------------------------------------------------
// OMuxWaitSem

OMuxWaitSem::OMuxWaitSem(const OBitFlag& attr)
{
    // Created with no semaphores; add supplies them later, each with a user value.
    if (DosCreateMuxWaitSem(nullptr, &hsem_, 0, nullptr, attr()) != NO_ERROR)
        hsem_ = 0;
}

OMuxWaitSem::~OMuxWaitSem()
{
    if (hsem_ != 0)
        DosCloseMuxWaitSem(hsem_);
}

USHORT OMuxWaitSem::add(OSemHandle& sem, ULONG user)
{
    // The user value is what wait reports for this semaphore.
    SEMRECORD rec{sem.handle(), user};
    return cut(DosAddMuxWaitSem(hsem_, &rec));
}

USHORT OMuxWaitSem::add(OSemHandle* sem, ULONG user)
{
    OSemHandle none;
    // A null pointer adds a default-constructed handle object instead.
    return add(sem ? *sem : none, user);
}

USHORT OMuxWaitSem::remove(OSemHandle& sem) { return cut(DosDeleteMuxWaitSem(hsem_, sem.handle())); }

// A null pointer removes handle 0.
USHORT OMuxWaitSem::remove(OSemHandle* sem) { return cut(DosDeleteMuxWaitSem(hsem_, sem ? sem->handle() : 0)); }

USHORT OMuxWaitSem::wait()
{
    // The reported user value is discarded.
    ULONG user;
    return wait(SEM_INDEFINITE_WAIT, &user);
}

USHORT OMuxWaitSem::wait(ULONG* user) { return wait(SEM_INDEFINITE_WAIT, user); }

USHORT OMuxWaitSem::wait(ULONG ms, ULONG* user) { return cut(DosWaitMuxWaitSem(hsem_, ms, user)); }
