// Time of day.
#pragma once

#include "platform/api/base.h"

class ODate {
public:
    // Milliseconds since midnight; hundredths of a second are ignored.
    static ULONG getTime();
    // The same from an explicit clock reading.
    static ULONG timeOfDay(ULONG hours, ULONG minutes, ULONG seconds);
};
