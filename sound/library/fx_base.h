// The base of the sound library's own effects: reference counting, interface lookup,
// registration records, format negotiation, the lock for processing and the exchange of
// parameter blocks between the client's threads and the mixer thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio_effect.h"
#include "platform/audio_format.h"

namespace vhsl {

using platform::audio::Result;

// The processor-features word the device core hands every effect.
inline constexpr std::uint32_t kProcessorMmx = 0x01;
inline constexpr std::uint32_t kProcessor3dNow = 0x02;
inline constexpr std::uint32_t kProcessorSse = 0x04;
inline constexpr std::uint32_t kProcessorSse2 = 0x08;
inline constexpr std::uint32_t kProcessorSse3 = 0x10;
// This processor's word.
[[nodiscard]] std::uint32_t QueryProcessorWord();

// Registration flags every effect of the library has: channels, frame rate, bits per sample and
// buffer count match between input and output; in place supported and required.
inline constexpr std::uint32_t kEffectRegistrationFlags = 0x3F;

// Whether a format is valid on its fields (every tag's own rules).
[[nodiscard]] bool IsValidFormat(const platform::audio::WaveFormat& format);

// The three parameter blocks and who owns which. Parameters flow from the client to the effect
// (direction 0) or, for an effect that measures, from the effect to the client (direction 1).
// One block belongs to the mixer thread, one to the client, and the third is handed between
// them with a single atomic exchange, so neither side ever reads a block the other is writing.
class CVhslFXParametersBase {
public:
    CVhslFXParametersBase(std::uint32_t parameterSize, std::uint32_t direction);

    [[nodiscard]] std::uint32_t ParameterSize() const { return m_parameterSize; }
    [[nodiscard]] std::uint32_t Direction() const { return m_direction; }

protected:
    // Fills every block with the parameters an effect starts from.
    void InitParameters(const void* parameters);
    // Client side.
    void PutParameters(const void* parameters, std::uint32_t size);
    void TakeParameters(void* parameters, std::uint32_t size);
    // Mixer side: the block to read (direction 0) or to fill (direction 1) during one pass, and
    // whether the client handed over a newer block for it.
    [[nodiscard]] void* BeginProcess(bool* newer = nullptr);
    void EndProcess();

private:
    static constexpr std::uint32_t kFresh = 4;  // set in m_handed when its block is new
    std::vector<std::uint8_t> m_blocks;  // three blocks of m_parameterSize
    std::uint32_t m_parameterSize;
    std::uint32_t m_direction;
    std::uint32_t m_mixerBlock = 0;
    std::uint32_t m_clientBlock = 1;
    std::atomic<std::uint32_t> m_handed{2};
    std::vector<std::uint8_t> m_lastSet;  // what the client set last (direction 0)
};

class CVhslFXBase : public platform::audio::Effect,
                    public platform::audio::EffectParameters,
                    public CVhslFXParametersBase {
public:
    CVhslFXBase(const platform::audio::EffectRegistration& registration, std::uint32_t processorWord,
                std::uint32_t parameterSize, std::uint32_t direction);

    // Both interfaces.
    Result QueryInterface(const platform::audio::Guid& interfaceId, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;

    // The effect interface.
    Result GetRegistrationProperties(platform::audio::EffectRegistration** properties) override;
    Result IsInputFormatSupported(const platform::audio::WaveFormat* outputFormat,
                                  const platform::audio::WaveFormat* requestedInputFormat,
                                  platform::audio::WaveFormat** supportedInputFormat) override;
    Result IsOutputFormatSupported(const platform::audio::WaveFormat* inputFormat,
                                   const platform::audio::WaveFormat* requestedOutputFormat,
                                   platform::audio::WaveFormat** supportedOutputFormat) override;
    Result Initialize(const void* data, std::uint32_t size) override;
    void Reset() override;
    // The base part: every effect calls it first, then keeps the locked format.
    Result LockForProcess(std::uint32_t inputCount, const platform::audio::LockParameters* inputs,
                          std::uint32_t outputCount, const platform::audio::LockParameters* outputs) override;
    void UnlockForProcess() override;
    std::uint32_t CalcInputFrames(std::uint32_t outputFrames) override;
    std::uint32_t CalcOutputFrames(std::uint32_t inputFrames) override;

    // The parameter interface.
    void SetParameters(const void* parameters, std::uint32_t size) override;
    void GetParameters(void* parameters, std::uint32_t size) override;

    [[nodiscard]] bool IsLocked() const { return m_locked; }
    [[nodiscard]] std::uint32_t ProcessorWord() const { return m_processorWord; }
    [[nodiscard]] bool UsesVectors() const { return (m_processorWord & kProcessorSse2) != 0; }
    [[nodiscard]] const platform::audio::WaveFormatExtensible& LockedFormat() const { return m_lockedFormat; }

protected:
    virtual ~CVhslFXBase();
    // The default check: invalid gives E_INVALIDARG, 32-bit float is accepted, anything else is
    // unsupported and, with overwrite, turned into the nearest float format.
    virtual Result CheckFormatDefault(platform::audio::WaveFormat& format, bool overwrite);
    // Called by SetParameters before the block is handed over.
    virtual void OnSetParameters(const void* parameters, std::uint32_t size);

private:
    Result CheckFormatPair(const platform::audio::WaveFormat& supported, platform::audio::WaveFormat& requested,
                           bool overwrite);
    Result NegotiateFormat(const platform::audio::WaveFormat* other, const platform::audio::WaveFormat* requested,
                           platform::audio::WaveFormat** suggestion);

    const platform::audio::EffectRegistration& m_registration;
    bool m_locked = false;
    platform::audio::WaveFormatExtensible m_lockedFormat;
    std::atomic<std::uint32_t> m_references{1};
    std::uint32_t m_processorWord;
};

}  // namespace vhsl
