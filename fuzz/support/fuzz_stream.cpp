/*
 * Drives a stream reader through its buffered and whole-stream routes against a headless mixer
 * held in one file-wide pointer. Set-up creates that mixer once; each run makes its own source
 * voices and destroys them before the reader is closed.
 */
#include "fuzz/support/fuzz_stream.h"

#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/audio.h"
#include "sound/library/str_reader.h"

namespace zorel::fuzz {
namespace {

using namespace platform::audio;

HeadlessEngine* g_mixer = nullptr;

constexpr std::uint32_t kBuffers = 6;

// Submits up to kBuffers buffers of about 100 ms, then mixes a few passes.
void PlaySome(vhsl::CVhslStrReaderBase& reader, std::int32_t loops) {
    SourceVoice* voice = nullptr;
    const bool voiced = g_mixer != nullptr && Succeeded(g_mixer->CreateSourceVoice(&voice, reader.Format(), 0, 4.0f));
    const std::uint32_t frameBytes = reader.BytesPerFrame();
    const std::uint32_t rate = reader.Format()->samplesPerSecond;
    // At 44100 Hz and 4 bytes a frame this is 4410 * 4 = 17640 bytes. The 9600-frame cap applies
    // above 96000 Hz, and a rate below 10 gives zero frames, so one block is the least.
    const std::uint32_t capacity =
        std::max<std::uint32_t>(reader.Format()->blockAlign, std::min<std::uint32_t>(rate / 10, 9600) * frameBytes);
    // Declared outside the loop so that submitted bytes stay alive until the voice is destroyed
    // below.
    std::vector<std::vector<std::uint8_t>> buffers(kBuffers, std::vector<std::uint8_t>(capacity));
    std::vector<vhsl::SStrBufferRecord> records(kBuffers);
    for (std::uint32_t i = 0; i < kBuffers; ++i) {
        // Without a voice the reader still gets each buffer. The loop count goes by address, so
        // what the reader leaves in it carries into the next submit.
        const vhsl::Result r = reader.Submit(voiced ? voice : nullptr, buffers[i].data(), capacity, &records[i], &loops);
        if (r != kOk || (records[i].end & vhsl::kBufferIsLast) != 0) break;
    }
    if (voiced) {
        (void)voice->Start();
        ZOREL_FUZZ_CHECK(g_mixer->RunPasses(3));
        voice->DestroyVoice();
    }
}

}  // namespace

void SetUpStreamMixer() {
    HeadlessAudioOptions options;
    options.keepOutput = false;
    ZOREL_FUZZ_CHECK(Succeeded(CreateHeadlessEngine(&g_mixer, options)));
    MasteringVoice* master = nullptr;
    ZOREL_FUZZ_CHECK(Succeeded(g_mixer->CreateMasteringVoice(&master, 2)));
    ZOREL_FUZZ_CHECK(Succeeded(g_mixer->StartEngine()));
}

void RunStreamReader(vhsl::CVhslStrReaderBase& reader, const std::uint8_t* data, std::size_t size) {
    vhsl::CVhslStrFile file;
    if (file.OpenMemory(data, size, nullptr) != vhsl::kStrFileOk) return;
    if (Succeeded(reader.Open(&file, 0, 0))) {
        vhsl::SStreamInfo info;
        reader.Describe(&info);
        (void)reader.IsReadyToPlay();
        (void)reader.BufferFill();
        if (Succeeded(reader.Start(0, vhsl::kKeepLoopStart))) PlaySome(reader, 1);
        const std::uint32_t total = reader.TotalFrames();
        // A stream of 1000 frames passes 500 and 250 here, where the first start passed 0 and
        // kKeepLoopStart.
        if (Succeeded(reader.Start(total / 2, total / 4))) {
            SourceVoice* voice = nullptr;
            vhsl::SStrBufferRecord record;
            if (g_mixer != nullptr && Succeeded(g_mixer->CreateSourceVoice(&voice, reader.Format(), 0, 4.0f))) {
                (void)reader.SubmitWhole(voice, &record);
                (void)voice->Start();
                ZOREL_FUZZ_CHECK(g_mixer->RunPasses(2));
                voice->DestroyVoice();
            }
            PlaySome(reader, vhsl::kLoopForever);
        }
    }
    // Reached even when Open or Start failed; the reader must drop its reference before the local
    // file is destroyed.
    reader.Close();
    ZOREL_FUZZ_CHECK(!file.IsReferenced());
}

}  // namespace zorel::fuzz
