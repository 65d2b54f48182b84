// The samples of a beep: a sine tone, signed 16-bit mono, with a short fade
// at both ends so that it starts and stops without a click.
#pragma once

#include "platform/api/base.h"

#include <cstdint>
#include <vector>

namespace plat::display {

// `ms` long at `sampleRate`; a frequency the rate cannot carry (at or above
// half of it) gives silence of that length.
std::vector<int16_t> makeTone(ULONG frequency, ULONG ms, int sampleRate);

} // namespace plat::display
