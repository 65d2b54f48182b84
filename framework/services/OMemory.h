// Private memory blocks for the framework's buffers.
#pragma once

#include "platform/api/base.h"

class OMemory {
public:
    // A committed, readable and writable zero-filled block; null on failure.
    static void* memAllocMem(ULONG size);
    // The system's result: 0, or an error for an address it never gave out.
    static APIRET memFreeMem(void* block);
    // Blocks are committed when they are allocated.
    static void commit(void*, ULONG) {}
    static void decommit(void*, ULONG) {}
};
