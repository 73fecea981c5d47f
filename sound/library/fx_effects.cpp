// The level meter, limiter, parametric equaliser and level detector.
#include "sound/library/fx_effects.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/library/fx_registration.h"

namespace vhsl {

using platform::audio::BufferFlags;
using platform::audio::LockParameters;
using platform::audio::ProcessBuffer;

namespace {

// The largest magnitude among count samples; the order of a maximum does not matter, so the
// vector loop gives the plain loop's result.
float PeakOf(const float* samples, std::size_t count, bool vectors) {
    // Starting at zero makes an empty run give a peak of 0.
    float peak = 0.0f;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (vectors && count >= 4) {
        // Clearing the top bit of each lane drops the sign, which is the vector form of fabs.
        const __m128 mask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        __m128 best = _mm_setzero_ps();
        // Unaligned loads let the buffer start anywhere. With 10 samples this loop covers 0 to 7
        // and the plain loop below takes the last two.
        for (; i + 4 <= count; i += 4) best = _mm_max_ps(best, _mm_and_ps(_mm_loadu_ps(samples + i), mask));
        float lanes[4];
        _mm_storeu_ps(lanes, best);
        peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    }
#else
    (void)vectors;
#endif
    for (; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// Multiplies count samples by gain (element by element, so both loops agree).
void Scale(float* samples, std::size_t count, float gain, bool vectors) {
    std::size_t i = 0;
#if defined(__SSE2__)
    if (vectors) {
        const __m128 g = _mm_set1_ps(gain);
        for (; i + 4 <= count; i += 4) _mm_storeu_ps(samples + i, _mm_mul_ps(_mm_loadu_ps(samples + i), g));
    }
#else
    (void)vectors;
#endif
    // Handles the remainder after the vector loop, or the whole run when vectors are off.
    for (; i < count; ++i) samples[i] *= gain;
}

// Buffers with any flag other than Valid count as carrying no signal, even if they have a data
// pointer.
bool IsValid(const ProcessBuffer& buffer) { return buffer.flags == BufferFlags::Valid && buffer.data != nullptr; }

}  // namespace

// --- level meter -------------------------------------------------------------------------------

const platform::audio::EffectRegistration CVhslFXLevelMeter::kRegistration = MakeRegistration(
    {0x5EB8D611, 0xFF96, 0x429D, {0x83, 0x65, 0x2D, 0xDF, 0x89, 0xA7, 0xC1, 0xCD}}, u"VhslLevelMeterAPO",
    u"Peak hold and RMS over 30 passes of up to eight channels");

// Direction 1: the meter fills the blocks and the client reads them.
CVhslFXLevelMeter::CVhslFXLevelMeter(std::uint32_t processorWord)
    : CVhslFXBase(kRegistration, processorWord, sizeof(SLevelMeterResult), 1) {}

Result CVhslFXLevelMeter::LockForProcess(std::uint32_t inputCount, const LockParameters* inputs,
                                         std::uint32_t outputCount, const LockParameters* outputs) {
    return CVhslFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
}

void CVhslFXLevelMeter::GetParameters(void* parameters, std::uint32_t size) {
    // Only asks for the reset; the peaks returned by this call are not cleared by it, and the
    // mixer thread acts on the flag in its next enabled pass.
    m_reset.store(true);
    CVhslFXBase::GetParameters(parameters, size);
}

void CVhslFXLevelMeter::Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*,
                                bool enabled) {
    // A disabled pass publishes nothing and leaves the hold, the history and a pending reset as
    // they were.
    if (!enabled) return;
    auto* result = static_cast<SLevelMeterResult*>(BeginProcess());
    // Reading and clearing in one step keeps a request that arrives later in this pass for the
    // next one.
    const bool reset = m_reset.exchange(false);
    const std::uint32_t channels = LockedFormat().format.channels;
    // Channels past the eighth are not measured, but the frame stride below still uses the full
    // channel count to stay aligned with the interleaved data.
    const std::uint32_t measured = std::min(channels, kMeterChannels);
    float peaks[kMeterChannels] = {};
    float squares[kMeterChannels] = {};
    const ProcessBuffer& buffer = inputs[0];
    if (IsValid(buffer) && buffer.validFrameCount > 0) {
        const auto* samples = static_cast<const float*>(buffer.data);
        for (std::uint32_t f = 0; f < buffer.validFrameCount; ++f) {
            const float* frame = samples + std::size_t{f} * channels;
            for (std::uint32_t c = 0; c < measured; ++c) {
                peaks[c] = std::max(peaks[c], std::fabs(frame[c]));
                squares[c] += frame[c] * frame[c];
            }
        }
        for (std::uint32_t c = 0; c < measured; ++c) squares[c] /= static_cast<float>(buffer.validFrameCount);
    }
    // Runs over all eight slots, not just the measured ones, so unused channels are written as
    // zero samples. A pass without a valid buffer also enters zeros, which lets the RMS fall.
    for (std::uint32_t c = 0; c < kMeterChannels; ++c) {
        // A reset replaces the hold with this pass's own peak instead of zero, so no peak is lost.
        m_peakHold[c] = reset ? peaks[c] : std::max(m_peakHold[c], peaks[c]);
        m_history[m_writeIndex][c] = squares[c];
        float sum = 0.0f;
        // The sum is rebuilt from the whole history every pass, so rounding errors do not build up
        // as they would in a running total.
        for (std::uint32_t h = 0; h < kMeterHistory; ++h) sum += m_history[h][c];
        // Always divides by 30, even before the history is full, and must change together with
        // kMeterHistory. A steady signal of 1.0 gives a mean of 0.033 and an RMS of about 0.18
        // after one pass, reaching 1.0 after 30.
        const float mean = sum * (1.0f / 30.0f);
        result->peak[c] = m_peakHold[c];
        result->rms[c] = mean > 0.00001f ? std::sqrt(mean) : 0.0f;
    }
    // This is the stream's real channel count and can exceed the eight entries in the arrays, so a
    // reader has to bound its index.
    result->channelCount = channels;
    m_writeIndex = (m_writeIndex + 1) % kMeterHistory;
    // Gives the block to the client; result must not be written after this.
    EndProcess();
}

// --- limiter -----------------------------------------------------------------------------------

const platform::audio::EffectRegistration CVhslFXSimpleLimiter::kRegistration = MakeRegistration(
    {0xF329383F, 0x54C4, 0x4A07, {0xA1, 0x0C, 0xD2, 0x7D, 0xD6, 0x0C, 0x05, 0x86}}, u"VhslSimpleLimiterAPO",
    u"Peak limiter with attack and release");

CVhslFXSimpleLimiter::CVhslFXSimpleLimiter(std::uint32_t processorWord, float* appliedGain)
    : CVhslFXBase(kRegistration, processorWord, sizeof(SLimiterParameters), 0), m_appliedGain(appliedGain) {
    // Until it is set, the limiter passes the signal through.
    const SLimiterParameters initial;
    // The blocks start as zero bytes, and an output gain of 0 would silence the signal until the
    // first SetParameters.
    InitParameters(&initial);
}

Result CVhslFXSimpleLimiter::LockForProcess(std::uint32_t inputCount, const LockParameters* inputs,
                                            std::uint32_t outputCount, const LockParameters* outputs) {
    return CVhslFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
}

void CVhslFXSimpleLimiter::Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*,
                                   bool enabled) {
    if (!enabled) {
        // Forgets the reduction, so the limiter starts from unity when it is enabled again.
        m_gain = 1.0f;
        if (m_appliedGain != nullptr) *m_appliedGain = 1.0f;
        return;
    }
    SLimiterParameters parameters;
    std::memcpy(&parameters, BeginProcess(), sizeof parameters);
    const ProcessBuffer& buffer = inputs[0];
    const bool valid = IsValid(buffer);
    const std::size_t count = valid ? std::size_t{buffer.validFrameCount} * LockedFormat().format.channels : 0;
    float target = 1.0f;
    if (valid && parameters.slope < 1.0f) {
        const float peak = PeakOf(static_cast<const float*>(buffer.data), count, UsesVectors());
        // The floor keeps log10 away from zero; silence counts as -100 dB.
        const float level = peak > 0.00001f ? 20.0f * std::log10(peak) : -100.0f;
        if (level > parameters.threshold) {
            // Brings the overshoot down to its slope share. With peak 1.0 (0 dB), threshold -6 and
            // slope 0, the exponent is -6 * 1 * 0.05 = -0.3, a gain of about 0.5; slope 0.5 halves
            // the reduction to -3 dB.
            target = std::pow(10.0f, (parameters.threshold - level) * (1.0f - parameters.slope) * 0.05f);
        }
    }
    const float d = target - m_gain;
    // A falling gain uses the attack time and a rising one the release time. Differences within
    // 0.001 get time 0 and land exactly on the target, which ends the otherwise endless approach.
    const float time = d < -0.001f ? parameters.attackTime : d > 0.001f ? parameters.releaseTime : 0.0f;
    // Each pass covers 0.02 / time of the remaining distance. From 1.0 towards 0.5 with an attack
    // of 0.1, the step is -0.5 * 0.2, giving 0.9, then 0.82. Times of 0.02 or less jump straight
    // there, which also prevents overshooting and division by zero.
    m_gain = time > 0.02f ? m_gain + d * 0.02f / time : target;
    // The output gain is applied outside m_gain, so changing it takes effect at once and does not
    // disturb the attack and release movement.
    const float applied = parameters.outputGain * m_gain;
    if (valid) {
        auto* samples = static_cast<float*>(buffer.data);
        if (applied == 0.0f) {
            std::fill(samples, samples + count, 0.0f);
        } else if (applied != 1.0f) {
            Scale(samples, count, applied, UsesVectors());
        }
    }
    // Reported even when the buffer was not valid; in such a pass the gain still recovers towards
    // 1.
    if (m_appliedGain != nullptr) *m_appliedGain = applied;
    EndProcess();
}

// --- parametric equaliser -------------------------------------------------------------------------

const platform::audio::EffectRegistration CVhslFXParamEQ::kRegistration = MakeRegistration(
    {0x86149148, 0xA202, 0x4D0B, {0x95, 0xD7, 0x7E, 0x12, 0x4B, 0x9F, 0x88, 0x41}}, u"VhslParametricEqualizerAPO",
    u"Four biquad bands");

// No initial parameters are needed: the zeroed blocks leave every band's enabled word at 0, so the
// signal passes unchanged until a client sets bands.
CVhslFXParamEQ::CVhslFXParamEQ(std::uint32_t processorWord)
    : CVhslFXBase(kRegistration, processorWord, sizeof(SParamEqParameters), 0) {}

Result CVhslFXParamEQ::LockForProcess(std::uint32_t inputCount, const LockParameters* inputs,
                                      std::uint32_t outputCount, const LockParameters* outputs) {
    const Result result = CVhslFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
    if (platform::audio::Failed(result)) return result;
    // Chosen once per lock because the channel count is fixed until the next one. Process tests
    // for null, so a format without a routine is left unfiltered.
    m_routine = impl::SelectBiquadRoutine(LockedFormat().format.channels, UsesVectors());
    // Samples remembered from an earlier stream would otherwise leak into the new one.
    for (impl::CBiquadState& band : m_bands) band.ClearHistory();
    return result;
}

void CVhslFXParamEQ::Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*, bool enabled) {
    if (!enabled) {
        for (impl::CBiquadState& band : m_bands) band.ClearHistory();
        return;
    }
    const auto* parameters = static_cast<const SParamEqParameters*>(BeginProcess());
    // Only the coefficients are replaced. Each band keeps its history, so new parameters continue
    // from the running signal instead of restarting the filter.
    for (std::uint32_t b = 0; b < kEqualizerBands; ++b) m_bands[b].coefficients = parameters->bands[b];
    const ProcessBuffer& buffer = inputs[0];
    if (IsValid(buffer) && m_routine != nullptr) {
        // The bands run in series on the same buffer, each filtering the output of the one before.
        for (impl::CBiquadState& band : m_bands) {
            if (band.coefficients.enabled != 0) m_routine(band, static_cast<float*>(buffer.data), buffer.validFrameCount);
        }
    } else {
        // With no signal to filter, the old history is dropped so that it cannot sound when the
        // signal returns.
        for (impl::CBiquadState& band : m_bands) band.ClearHistory();
    }
    EndProcess();
}

// --- level detector ------------------------------------------------------------------------------

const platform::audio::EffectRegistration CVhslFXLevelDetector::kRegistration = MakeRegistration(
    {0x961E9297, 0xCB01, 0x45B0, {0xBD, 0x09, 0xD7, 0x0C, 0x92, 0xFB, 0xC9, 0x39}}, u"VhslLevelDetectorAPO",
    u"Signal above a threshold, with a hold");

CVhslFXLevelDetector::CVhslFXLevelDetector(std::uint32_t processorWord, float* result)
    : CVhslFXBase(kRegistration, processorWord, sizeof(SLevelDetectorParameters), 0), m_result(result) {}

Result CVhslFXLevelDetector::LockForProcess(std::uint32_t inputCount, const LockParameters* inputs,
                                            std::uint32_t outputCount, const LockParameters* outputs) {
    return CVhslFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
}

// The device core's worker reads the result while the mixer's thread writes it.
void CVhslFXLevelDetector::Publish(float result) {
    // Relaxed order is enough because the float stands alone; no other data is published along
    // with it.
    if (m_result != nullptr) std::atomic_ref<float>(*m_result).store(result, std::memory_order_relaxed);
}

void CVhslFXLevelDetector::Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*,
                                   bool enabled) {
    if (!enabled) {
        m_hold = 0.0f;
        // Negative zero keeps the sign that marks a released signal. It compares equal to 0.0f, so
        // only the sign bit tells it from a held level of zero.
        Publish(-0.0f);
        return;
    }
    SLevelDetectorParameters parameters;
    std::memcpy(&parameters, BeginProcess(), sizeof parameters);
    const ProcessBuffer& buffer = inputs[0];
    float peak = 0.0f;
    if (IsValid(buffer)) {
        peak = PeakOf(static_cast<const float*>(buffer.data),
                      std::size_t{buffer.validFrameCount} * LockedFormat().format.channels, UsesVectors());
    }
    float result = peak;
    // The comparison is strict, so a silent pass does not reload the hold even at threshold 0.
    if (peak > parameters.threshold) {
        m_hold = parameters.holdValue;
    } else {
        // While the hold lasts, the level stays positive. A hold of 0.025 goes to 0.015, then
        // 0.005, and the third quiet pass turns the result negative.
        m_hold -= 0.01f;
        if (m_hold <= 0.0f) {
            // Stops the countdown at zero, so a long silence does not drive it further down.
            m_hold = 0.0f;
            result = -peak;
        }
    }
    Publish(result);
    EndProcess();
}

}  // namespace vhsl
