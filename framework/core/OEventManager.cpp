#include "framework/core/OEventManager.h"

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
    for (LONG i = 0; i < count_; ++i)
        listeners_[i]->event(event);
    return 1;
}

ULONG OEventManager::emSendEvent(OEvent* event, OEventListener* listener)
{
    if (!listener)
        return 0;
    listener->event(event);
    return 1;
}
