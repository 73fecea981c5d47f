// xWMA stream files from the builder's writer: a mono and a stereo tone.
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/sound_writer.h"
#include "tools/databuild/stream_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    for (std::uint16_t channels : {1, 2}) {
        const platform::audio::WmaStream stream = databuild::EncodeWmaStream(
            databuild::MakeTone(6000, channels, 44100, 440.0, 0.5), channels, 44100, 64000);
        if (stream.packets.empty()) return false;
        sink.Add(channels == 1 ? "mono" : "stereo", databuild::WriteXwmaStream(stream, 6000));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(wma_stream, Write)
