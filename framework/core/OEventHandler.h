// Event handlers: objects that decode the messages of one family for up to
// 16 windows. Each window keeps a chain of its handlers, newest first,
// threaded through the handlers' tables; a handler passes what it does not
// consume to the next one, the last to the window's replaced procedure.
#pragma once

#include "framework/core/OMsg.h"
#include "framework/core/OVBase.h"
#include "framework/core/OWindow.h"
#include "platform/api/base.h"

// One message passing one handler of a window's chain (or the window
// procedure itself, with no handler). The records of the messages under way
// are stacked on the window and on the handler, innermost first, so that a
// slot that detaches a handler, or deletes the handler or the window, cannot
// make what is passed on afterwards go to another window's chain, get lost,
// or touch a freed object.
struct OEventDispatch {
    OWindow* window;          // null once the window object is gone
    OEventHandler* handler;   // null for the window procedure, and once the handler is gone
    LONG calledIndex;         // the entry event() was called with
    LONG entry;               // that entry now: it moves when the table is compacted
    OEventHandler* next;      // where the message goes on once the handler left the chain
    bool detached;
    OEventDispatch* outerOfWindow;
    OEventDispatch* outerOfHandler;
};

class OEventHandler : public OVBase {
public:
    static constexpr LONG MAX_WINDOWS = 16;

    OEventHandler() = default;
    // Detach from every window first: the chains hold this handler. A
    // handler still attached is taken out of its chains here.
    ~OEventHandler() override;

    OEventHandler(const OEventHandler&) = delete;
    OEventHandler& operator=(const OEventHandler&) = delete;

    // Puts this handler at the head of the window's chain. A 17th window,
    // or one already served, is refused silently.
    virtual void handleEventsFor(OWindow* window);
    virtual void stopHandlingEventsFor(OWindow* window);
    // A message for one of the windows served; 0 for any other window.
    virtual OMsgResult enter(OWindow* window, OWindow* source, const OMsg& msg);
    // Decodes the message for the window of table entry `index`. The base
    // passes everything on.
    virtual OMsgResult event(LONG index, OWindow* source, const OMsg& msg);

    // A disabled handler stays in the chain and passes every message on.
    void enable(OWindow* window);
    void disable(OWindow* window);

    void setPrevEventHandler(OEventHandler* handler, OWindow* window);
    void setNextEventHandler(OEventHandler* handler, OWindow* window);
    OEventHandler* queryPrevEventHandler(OWindow* window) const;
    OEventHandler* queryNextEventHandler(OWindow* window) const;

    // Passes the message to the next handler of the entry's window, or to
    // the window's replaced procedure after the last one. Every message
    // passes here, so it stays inline.
    OMsgResult chain(LONG index, const OMsg& msg) { return chainWithSource(index, nullptr, msg); }

protected:
    // The same, handing the source window on instead of null. Inside a slot
    // the message goes on through the chain of the window it was sent to,
    // from where this handler stood, even when the slot detached it.
    OMsgResult chainWithSource(LONG index, OWindow* source, const OMsg& msg)
    {
        if (OEventDispatch* d = dispatch_; d && d->calledIndex == index)
            return passOn(*d, source, msg);
        if (!validIndex(index))
            return OMsgResult();
        if (next_[index])
            return next_[index]->enter(windows_[index], source, msg);
        return windows_[index]->defaultWindowProc(msg);
    }
    bool isEnabled(LONG index) const { return validIndex(index) && enabled_[index] == 1; }
    OWindow* windowAt(LONG index) const { return validIndex(index) ? windows_[index] : nullptr; }
    LONG queryWindowCount() const { return count_; }

private:
    friend class OWindow;

    OMsgResult passOn(const OEventDispatch& d, OWindow* source, const OMsg& msg)
    {
        if (!d.window)
            return OMsgResult();  // the window went while the slot ran
        OEventHandler* next = d.detached ? d.next : next_[d.entry];
        return next ? next->enter(d.window, source, msg) : d.window->defaultWindowProc(msg);
    }
    // Takes this handler out of the window's chain. Not virtual, so that a
    // window going away can detach handlers whose derived parts are gone.
    void detach(OWindow* window);

    LONG indexOf(const OWindow* window) const
    {
        for (LONG i = 0; i < count_; ++i)
            if (windows_[i] == window)
                return i;
        return -1;
    }
    bool validIndex(LONG index) const { return index >= 0 && index < count_; }

    OEventHandler* prev_[MAX_WINDOWS];
    OEventHandler* next_[MAX_WINDOWS];
    OWindow* windows_[MAX_WINDOWS];
    ULONG enabled_[MAX_WINDOWS];
    LONG count_ = 0;
    OEventDispatch* dispatch_ = nullptr;  // the innermost message under way here
};
