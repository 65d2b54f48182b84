// The worker thread: its own application and message loop, and the object
// window that does every job that touches files or runs the engine.
#pragma once

#include "app/ToolContext.h"
#include "framework/services/OThread.h"

class WorkerWindow;

class WorkerThread : public OThreadApplication {
public:
    static constexpr ULONG STACK_SIZE = 16284;

    // Enters itself into the context.
    explicit WorkerThread(ToolContext* context);
    ~WorkerThread() override;

    // On the new thread, before start() returns: application, queue and
    // worker window.
    void enter() override;
    // After wait(): the worker window and the application go.
    void leave() override;
    // The thread's message loop; the queue stays out of system shutdown.
    void run() override;

    // Posts to the worker window; FALSE (nothing posted) without one.
    BOOL postWorker(ULONG msg, MPARAM mp1, MPARAM mp2);
    WorkerWindow* queryWorkerWindow() const { return window; }

private:
    ToolContext* context;
    WorkerWindow* window = nullptr;
};
