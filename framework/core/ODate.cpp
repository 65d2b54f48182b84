/*
 * Converts a clock reading to milliseconds since midnight; 1:02:03 gives 3723000.
 */
#include "framework/core/ODate.h"

#include "platform/api/dos.h"

ULONG ODate::timeOfDay(ULONG hours, ULONG minutes, ULONG seconds)
{
    return hours * 3600000u + minutes * 60000u + seconds * 1000u;
}

ULONG ODate::getTime()
{
    DATETIME now{};
    DosGetDateTime(&now);
    return timeOfDay(now.hours, now.minutes, now.seconds);
}
