// Wave banks for the demo set and the tests: the "VWB2" block of cues and wave entries, and the
// wave data its entries point into.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace databuild {

struct WaveBankEntry {
    std::uint32_t rate = 48000;
    std::uint32_t codec = 0;  // 0 16-bit PCM, 1 ADPCM
    std::uint32_t channels = 1;
    std::uint16_t blockAlign = 0;
    std::uint16_t samplesPerBlock = 0;
    std::uint32_t speaker = 0;
    std::uint32_t length = 0;  // samples
    std::uint32_t loopStart = 0;
    std::uint8_t flags = 0;
    std::uint8_t variation = 0;
    std::uint8_t lowFrequencySend = 0;
    std::uint8_t effectSend = 0;
    float volume = 1.0f;
    float volumeRange = 0.0f;
    float pitch = 0.0f;
    float pitchRange = 0.0f;
    float pan = 0.0f;
    float depthPan = 0.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t cutoffRandom = 0;
    std::uint32_t delay = 0;
    std::uint32_t delayRandom = 0;
    std::vector<std::uint8_t> data;  // appended to the wave data
};

struct WaveBankCue {
    std::uint16_t flags = 0;
    std::uint8_t priority = 0;
    std::uint8_t limit = 0;
    std::uint8_t group = 0;
    std::uint8_t groupLimit = 0;
    std::uint8_t variations = 0;
    float minDistance = 1.0f;
    float maxDistance = 100.0f;
    float lowPassFactor = 0.0f;
    std::uint32_t duration = 0;
    std::uint32_t durationRandom = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t fadeInRandom = 0;
    std::uint32_t release = 0;
    std::uint32_t releaseRandom = 0;
    std::vector<WaveBankEntry> entries;
};

struct WaveBank {
    std::uint8_t priorityBias = 0;
    float volume = 1.0f;
    std::uint32_t outputCode = 0;
    std::vector<std::optional<WaveBankCue>> cues;  // none: an empty cue
};

struct WrittenWaveBank {
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> waveData;
};

// A cue with flag bit 14 gets its entry table after a gap of 4 bytes, at the 72-byte stride.
[[nodiscard]] WrittenWaveBank WriteWaveBank(const WaveBank& bank);

// A wave-bank file: "_HBW" over a bank's block or "_DBW" over its wave data, with the 12-byte
// header (magic, "0000", total size).
[[nodiscard]] std::vector<std::uint8_t> WrapBankFile(const char* magic, const std::vector<std::uint8_t>& payload);

// 16-bit mono PCM bytes of a tone or a constant.
[[nodiscard]] std::vector<std::uint8_t> PcmBytes(const std::vector<std::int16_t>& samples);

}  // namespace databuild
