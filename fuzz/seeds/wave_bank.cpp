// Wave banks from the builder's writer: plain and looping PCM cues, an ADPCM cue, a stereo
// entry, variations, limits, an own entry table and an empty cue.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/seed_writer.h"
#include "platform/audio_format.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/wave_bank_writer.h"

namespace {

// Builds one bank of mixed cues, serialises it once and derives the malformed seeds by overwriting
// fields in fresh copies. A seed is a four-byte block size, the block, then the wave data; the put
// helper adds 4 to its offsets to step over that size. The patches locate cues by their place in
// bank.cues, so index 0 has to stay the plain cue and index 3 the varied one.
std::vector<std::uint8_t> Framed(const databuild::WrittenWaveBank& bank) {
    std::vector<std::uint8_t> out(4);
    const auto size = static_cast<std::uint32_t>(bank.block.size());
    std::memcpy(out.data(), &size, 4);
    out.insert(out.end(), bank.block.begin(), bank.block.end());
    out.insert(out.end(), bank.waveData.begin(), bank.waveData.end());
    return out;
}

// The length is stored apart from the data, so both are derived from the same argument.
databuild::WaveBankEntry Tone(std::uint32_t length, double frequency) {
    databuild::WaveBankEntry e;
    e.rate = 22050;
    e.length = length;
    e.data = databuild::PcmBytes(databuild::MakeTone(length, 1, 22050, frequency, 0.4));
    return e;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    databuild::WaveBank bank;
    databuild::WaveBankCue plain;
    plain.entries = {Tone(400, 440.0)};
    databuild::WaveBankCue looping = plain;
    looping.entries[0].flags = 1;
    looping.entries[0].loopStart = 100;
    looping.limit = 1;
    looping.fadeIn = 20;
    looping.release = 20;
    databuild::WaveBankCue varied;
    varied.flags = (1u << 5) | (1u << 12) | (1u << 14);
    varied.entries = {Tone(300, 330.0), Tone(300, 660.0)};
    varied.entries[1].variation = 1;
    varied.variations = 2;
    databuild::WaveBankCue adpcm;
    databuild::WaveBankEntry a;
    a.codec = 1;
    a.blockAlign = 64;
    a.samplesPerBlock = static_cast<std::uint16_t>(platform::audio::AdpcmSamplesPerBlock(64, 1));
    // Exactly four full blocks, so the encoder gets no partial block at the end.
    a.length = a.samplesPerBlock * 4u;
    a.data = databuild::EncodeAdpcm(databuild::MakeTone(a.length, 1, 48000, 500.0, 0.5), 1, 64);
    adpcm.entries = {a};
    databuild::WaveBankCue stereo = plain;
    stereo.entries[0].channels = 2;
    bank.cues = {plain, looping, std::nullopt, varied, adpcm, stereo};
    const databuild::WrittenWaveBank written = databuild::WriteWaveBank(bank);
    sink.Add("mixed", Framed(written));
    // Crafted banks the core refuses: a cue past the block, a stride that overflows, data past
    // the wave data.
    auto put = [](std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, std::size_t width) {
        std::memcpy(bytes.data() + 4 + at, &value, width);
    };
    std::uint32_t cue0 = 0;
    std::uint32_t cue3 = 0;
    std::memcpy(&cue0, written.block.data() + 24, 4);
    // The cue offsets start at byte 24 of the block, four bytes each, so index 3 is at 24 + 3 * 4
    // = 36; the empty cue keeps its place at index 2.
    std::memcpy(&cue3, written.block.data() + 24 + 12, 4);
    std::vector<std::uint8_t> crafted = Framed(written);
    // Makes cue 0 start eight bytes before the block's end, leaving no room for the rest of it.
    put(crafted, 24, static_cast<std::uint32_t>(written.block.size() - 8), 4);
    sink.Add("cue-past-block", crafted);
    // Start again from the written bank, so that each crafted seed carries a single change.
    crafted = Framed(written);
    put(crafted, cue3 + 46, 0xFFFF, 2);
    sink.Add("overflowing-stride", crafted);
    crafted = Framed(written);
    // Only two bytes of wave data remain after this offset, fewer than the entry needs.
    put(crafted, cue0 + 44 + 16, static_cast<std::uint32_t>(written.waveData.size() - 2), 4);
    sink.Add("data-past-wave", crafted);
    databuild::WaveBank empty;
    sink.Add("no-cues", Framed(databuild::WriteWaveBank(empty)));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(wave_bank, Write)
