// Sound data as the sound library hands it to the mixer: the first byte picks the format (plain
// PCM of each width, float, mono or stereo ADPCM blocks, xWMA packets), the rest is the buffer,
// played through a source voice of the headless mixer for a few passes with a loop over part
// of it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/audio.h"

namespace {

using namespace platform::audio;

HeadlessEngine* g_engine = nullptr;

void SetUp() {
    HeadlessAudioOptions options;
    options.keepOutput = false;
    ZOREL_FUZZ_CHECK(Succeeded(CreateHeadlessEngine(&g_engine, options)));
    MasteringVoice* master = nullptr;
    ZOREL_FUZZ_CHECK(Succeeded(g_engine->CreateMasteringVoice(&master, 2)));
    ZOREL_FUZZ_CHECK(Succeeded(g_engine->StartEngine()));
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t kind = data[0] % 9;
    const std::uint8_t loop = data[1];
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    if (bytes.empty()) return 0;

    WaveFormat plain;
    AdpcmFormat adpcm;
    const WaveFormat* format = &plain;
    std::vector<std::uint32_t> table;
    switch (kind) {
        case 0: plain = MakePcmFormat(1, 22050, 8); break;
        case 1: plain = MakePcmFormat(2, 44100, 16); break;
        case 2: plain = MakePcmFormat(1, 48000, 24); break;
        case 3: plain = MakePcmFormat(2, 48000, 32); break;
        case 4: plain = MakeFloatFormat(1, 48000); break;
        case 5: adpcm = MakeAdpcmFormat(1, 22050, 256); format = &adpcm.format; break;
        case 6: adpcm = MakeAdpcmFormat(2, 44100, 512); format = &adpcm.format; break;
        default: {
            // xWMA at 128 kbit/s: packets of 682 bytes, each decoding to 2048 frames.
            plain.tag = kFormatWma2;
            plain.channels = static_cast<std::uint16_t>(kind == 7 ? 1 : 2);
            plain.samplesPerSecond = 48000;
            plain.averageBytesPerSecond = 16000;
            plain.blockAlign = 682;
            plain.bitsPerSample = 16;
            const std::size_t packets = bytes.size() / plain.blockAlign;
            if (packets == 0 || packets > 16) return 0;
            bytes.resize(packets * plain.blockAlign);
            for (std::size_t i = 0; i < packets; ++i) table.push_back(static_cast<std::uint32_t>((i + 1) * 2048 * 2 * plain.channels));
            break;
        }
    }
    SourceVoice* voice = nullptr;
    if (Failed(g_engine->CreateSourceVoice(&voice, format, 0, 4.0f))) return 0;
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(bytes.size());
    buffer.audioData = bytes.data();
    buffer.flags = kEndOfStream;
    buffer.loopCount = loop % 4;
    buffer.loopBegin = loop;
    WmaBuffer wma{table.data(), static_cast<std::uint32_t>(table.size())};
    if (Failed(voice->SubmitSourceBuffer(&buffer, table.empty() ? nullptr : &wma))) {
        buffer.loopCount = buffer.loopBegin = 0;
        (void)voice->SubmitSourceBuffer(&buffer, table.empty() ? nullptr : &wma);
    }
    (void)voice->SetFrequencyRatio(1.0f + static_cast<float>(loop % 7) * 0.5f);
    (void)voice->Start();
    ZOREL_FUZZ_CHECK(g_engine->RunPasses(4));
    voice->DestroyVoice();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(sound_buffer, SetUp, Run)
