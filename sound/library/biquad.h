// Biquad filters: the coefficient record, the sixteen designs, the filtering kernels and the
// biquad filter effect that every sound-effect voice and streaming voice carries.
#pragma once

#include <cstdint>

#include "sound/library/fx_base.h"

namespace vhsl {

namespace impl {

// Also the biquad effect's parameter block. The designs store the feedback terms with their
// signs turned: f1 = -a1 / a0, f2 = -a2 / a0. enabled 0 passes the signal unchanged.
struct CBiquadCoefficients {
    std::uint32_t enabled = 0;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float f1 = 0.0f;
    float f2 = 0.0f;
};
static_assert(sizeof(CBiquadCoefficients) == 24);

inline constexpr std::uint32_t kMaxFilterChannels = 12;

// The history of up to 12 channels (previous inputs and outputs, one array per term so that
// neighbouring channels sit side by side), then the record in use.
struct CBiquadState {
    float x1[kMaxFilterChannels] = {};
    float x2[kMaxFilterChannels] = {};
    float y1[kMaxFilterChannels] = {};
    float y2[kMaxFilterChannels] = {};
    CBiquadCoefficients coefficients;

    void ClearHistory();
};

// The highest normalised frequency a design uses (23990 Hz at 48 kHz); up to 0.5 is taken as it.
inline constexpr float kMaxNormalisedFrequency = 0.49979165f;
// The least gain the designs that take one accept: a gain of 0 would divide by zero.
inline constexpr float kMinDesignGain = 1.0e-6f;

enum class BiquadType : std::uint32_t {
    PassThrough = 0,
    LowPass = 1,
    HighPass = 2,
    BandPassGain = 3,
    BandPass = 4,
    Notch = 5,
    LowShelfFixed = 6,
    HighShelfFixed = 7,
    Peaking = 8,
    FirstOrderLowPass = 9,
    FirstOrderHighPass = 10,
    AllPass = 11,
    LowPassCompensated = 12,
    BandPassPeakQ = 13,
    LowShelf = 14,
    HighShelf = 15,
};
inline constexpr std::uint32_t kBiquadTypeCount = 16;

// The pass-through record {0, 1, 0, 0, 0, 0}.
// Each other design takes f = hertz / 48000 and returns false, leaving the record untouched, when an
// argument is out of range: f in (0, 0.5], Q in [0.05, 20], g in [1e-6, 10].
void DesignPassThrough(CBiquadCoefficients& out);
[[nodiscard]] bool DesignLowPass(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignLowPassCompensated(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignHighPass(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignBandPass(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignBandPassPeakQ(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignBandPassGain(CBiquadCoefficients& out, float f, float g);
[[nodiscard]] bool DesignNotch(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignAllPass(CBiquadCoefficients& out, float f, float q);
[[nodiscard]] bool DesignPeaking(CBiquadCoefficients& out, float f, float q, float g);
[[nodiscard]] bool DesignLowShelf(CBiquadCoefficients& out, float f, float q, float g);
[[nodiscard]] bool DesignHighShelf(CBiquadCoefficients& out, float f, float q, float g);
[[nodiscard]] bool DesignFirstOrderLowPass(CBiquadCoefficients& out, float f);
[[nodiscard]] bool DesignFirstOrderHighPass(CBiquadCoefficients& out, float f);
// The design of a type number with the arguments its row of the table takes (types 6 and 7
// with Q 0.70710677); false for a type above 15 or a refused argument.
[[nodiscard]] bool DesignFilter(CBiquadCoefficients& out, std::uint32_t type, float f, float q, float g);

// Filters interleaved frames in place with the state's record (direct form I).
using BiquadRoutine = void (*)(CBiquadState& state, float* samples, std::uint32_t frames);
// The routine for a channel count: specialised ones for 1, 2, 4, 6, 8 and 12 (with vector
// instructions when `vectors`), a general one for the others up to 12, and one that leaves the
// samples alone beyond 12. Every routine computes the same results.
[[nodiscard]] BiquadRoutine SelectBiquadRoutine(std::uint32_t channels, bool vectors);
// The general routine, for any count up to 12.
void RunBiquadPlain(CBiquadState& state, float* samples, std::uint32_t frames, std::uint32_t channels);

}  // namespace impl

class CVhslFXBiquadFilter final : public CVhslFXBase {
public:
    explicit CVhslFXBiquadFilter(std::uint32_t processorWord);

    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void Process(std::uint32_t inputCount, const platform::audio::ProcessBuffer* inputs, std::uint32_t outputCount,
                 platform::audio::ProcessBuffer* outputs, bool enabled) override;

    static const platform::audio::EffectRegistration kRegistration;

private:
    ~CVhslFXBiquadFilter() override = default;

    impl::CBiquadState m_state;
    impl::BiquadRoutine m_routine = nullptr;
};

}  // namespace vhsl
