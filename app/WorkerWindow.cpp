/*
 * Does the worker thread's jobs on an object window. evUser reads zelmar.cfg into the language
 * table and both language lists, or builds a format, and after either posts UM_JOB_DONE to the
 * client; on UM_SHUTDOWN it ends its own loop and answers the client. During a build, sessNotify
 * receives the run's reset, start, stop and text events; it records how the run went and fills the
 * dialog's output list. shuttingDown is atomic because stopForShutdown sets it from the client
 * thread.
 */
#include "app/WorkerWindow.h"

#include "app/FormatDialog.h"
#include "app/ToolClient.h"
#include "app/ToolTexts.h"
#include "framework/controls/OListbox.h"
#include "framework/core/OApplication.h"
#include "platform/api/ctl.h"

#include <algorithm>
#include <string>

namespace {

// Lines dropped from the front of a full output list at a time.
constexpr LONG DROPPED_LINES = 1024;

LONG itemCount(HWND list)
{
    return LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
}

// Appends at the index the list reports as its item count; false when the
// list refuses the item.
bool appendItem(HWND list, const char* text)
{
    LONG count = itemCount(list);
    // The reply is the new item's index, or LIT_MEMERROR or LIT_ERROR when the list refuses the
    // item.
    SHORT at = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(count), MPFROMP(text))));
    return at != LIT_MEMERROR && at != LIT_ERROR;
}

LONG selection(OListbox* list)
{
    if (!list)
        return LIT_NONE;
    // Read as a signed SHORT so that a negative code such as LIT_NONE keeps its sign.
    return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list->handle(), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
}

void programDirectory(char (&dir)[TOOL_PATH_SIZE])
{
    // Stays empty without an application object; configFilePath then yields "/zelmar.cfg".
    dir[0] = '\0';
    if (OApplication* app = OApplication::getApplicationPtr())
        app->queryStartupPath2(sizeof dir, dir);
}

} // namespace

WorkerWindow::WorkerWindow(ToolContext* ctx) : OObjectWindow(1), context(ctx)
{
    OUserEventHandler::handleEventsFor(this);
}

WorkerWindow::~WorkerWindow()
{
    OUserEventHandler::stopHandlingEventsFor(this);
    table.clear();
}

void WorkerWindow::postClient(ULONG msg)
{
    if (context && context->client)
        WinPostMsg(context->client->handle(), msg, nullptr, nullptr);
}

ULONG WorkerWindow::evUser(const OMsg& msg)
{
    switch (msg.msg()) {
    case UM_SHUTDOWN:
        // Set before WM_QUIT is posted, so that a UM_BUILD_FORMAT already queued behind this
        // message is skipped rather than run.
        shuttingDown.store(true);
        WinPostMsg(hwnd_, WM_QUIT, nullptr, nullptr);
        postClient(UM_SHUTDOWN);
        break;
    case UM_LOAD_LANGUAGES:
        loadLanguages(static_cast<OListbox*>(msg.mp1()), static_cast<OListbox*>(msg.mp2()));
        postClient(UM_JOB_DONE);
        break;
    case UM_BUILD_FORMAT:
        if (!shuttingDown.load())
            buildFormat(static_cast<OListbox*>(msg.mp1()), static_cast<OListbox*>(msg.mp2()));
        // Posted even for a skipped or refused build, so that the client enables its job controls
        // again.
        postClient(UM_JOB_DONE);
        break;
    default:
        break;
    }
    return 1;
}

void WorkerWindow::stopForShutdown()
{
    shuttingDown.store(true);
    // Stops a run that is in progress; sessNotify repeats the stop for a run that begins after
    // this.
    sessStopSession();
}

void WorkerWindow::loadLanguages(OListbox* defaultList, OListbox* secondList)
{
    char dir[TOOL_PATH_SIZE];
    programDirectory(dir);
    char path[TOOL_PATH_SIZE];
    // Nothing is listed then, but evUser still posts UM_JOB_DONE.
    if (!configFilePath(dir, path))
        return;
    HWND first = defaultList ? defaultList->handle() : 0;
    HWND second = secondList ? secondList->handle() : 0;
    ::loadLanguages(path, table, [&](const char* language, bool preselect) {
        appendItem(first, language);
        if (preselect) {
            // The item just appended is the last one: a preselected language appended as the third
            // item gives count 3 and selects index 2.
            LONG count = itemCount(first);
            WinSendMsg(first, LM_SELECTITEM, MPFROMSHORT(count - 1), MPFROMLONG(TRUE));
        }
        appendItem(second, language);
    });
}

void WorkerWindow::buildFormat(OListbox* defaultList, OListbox* secondList)
{
    // sessNotify sets these flags only when the matching events arrive, so each build starts from
    // false.
    runStarted = false;
    runStopped = false;

    FormatDialog* dialog = context && context->client ? context->client->queryDialog() : nullptr;
    bool languageDat = dialog && SHORT1FROMMR(WinSendMsg(dialog->languageDatCheckBox()->handle(), BM_QUERYCHECK,
                                                         nullptr, nullptr)) == 1;
    char name[TOOL_PATH_SIZE] = {};
    if (dialog)
        dialog->formatNameField()->queryText(sizeof name, name);
    char dir[TOOL_PATH_SIZE];
    programDirectory(dir);

    // Each list's items were appended in table row order, so a selected index names the row loaded
    // for that language.
    BuildRequest request{dir, table.row(selection(defaultList)), table.row(selection(secondList)), languageDat, name};
    // Only SESS_RESET sets runAttempted, so it stays false when buildFormat refuses the request
    // before starting a run.
    runAttempted = false;
    LONG result = ::buildFormat(request, *this, *this);
    // A build refused before the engine ran has said why already.
    if (runAttempted) {
        reportOutcome(*this, result, runStarted, runStopped);
        showLastLine();
    }
}

void WorkerWindow::reportOutcome(BuildOutput& out, LONG result, bool started, bool stopped)
{
    // A stop takes precedence over a failed start and a result code; a run that started and
    // returned 0 reports nothing.
    if (stopped)
        out.report(IDMSG_ENGINE_STOPPED);
    else if (!started)
        out.report(IDMSG_ENGINE_NOT_STARTED);
    else if (result != 0)
        out.report(IDMSG_ENGINE_FAILED, {std::to_string(result)});
}

std::string WorkerWindow::message(ULONG id) const
{
    char text[1024] = {};
    HMODULE module = context ? context->moduleHandle().handle() : 0;
    LONG n = WinLoadMessage(OApplication::applicationAnchorBlock(), module, id, sizeof text, text);
    // n is the number of characters loaded; zero or less gives an empty string.
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

ULONG WorkerWindow::sessNotify(ULONG code, const char* text, ULONG)
{
    switch (code) {
    case SESS_RESET:
        runAttempted = true;
        // The runner forgets earlier stop requests when a run begins; one
        // that came from closing must still stop this run.
        if (shuttingDown.load())
            sessStopSession();
        clearLines();
        break;
    case SESS_STARTED:
        runStarted = true;
        break;
    case SESS_STOPPED:
        runStopped = true;
        break;
    case SESS_TEXT:
        if (text)
            addLine(text);
        break;
    default:
        break;
    }
    return 0;
}

HWND WorkerWindow::outputListHandle() const
{
    FormatDialog* dialog = context && context->client ? context->client->queryDialog() : nullptr;
    return dialog ? dialog->outputList()->handle() : 0;
}

void WorkerWindow::clearLines()
{
    WinSendMsg(outputListHandle(), LM_DELETEALL, nullptr, nullptr);
}

void WorkerWindow::addLine(const char* text)
{
    // A full list refuses the line: the oldest lines make room, so that the
    // last lines of a run, which say how it ended, are always there. They go
    // many at a time, with one repaint for all of them.
    HWND list = outputListHandle();
    if (appendItem(list, text))
        return;
    // A full list of 5000 items loses its first 1024; a shorter list loses all its items before
    // the retry.
    LONG dropped = std::min(itemCount(list), DROPPED_LINES);
    // An empty list that still refuses the line gets nothing further.
    if (dropped <= 0)
        return;
    // Updates stay off during the deletions, so the list repaints once at the end.
    WinEnableWindowUpdate(list, FALSE);
    for (LONG i = 0; i < dropped; ++i)
        WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(0), nullptr);
    WinEnableWindowUpdate(list, TRUE);
    appendItem(list, text);
}

void WorkerWindow::showLastLine()
{
    HWND list = outputListHandle();
    LONG count = itemCount(list);
    // Scrolls so that the last line, which tells how the run ended, is at the top of the list.
    if (count > 0)
        WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(count - 1), nullptr);
}
