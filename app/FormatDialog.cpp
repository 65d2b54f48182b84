/*
 * Runs the format dialog that fills the main window. The constructor wraps each control, seeds the
 * name with "latex", shows the dialog and registers for button and list events; the destructor
 * unregisters them in reverse order. A Start click checks the typed name, asks before an existing
 * format is overwritten, disables the job controls and posts the build to the worker thread with
 * both language lists. Close asks the parent window to close, because the dialog drops the
 * commands that would dismiss it. itemsOf reads any list's texts, however long.
 */
#include "app/FormatDialog.h"

#include "app/FormatBuild.h"
#include "app/ToolClient.h"
#include "app/WorkerThread.h"
#include "framework/core/OApplication.h"
#include "framework/core/OModule.h"
#include "framework/services/OHelp.h"
#include "platform/api/ctl.h"

#include <cstdio>
#include <cstring>

namespace {

// Existence here means the file can be opened for reading.
bool fileExists(const char* path)
{
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> FormatDialog::itemsOf(HWND list)
{
    std::vector<std::string> out;
    LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
    for (LONG i = 0; i < n; ++i) {
        // Lines with long paths are long: each is read whole.
        USHORT length = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), nullptr));
        // One byte more than the reported length for the terminator the list writes.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        // The size travels in a 16-bit field, so it is capped: a 65535-character item gives a
        // 65536-byte string and a request for 0xFFFF bytes.
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, text.size() > 0xFFFF ? 0xFFFF : text.size()),
                   MPFROMP(text.data()));
        // Drops the zero bytes the list did not fill.
        text.resize(std::strlen(text.c_str()));
        out.push_back(std::move(text));
    }
    return out;
}

FormatDialog::FormatDialog(ULONG id, OWindow* parentAndOwner, ToolContext* ctx)
    : ODialog(id, parentAndOwner, parentAndOwner, ctx ? ctx->moduleHandle() : OModuleHandle()),
      context(ctx),
      start(windowHandleFromID(ID_START)),
      help(windowHandleFromID(ID_HELP)),
      close(windowHandleFromID(ID_CLOSE)),
      languageDat(windowHandleFromID(ID_LANGUAGE_DAT)),
      output(windowHandleFromID(ID_OUTPUT_LIST)),
      defaultLanguage(windowHandleFromID(ID_DEFAULT_LANGUAGE)),
      secondLanguage(windowHandleFromID(ID_SECOND_LANGUAGE)),
      formatName(windowHandleFromID(ID_FORMAT_NAME))
{
    formatName.setText("latex");
    show();
    OButtonEventHandler::handleEventsFor(this);
    OListboxEventHandler::handleEventsFor(this);
}

FormatDialog::~FormatDialog()
{
    OListboxEventHandler::stopHandlingEventsFor(this);
    OButtonEventHandler::stopHandlingEventsFor(this);
}

OModuleHandle FormatDialog::module() const
{
    return context ? context->moduleHandle() : OModuleHandle();
}

FormatDialog::NameCheck FormatDialog::checkFormatName(const char* text, char (&name)[NAME_SIZE])
{
    size_t n = 0;
    // At most NAME_SIZE - 1 = 31 characters are copied; a null text stops at once and yields
    // Empty. Only A to Z are lower-cased.
    for (; text && text[n] && n < NAME_SIZE - 1; ++n) {
        char c = text[n];
        name[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    name[n] = '\0';
    if (n == 0)
        return NameCheck::Empty;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        // "LaTeX2e" becomes "latex2e" and passes; "my-fmt" fails on '-'.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return NameCheck::Invalid;
    }
    return NameCheck::Valid;
}

OMsgResult FormatDialog::defaultWindowProc(const OMsg& msg)
{
    // Dropping WM_COMMAND keeps Esc and close commands from ending the dialog.
    if (msg.msg() == WM_COMMAND)
        return OMsgResult();
    return ODialog::defaultWindowProc(msg);
}

ULONG FormatDialog::evLBSelect(OListbox*)
{
    return 0;
}

void FormatDialog::enableJobControls(BOOL enable)
{
    OWindow* controls[] = {&output, &defaultLanguage, &secondLanguage, &formatName, &start, &languageDat};
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // The focus is read before disabling, while it can still sit on a job control.
    if (!enable) {
        // A disabled control takes no keys: the focus waits on Close, the
        // one button that matters during a build, and comes back afterwards.
        parkedFocus = 0;
        for (OWindow* control : controls)
            if (control->handle() && control->handle() == focus)
                parkedFocus = focus;
    }
    for (OWindow* control : controls)
        WinEnableWindow(control->handle(), enable);
    // Close takes the focus only when a job control had it.
    if (!enable && parkedFocus)
        close.setFocus();
    if (enable && parkedFocus) {
        // The parked focus comes back only if it still rests on Close, so a focus the user moved
        // elsewhere during the build stays there.
        if (focus == close.handle())
            WinSetFocus(HWND_DESKTOP, parkedFocus);
        parkedFocus = 0;
    }
}

ULONG FormatDialog::evButtonClicked(OButton* button)
{
    if (!button)
        return 1;
    switch (button->queryId()) {
    case ID_START:
        startBuild();
        break;
    case ID_CLOSE:
        // The parent is asked to close, which runs the main window's own closing path.
        WinPostMsg(WinQueryWindow(hwnd_, QW_PARENT), WM_CLOSE, nullptr, nullptr);
        break;
    case ID_HELP:
        showHelp();
        break;
    default:
        break;
    }
    // Every click counts as handled, unknown ids and null included.
    return 1;
}

void FormatDialog::startBuild()
{
    // A request after closing began would run while the main thread waits
    // for the worker and cannot serve the worker's list messages.
    if (!context || !context->client || context->client->isClosing())
        return;

    // The build uses the whole text; the check looks at its first characters.
    char typed[TOOL_PATH_SIZE] = {};
    // The buffer starts zeroed, so an empty or failed query gives Empty.
    formatName.queryText(sizeof typed, typed);
    char name[NAME_SIZE];
    switch (checkFormatName(typed, name)) {
    case NameCheck::Empty:
        warningBoxOK(IDMSG_WARNING_TITLE, IDMSG_NAME_EMPTY, module());
        return;
    case NameCheck::Invalid:
        warningBoxOK(IDMSG_WARNING_TITLE, IDMSG_NAME_INVALID, module());
        return;
    case NameCheck::Valid:
        break;
    }

    // The check looks at the lower-cased name; the build installs the name
    // as typed, which on a case-sensitive file system may be another file,
    // so that one is asked about too.
    char dir[TOOL_PATH_SIZE] = {};
    // Without an application object the directory stays empty and the paths are derived from "".
    if (OApplication* app = OApplication::getApplicationPtr())
        app->queryStartupPath2(sizeof dir, dir);
    char root[TOOL_PATH_SIZE];
    char distribution[TOOL_PATH_SIZE];
    deriveDistributionDir(dir, distribution);
    deriveRootDir(distribution, root);
    char lowerTarget[TOOL_PATH_SIZE];
    char typedTarget[TOOL_PATH_SIZE];
    // The typed-case path is checked only when the lower-case file is missing: "LaTeX" looks for
    // latex.fmt, then LaTeX.fmt.
    bool exists = (formatTargetPath(root, name, lowerTarget) && fileExists(lowerTarget)) ||
                  (formatTargetPath(root, typed, typedTarget) && fileExists(typedTarget));
    // Any answer but Yes returns with the controls still enabled.
    if (exists && warningBoxYesNo(IDMSG_WARNING_TITLE, IDMSG_FORMAT_EXISTS, module()) != MBID_YES)
        return;

    // Controls are disabled before the request is posted, so a second Start cannot slip in.
    enableJobControls(FALSE);
    if (context->workerThread)
        context->workerThread->postWorker(UM_BUILD_FORMAT, &defaultLanguage, &secondLanguage);
}

void FormatDialog::showHelp()
{
    // The help object is read through its slot at each click, so it is found even when it was set
    // after the dialog was made.
    OHelp* helpInstance = context && context->helpSlot ? *context->helpSlot : nullptr;
    if (!helpInstance)
        return;
    helpInstance->setActiveWindow(this, this);
    helpInstance->displayHelpPanel(IDH_FORMAT_DIALOG);
}
