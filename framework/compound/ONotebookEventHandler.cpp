/*
 * Turns WM_CONTROL notifications from notebooks, heard by the window the handler is attached to,
 * into calls of the overridable ev methods. The default calls all return 0, so a notification a
 * subclass does not take goes on down the chain with the notebook as its source. Other messages, a
 * disabled handler and notifications of other controls pass on with the source they came with, or
 * the one the notification gives.
 */
#include "framework/compound/ONotebookEventHandler.h"

#include "framework/compound/ONotebook.h"
#include "framework/controls/OControlNotification.h"
#include "platform/api/ctl.h"

ULONG ONotebookEventHandler::evBKHelp(ONotebook*)
{
    return 0;
}

ULONG ONotebookEventHandler::evBKNewPageSize(ONotebook*)
{
    return 0;
}

ULONG ONotebookEventHandler::evBKPageDeleted(ONotebook*, ONotebookPage*)
{
    return 0;
}

ULONG ONotebookEventHandler::evBKPageSelected(ONotebook*, ULONG, ULONG)
{
    return 0;
}

ULONG ONotebookEventHandler::evBKPageSelectedPending(ONotebook*, ULONG, ULONG*)
{
    return 0;
}

OMsgResult ONotebookEventHandler::event(LONG index, OWindow* source, const OMsg& msg)
{
    if (msg.msg() != WM_CONTROL || !isEnabled(index))
        return chainWithSource(index, source, msg);
    OControlNotification n(windowAt(index), source, msg, WC_NOTEBOOK & 0xFFFF);
    // Notifications of other controls (private classes among them) go on
    // to whoever handles those: one owner may serve several kinds.
    auto* notebook = dynamic_cast<ONotebook*>(n.control());
    if (!n.isOwn() || !notebook)
        return chainWithSource(index, n.passOnSource(source), msg);
    ULONG handled = 0;
    switch (n.code()) {
    case BKN_HELP:
        handled = evBKHelp(notebook);
        break;
    case BKN_NEWPAGESIZE:
        handled = evBKNewPageSize(notebook);
        break;
    case BKN_PAGEDELETED: {
        auto* rec = static_cast<DELETENOTIFY*>(PVOIDFROMMP(msg.mp2()));
        // A missing record or a page with no window gives null, and dynamic_cast also gives null
        // for a window whose object is not an ONotebookPage.
        OWindow* page = rec && rec->hwndPage ? OWindow::windowFromWindowHandle(OWindowHandle(rec->hwndPage)) : nullptr;
        handled = evBKPageDeleted(notebook, dynamic_cast<ONotebookPage*>(page));
        break;
    }
    case BKN_PAGESELECTED: {
        auto* rec = static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(msg.mp2()));
        // Without a record there are no page ids to pass, so the notification ends here and is not
        // chained.
        if (!rec)
            return OMsgResult();
        handled = evBKPageSelected(notebook, rec->ulPageIdCur, rec->ulPageIdNew);
        break;
    }
    case BKN_PAGESELECTEDPENDING: {
        auto* rec = static_cast<PAGESELECTNOTIFY*>(PVOIDFROMMP(msg.mp2()));
        if (!rec)
            return OMsgResult();
        // The address of the record's own new id is handed over, so a handler that writes to it
        // changes the turn in place.
        handled = evBKPageSelectedPending(notebook, rec->ulPageIdCur, &rec->ulPageIdNew);
        break;
    }
    default:
        // Codes that have no call end here and are not chained.
        return OMsgResult();
    }
    // Non-zero ends the notification. On 0 it is chained with the notebook itself as source, so
    // handlers further on see the control rather than the original source.
    if (handled)
        return OMsgResult();
    return chainWithSource(index, notebook, msg);
}
