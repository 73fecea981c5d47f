/*
 * Serialises a wave bank into two buffers: a block of cue and entry records, and the sample data
 * those records point into. The block opens with a header and one offset per cue, then the cue
 * records follow, each directly trailed by its entries. Offsets to cues count from the start of
 * the block, offsets to samples from the start of the wave data. The other two functions convert
 * samples to bytes and put a 12-byte file header before a payload.
 */
#include "tools/databuild/wave_bank_writer.h"

#include <cstring>

namespace databuild {

namespace {

// Copies in the host's byte order and never grows the vector, so callers resize it first.
template <typename T>
void Put(std::vector<std::uint8_t>& out, std::size_t offset, T value) {
    std::memcpy(out.data() + offset, &value, sizeof value);
}

constexpr std::uint16_t kOwnTable = 1u << 14;

void PutEntry(std::vector<std::uint8_t>& out, std::size_t at, const WaveBankEntry& e, std::uint32_t dataOffset) {
    // Three values share the word: rate in bits 0-19, codec in bits 20-23, channels from bit 24.
    // 48000 Hz, codec 0 and 2 channels give 0x0200BB80.
    Put<std::uint32_t>(out, at + 0, (e.rate & 0xFFFFFu) | ((e.codec & 0xFu) << 20) | (e.channels << 24));
    Put<std::uint16_t>(out, at + 4, e.blockAlign);
    Put<std::uint16_t>(out, at + 6, e.samplesPerBlock);
    Put<std::uint32_t>(out, at + 8, e.speaker);
    Put<std::uint32_t>(out, at + 12, e.length);
    Put<std::uint32_t>(out, at + 16, dataOffset);
    Put<std::uint32_t>(out, at + 20, static_cast<std::uint32_t>(e.data.size()));
    Put<std::uint32_t>(out, at + 24, e.loopStart);
    out[at + 28] = e.flags;
    out[at + 29] = e.variation;
    out[at + 30] = e.lowFrequencySend;
    out[at + 31] = e.effectSend;
    Put<float>(out, at + 32, e.volume);
    Put<float>(out, at + 36, e.volumeRange);
    Put<float>(out, at + 40, e.pitch);
    Put<float>(out, at + 44, e.pitchRange);
    Put<float>(out, at + 48, e.pan);
    Put<float>(out, at + 52, e.depthPan);
    Put<std::uint32_t>(out, at + 56, e.cutoff);
    Put<std::uint32_t>(out, at + 60, e.cutoffRandom);
    Put<std::uint32_t>(out, at + 64, e.delay);
    Put<std::uint32_t>(out, at + 68, e.delayRandom);
}

}  // namespace

// Needs at least four readable characters in magic. The stored size counts the header too: a
// payload of 100 bytes is recorded as 112.
std::vector<std::uint8_t> WrapBankFile(const char* magic, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> out(12);
    std::memcpy(out.data(), magic, 4);
    std::memcpy(out.data() + 4, "0000", 4);
    Put<std::uint32_t>(out, 8, static_cast<std::uint32_t>(payload.size() + 12));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<std::uint8_t> PcmBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

WrittenWaveBank WriteWaveBank(const WaveBank& bank) {
    WrittenWaveBank written;
    auto& out = written.block;
    const std::size_t cueCount = bank.cues.size();
    out.assign(24 + 4 * cueCount, 0);
    std::memcpy(out.data(), "VWB2", 4);
    out[5] = bank.priorityBias;
    Put<std::uint16_t>(out, 6, static_cast<std::uint16_t>(cueCount));
    Put<float>(out, 12, bank.volume);
    Put<std::uint32_t>(out, 16, bank.outputCode);
    for (std::size_t c = 0; c < cueCount; ++c) {
        // An absent cue keeps its place in the numbering with offset 0, which no real cue can have
        // as the header lies there.
        if (!bank.cues[c]) continue;
        const WaveBankCue& cue = *bank.cues[c];
        const std::size_t at = out.size();
        const bool own = (cue.flags & kOwnTable) != 0;
        // A cue with its own table flag has an 8-byte longer header, holding where its entries
        // start and how far apart they are.
        const std::size_t first = own ? 52 : 44;
        // Growing may move the buffer, hence positions are kept as offsets. A plain cue with two
        // entries takes 44 + 144 = 188 bytes.
        out.resize(at + first + 72 * cue.entries.size(), 0);
        Put<std::uint32_t>(out, 24 + 4 * c, static_cast<std::uint32_t>(at));
        Put<std::uint16_t>(out, at + 0, cue.flags);
        out[at + 2] = cue.priority;
        // One byte holds the count, so a cue can state at most 255 entries.
        out[at + 3] = static_cast<std::uint8_t>(cue.entries.size());
        out[at + 4] = cue.limit;
        out[at + 5] = cue.group;
        out[at + 6] = cue.groupLimit;
        out[at + 7] = cue.variations;
        Put<float>(out, at + 8, cue.minDistance);
        Put<float>(out, at + 12, cue.maxDistance);
        Put<float>(out, at + 16, cue.lowPassFactor);
        Put<std::uint32_t>(out, at + 20, cue.duration);
        Put<std::uint32_t>(out, at + 24, cue.durationRandom);
        Put<std::uint32_t>(out, at + 28, cue.fadeIn);
        Put<std::uint32_t>(out, at + 32, cue.fadeInRandom);
        Put<std::uint32_t>(out, at + 36, cue.release);
        Put<std::uint32_t>(out, at + 40, cue.releaseRandom);
        if (own) {
            Put<std::uint16_t>(out, at + 44, static_cast<std::uint16_t>(first));
            Put<std::uint16_t>(out, at + 46, 72);
        }
        for (std::size_t i = 0; i < cue.entries.size(); ++i) {
            const WaveBankEntry& e = cue.entries[i];
            // Read before appending, so it marks the start of this entry's samples. After 10 bytes
            // of data the padding brings the next entry to offset 12, while the recorded size
            // stays 10.
            const auto dataOffset = static_cast<std::uint32_t>(written.waveData.size());
            written.waveData.insert(written.waveData.end(), e.data.begin(), e.data.end());
            // Entries start on 4-byte boundaries of the wave data.
            written.waveData.resize((written.waveData.size() + 3) & ~std::size_t{3}, 0);
            PutEntry(out, at + first + 72 * i, e, dataOffset);
        }
    }
    // Keeps the wave data from being empty, even for a bank without cues.
    if (written.waveData.empty()) written.waveData.resize(4, 0);
    return written;
}

}  // namespace databuild
