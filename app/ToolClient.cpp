#include "app/ToolClient.h"

#include "app/FormatDialog.h"
#include "app/ToolApplication.h"
#include "app/WorkerThread.h"
#include "app/WorkerWindow.h"
#include "framework/core/ODialog.h"
#include "framework/core/OModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// ZELMAR_PRINT_OUTPUT (set, and not "0"): each time a job has ended the tool
// writes its output list to standard output, for a caller that runs it on a
// display it cannot read (a script under Xvfb).
bool printOutputWanted()
{
    const char* v = std::getenv("ZELMAR_PRINT_OUTPUT");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The list as the user sees it, one write, so that a reader never gets half.
void printOutputList(HWND list)
{
    std::string text = "Output list:\n";
    for (const std::string& line : FormatDialog::itemsOf(list))
        text += "  " + line + "\n";
    text += "End of output list.\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace

ToolClient::ToolClient(ULONG id, OWindow* parent, ToolContext ctx) : OControl(id, parent), context(ctx)
{
    context.client = this;
    // Owned by the frame, so that keys nobody in the dialog uses (Alt+F4,
    // F10) reach the frame and its menu.
    if (parent)
        setOwner(*parent);

    dialog = new FormatDialog(IDD_FORMAT, this, &context);
    addControl(dialog);
    ORect dialogRect;
    dialog->queryWindowRect(dialogRect);
    arrangeControls(0);
    show();
    setWindowSizeToClient(OSize(dialogRect.xRight - dialogRect.xLeft, dialogRect.yTop - dialogRect.yBottom));

    OCommandEventHandler::handleEventsFor(this);
    OUserEventHandler::handleEventsFor(this);

    // Reading zelmar.cfg is the first job: the job controls wait for its
    // UM_JOB_DONE like that of any other.
    dialog->enableJobControls(FALSE);
    auto* worker = new WorkerThread(&context);
    if (worker->start() != 0)
        workerGone = true;
    worker->postWorker(UM_LOAD_LANGUAGES, dialog->defaultLanguageList(), dialog->secondLanguageList());
}

ToolClient::~ToolClient()
{
    OUserEventHandler::stopHandlingEventsFor(this);
    OCommandEventHandler::stopHandlingEventsFor(this);
    delete dialog;
    dialog = nullptr;
    delete context.workerThread;
    context.workerThread = nullptr;
}

ULONG ToolClient::evClose()
{
    if (closing.load())
        return 1;
    if (context.application)
        context.application->allowQuit();
    closing.store(true);
    WorkerThread* worker = context.workerThread;
    WorkerWindow* window = worker ? worker->queryWorkerWindow() : nullptr;
    if (window) {
        window->stopForShutdown();
        worker->postWorker(UM_SHUTDOWN, nullptr, nullptr);
    } else {
        // No worker to wait for: the handshake ends here.
        workerGone = true;
        WinPostMsg(hwnd_, WM_QUIT, nullptr, nullptr);
    }
    return 1;
}

ULONG ToolClient::evCommand(OCommandEvent& event)
{
    switch (event.command()) {
    case IDM_ABOUT: {
        auto* about = new ODialog(IDD_ABOUT, nullptr, this, context.moduleHandle());
        about->show();
        about->displayDialog(1);
        delete about;
        break;
    }
    case IDM_EXIT:
        // The worker must not outlive the objects it uses: end through the
        // handshake, which posts WM_QUIT once the worker is gone.
        evClose();
        break;
    default:
        break;
    }
    return 1;
}

ULONG ToolClient::evUser(const OMsg& msg)
{
    switch (msg.msg()) {
    case UM_JOB_DONE:
        if (dialog) {
            dialog->enableJobControls(TRUE);
            if (printOutputWanted())
                printOutputList(dialog->outputList()->handle());
        }
        break;
    case UM_SHUTDOWN:
        if (context.workerThread)
            context.workerThread->wait();
        workerGone = true;
        WinPostMsg(hwnd_, WM_QUIT, nullptr, nullptr);
        break;
    default:
        break;
    }
    return 1;
}
