// The mixer's sample decoders: plain PCM and float frames, 4-bit ADPCM blocks and xWMA packets.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_format.h"

namespace platform::audio::detail {

// How a source voice's data is laid out.
enum class SampleKind : std::uint8_t { Unsigned8, Signed16, Signed24, Signed32, Float32, Adpcm, Wma };

// The kind of a format a source voice can play; false for any other.
[[nodiscard]] bool SampleKindFor(const WaveFormat& format, SampleKind& kind);

// One interleaved frame of `channels` samples of a plain kind into floats.
void DecodePlainFrame(const std::uint8_t* frame, SampleKind kind, std::uint32_t channels, float* out);

// One ADPCM block into samplesPerBlock interleaved frames. False when the block's predictor
// index is beyond the coefficients.
[[nodiscard]] bool DecodeAdpcmBlock(const std::uint8_t* block, std::uint32_t blockAlign, std::uint32_t channels,
                                    const AdpcmCoefficient* coefficients, std::uint32_t coefficientCount, float* out);

// Decodes xWMA packets (each blockAlign bytes) into interleaved floats, exactly as many frames as
// the last cumulative size gives. kErrorDecoder when a packet cannot be decoded.
[[nodiscard]] Result DecodeWma(const WaveFormat& format, const std::uint8_t* data, std::uint32_t bytes,
                               const std::uint32_t* cumulativeBytes, std::uint32_t packetCount,
                               std::vector<float>& frames);

}  // namespace platform::audio::detail
