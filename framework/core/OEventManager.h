// A small publish-subscribe facility: listeners registered with a manager
// receive the events it sends.
#pragma once

#include "framework/core/OVBase.h"
#include "platform/api/base.h"

class OEvent : public OVBase {
public:
    OEvent() = default;
    explicit OEvent(int type) : type(type) {}
    OEvent(int type, int value1, int value2) : type(type), value1(value1), value2(value2) {}

    LONG type = 0;
    LONG value1 = 0;
    LONG value2 = 0;
};

class OEventListener : public OVBase {
public:
    virtual void event(OEvent* event);
};

class OEventManager : public OVBase {
public:
    static constexpr LONG MAX_LISTENERS = 8;

    OEventManager() = default;

    // 0 when the table is full (or for null); 1 when added or already
    // registered.
    virtual ULONG emAddHandler(OEventListener* listener);
    // 1 when it was registered; the last listener takes its place.
    virtual ULONG emRemoveHandler(OEventListener* listener);
    // To every listener in table order; 0 when there is none. Removing or
    // adding listeners from a listener skips none of the others.
    virtual ULONG emSendEvent(OEvent* event);
    // To one listener; 0 for null.
    virtual ULONG emSendEvent(OEvent* event, OEventListener* listener);

    LONG queryCount() const { return count_; }

private:
    LONG count_ = 0;
    OEventListener* listeners_[MAX_LISTENERS] = {};
};
