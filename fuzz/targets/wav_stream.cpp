// A RIFF WAVE stream file in memory, as the stream engine plays it: opened, started at its
// beginning and in its middle, and a few of its buffers submitted to a voice of the headless mixer.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_stream.h"
#include "sound/library/wav_reader.h"

namespace {

void SetUp() {
    zorel::fuzz::SetUpStreamMixer();
}

int Run(const std::uint8_t* data, std::size_t size) {
    vhsl::CVhslWavStrReader reader(nullptr, 0);
    zorel::fuzz::RunStreamReader(reader, data, size);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(wav_stream, SetUp, Run)
