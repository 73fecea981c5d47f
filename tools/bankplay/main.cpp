// zorel_bankplay: renders one cue of a demo wave bank on the headless mixer into a WAV file, so
// that a reviewer can listen to it. The bank is built from the manifest, read back through the
// wave-bank file readers and played by the sound-effect player, one commit per 10 ms pass.
//
//   zorel_bankplay --demo DIR --category C --cue N --out FILE.wav [--ms MAX]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "platform/audio.h"
#include "platform/file.h"
#include "sound/engine/sound_device.h"
#include "tools/databuild/bank_manifest.h"
#include "tools/databuild/stream_writer.h"

namespace {

namespace pa = platform::audio;

// Set by MakeEngine and used by main to run the mixer pass by pass; main never releases it itself.
pa::HeadlessEngine* g_engine = nullptr;

// Keeps the engine pointer in g_engine as well as handing it over, since main needs the same
// engine that the device plays into.
pa::Result MakeEngine(pa::Engine** engine) {
    const pa::Result r = pa::CreateHeadlessEngine(&g_engine);
    *engine = g_engine;
    return r;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "zorel_bankplay: %s\n", why.c_str());
    return 1;
}

// Gives null when the stream cannot be opened. The callers pass temporary byte vectors that end
// with their statement, so a reader used here must not leave its result pointing into the bytes.
template <typename T>
T* ReadFile(const std::vector<std::uint8_t>& bytes, vhgl::IMemoryAllocator* heap,
            T* (*reader)(vhgl::IInputStream*, vhgl::IMemoryAllocator*)) {
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) return nullptr;
    return reader(&stream, heap);
}

}  // namespace

// Every failure, a bad command line included, returns 1 through Fail. A cue that renders only
// silence still writes its file and returns 0.
int main(int argc, char** argv) {
    std::string demo;
    std::string out;
    long category = 0;
    long cue = 0;
    long most = 5000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--demo") demo = value;
        else if (key == "--out") out = value;
        else if (key == "--category") category = std::strtol(value, nullptr, 10);
        else if (key == "--cue") cue = std::strtol(value, nullptr, 10);
        else if (key == "--ms") most = std::strtol(value, nullptr, 10);
        else return Fail("unknown option " + key);
    }
    // The upper limits keep both numbers within the 8-bit fields of the play record. Text that is
    // not a number reads as 0, so it is refused for --ms but selects category 0 or cue 0.
    if (demo.empty() || out.empty() || category < 0 || category > 63 || cue < 0 || cue > 255 || most <= 0) {
        return Fail("--demo DIR --category C --cue N --out FILE.wav [--ms MAX]");
    }
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demo, "sounds/banks.txt"), text)) return Fail("no banks.txt");
    std::vector<databuild::DemoBank> banks;
    std::string error;
    if (!databuild::ReadBankManifest(text, banks, &error)) return Fail(error);
    // With several banks of one category, the first in the manifest is taken.
    const auto found = std::find_if(banks.begin(), banks.end(),
                                    [&](const databuild::DemoBank& b) { return b.category == category; });
    if (found == banks.end()) return Fail("no bank of that category");
    const databuild::WrittenWaveBank written = databuild::WriteWaveBank(found->bank);

    // This block backs the heap, so it is declared first and outlives everything allocated from
    // it.
    std::vector<std::uint8_t> heapBlock(32u << 20);
    vhgl::CSafeMemoryAllocator heap;
    if (!heap.InitHeap(heapBlock.data(), heapBlock.size(), 4, 4, 16)) return Fail("no heap");
    // Must be set before the device is created, so that its engine comes from MakeEngine and
    // g_engine is filled.
    vhsl::CVhslDeviceCore::SetEngineFactory(&MakeEngine);
    vhgl::SSoundDeviceCreateParam param;
    param.categories = 0;
    vhgl::CSoundDevice* device = vhgl::CreateSoundDevice(0, &param, &heap);
    if (device == nullptr) return Fail("no sound device");
    const vhsl::SSePlayerCreateParams record{0, static_cast<std::uint32_t>(category) + 1, 1, 16, 4, 0};
    vhgl::CSoundEffectManager* manager = device->CreateSeManager(&record, nullptr);
    vhgl::CSoundBankHeaderData* header =
        ReadFile(databuild::WrapBankFile("_HBW", written.block), &heap, &vhgl::ReadWaveBankHeaderFile);
    vhgl::CSoundBankData* data =
        ReadFile(databuild::WrapBankFile("_DBW", written.waveData), &heap, &vhgl::ReadWaveBankDataFile);
    int result = 0;
    std::vector<float> sound;
    // The null tests come first, so AddBank is called only with a manager and both bank parts.
    // From here a failure is kept in result instead of returning, so that the releases below still
    // run.
    if (manager == nullptr || header == nullptr || data == nullptr ||
        !manager->AddBank(static_cast<std::uint32_t>(category), 0, header, data)) {
        result = Fail("the bank was refused");
    } else {
        vhsl::SSePlayRecord play;
        play.category = static_cast<std::uint8_t>(category);
        play.cue = static_cast<std::uint8_t>(cue);
        std::uint32_t handle = 0;
        if (manager->Player()->Play(0, &play, &handle) != 0) {
            result = Fail("the play was refused");
        } else {
            (void)g_engine->TakeOutput();
            // The limit is cut to whole 10 ms passes: 5000 gives 500 passes, 25 gives 2, and
            // anything below 10 gives none and a file without frames.
            for (long pass = 0; pass < most / 10; ++pass) {
                (void)device->Core()->Commit(0);
                // A pass that fails ends the rendering, but the sound gathered so far is still
                // written.
                if (!g_engine->RunPasses(1)) break;
                const std::vector<float> output = g_engine->TakeOutput();
                sound.insert(sound.end(), output.begin(), output.end());
                std::uint32_t state = 0;
                // The voice is asked after the pass's output has been stored, so the pass in which
                // it stops is kept.
                if (manager->Player()->GetVoiceState(handle, &state) != 0 || state == 0) break;
            }
        }
    }
    // Any of the three may be null when an earlier step failed. The rendered samples are already
    // in their own vector, so nothing below needs the device.
    if (header != nullptr) (void)header->Release();
    if (data != nullptr) (void)data->Release();
    if (manager != nullptr) (void)manager->Release();
    (void)device->Release();
    vhsl::CVhslDeviceCore::SetEngineFactory(nullptr);
    if (result != 0) return result;

    float peak = 0.0f;
    std::size_t last = 0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        peak = std::max(peak, std::fabs(sound[i]));
        // Samples alternate between two channels, so index 7 belongs to the fourth frame: 7 / 2 +
        // 1 = 4. The value stays 0 for silence and is only reported; the file is not trimmed to
        // it.
        if (sound[i] != 0.0f) last = i / 2 + 1;
    }
    // Two channels match the interleaved mixer output, and the 16 bits must agree with the depth
    // passed to EncodeWaveSamples below.
    databuild::WaveSpec waveFormat;
    waveFormat.channels = 2;
    waveFormat.rate = pa::kMixRate;
    waveFormat.bits = 16;
    const std::vector<std::uint8_t> wave =
        databuild::WriteWaveStream(waveFormat, databuild::EncodeWaveSamples(sound, 16, false));
    if (!platform::WriteFileAtomically(out, wave.data(), wave.size())) return Fail("cannot write " + out);
    std::printf("category %ld cue %ld: %zu frames written, sound until frame %zu (%.1f ms), peak %.4f\n", category,
                cue, sound.size() / 2, last, static_cast<double>(last) * 1000.0 / pa::kMixRate,
                static_cast<double>(peak));
    return 0;
}
