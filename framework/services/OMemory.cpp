/*
 * Allocates blocks committed and read-write at once, so commit and decommit need no work.
 */
#include "framework/services/OMemory.h"

#include "platform/api/dos.h"

void* OMemory::memAllocMem(ULONG size)
{
    PVOID block = nullptr;
    return DosAllocMem(&block, size, PAG_COMMIT | PAG_READ | PAG_WRITE) == NO_ERROR ? block : nullptr;
}

APIRET OMemory::memFreeMem(void* block)
{
    return DosFreeMem(block);
}
