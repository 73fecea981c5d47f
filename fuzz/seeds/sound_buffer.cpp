// Sound buffers from the builder's sound writers: a tone as 16-bit PCM, as mono and stereo
// ADPCM blocks and as xWMA packets, each behind the format byte and the loop byte.
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/sound_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const char* label, std::uint8_t kind, const std::uint8_t* bytes,
         std::size_t size) {
    std::vector<std::uint8_t> seed(size + 2);
    seed[0] = kind;
    seed[1] = 3;
    for (std::size_t i = 0; i < size; ++i) seed[i + 2] = bytes[i];
    sink.Add(label, seed);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::vector<std::int16_t> mono = databuild::MakeTone(2000, 1, 22050, 440.0, 0.5);
    const std::vector<std::int16_t> stereo = databuild::MakeTone(4096, 2, 44100, 440.0, 0.5);
    Add(sink, "pcm16", 1, reinterpret_cast<const std::uint8_t*>(stereo.data()), stereo.size() * 2);
    const std::vector<std::uint8_t> adpcmMono = databuild::EncodeAdpcm(mono, 1, 256);
    Add(sink, "adpcm-mono", 5, adpcmMono.data(), adpcmMono.size());
    const std::vector<std::uint8_t> adpcmStereo = databuild::EncodeAdpcm(stereo, 2, 512);
    Add(sink, "adpcm-stereo", 6, adpcmStereo.data(), adpcmStereo.size());
    const std::vector<std::int16_t> tone = databuild::MakeTone(8192, 2, 48000, 440.0, 0.5);
    const platform::audio::WmaStream wma = databuild::EncodeWmaStream(tone, 2, 48000, 128000);
    if (wma.packets.empty()) return false;
    Add(sink, "wma-stereo", 8, wma.packets.data(), wma.packets.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(sound_buffer, Write)
