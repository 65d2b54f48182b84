/*
 * Runs a thread procedure under a fixed handshake. start blocks on started_ until link has called
 * enter, and link holds the thread after run until wait posts the finish signal. The Finish record
 * is shared with the thread through a shared_ptr. It lets the destructor abandon a live thread:
 * the thread then skips leave, never touches the object again, and releases the runnable object
 * via orphan when it ends.
 */
#include "framework/services/OThread.h"

#include "framework/core/OApplication.h"

namespace {

constexpr USHORT FAILED = 0xffff;

void threadProc(void* arg) { static_cast<OThread*>(arg)->link(); }

} // namespace

OThread::OThread() : OThread(nullptr, MIN_STACK) {}

OThread::OThread(ULONG stackSize) : OThread(nullptr, stackSize) {}

OThread::OThread(ORunnableObject* runnable) : OThread(runnable, MIN_STACK) {}

// Stack sizes below MIN_STACK are raised to it: a request of 4096 gives 8192.
OThread::OThread(ORunnableObject* runnable, ULONG stackSize)
    : stackSize_(stackSize < MIN_STACK ? MIN_STACK : stackSize), finish_(std::make_shared<Finish>()), runnable_(runnable)
{
}

OThread::~OThread()
{
    // threadId_ stays nonzero from start until link clears it after leave.
    if (threadId_ != 0) {
        // The thread has not been waited for, so it is blocked on the finish
        // signal or still in run(). Cut it loose.
        finish_->orphan.reset(runnable_);
        finish_->abandoned = true;
        finish_->signal.post();
    } else {
        // No thread holds the runnable here, so it is deleted directly.
        delete runnable_;
    }
}

void OThread::enter() {}

void OThread::leave() {}

void OThread::run()
{
    if (runnable_)
        runnable_->run();
}

USHORT OThread::start()
{
    // A zero handle on either event semaphore means it could not be created, and the handshake
    // could not work.
    if (startedFlag_ || started_.handle() == 0 || finish_->signal.handle() == 0)
        return FAILED;
    TID tid = 0;
    if (DosCreateThread(&tid, threadProc, this, CREATE_READY, stackSize_) != NO_ERROR)
        return FAILED;
    startedFlag_ = TRUE;
    threadId_ = tid;
    // Blocks until link has finished enter() and posted started_.
    started_.wait();
    return 0;
}

void OThread::link()
{
    // The local copy keeps Finish alive even if the destructor runs while run() is still
    // executing.
    std::shared_ptr<Finish> finish = finish_;
    enter();
    started_.post();
    run();
    finish->signal.wait();
    // The flag is read after the signal, so a destructor that posted it has already set the flag.
    if (finish->abandoned)
        return;  // the object is gone
    leave();
    threadId_ = 0;
}

USHORT OThread::wait()
{
    TID tid = threadId_;
    if (tid == 0)
        return static_cast<USHORT>(ERROR_INVALID_THREADID);
    // Posting releases link from its wait after run(); the system wait then returns once leave()
    // has run and the thread has ended.
    finish_->signal.post();
    return static_cast<USHORT>(DosWaitThread(&tid, DCWW_WAIT));
}

USHORT OThread::suspend()
{
    TID tid = threadId_;
    return static_cast<USHORT>(tid ? DosSuspendThread(tid) : ERROR_INVALID_THREADID);
}

USHORT OThread::resume()
{
    TID tid = threadId_;
    return static_cast<USHORT>(tid ? DosResumeThread(tid) : ERROR_INVALID_THREADID);
}

TID OThread::getCurrentThreadId() { return DosQueryCurrentThreadId(); }

void OThread::sleep(ULONG ms) { DosSleep(ms); }

OThreadApplication::OThreadApplication(ULONG stackSize) : OThread(stackSize) {}

void OThreadApplication::enter()
{
    application_ = new OApplication();
}

void OThreadApplication::leave()
{
    delete application_;
    application_ = nullptr;
}
