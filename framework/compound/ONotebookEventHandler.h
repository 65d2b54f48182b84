// The handler family of notebook notifications: attached to the window that
// hears them (the notebook's owner), it turns each into a call of its own.
// A call that returns non-zero ends the notification; 0 lets it go on.
#pragma once

#include "framework/core/OEventHandler.h"

class ONotebook;
class ONotebookPage;

class ONotebookEventHandler : public OEventHandler {
public:
    ONotebookEventHandler() = default;

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

    virtual ULONG evBKHelp(ONotebook* notebook);
    virtual ULONG evBKNewPageSize(ONotebook* notebook);
    // The deleted page's object, or null when it had no window or none.
    virtual ULONG evBKPageDeleted(ONotebook* notebook, ONotebookPage* page);
    virtual ULONG evBKPageSelected(ONotebook* notebook, ULONG oldPageId, ULONG newPageId);
    // `newPageId` points into the notebook's own record: a page id written
    // there is the page the notebook turns to, 0 refuses the turn.
    virtual ULONG evBKPageSelectedPending(ONotebook* notebook, ULONG topPageId, ULONG* newPageId);
};
