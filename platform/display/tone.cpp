/*
 * Builds a 16-bit sine tone of the given length at 30% of full scale, with its ends faded linearly
 * in and out; it gives nothing for a rate of zero or less, and silence for a zero frequency or one
 * the rate cannot carry.
 */
#include "platform/display/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat::display {

std::vector<int16_t> makeTone(ULONG frequency, ULONG ms, int sampleRate)
{
    if (sampleRate <= 0)
        return {};
    // Counted in 64 bits so ms times rate cannot overflow: 100 ms at 44100 Hz gives 4410 samples.
    const size_t n = static_cast<size_t>(static_cast<uint64_t>(ms) * static_cast<uint64_t>(sampleRate) / 1000);
    std::vector<int16_t> samples(n, 0);
    // Frequencies at or above half the rate give silence of the full length.
    if (frequency == 0 || 2.0 * frequency >= sampleRate)
        return samples;
    constexpr double kAmplitude = 0.3 * 32767;
    // For 4410 samples at 44100 Hz: min(220, 1102) = 220.
    const size_t fade = std::min<size_t>(static_cast<size_t>(sampleRate) / 200, n / 4);  // 5 ms at most
    const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (size_t i = 0; i < n; ++i) {
        double gain = 1.0;
        // Gain rises from 0 over the first fade samples and falls back to 0 at the last sample.
        if (i < fade)
            gain = static_cast<double>(i) / fade;
        else if (n - 1 - i < fade)
            gain = static_cast<double>(n - 1 - i) / fade;
        samples[i] = static_cast<int16_t>(std::lround(kAmplitude * gain * std::sin(step * static_cast<double>(i))));
    }
    return samples;
}

} // namespace plat::display
