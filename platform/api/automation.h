// The test automation interface. Not part of the original API: tests and
// tools use it to observe and drive the layer.
#pragma once

#include "platform/api/base.h"

#include <vector>

// ---------------------------------------------------------------------------
// Beeps. Every DosBeep is recorded, in order, whether or not it sounds; the
// log keeps the most recent 4096.
struct AUTOBEEP {
    ULONG frequency;  // Hz
    ULONG duration;   // ms
    bool operator==(const AUTOBEEP&) const = default;
};

std::vector<AUTOBEEP> AutoQueryBeeps();
void AutoClearBeeps();

// ---------------------------------------------------------------------------
// Threads. The stack size a thread was created with (as DosCreateThread got
// it) and the size its host thread really has. Fails with
// ERROR_INVALID_THREADID for a thread not made by DosCreateThread or already
// waited for.
APIRET AutoQueryThreadStack(TID tid, PULONG pcbRequested, PULONG pcbActual);

// ---------------------------------------------------------------------------
// Semaphores. The number of threads blocked on that very semaphore (for a
// multiple-wait semaphore: in a wait on it), so a test can tell that a thread
// has reached its wait.
APIRET AutoQuerySemWaiters(HSEM hsem, PULONG pcWaiters);
