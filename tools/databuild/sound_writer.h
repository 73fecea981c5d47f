// Sound data for the demo set and the tests: tones, 4-bit ADPCM blocks and xWMA streams.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_codec.h"
#include "platform/audio_format.h"

namespace databuild {

// A sine of `frequency` hertz at `amplitude` (of full scale) in every channel, interleaved.
[[nodiscard]] std::vector<std::int16_t> MakeTone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                                                 double frequency, double amplitude);

// Encodes interleaved 16-bit samples (one or two channels) as standard 4-bit ADPCM blocks of
// blockAlign bytes; the last block is filled up with silence. Each block takes the predictor and
// starting step that reproduce it best.
[[nodiscard]] std::vector<std::uint8_t> EncodeAdpcm(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                                                    std::uint16_t blockAlign);

// An xWMA stream of the samples at the bit rate; an empty stream when the encoder refuses.
[[nodiscard]] platform::audio::WmaStream EncodeWmaStream(const std::vector<std::int16_t>& samples,
                                                         std::uint16_t channels, std::uint32_t rate,
                                                         std::uint32_t bitRate);

}  // namespace databuild
