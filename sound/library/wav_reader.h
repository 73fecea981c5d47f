// The RIFF WAVE stream reader: uncompressed PCM or float samples from a RIFF WAVE file, or from
// a RIFF WAVE block inside a larger file, with one forward loop from the sampler chunk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/str_reader.h"

namespace vhsl {

// At least 12 bytes, "RIFF" at 0 and "WAVE" at 8.
[[nodiscard]] bool IsWaveStream(const std::uint8_t* bytes, std::size_t size);

// 1-8 channels of PCM (8, 16, 24 or 32 bits) or 32-bit float, plainly or extensibly tagged, a
// block of exactly one frame, 1000-200000 Hz.
[[nodiscard]] bool IsPlayablePcmFormat(const platform::audio::WaveFormatExtensible& format);

class CVhslWavStrReader final : public CVhslStrReaderBase {
public:
    using CVhslStrReaderBase::CVhslStrReaderBase;
    ~CVhslWavStrReader() override;

    [[nodiscard]] Result Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    void Close() override;
    [[nodiscard]] Result Start(std::uint32_t position, std::uint32_t loopStart) override;
    [[nodiscard]] Result Submit(platform::audio::SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                SStrBufferRecord* record, std::int32_t* loopCounter) override;
    [[nodiscard]] Result SubmitWhole(platform::audio::SourceVoice* voice, SStrBufferRecord* record) override;
    [[nodiscard]] std::uint32_t LoopLength() const override { return m_loopFrames; }

protected:
    std::int64_t FillRing(std::uint8_t* to, std::uint32_t bytes) override;
    bool RestartAtLoop() override;
    void RewindToLoop() override;
};

}  // namespace vhsl
