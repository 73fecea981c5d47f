// Stream files for the sound library's stream readers: RIFF WAVE, Ogg-Vorbis (plain, with a
// "LOOP=" comment, or behind the library's "VOVS" header) and xWMA, made from synthesised
// sounds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_codec.h"

namespace databuild {

// Synthesised sounds, interleaved floats in [-1, 1] (every channel alike but for the noise).
[[nodiscard]] std::vector<float> SynthTone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                                           double frequency, double amplitude);
// A sine gliding from one frequency to the other over the frames.
[[nodiscard]] std::vector<float> SynthSweep(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate,
                                            double from, double to, double amplitude);
// White noise from a fixed seed.
[[nodiscard]] std::vector<float> SynthNoise(std::uint32_t frames, std::uint16_t channels, std::uint32_t seed,
                                            double amplitude);
// 16-bit samples of the floats (rounded, clamped).
[[nodiscard]] std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

// The sample bytes of a WAVE data chunk: PCM of 8 (unsigned), 16, 24 or 32 bits, or 32-bit float.
[[nodiscard]] std::vector<std::uint8_t> EncodeWaveSamples(const std::vector<float>& samples, std::uint16_t bits,
                                                          bool isFloat);

// The sampler chunk's first loop (frames, inclusive end), and where the chunk lies.
struct WaveLoop {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool afterData = false;
};

struct WaveSpec {
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
    bool isFloat = false;
    bool extensible = false;
    std::optional<WaveLoop> loop;
};

// A RIFF WAVE file of the sample bytes.
[[nodiscard]] std::vector<std::uint8_t> WriteWaveStream(const WaveSpec& waveFormat,
    const std::vector<std::uint8_t>& data);

// A plain Ogg-Vorbis stream of the samples, with the comments ("LOOP=44100", ...); quality -0.1
// to 1.0. Empty when the encoder refuses the channels or rate. (The system's encoder keeps one
// block of its set-up for six channels at 44.1 and 48 kHz: fixtures of six channels use 32 kHz.)
[[nodiscard]] std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<float>& samples, std::uint16_t channels,
                                                        std::uint32_t rate, const std::vector<std::string>& comments,
                                                        float quality = 0.4f);

struct StreamHeadSpec {
    std::uint32_t loopStart = 0;
    std::uint32_t channelMask = 0;
    std::uint32_t flags = 0;  // no loop 0x1, standard layout 0x10, group count valid 0x100
    std::uint8_t channelGroups = 0;
};

// The library's own stream file: the 32-byte "VOVS" header, then the Ogg data with its first 256
// bytes transformed.
[[nodiscard]] std::vector<std::uint8_t> WriteVovsStream(const std::vector<std::uint8_t>& ogg, const StreamHeadSpec& head);

// A RIFF xWMA file of the stream: "fmt ", "dpds" (the decoded bytes up to each packet's end) and
// "data" (the packets). With the length of the sound it was encoded from, the last packet's count
// ends there, so that the stream plays exactly that long rather than to the last whole packet.
[[nodiscard]] std::vector<std::uint8_t> WriteXwmaStream(const platform::audio::WmaStream& stream,
                                                        std::uint32_t sourceFrames = 0);

}  // namespace databuild
