// Memory blocks for the layer's own records (a session's termination record
// is allocated here and freed by its reader). These definitions are weak: a
// full memory manager of the layer replaces them as a pair.
#include "platform/api/dos.h"

#include <cstdlib>

__attribute__((weak)) APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG)
{
    if (!ppb || cb == 0)
        return ERROR_INVALID_PARAMETER;
    *ppb = std::calloc(1, cb);
    return *ppb ? NO_ERROR : ERROR_NOT_ENOUGH_MEMORY;
}

__attribute__((weak)) APIRET DosFreeMem(PVOID pb)
{
    if (!pb)
        return ERROR_INVALID_PARAMETER;
    std::free(pb);
    return NO_ERROR;
}
