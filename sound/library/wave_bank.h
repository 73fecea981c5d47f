// The wave-bank block ("VWB2"): a header, a table of cue offsets, cue records and the 72-byte
// wave entries that point into the bank's wave data. The block and the wave data are checked
// once, when a bank is loaded; the readers here then trust them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhsl::impl::se {

inline constexpr std::size_t kBankHeaderSize = 24;
inline constexpr std::size_t kCueRecordSize = 44;
inline constexpr std::size_t kWaveEntrySize = 72;
inline constexpr std::uint32_t kMaxBankCues = 0xFFFF;

// Cue flags.
inline constexpr std::uint16_t kCueDoNotSteal = 1u << 4;
inline constexpr std::uint16_t kCueChooseVariation = 1u << 5;
inline constexpr std::uint16_t kCueCentrePan = 1u << 6;
inline constexpr std::uint16_t kCueOwnEntryTable = 1u << 14;
[[nodiscard]] constexpr std::uint32_t CueVariationMode(std::uint16_t flags) { return (flags >> 12) & 3u; }

// Wave-entry flags.
inline constexpr std::uint8_t kEntryLoop = 1u << 0;
inline constexpr std::uint8_t kEntryOneDraw = 1u << 4;
inline constexpr std::uint8_t kEntryIgnorePan = 1u << 5;
inline constexpr std::uint8_t kEntryCentrePan = 1u << 6;

inline constexpr std::uint32_t kCodecPcm16 = 0;
inline constexpr std::uint32_t kCodecAdpcm = 1;

struct SBankHeader {
    std::uint8_t priorityBias = 0;
    std::uint16_t cueCount = 0;
    float volume = 1.0f;
    std::uint32_t outputCode = 0;
};

struct SCueRecord {
    std::uint16_t flags = 0;
    std::uint8_t priority = 0;
    std::uint8_t entryCount = 0;
    std::uint8_t limit = 0;
    std::uint8_t group = 0;
    std::uint8_t groupLimit = 0;
    std::uint8_t variations = 0;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float lowPassFactor = 0.0f;
    std::uint32_t duration = 0;
    std::uint32_t durationRandom = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t fadeInRandom = 0;
    std::uint32_t release = 0;
    std::uint32_t releaseRandom = 0;
    // Where the entries lie, from the block start.
    std::uint64_t firstEntry = 0;
    std::uint64_t entryStride = kWaveEntrySize;
};

struct SWaveEntry {
    std::uint32_t format = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t samplesPerBlock = 0;
    std::uint32_t speaker = 0;
    std::uint32_t length = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0;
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

    [[nodiscard]] std::uint32_t SampleRate() const { return format & 0xFFFFFu; }
    [[nodiscard]] std::uint32_t Codec() const { return (format >> 20) & 0xFu; }
    [[nodiscard]] std::uint32_t Channels() const { return format >> 24; }
};

// The bank's output kind: header codes 1-4 select kinds 3-6, anything else 1.
[[nodiscard]] std::uint8_t OutputKindOfCode(std::uint32_t code);

// A block and its wave data as loaded.
struct SBankData {
    const std::uint8_t* block = nullptr;
    std::size_t blockSize = 0;
    const std::uint8_t* waveData = nullptr;
    std::size_t waveSize = 0;
};

// True when the block begins with "VWB2" and every cue record, every wave entry and every
// entry's sample data lies inside the block and the wave data.
[[nodiscard]] bool HasBankMagic(const SBankData& bank);
[[nodiscard]] bool CheckBank(const SBankData& bank);

// Readers of a checked block.
[[nodiscard]] SBankHeader ReadBankHeader(const std::uint8_t* block);
// The cue's offset from the block start, 0 for an empty cue or one past the count.
[[nodiscard]] std::uint32_t CueOffset(const std::uint8_t* block, std::uint32_t cue);
[[nodiscard]] SCueRecord ReadCue(const std::uint8_t* block, std::uint32_t offset);
[[nodiscard]] const std::uint8_t* EntryAddress(const std::uint8_t* block, const SCueRecord& cue, std::uint32_t index);
[[nodiscard]] SWaveEntry ReadEntry(const std::uint8_t* entry);

}  // namespace vhsl::impl::se
