// System information.
#pragma once

#include "platform/api/base.h"

class OSystemInfo {
public:
    // Number of processors; 0 when the query fails.
    static ULONG numProcessors();
};
