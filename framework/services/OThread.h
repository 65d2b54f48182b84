// Threads with a fixed start and end handshake: start() returns once the new
// thread has run enter(); after run() the thread waits for its owner's
// wait() before it runs leave() and ends.
#pragma once

#include "framework/services/OSemaphore.h"

class OApplication;

#include <atomic>
#include <memory>

// The body of an OThread that is not subclassed.
class ORunnableObject {
public:
    virtual ~ORunnableObject() = default;
    virtual void run() = 0;
};

class OThread {
public:
    static constexpr ULONG MIN_STACK = 8192;

    OThread();
    explicit OThread(ULONG stackSize);
    // The thread owns the runnable object and deletes it.
    explicit OThread(ORunnableObject* runnable);
    OThread(ORunnableObject* runnable, ULONG stackSize);
    // Neither stops nor waits for the thread. A thread still running is cut
    // loose: after run() it ends without leave() and never touches this
    // object again (it keeps the runnable object alive until then). Its run()
    // must not use the object after the object is gone.
    virtual ~OThread();

    OThread(const OThread&) = delete;
    OThread& operator=(const OThread&) = delete;

    virtual void enter();
    virtual void leave();
    virtual void run();

    // 0 once the thread runs and has finished enter(); 0xffff when it was
    // started before or cannot be created.
    USHORT start();
    // Lets the thread finish and waits for its end; 309 without a thread.
    USHORT wait();
    USHORT suspend();
    USHORT resume();
    // The thread procedure.
    void link();

    static TID getCurrentThreadId();
    static void sleep(ULONG ms);

private:
    // What the thread still needs after run() returns; it outlives the
    // object when the object is destroyed without wait().
    struct Finish {
        OEventSem signal;
        std::atomic<bool> abandoned{false};
        std::unique_ptr<ORunnableObject> orphan;
    };

    std::atomic<TID> threadId_{0};  // cleared by the thread itself
    ULONG stackSize_;
    OEventSem started_;
    std::shared_ptr<Finish> finish_;
    BOOL startedFlag_ = FALSE;
    ORunnableObject* runnable_;
};

// A thread with its own application: enter() gives the new thread an anchor
// block and a message queue, leave() takes them down again. Subclasses
// supply run(), usually a message loop.
class OThreadApplication : public OThread {
public:
    explicit OThreadApplication(ULONG stackSize);
    // An application still alive here belongs to a thread cut loose without
    // wait(); only that thread could take it down, so it is left alone.
    ~OThreadApplication() override = default;

    void enter() override;
    void leave() override;

    // The thread's application; null outside the thread's life.
    OApplication* queryApplication() const { return application_; }

protected:
    OApplication* application_ = nullptr;
};
