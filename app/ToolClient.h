// The frame's client: a control container holding the format dialog. It
// starts the worker thread, enables the dialog when a job is done and runs
// the shutdown handshake.
#pragma once

#include "app/ToolContext.h"
#include "framework/core/OCommandEventHandler.h"
#include "framework/core/OControl.h"
#include "framework/core/OUserEventHandler.h"

#include <atomic>

class FormatDialog;

class ToolClient : public OControl, public OCommandEventHandler, public OUserEventHandler {
public:
    ToolClient(ULONG id, OWindow* parent, ToolContext context);
    ~ToolClient() override;

    // Starts the shutdown handshake once; always consumes the close.
    ULONG evClose() override;
    // 131 shows the About box, 101 ends the program (through the handshake).
    ULONG evCommand(OCommandEvent& event) override;
    // UM_JOB_DONE and UM_SHUTDOWN from the worker.
    ULONG evUser(const OMsg& msg) override;

    FormatDialog* queryDialog() const { return dialog; }
    ToolContext* queryContext() { return &context; }
    // Set once the handshake has begun; build requests are refused from then on.
    bool isClosing() const { return closing.load(); }
    // Set once the worker thread has ended (or never ran).
    bool isWorkerGone() const { return workerGone; }

private:
    FormatDialog* dialog = nullptr;
    ToolContext context;
    std::atomic<bool> closing{false};
    bool workerGone = false;
};
