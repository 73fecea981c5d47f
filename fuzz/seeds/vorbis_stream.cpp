// Ogg-Vorbis stream files from the builder's writers: plain, with a loop comment, and behind the
// "VOVS" header with each of its flags, six channels and a group count.
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "sound/library/stream_head.h"
#include "tools/databuild/stream_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::vector<std::uint8_t> stereo =
        databuild::EncodeOggVorbis(databuild::SynthTone(8000, 2, 22050, 440.0, 0.5), 2, 22050, {}, 0.0f);
    const std::vector<std::uint8_t> looped =
        databuild::EncodeOggVorbis(databuild::SynthNoise(6000, 1, 3, 0.3), 1, 22050, {"LOOP=2000"}, 0.0f);
    const std::vector<std::uint8_t> six =
        databuild::EncodeOggVorbis(databuild::SynthTone(3000, 6, 22050, 220.0, 0.4), 6, 22050, {}, 0.0f);
    if (stereo.empty() || looped.empty() || six.empty()) return false;
    sink.Add("plain-stereo", stereo);
    sink.Add("plain-loop-comment", looped);
    sink.Add("header-loop", databuild::WriteVovsStream(stereo, {1000, 0, 0, 0}));
    sink.Add("header-no-loop-standard", databuild::WriteVovsStream(
                                            stereo, {0, 0, vhsl::kStreamHeadNoLoop | vhsl::kStreamHeadStandardLayout, 0}));
    sink.Add("header-six-groups", databuild::WriteVovsStream(six, {0, 0x3F, vhsl::kStreamHeadGroupCount, 3}));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(vorbis_stream, Write)
