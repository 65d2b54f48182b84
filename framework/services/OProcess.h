// The running process.
#pragma once

#include "platform/api/base.h"

class OProcess {
public:
    static PID getCurrentProcessId();
};
