// A thread's message queue.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OMsg.h"

class OMsgQueue {
public:
    // Queue of the system's default size.
    explicit OMsgQueue(const OAnchorBlockHandle& hab);
    OMsgQueue(const OAnchorBlockHandle& hab, LONG size);
    virtual ~OMsgQueue();

    OMsgQueue(const OMsgQueue&) = delete;
    OMsgQueue& operator=(const OMsgQueue&) = delete;

    HMQ handle() const { return hmq_; }
    // Posts to the queue itself, for no particular window.
    BOOL postQueueMsg(const OMsg& msg) const;

private:
    HMQ hmq_;
};
