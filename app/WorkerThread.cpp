/*
 * Runs a second thread with its own message loop: enter creates the worker window on that thread,
 * run loops on its queue, and leave deletes the window before the base class ends the thread's
 * application.
 */
#include "app/WorkerThread.h"

#include "app/WorkerWindow.h"
#include "framework/core/OApplication.h"

WorkerThread::WorkerThread(ToolContext* ctx) : OThreadApplication(STACK_SIZE), context(ctx)
{
    if (context)
        context->workerThread = this;
}

WorkerThread::~WorkerThread() = default;

void WorkerThread::enter()
{
    OThreadApplication::enter();
    window = new WorkerWindow(context);
}

void WorkerThread::leave()
{
    delete window;
    window = nullptr;
    OThreadApplication::leave();
}

void WorkerThread::run()
{
    if (!application_)
        return;
    application_->cancelShutdown(1);
    application_->messageLoop();
}

BOOL WorkerThread::postWorker(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Before enter and after leave there is no window.
    if (!window || !window->handle())
        return FALSE;
    return WinPostMsg(window->handle(), msg, mp1, mp2);
}
