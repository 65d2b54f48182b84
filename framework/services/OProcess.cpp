/*
 * Reads the process id from the process information block; 0 when that block is unavailable.
 */
#include "framework/services/OProcess.h"

#include "platform/api/dosproc.h"

PID OProcess::getCurrentProcessId()
{
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    if (DosGetInfoBlocks(&tib, &pib) != NO_ERROR || !pib)
        return 0;
    return pib->pib_ulpid;
}
