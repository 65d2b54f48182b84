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

void OEventHandler::stopHandlingEventsFor(OWindow* window)
{
    LONG i = indexOf(window);
    if (i < 0)
        return;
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
}

OMsgResult OEventHandler::enter(OWindow* window, OWindow* source, const OMsg& msg)
{
    LONG i = indexOf(window);
    return i < 0 ? OMsgResult() : event(i, source, msg);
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
