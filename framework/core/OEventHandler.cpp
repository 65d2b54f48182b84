#include "framework/core/OEventHandler.h"

void OEventHandler::handleEventsFor(OWindow* window)
{
    if (!window || count_ >= MAX_WINDOWS || indexOf(window) >= 0)
        return;
    OEventHandler* first = window->queryFirstEventHandler();
    LONG i = count_;
    prev_[i] = nullptr;
    next_[i] = first;
    windows_[i] = window;
    enabled_[i] = 1;
    if (first)
        first->setPrevEventHandler(this, window);
    ++count_;
    window->setFirstEventHandler(this);
}

OEventHandler::~OEventHandler()
{
    while (count_ > 0)
        detach(windows_[count_ - 1]);
    // A slot that deleted its own handler: the records of the messages under
    // way no longer name it.
    for (OEventDispatch* d = dispatch_; d; d = d->outerOfHandler)
        d->handler = nullptr;
}

void OEventHandler::stopHandlingEventsFor(OWindow* window)
{
    detach(window);
}

void OEventHandler::detach(OWindow* window)
{
    LONG i = indexOf(window);
    if (i < 0)
        return;
    // Messages under way on the window: one standing at this handler goes on
    // from where the handler stood, one bound for it goes on past it.
    for (OEventDispatch* d = window->dispatch_; d; d = d->outerOfWindow) {
        if (d->handler == this && !d->detached) {
            d->detached = true;
            d->next = next_[i];
        } else if (d->detached && d->next == this) {
            d->next = next_[i];
        }
    }
    if (prev_[i])
        prev_[i]->setNextEventHandler(next_[i], window);
    else
        window->setFirstEventHandler(next_[i]);
    if (next_[i])
        next_[i]->setPrevEventHandler(prev_[i], window);
    // The last entry, enabled state included, fills the gap.
    LONG last = --count_;
    prev_[i] = prev_[last];
    next_[i] = next_[last];
    windows_[i] = windows_[last];
    enabled_[i] = enabled_[last];
    for (OEventDispatch* d = dispatch_; d; d = d->outerOfHandler)
        if (!d->detached && d->entry == last)
            d->entry = i;
}

OMsgResult OEventHandler::enter(OWindow* window, OWindow* source, const OMsg& msg)
{
    LONG i = indexOf(window);
    if (i < 0)
        return OMsgResult();
    OEventDispatch d{window, this, i, i, nullptr, false, window->dispatch_, dispatch_};
    window->dispatch_ = &d;
    dispatch_ = &d;
    OMsgResult result = event(i, source, msg);
    // The slot may have deleted the window or this handler; the record says
    // which of the two are still there.
    if (d.window)
        d.window->dispatch_ = d.outerOfWindow;
    if (d.handler)
        dispatch_ = d.outerOfHandler;
    return result;
}

OMsgResult OEventHandler::event(LONG index, OWindow*, const OMsg& msg)
{
    return chain(index, msg);
}

void OEventHandler::enable(OWindow* window)
{
    LONG i = indexOf(window);
    if (i >= 0)
        enabled_[i] = 1;
}

void OEventHandler::disable(OWindow* window)
{
    LONG i = indexOf(window);
    if (i >= 0)
        enabled_[i] = 0;
}

void OEventHandler::setPrevEventHandler(OEventHandler* handler, OWindow* window)
{
    LONG i = indexOf(window);
    if (i >= 0)
        prev_[i] = handler;
}

void OEventHandler::setNextEventHandler(OEventHandler* handler, OWindow* window)
{
    LONG i = indexOf(window);
    if (i >= 0)
        next_[i] = handler;
}

OEventHandler* OEventHandler::queryPrevEventHandler(OWindow* window) const
{
    LONG i = indexOf(window);
    return i < 0 ? nullptr : prev_[i];
}

OEventHandler* OEventHandler::queryNextEventHandler(OWindow* window) const
{
    LONG i = indexOf(window);
    return i < 0 ? nullptr : next_[i];
}
