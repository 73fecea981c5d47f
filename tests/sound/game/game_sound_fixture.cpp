/*
 * Builds the sound stack for a test from the bottom up: the heap in SetUp, then the archive on
 * disk, the core and the device, and in StartManagers also the managers and their data. Each step
 * rests on the one before, so TearDown takes them down in reverse. The helpers use fatal
 * assertions, which return from the helper alone, so a test's body runs on after a failed start.
 */
#include "tests/sound/game/game_sound_fixture.h"

#include <string>

#include "app/frame_services.h"
#include "platform/settings.h"
#include "sound/game_sound.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/bank_manifest.h"
#include "tools/databuild/wave_bank_writer.h"

namespace zorel::test {

std::vector<std::uint8_t> SoundEffectPackOf(const std::vector<std::uint32_t>& categories) {
    std::vector<databuild::DemoBank> banks;
    for (std::uint32_t c : categories) {
        databuild::DemoBank bank;
        bank.category = c;
        for (int cue = 0; cue < 128; ++cue) {
            databuild::WaveBankEntry entry;
            // The length counts samples and has to match the 48 values encoded on the next line.
            entry.length = 48;
            entry.data = databuild::PcmBytes(std::vector<std::int16_t>(48, 0x800));
            databuild::WaveBankCue one;
            one.entries = {entry};
            bank.bank.cues.emplace_back(one);
        }
        banks.push_back(bank);
    }
    return databuild::WriteSoundEffectPack(banks);
}

void GameSoundFixture::SetUp() {
    ArchiveFixture::SetUp();
    frame_services::ResetFrameServices();
    ASSERT_TRUE(heap_.InitHeap(heapBlock_.data(), heapBlock_.size(), 4, 4, 16));
}

void GameSoundFixture::TearDown() {
    // The managers go while the device still exists, and the device before the core it was created
    // over.
    ShutdownSoundManagers();
    if (device_ != nullptr) (void)device_->Release();
    device_ = nullptr;
    core_.reset();
    frame_services::ResetFrameServices();
    ArchiveFixture::TearDown();
}

void GameSoundFixture::Start(const std::vector<std::uint8_t>& pack, bool withDevice) {
    databuild::ArchiveWriter writer;
    // With an empty pack the archive is still written and opened, but has no entry 33.
    if (!pack.empty()) {
        ASSERT_TRUE(writer.AddStored(33, std::string(pack.begin(), pack.end())));
    }
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    if (withDevice) StartDevice();
}

void GameSoundFixture::StartDevice() {
    core_ = std::make_unique<soundtest::CoreFixture>(vhsl::SVhslDeviceCreateParams{0, 0, 2, 0, 1});
    ASSERT_EQ(core_->CreateResult(), 0);
    vhgl::SSoundDeviceCreateParam param;
    param.core = core_->Core();
    device_ = vhgl::CreateSoundDevice(0, &param, &heap_);
    ASSERT_NE(device_, nullptr);
}

void GameSoundFixture::StartManagers(databuild::ArchiveWriter& writer) {
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    StartDevice();
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
}

void GameSoundFixture::SetSetting(const char* name, std::uint32_t value) {
    platform::SettingsStore store;
    ASSERT_TRUE(store.Open(platform::kSystemConfigKey));
    ASSERT_TRUE(store.SetNumber(name, value));
}

}  // namespace zorel::test
