// The process's semaphores: event, mutex and multiple wait. Each object owns
// its handle and closes it when destroyed, so the objects are not copied.
// Results are the system's codes cut to 16 bits (0 is success, 0xffff a
// failure of the object itself).
#pragma once

#include "framework/core/OBitFlag.h"
#include "platform/api/dos.h"

// One semaphore handle; 0 means none.
class OSemHandle {
public:
    constexpr OSemHandle(HSEM hsem = 0) : hsem_(hsem) {}

    constexpr HSEM handle() const { return hsem_; }
    constexpr operator HSEM() const { return hsem_; }

protected:
    HSEM hsem_;
};

class OEventSem : public OSemHandle {
public:
    OEventSem();  // private, reset
    explicit OEventSem(const OBitFlag& attr);
    // A nonzero `createSwitch` creates the named semaphore, zero opens it.
    OEventSem(const char* name, ULONG createSwitch);
    virtual ~OEventSem();

    OEventSem(const OEventSem&) = delete;
    OEventSem& operator=(const OEventSem&) = delete;

    // A null name creates an unnamed private semaphore.
    USHORT create(const char* name);
    USHORT open(const char* name);
    USHORT close();
    USHORT reset();
    USHORT reset(ULONG* postCount);
    USHORT post();
    USHORT wait();
    USHORT wait(ULONG ms);
    // Releases the threads waiting now, and no later ones.
    USHORT pulse();

    static const OBitFlag shared;
};

class OMutexSem : public OSemHandle {
public:
    OMutexSem();  // private, not owned
    // Named, or unnamed for a null name.
    explicit OMutexSem(const char* name);
    virtual ~OMutexSem();

    OMutexSem(const OMutexSem&) = delete;
    OMutexSem& operator=(const OMutexSem&) = delete;

    USHORT request(ULONG ms);
    USHORT request();
    USHORT release();
};

class OMuxWaitSem : public OSemHandle {
public:
    // `attr` is waitAny or waitAll.
    explicit OMuxWaitSem(const OBitFlag& attr);
    virtual ~OMuxWaitSem();

    OMuxWaitSem(const OMuxWaitSem&) = delete;
    OMuxWaitSem& operator=(const OMuxWaitSem&) = delete;

    USHORT add(OSemHandle& sem, ULONG user);
    USHORT add(OSemHandle* sem, ULONG user);
    USHORT remove(OSemHandle& sem);
    USHORT remove(OSemHandle* sem);
    USHORT wait();
    // The user value of the member that satisfied the wait.
    USHORT wait(ULONG* user);
    USHORT wait(ULONG ms, ULONG* user);

    static const OBitFlag waitAny;
    static const OBitFlag waitAll;
};

inline constexpr OBitFlag OEventSem::shared{DC_SEM_SHARED};
inline constexpr OBitFlag OMuxWaitSem::waitAny{DCMW_WAIT_ANY};
inline constexpr OBitFlag OMuxWaitSem::waitAll{DCMW_WAIT_ALL};
