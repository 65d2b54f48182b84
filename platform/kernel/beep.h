// The hook through which a display backend sounds DosBeep's tones.
#pragma once

#include "platform/api/base.h"

namespace kernel {

// Called for every beep after it has been recorded, on the calling thread.
// Null (the default, and in headless mode) means silence. The sink decides
// whether the caller waits for the tone.
using BeepSink = void (*)(ULONG frequency, ULONG ms);
void setBeepSink(BeepSink sink);

} // namespace kernel
