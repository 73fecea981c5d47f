/*
 * Decodes and validates a wave-bank block held in memory. CheckBank walks the whole structure,
 * from the header through the cue offset table to each cue, its entries and their sample ranges,
 * and uses the same ReadCue and ReadEntry as later callers, so the check and the use agree on
 * where things lie. Apart from the cue index, the readers test no bounds, so CheckBank has to
 * succeed before they are used on a block.
 */
#include "sound/library/wave_bank.h"

#include <cstring>

namespace vhsl::impl::se {

namespace {

// Copying through memcpy lets a field lie at an address that is not aligned for T. The bytes are
// taken in the machine's own order.
template <typename T>
T Get(const std::uint8_t* p, std::size_t offset) {
    T value;
    std::memcpy(&value, p + offset, sizeof value);
    return value;
}

// Testing the offset first keeps the subtraction from wrapping, and no sum is formed that could
// overflow. With a total of 100, offset 90 and size 20 fail because only 10 bytes remain.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t total) {
    return offset <= total && size <= total - offset;
}

bool CheckCue(const SBankData& bank, std::uint32_t offset) {
    if (!Inside(offset, kCueRecordSize, bank.blockSize)) return false;
    const std::uint16_t flags = Get<std::uint16_t>(bank.block, offset);
    // ReadCue reads two more 16-bit words after the record when this flag is set, so they must be
    // inside the block before it is called.
    if ((flags & kCueOwnEntryTable) != 0 && !Inside(offset, kCueRecordSize + 4, bank.blockSize)) return false;
    const SCueRecord cue = ReadCue(bank.block, offset);
    for (std::uint32_t i = 0; i < cue.entryCount; ++i) {
        const std::uint64_t at = cue.firstEntry + std::uint64_t{i} * cue.entryStride;
        if (!Inside(at, kWaveEntrySize, bank.blockSize)) return false;
        const SWaveEntry entry = ReadEntry(bank.block + at);
        if (!Inside(entry.dataOffset, entry.dataSize, bank.waveSize)) return false;
    }
    return true;
}

}  // namespace

std::uint8_t OutputKindOfCode(std::uint32_t code) {
    return code >= 1 && code <= 4 ? static_cast<std::uint8_t>(code + 2) : std::uint8_t{1};
}

bool HasBankMagic(const SBankData& bank) {
    return bank.block != nullptr && bank.blockSize >= 4 && std::memcmp(bank.block, "VWB2", 4) == 0;
}

bool CheckBank(const SBankData& bank) {
    // The cue count is read at offset 6, which is only valid once the full header is known to be
    // there.
    if (!HasBankMagic(bank) || bank.blockSize < kBankHeaderSize) return false;
    if (bank.waveData == nullptr && bank.waveSize != 0) return false;
    const std::uint32_t cues = Get<std::uint16_t>(bank.block, 6);
    if (!Inside(kBankHeaderSize, std::uint64_t{cues} * 4, bank.blockSize)) return false;
    for (std::uint32_t cue = 0; cue < cues; ++cue) {
        const std::uint32_t offset = CueOffset(bank.block, cue);
        // A zero offset marks a cue without a record, which is allowed and has nothing to check.
        if (offset != 0 && !CheckCue(bank, offset)) return false;
    }
    return true;
}

SBankHeader ReadBankHeader(const std::uint8_t* block) {
    SBankHeader header;
    header.priorityBias = block[5];
    header.cueCount = Get<std::uint16_t>(block, 6);
    header.volume = Get<float>(block, 12);
    header.outputCode = Get<std::uint32_t>(block, 16);
    return header;
}

std::uint32_t CueOffset(const std::uint8_t* block, std::uint32_t cue) {
    if (cue >= Get<std::uint16_t>(block, 6)) return 0;
    return Get<std::uint32_t>(block, kBankHeaderSize + std::size_t{cue} * 4);
}

SCueRecord ReadCue(const std::uint8_t* block, std::uint32_t offset) {
    const std::uint8_t* p = block + offset;
    SCueRecord cue;
    cue.flags = Get<std::uint16_t>(p, 0);
    cue.priority = p[2];
    cue.entryCount = p[3];
    cue.limit = p[4];
    cue.group = p[5];
    cue.groupLimit = p[6];
    cue.variations = p[7];
    cue.minDistance = Get<float>(p, 8);
    cue.maxDistance = Get<float>(p, 12);
    cue.lowPassFactor = Get<float>(p, 16);
    cue.duration = Get<std::uint32_t>(p, 20);
    cue.durationRandom = Get<std::uint32_t>(p, 24);
    cue.fadeIn = Get<std::uint32_t>(p, 28);
    cue.fadeInRandom = Get<std::uint32_t>(p, 32);
    cue.release = Get<std::uint32_t>(p, 36);
    cue.releaseRandom = Get<std::uint32_t>(p, 40);
    if ((cue.flags & kCueOwnEntryTable) != 0) {
        // The table's place is relative to the cue record, not to the block. A cue at 200 holding
        // 48 here has its entries from 248; without the flag they follow the record at 244, and
        // the second is at 316.
        cue.firstEntry = std::uint64_t{offset} + Get<std::uint16_t>(p, 44);
        cue.entryStride = Get<std::uint16_t>(p, 46);
    } else {
        cue.firstEntry = std::uint64_t{offset} + kCueRecordSize;
        cue.entryStride = kWaveEntrySize;
    }
    return cue;
}

// The index is not compared with entryCount; the caller keeps it below.
const std::uint8_t* EntryAddress(const std::uint8_t* block, const SCueRecord& cue, std::uint32_t index) {
    return block + cue.firstEntry + std::uint64_t{index} * cue.entryStride;
}

SWaveEntry ReadEntry(const std::uint8_t* p) {
    SWaveEntry e;
    // One word packs three values: 0x0200BB80 gives 48000 Hz, codec 0 and 2 channels through the
    // accessors.
    e.format = Get<std::uint32_t>(p, 0);
    e.blockAlign = Get<std::uint16_t>(p, 4);
    e.samplesPerBlock = Get<std::uint16_t>(p, 6);
    e.speaker = Get<std::uint32_t>(p, 8);
    e.length = Get<std::uint32_t>(p, 12);
    e.dataOffset = Get<std::uint32_t>(p, 16);
    e.dataSize = Get<std::uint32_t>(p, 20);
    e.loopStart = Get<std::uint32_t>(p, 24);
    e.flags = p[28];
    e.variation = p[29];
    e.lowFrequencySend = p[30];
    e.effectSend = p[31];
    e.volume = Get<float>(p, 32);
    e.volumeRange = Get<float>(p, 36);
    e.pitch = Get<float>(p, 40);
    e.pitchRange = Get<float>(p, 44);
    e.pan = Get<float>(p, 48);
    e.depthPan = Get<float>(p, 52);
    e.cutoff = Get<std::uint32_t>(p, 56);
    e.cutoffRandom = Get<std::uint32_t>(p, 60);
    e.delay = Get<std::uint32_t>(p, 64);
    e.delayRandom = Get<std::uint32_t>(p, 68);
    return e;
}

}  // namespace vhsl::impl::se
