// A wave bank as the sound-effect core loads it: a 32-bit block size, the "VWB2" block and then
// the wave data. A bank that loads has every cue played flat and positioned, a few passes mixed,
// then everything stopped and the bank unloaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/audio.h"
#include "sound/library/device_core.h"
#include "sound/library/se_core.h"

namespace {

namespace pa = platform::audio;
namespace se = vhsl::impl::se;

pa::HeadlessEngine* g_engine = nullptr;
vhsl::CVhslDeviceCore* g_device = nullptr;
se::CSeCore* g_core = nullptr;
std::vector<std::uint8_t> g_deviceBlock;
std::vector<std::uint8_t> g_coreBlock;

pa::Result MakeEngine(pa::Engine** engine) {
    pa::HeadlessAudioOptions options;
    options.keepOutput = false;
    const pa::Result r = pa::CreateHeadlessEngine(&g_engine, options);
    *engine = g_engine;
    return r;
}

// The device and the core keep worker threads; they end here, before the blocks they live in go
// with the other statics at exit.
void TearDown() {
    (void)g_core->ShutdownCore();
    delete g_core;
    g_core = nullptr;
    vhsl::CVhslDeviceCore::Destroy(g_device);
    g_device = nullptr;
}

void SetUp() {
    vhsl::CVhslDeviceCore::SetEngineFactory(&MakeEngine);
    const vhsl::SVhslDeviceCreateParams params{0, 0, 2, 0, 1};
    g_deviceBlock.resize(vhsl::CVhslDeviceCore::GetMemorySize(params));
    ZOREL_FUZZ_CHECK(vhsl::CVhslDeviceCore::Create(&g_device, &params, g_deviceBlock.data(), g_deviceBlock.size()) ==
                     0);
    const se::SSeCoreParams core{1, 1, 8};
    g_coreBlock.resize(se::CSeCore::RequiredMemory(core));
    g_core = new se::CSeCore();
    ZOREL_FUZZ_CHECK(g_core->InitCore(g_device, core, g_coreBlock.data(), g_coreBlock.size()) == 0);
    ZOREL_FUZZ_CHECK(std::atexit(&TearDown) == 0);
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t blockSize = 0;
    std::memcpy(&blockSize, data, 4);
    if (blockSize > size - 4) return 0;
    // Copies of exactly the given sizes, so that any read outside is seen.
    std::vector<std::uint8_t> block(data + 4, data + 4 + blockSize);
    std::vector<std::uint8_t> wave(data + 4 + blockSize, data + size);
    if (wave.empty()) wave.resize(1);
    const se::SBankData bank{block.data(), block.size(), wave.data(), size - 4 - blockSize};
    if (g_core->LoadBank(0, 0, bank) != 0) {
        se::SBankData empty;
        ZOREL_FUZZ_CHECK(g_core->GetBank(0, 0, &empty) == 0 && empty.block == nullptr);
        return 0;
    }
    const std::uint32_t cues = se::ReadBankHeader(block.data()).cueCount;
    se::SSePlayRequest request;
    for (std::uint32_t cue = 0; cue < cues && cue < 8; ++cue) {
        request.cue = static_cast<std::uint8_t>(cue);
        request.startOffset = cue * 7;
        (void)g_core->Play(request);
        (void)g_core->Play3D(request);
    }
    (void)g_core->Tick();
    ZOREL_FUZZ_CHECK(g_engine->RunPasses(2));
    (void)g_core->Tick();
    for (std::uint32_t cue = 0; cue < cues && cue < 8; ++cue) {
        request.cue = static_cast<std::uint8_t>(cue);
        g_core->StopSounds(request, se::kStopNoRelease, 0);
    }
    (void)g_core->Tick();
    ZOREL_FUZZ_CHECK(g_core->ActiveCount() == 0);
    ZOREL_FUZZ_CHECK(g_core->UnloadBank(0, 0) == 0);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(wave_bank, SetUp, Run)
