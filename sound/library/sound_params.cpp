// Filter checks and conversions, the equaliser bands and the reverb conversion.
#include "sound/library/sound_params.h"

#include <algorithm>
#include <cmath>

namespace vhsl {

namespace {

enum Needs : std::uint8_t { kNone = 0, kFrequency = 1, kQ = 2, kGain = 4 };

// Tells which parameters a type uses, so the ones it ignores may hold anything. Types not listed,
// such as 1 or 12, need frequency and Q; the caller refuses types above 15 first.
std::uint8_t NeedsOf(std::uint32_t type) {
    switch (type) {
        case 0: return kNone;
        case 9:
        case 10: return kFrequency;
        case 3:
        case 6:
        case 7: return kFrequency | kGain;
        case 8:
        case 14:
        case 15: return kFrequency | kQ | kGain;
        default: return kFrequency | kQ;
    }
}

// A millibel value cut to its whole part; beyond the range of the whole numbers it is held at
// their ends, and not-a-number is 0.
std::int32_t WholeMillibels(float value) {
    if (!(value == value)) return 0;
    // The bound is 2^31 - 128, the largest float below 2^31. The integer limit itself would round
    // up to 2^31 as a float and overflow the cast.
    return static_cast<std::int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

}  // namespace

bool IsValidFilterParameters(const SFilterParameters& p) {
    if (p.type > 15) return false;
    const std::uint8_t needs = NeedsOf(p.type);
    // Written as a negated range test so that not-a-number, which fails these comparisons, is
    // refused too.
    if ((needs & kFrequency) != 0 && !(p.frequency >= 20.0f && p.frequency <= 20000.0f)) return false;
    if ((needs & kQ) != 0 && !(p.q >= 0.5f && p.q <= 10.0f)) return false;
    if ((needs & kGain) != 0 && !(p.gain >= 0.1f && p.gain <= 10.0f)) return false;
    return true;
}

bool ConvertFilterToCoefficients(const SFilterParameters& p, impl::CBiquadCoefficients& out) {
    if (!IsValidFilterParameters(p)) return false;
    // Works on a copy, so a refused design cannot leave out half written.
    impl::CBiquadCoefficients designed = out;
    // The factor is 1/48000: 12000 Hz becomes 0.25.
    if (!impl::DesignFilter(designed, p.type, p.frequency * 2.0833333e-5f, p.q, p.gain)) return false;
    designed.enabled = 1;
    out = designed;
    return true;
}

bool ComputeEqualizerCoefficients(const SEqualizerParameters& parameters, SParamEqParameters& out) {
    for (std::uint32_t b = 0; b < kEqualizerBands; ++b) {
        const SEqualizerBand& band = parameters.bands[b];
        const float frequency = std::clamp(band.frequency, 20.0f, 20000.0f);
        const float gain = std::clamp(band.gain, 0.126f, 7.94f);
        const float bandwidth = std::clamp(band.bandwidth, 0.1f, 2.0f);
        // The clamps keep zero and negative values out of the root and the divisor. Gain 4 with
        // bandwidth 1 gives Q 0.25; gain 1 gives 0.5.
        const float q = 1.0f / (2.0f * std::sqrt(gain) * bandwidth);
        if (!impl::DesignPeaking(out.bands[b], frequency / 48000.0f, q, gain)) return false;
    }
    return true;
}

platform::audio::I3dl2ReverbDescription ReverbToI3dl2(const SReverbParameters& p) {
    platform::audio::I3dl2ReverbDescription d;
    d.wetDryMix = 100.0f;
    d.room = WholeMillibels(p.room);
    d.roomHf = WholeMillibels(p.roomHf);
    d.roomRolloffFactor = 0.0f;
    d.decayTime = p.decayTime;
    d.decayHfRatio = p.decayHfRatio * 0.6f;
    // Capped before the addition, because a huge value plus 600 would overflow the integer, and
    // again after it. So -200 gives 400, while 700 gives 1300 and is held at 1000.
    d.reflections = std::min(WholeMillibels(std::min(p.reflections, 1000.0f)) + 600, 1000);
    d.reflectionsDelay = p.reflectionsDelay;
    d.reverb = WholeMillibels(p.reverb);
    d.reverbDelay = p.reverbDelay;
    d.diffusion = p.diffusion;
    d.density = p.density;
    d.hfReference = p.hfReference;
    return d;
}

void ConvertReverbParameters(const SReverbParameters& parameters, platform::audio::ReverbParameters& out) {
    platform::audio::ConvertI3dl2ToReverbParameters(ReverbToI3dl2(parameters), out);
}

}  // namespace vhsl
