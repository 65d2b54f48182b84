#include "framework/core/OEventManager.h"

#include <algorithm>

void OEventListener::event(OEvent*) {}

ULONG OEventManager::emAddHandler(OEventListener* listener)
{
    if (!listener || count_ >= MAX_LISTENERS)
        return 0;
    for (LONG i = 0; i < count_; ++i)
        if (listeners_[i] == listener)
            return 1;
    listeners_[count_++] = listener;
    return 1;
}

ULONG OEventManager::emRemoveHandler(OEventListener* listener)
{
    for (LONG i = 0; i < count_; ++i) {
        if (listeners_[i] == listener) {
            listeners_[i] = listeners_[--count_];
            listeners_[count_] = nullptr;
            return 1;
        }
    }
    return 0;
}

ULONG OEventManager::emSendEvent(OEvent* event)
{
    if (count_ == 0)
        return 0;
    // A listener may add or remove listeners, itself included. Those
    // registered when the event was sent hear it once each, unless they were
    // removed before their turn; listeners added meanwhile wait for the next.
    OEventListener* round[MAX_LISTENERS];
    LONG n = count_;
    std::copy(listeners_, listeners_ + n, round);
    for (LONG i = 0; i < n; ++i)
        if (std::find(listeners_, listeners_ + count_, round[i]) != listeners_ + count_)
            round[i]->event(event);
    return 1;
}

ULONG OEventManager::emSendEvent(OEvent* event, OEventListener* listener)
{
    if (!listener)
        return 0;
    listener->event(event);
    return 1;
}
