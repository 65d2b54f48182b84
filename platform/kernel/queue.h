// Termination queues as the session code sees them: it writes by name and
// learns when its element leaves the queue.
#pragma once

#include "platform/api/dosproc.h"

namespace kernel {

// Called once when an element leaves its queue, outside every lock: read
// (discarded false; the data now belongs to the reader) or purged with its
// queue (discarded true; the hook disposes of the data).
using QueueRelease = void (*)(ULONG cookie, PVOID data, bool discarded);

// Appends an element to the queue of that name. False when there is no such
// queue; the caller keeps the data then.
bool writeQueueByName(const char* name, PID pid, ULONG request, ULONG cbData, PVOID data, QueueRelease release,
                      ULONG cookie);

} // namespace kernel
