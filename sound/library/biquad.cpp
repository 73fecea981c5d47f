// The biquad designs, the kernels (plain and four channels at a time) and the filter effect.
#include "sound/library/biquad.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sound/library/fx_registration.h"

namespace vhsl {

namespace impl {

namespace {

// Turns cycles per sample into radians per sample: f = 0.25 (12000 Hz at 48 kHz) becomes w =
// 1.5708, a quarter turn, where s is 1 and c about 0. The examples below use this f.
constexpr float kTwoPi = 6.2831855f;

// The negated test refuses NaN along with zero and negative values. The clamp changes the caller's
// local copy, so 0.5 is designed as 0.49979165: at exactly 0.5 the sine would vanish, which puts
// the poles on the unit circle and makes the first-order divisor 1 + c + s almost zero.
bool TakeFrequency(float& f) {
    if (!(f > 0.0f) || f > 0.5f) return false;
    if (f > kMaxNormalisedFrequency) f = kMaxNormalisedFrequency;
    return true;
}
// NaN fails both comparisons and is refused here, as it is for the gain below.
bool QInRange(float q) { return q >= 0.05f && q <= 20.0f; }
bool GainInRange(float g) { return g >= kMinDesignGain && g <= 10.0f; }

// The designs pass terms already divided by a0 and with the feedback signs turned, so Step needs
// additions alone. They get here after their range checks, which is what keeps a refused design
// from changing the record.
void Store(CBiquadCoefficients& out, float b0, float b1, float b2, float f1, float f2) {
    out.enabled = 1;
    out.b0 = b0;
    out.b1 = b1;
    out.b2 = b2;
    out.f1 = f1;
    out.f2 = f2;
}

// The low-pass with (1 - c) scaled by k.
void LowPassTerms(CBiquadCoefficients& out, float f, float q, float k) {
    // k scales just the feed-forward terms, so the poles stay where f and q put them and the whole
    // response is multiplied by k. With f = 0.25, q = 0.70710677 and k = 1: alpha = 0.7071, a0 =
    // 1.7071, b0 = b2 = 0.2929, b1 = 0.5858, f1 about 0 and f2 = -0.1716, which gives a gain of 1
    // at zero frequency.
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    const float oneMinusC = (1.0f - c) * k;
    Store(out, oneMinusC / 2.0f / a0, oneMinusC / a0, oneMinusC / 2.0f / a0, 2.0f * c / a0, -(1.0f - alpha) / a0);
}

}  // namespace

// The coefficients stay, so Process can clear the history after it has loaded a new record.
void CBiquadState::ClearHistory() {
    std::memset(x1, 0, sizeof x1);
    std::memset(x2, 0, sizeof x2);
    std::memset(y1, 0, sizeof y1);
    std::memset(y2, 0, sizeof y2);
}

// The default record has enabled 0, which makes Process skip the routine and clear the history.
void DesignPassThrough(CBiquadCoefficients& out) { out = CBiquadCoefficients{}; }

bool DesignLowPass(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    LowPassTerms(out, f, q, 1.0f);
    return true;
}

bool DesignLowPassCompensated(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    // Above Q 0.7071 the level falls with the fourth root of q / 0.7, to offset the growing
    // resonance: q = 2 gives about 0.77. Just past the threshold the factor is about 0.997, so the
    // level hardly jumps there.
    const float k = q > 0.70710677f ? std::pow(q * 1.4285715f, -0.25f) : 1.0f;
    LowPassTerms(out, f, q, k);
    return true;
}

// The low-pass mirrored: 1 + c replaces 1 - c and the middle term turns negative, so that b0 + b1
// + b2 is 0 and a constant signal is removed. The feedback terms equal those of the low-pass with
// the same f and q.
bool DesignHighPass(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    Store(out, (1.0f + c) / 2.0f / a0, -(1.0f + c) / a0, (1.0f + c) / 2.0f / a0, 2.0f * c / a0, -(1.0f - alpha) / a0);
    return true;
}

// With b1 = 0 and b2 = -b0 the gain is zero at both ends of the spectrum, and dividing alpha by a0
// makes it 1 at f. For f = 0.25 and q = 0.5, alpha is 1, so b0 = 0.5, b2 = -0.5 and f2 = 0.
bool DesignBandPass(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    Store(out, alpha / a0, 0.0f, -alpha / a0, 2.0f * c / a0, -(1.0f - alpha) / a0);
    return true;
}

// The plain band-pass multiplied by q, so the gain at f is q instead of 1: q = 4 peaks at four
// times the input, and q = 0.5 halves it.
bool DesignBandPassPeakQ(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    Store(out, q * alpha / a0, 0.0f, -q * alpha / a0, 2.0f * c / a0, -(1.0f - alpha) / a0);
    return true;
}

// One number sets both height and width: the gain at f is g and the effective Q is its square
// root. For f = 0.25 and g = 4: a = 2, k = 0.5, b0 = 2 / 2.5 = 0.8 and f2 = -1.5 / 2.5 = -0.6,
// which gives 1.6 / 0.4 = 4 at f.
bool DesignBandPassGain(CBiquadCoefficients& out, float f, float g) {
    if (!TakeFrequency(f) || !GainInRange(g)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float a = std::sqrt(g);
    const float k = s / a;
    const float b0 = s * a / (k + 2.0f);
    Store(out, b0, 0.0f, -b0, 4.0f * c / (k + 2.0f), -(2.0f - k) / (k + 2.0f));
    return true;
}

// The feed-forward terms put zeros on the unit circle exactly at f, and q sets how narrow the gap
// is. At f = 0.25 b1 is about 0 and b0 = b2, so a sample cancels against the one two frames
// earlier, which has the opposite sign.
bool DesignNotch(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    Store(out, 1.0f / a0, -2.0f * c / a0, 1.0f / a0, 2.0f * c / a0, -(1.0f - alpha) / a0);
    return true;
}

// The feed-forward terms are the feedback polynomial in reverse order (b0 = -f2, b1 = -f1, b2 =
// 1). That symmetry keeps the gain at 1 for all frequencies and leaves just a phase shift;
// changing one term alone would break it.
bool DesignAllPass(CBiquadCoefficients& out, float f, float q) {
    if (!TakeFrequency(f) || !QInRange(q)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a0 = 1.0f + alpha;
    Store(out, (1.0f - alpha) / a0, -2.0f * c / a0, 1.0f, 2.0f * c / a0, -(1.0f - alpha) / a0);
    return true;
}

// g is a linear gain, not decibels. Its root a widens the numerator and narrows the denominator,
// so the two together give g at f, while the ends of the spectrum keep gain 1. With g = 1
// numerator and denominator are equal and the signal passes unchanged.
bool DesignPeaking(CBiquadCoefficients& out, float f, float q, float g) {
    if (!TakeFrequency(f) || !QInRange(q) || !GainInRange(g)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a = std::sqrt(g);
    const float a0 = 1.0f + alpha / a;
    Store(out, (1.0f + alpha * a) / a0, -2.0f * c / a0, (1.0f - alpha * a) / a0, 2.0f * c / a0, -(1.0f - alpha / a) / a0);
    return true;
}

// Gain g at zero frequency and 1 at the top. Here a is the square root of g, and the further root
// in beta makes q set the slope around f; the final factor a in the feed-forward terms completes a
// * a = g.
bool DesignLowShelf(CBiquadCoefficients& out, float f, float q, float g) {
    if (!TakeFrequency(f) || !QInRange(q) || !GainInRange(g)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a = std::sqrt(g);
    const float beta = 2.0f * std::sqrt(a) * alpha;
    const float a0 = (a + 1.0f) + (a - 1.0f) * c + beta;
    Store(out, a * ((a + 1.0f) - (a - 1.0f) * c + beta) / a0, 2.0f * a * ((a - 1.0f) - (a + 1.0f) * c) / a0,
          a * ((a + 1.0f) - (a - 1.0f) * c - beta) / a0, 2.0f * ((a - 1.0f) + (a + 1.0f) * c) / a0,
          -((a + 1.0f) + (a - 1.0f) * c - beta) / a0);
    return true;
}

// The low shelf with the sign of each c term turned, and with it the signs of the middle terms b1
// and f1. This moves the gain g to the top of the spectrum and leaves 1 at zero frequency.
bool DesignHighShelf(CBiquadCoefficients& out, float f, float q, float g) {
    if (!TakeFrequency(f) || !QInRange(q) || !GainInRange(g)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float alpha = s / (2.0f * q);
    const float a = std::sqrt(g);
    const float beta = 2.0f * std::sqrt(a) * alpha;
    const float a0 = (a + 1.0f) - (a - 1.0f) * c + beta;
    Store(out, a * ((a + 1.0f) + (a - 1.0f) * c + beta) / a0, -2.0f * a * ((a - 1.0f) + (a + 1.0f) * c) / a0,
          a * ((a + 1.0f) + (a - 1.0f) * c - beta) / a0, -2.0f * ((a - 1.0f) - (a + 1.0f) * c) / a0,
          -((a + 1.0f) - (a - 1.0f) * c - beta) / a0);
    return true;
}

// One pole and one zero: b2 and f2 are 0, so the older history has no effect. For f = 0.25, d = 2,
// b0 = b1 = 0.5 and f1 is about 0, which is the mean of two neighbouring samples.
bool DesignFirstOrderLowPass(CBiquadCoefficients& out, float f) {
    if (!TakeFrequency(f)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float d = 1.0f + c + s;
    Store(out, s / d, s / d, 0.0f, (1.0f + c - s) / d, 0.0f);
    return true;
}

// It shares the pole of the first-order low-pass; for the same f the two outputs add up to the
// input. For f = 0.25 b0 = 0.5 and b1 = -0.5, half the difference of neighbouring samples.
bool DesignFirstOrderHighPass(CBiquadCoefficients& out, float f) {
    if (!TakeFrequency(f)) return false;
    const float w = kTwoPi * f;
    const float s = std::sin(w);
    const float c = std::cos(w);
    const float d = 1.0f + c + s;
    Store(out, (1.0f + c) / d, -(1.0f + c) / d, 0.0f, (1.0f + c - s) / d, 0.0f);
    return true;
}

// The enum has a fixed underlying type, so casting a number above 15 is valid; it matches no case
// and falls through to false. Arguments a type does not use are not checked: type 1 succeeds
// whatever g is, type 3 whatever q is.
bool DesignFilter(CBiquadCoefficients& out, std::uint32_t type, float f, float q, float g) {
    switch (static_cast<BiquadType>(type)) {
        case BiquadType::PassThrough: DesignPassThrough(out); return true;
        case BiquadType::LowPass: return DesignLowPass(out, f, q);
        case BiquadType::HighPass: return DesignHighPass(out, f, q);
        case BiquadType::BandPassGain: return DesignBandPassGain(out, f, g);
        case BiquadType::BandPass: return DesignBandPass(out, f, q);
        case BiquadType::Notch: return DesignNotch(out, f, q);
        case BiquadType::LowShelfFixed: return DesignLowShelf(out, f, 0.70710677f, g);
        case BiquadType::HighShelfFixed: return DesignHighShelf(out, f, 0.70710677f, g);
        case BiquadType::Peaking: return DesignPeaking(out, f, q, g);
        case BiquadType::FirstOrderLowPass: return DesignFirstOrderLowPass(out, f);
        case BiquadType::FirstOrderHighPass: return DesignFirstOrderHighPass(out, f);
        case BiquadType::AllPass: return DesignAllPass(out, f, q);
        case BiquadType::LowPassCompensated: return DesignLowPassCompensated(out, f, q);
        case BiquadType::BandPassPeakQ: return DesignBandPassPeakQ(out, f, q);
        case BiquadType::LowShelf: return DesignLowShelf(out, f, q, g);
        case BiquadType::HighShelf: return DesignHighShelf(out, f, q, g);
    }
    return false;
}

// --- kernels -----------------------------------------------------------------------------------

// One channel of one frame; every routine sums in this order.
static inline float Step(const CBiquadCoefficients& k, CBiquadState& s, std::uint32_t c, float x) {
    // Floating-point sums depend on their order, so regrouping this line would make its results
    // differ from those of RunVector, which adds the terms in the same sequence.
    const float y = k.b0 * x + k.b1 * s.x1[c] + k.b2 * s.x2[c] + k.f1 * s.y1[c] + k.f2 * s.y2[c];
    // The older value is moved before the newer one is overwritten; the other way round both slots
    // would hold the current sample.
    s.x2[c] = s.x1[c];
    s.x1[c] = x;
    s.y2[c] = s.y1[c];
    s.y1[c] = y;
    return y;
}

void RunBiquadPlain(CBiquadState& state, float* samples, std::uint32_t frames, std::uint32_t channels) {
    // The history arrays have 12 entries, so a larger count would index past them.
    if (channels > kMaxFilterChannels) return;
    // A local copy, which float stores into the samples or the history cannot alter, so the
    // compiler may keep the terms in registers.
    const CBiquadCoefficients k = state.coefficients;
    for (std::uint32_t f = 0; f < frames; ++f) {
        // Widened before the multiplication, so that a long buffer does not wrap the index at 32
        // bits.
        float* frame = samples + std::size_t{f} * channels;
        for (std::uint32_t c = 0; c < channels; ++c) frame[c] = Step(k, state, c, frame[c]);
    }
}

namespace {

// Binds the channel count at compile time, since a BiquadRoutine has no parameter for it.
template <std::uint32_t Channels>
void RunPlainFixed(CBiquadState& state, float* samples, std::uint32_t frames) {
    RunBiquadPlain(state, samples, frames, Channels);
}

// Touches neither samples nor history, so callers get a routine to call even for a count that
// cannot be filtered.
void RunUnfiltered(CBiquadState&, float*, std::uint32_t) {}

#if defined(__SSE2__)
// Four neighbouring channels at a time, two more with half a register, a last one alone; the
// sums are taken in the plain routine's order, so the results are the same to the bit.
template <std::uint32_t Channels>
void RunVector(CBiquadState& state, float* samples, std::uint32_t frames) {
    const CBiquadCoefficients& k = state.coefficients;
    const __m128 b0 = _mm_set1_ps(k.b0);
    const __m128 b1 = _mm_set1_ps(k.b1);
    const __m128 b2 = _mm_set1_ps(k.b2);
    const __m128 f1 = _mm_set1_ps(k.f1);
    const __m128 f2 = _mm_set1_ps(k.f2);
    // Six channels make one quad and a rest of 2, twelve make three quads and no rest, and two
    // make no quad and a rest of 2.
    constexpr std::uint32_t kQuads = Channels / 4;
    constexpr std::uint32_t kRest = Channels % 4;
    // At least one element, because C++ has no arrays of length zero. The history lives in these
    // locals during the run and goes back to the state at the end.
    __m128 x1[kQuads > 0 ? kQuads : 1], x2[kQuads > 0 ? kQuads : 1], y1[kQuads > 0 ? kQuads : 1],
        y2[kQuads > 0 ? kQuads : 1];
    for (std::uint32_t q = 0; q < kQuads; ++q) {
        x1[q] = _mm_loadu_ps(state.x1 + 4 * q);
        x2[q] = _mm_loadu_ps(state.x2 + 4 * q);
        y1[q] = _mm_loadu_ps(state.y1 + 4 * q);
        y2[q] = _mm_loadu_ps(state.y2 + 4 * q);
    }
    __m128 px1 = _mm_setzero_ps(), px2 = px1, py1 = px1, py2 = px1;
    if constexpr (kRest >= 2) {
        // A double is as wide as two floats, so this loads one pair and zeroes the upper lanes,
        // which then stay out of the stored result.
        px1 = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(state.x1 + 4 * kQuads)));
        px2 = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(state.x2 + 4 * kQuads)));
        py1 = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(state.y1 + 4 * kQuads)));
        py2 = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(state.y2 + 4 * kQuads)));
    }
    for (std::uint32_t f = 0; f < frames; ++f) {
        float* frame = samples + std::size_t{f} * Channels;
        for (std::uint32_t q = 0; q < kQuads; ++q) {
            // The input is read before the output is stored over it, and kept in x for the
            // history.
            const __m128 x = _mm_loadu_ps(frame + 4 * q);
            __m128 y = _mm_mul_ps(b0, x);
            y = _mm_add_ps(y, _mm_mul_ps(b1, x1[q]));
            y = _mm_add_ps(y, _mm_mul_ps(b2, x2[q]));
            y = _mm_add_ps(y, _mm_mul_ps(f1, y1[q]));
            y = _mm_add_ps(y, _mm_mul_ps(f2, y2[q]));
            x2[q] = x1[q];
            x1[q] = x;
            y2[q] = y1[q];
            y1[q] = y;
            _mm_storeu_ps(frame + 4 * q, y);
        }
        if constexpr (kRest >= 2) {
            double* pair = reinterpret_cast<double*>(frame + 4 * kQuads);
            const __m128 x = _mm_castpd_ps(_mm_load_sd(pair));
            __m128 y = _mm_mul_ps(b0, x);
            y = _mm_add_ps(y, _mm_mul_ps(b1, px1));
            y = _mm_add_ps(y, _mm_mul_ps(b2, px2));
            y = _mm_add_ps(y, _mm_mul_ps(f1, py1));
            y = _mm_add_ps(y, _mm_mul_ps(f2, py2));
            px2 = px1;
            px1 = x;
            py2 = py1;
            py1 = y;
            // Writes two floats. A full-register store would overwrite the next frame's first
            // samples, or run past the buffer on the last frame.
            _mm_store_sd(pair, _mm_castps_pd(y));
        }
        if constexpr (kRest % 2 == 1) {
            // A last odd channel works on the state directly, so the loads above and the
            // write-back below must leave its index alone.
            frame[Channels - 1] = Step(k, state, Channels - 1, frame[Channels - 1]);
        }
    }
    // Without the write-back the next buffer would start from the history of the previous one's
    // beginning, a break at each buffer boundary.
    for (std::uint32_t q = 0; q < kQuads; ++q) {
        _mm_storeu_ps(state.x1 + 4 * q, x1[q]);
        _mm_storeu_ps(state.x2 + 4 * q, x2[q]);
        _mm_storeu_ps(state.y1 + 4 * q, y1[q]);
        _mm_storeu_ps(state.y2 + 4 * q, y2[q]);
    }
    if constexpr (kRest >= 2) {
        _mm_store_sd(reinterpret_cast<double*>(state.x1 + 4 * kQuads), _mm_castps_pd(px1));
        _mm_store_sd(reinterpret_cast<double*>(state.x2 + 4 * kQuads), _mm_castps_pd(px2));
        _mm_store_sd(reinterpret_cast<double*>(state.y1 + 4 * kQuads), _mm_castps_pd(py1));
        _mm_store_sd(reinterpret_cast<double*>(state.y2 + 4 * kQuads), _mm_castps_pd(py2));
    }
}
#endif

}  // namespace

BiquadRoutine SelectBiquadRoutine(std::uint32_t channels, bool vectors) {
#if defined(__SSE2__)
    // Counts without a vector form, such as 3 or 10, leave this switch and take the plain routine
    // below, so the result is not null for any count.
    if (vectors) {
        switch (channels) {
            case 1: return &RunPlainFixed<1>;  // one channel's recurrence runs one sample at a time
            case 2: return &RunVector<2>;
            case 4: return &RunVector<4>;
            case 6: return &RunVector<6>;
            case 8: return &RunVector<8>;
            case 12: return &RunVector<12>;
            default: break;
        }
    }
#else
    (void)vectors;
#endif
    switch (channels) {
        case 1: return &RunPlainFixed<1>;
        case 2: return &RunPlainFixed<2>;
        case 3: return &RunPlainFixed<3>;
        case 4: return &RunPlainFixed<4>;
        case 5: return &RunPlainFixed<5>;
        case 6: return &RunPlainFixed<6>;
        case 7: return &RunPlainFixed<7>;
        case 8: return &RunPlainFixed<8>;
        case 9: return &RunPlainFixed<9>;
        case 10: return &RunPlainFixed<10>;
        case 11: return &RunPlainFixed<11>;
        case 12: return &RunPlainFixed<12>;
        // Reached for 0 channels and for more than 12.
        default: return &RunUnfiltered;
    }
}

}  // namespace impl

// --- the effect ----------------------------------------------------------------------------------

const platform::audio::EffectRegistration CVhslFXBiquadFilter::kRegistration = MakeRegistration(
    {0xA36B5CEE, 0xC873, 0x4BAE, {0xB6, 0x7D, 0x16, 0xA9, 0xB9, 0x92, 0xEA, 0xD4}}, u"VhslBiquadFilterAPO",
    u"One biquad filter section per channel");

CVhslFXBiquadFilter::CVhslFXBiquadFilter(std::uint32_t processorWord)
    : CVhslFXBase(kRegistration, processorWord, sizeof(impl::CBiquadCoefficients), 0) {}

Result CVhslFXBiquadFilter::LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                                           std::uint32_t outputCount, const platform::audio::LockParameters* outputs) {
    // The base locks first, and its locked format is read after it has succeeded; a failure keeps
    // the earlier routine and history.
    const Result result = CVhslFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
    if (platform::audio::Failed(result)) return result;
    m_routine = impl::SelectBiquadRoutine(LockedFormat().format.channels, UsesVectors());
    // History left from an earlier lock belongs to another signal, perhaps with another channel
    // count, and would ring into the first samples.
    m_state.ClearHistory();
    return result;
}

// Works in place on the first input buffer; the output list is not used.
void CVhslFXBiquadFilter::Process(std::uint32_t, const platform::audio::ProcessBuffer* inputs, std::uint32_t,
                                  platform::audio::ProcessBuffer*, bool enabled) {
    // Returns before BeginProcess, so no EndProcess is due. The cleared history lets a later
    // enabling start from silence.
    if (!enabled) {
        m_state.ClearHistory();
        return;
    }
    // Taken afresh for each buffer: a new record applies from the buffer's first frame while the
    // history runs on.
    std::memcpy(&m_state.coefficients, BeginProcess(), sizeof m_state.coefficients);
    const platform::audio::ProcessBuffer& buffer = inputs[0];
    if (buffer.flags == platform::audio::BufferFlags::Valid && m_state.coefficients.enabled != 0 && m_routine != nullptr) {
        m_routine(m_state, static_cast<float*>(buffer.data), buffer.validFrameCount);
    } else {
        // A buffer that is not valid, or a record that is not enabled, drops the filter's tail, so
        // old samples do not return when filtering resumes.
        m_state.ClearHistory();
    }
    EndProcess();
}

}  // namespace vhsl
