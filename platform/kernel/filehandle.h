// The layer's table of file handles: 32-bit ids over host descriptors, never
// reused, so a stale handle fails harmlessly. Pipes and anything else that
// hands out an HFILE register their descriptors here.
#pragma once

#include "platform/api/base.h"

namespace kernel {

// Takes ownership of fd; returns 0 (and closes fd) when the table is exhausted.
HFILE registerFileHandle(int fd);
// The descriptor of a handle, or -1.
int fileDescriptor(HFILE hf);
// Removes the handle and closes its descriptor; false for an unknown handle.
bool closeFileHandle(HFILE hf);

} // namespace kernel
