// The parameter records callers describe filters, the master equaliser and the reverb with, and
// what they turn into: coefficient records for the filters and equaliser bands, and the
// platform reverb's own parameters.
#pragma once

#include <cstdint>

#include "platform/audio_effect.h"
#include "sound/library/biquad.h"
#include "sound/library/fx_effects.h"

namespace vhsl {

// A filter (16 bytes): type 0-15 as the biquad types, frequency in hertz, Q, gain (linear).
struct SFilterParameters {
    std::uint32_t type = 0;
    float frequency = 0.0f;
    float q = 0.0f;
    float gain = 0.0f;
};
static_assert(sizeof(SFilterParameters) == 16);

// Whether the values the type needs lie in range: frequency 20-20000, Q 0.5-10, gain 0.1-10.
[[nodiscard]] bool IsValidFilterParameters(const SFilterParameters& parameters);
// Checks, then designs; the record is enabled (type 0 too). False, with out untouched, when the
// check or the design refuses.
[[nodiscard]] bool ConvertFilterToCoefficients(const SFilterParameters& parameters, impl::CBiquadCoefficients& out);

struct SEqualizerBand {
    float frequency = 0.0f;
    float gain = 1.0f;
    float bandwidth = 1.0f;
};
// The four bands as the library starts with them: 100, 800, 2000 and 10000 Hz, flat.
struct SEqualizerParameters {
    SEqualizerBand bands[kEqualizerBands] = {{100.0f, 1.0f, 1.0f}, {800.0f, 1.0f, 1.0f}, {2000.0f, 1.0f, 1.0f},
                                             {10000.0f, 1.0f, 1.0f}};
};
// Each band clamped (frequency 20-20000, gain 0.126-7.94, bandwidth 0.1-2) and designed as a
// peaking filter with Q = 1 / (2 sqrt(gain) bandwidth). A band that fails stops the calculation
// (false; the bands before it are written).
[[nodiscard]] bool ComputeEqualizerCoefficients(const SEqualizerParameters& parameters, SParamEqParameters& out);

// The reverb as callers give it: millibels, seconds, percent and hertz.
struct SReverbParameters {
    float room = 0.0f;
    float roomHf = 0.0f;
    float decayTime = 1.0f;
    float decayHfRatio = 1.0f;
    float reflections = 0.0f;
    float reflectionsDelay = 0.0f;
    float reverb = 0.0f;
    float reverbDelay = 0.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    float hfReference = 5000.0f;
};
static_assert(sizeof(SReverbParameters) == 44);

// The listener-room description of the record: fully wet, whole millibels, no rolloff, the HF
// ratio at 0.6 of the record's, reflections raised by 600 mB up to at most 1000.
[[nodiscard]] platform::audio::I3dl2ReverbDescription ReverbToI3dl2(const SReverbParameters& parameters);
// And on to the platform reverb's parameters.
void ConvertReverbParameters(const SReverbParameters& parameters, platform::audio::ReverbParameters& out);

}  // namespace vhsl
