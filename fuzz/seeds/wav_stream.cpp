// WAVE stream files from the builder's writer: each sample width, float, the extensible form,
// and sampler loops before and after the data.
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/stream_writer.h"

namespace {

// Runs through a table of format combinations, synthesises a sweep of the same length for each and
// adds the wrapped file under the row's label. The width and float flag go both into the WaveSpec
// and to EncodeWaveSamples, because header and sample bytes come from separate calls and have to
// agree. Write itself returns true in any case; a seed that cannot be written is recorded in the
// sink.
bool Write(zorel::fuzz::SeedSink& sink) {
    struct Seed {
        const char* label;
        std::uint16_t channels;
        std::uint16_t bits;
        bool isFloat;
        bool extensible;
        bool loop;
        bool loopAfterData;
    };
    const Seed seeds[] = {{"pcm16-stereo", 2, 16, false, false, false, false},
                          {"pcm8-mono", 1, 8, false, false, false, false},
                          {"pcm24-loop", 1, 24, false, false, true, false},
                          {"pcm32-extensible", 2, 32, false, true, false, false},
                          {"float-loop-after-data", 1, 32, true, false, true, true},
                          {"float-extensible-6ch", 6, 32, true, true, true, false}};
    for (const Seed& s : seeds) {
        // A fresh spec for each row, so that the loop set for "pcm24-loop" does not carry over
        // into "pcm32-extensible".
        databuild::WaveSpec waveFormat;
        waveFormat.channels = s.channels;
        waveFormat.rate = 22050;
        waveFormat.bits = s.bits;
        waveFormat.isFloat = s.isFloat;
        waveFormat.extensible = s.extensible;
        // The sweep is made with length 2000, so 1999 is its last index.
        if (s.loop) waveFormat.loop = databuild::WaveLoop{300, 1999, s.loopAfterData};
        const std::vector<float> sound = databuild::SynthSweep(2000, s.channels, 22050, 300.0, 3000.0, 0.6);
        sink.Add(s.label, databuild::WriteWaveStream(waveFormat, databuild::EncodeWaveSamples(sound, s.bits,
            s.isFloat)));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(wav_stream, Write)
