/*
 * Owns a message queue created from an anchor block, destroys it with the object, and posts
 * messages to it directly.
 */
#include "framework/core/OMsgQueue.h"

#include "platform/api/win.h"

OMsgQueue::OMsgQueue(const OAnchorBlockHandle& hab) : OMsgQueue(hab, 0) {}

OMsgQueue::OMsgQueue(const OAnchorBlockHandle& hab, LONG size) : hmq_(WinCreateMsgQueue(hab.handle(), size)) {}

OMsgQueue::~OMsgQueue()
{
    if (hmq_ != 0) {
        WinDestroyMsgQueue(hmq_);
        hmq_ = 0;
    }
}

BOOL OMsgQueue::postQueueMsg(const OMsg& msg) const
{
    return WinPostQueueMsg(hmq_, msg.msg(), msg.mp1(), msg.mp2());
}
