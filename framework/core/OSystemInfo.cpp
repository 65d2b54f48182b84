/*
 * Reads the processor count as the single value from index QSV_NUMPROCESSORS to itself.
 */
#include "framework/core/OSystemInfo.h"

#include "platform/api/dos.h"

ULONG OSystemInfo::numProcessors()
{
    ULONG count = 0;
    if (DosQuerySysInfo(QSV_NUMPROCESSORS, QSV_NUMPROCESSORS, &count, sizeof count) != NO_ERROR)
        return 0;
    return count;
}
