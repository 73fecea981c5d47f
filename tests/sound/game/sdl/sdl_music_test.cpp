// The game's sound on the sdl audio back end over SDL's dummy driver (no sound card): the sound
// device makes its own engine, the managers start over it, a demo track plays from the music files
// the builder writes, and the managers and the device shut down again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "app/data_archive.h"
#include "engine/system/allocator.h"
#include "platform/file.h"
#include "platform/kernel.h"
#include "sound/bgm_manager.h"
#include "sound/engine/sound_device.h"
#include "sound/game_sound.h"
#include "sound/library/device_core.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/track_table.h"

#if defined(ZOREL_SANITIZE)
// SDL keeps small allocations of its own past shutdown when its audio starts on the device's
// worker thread: leaks inside SDL itself are not ours to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }
#endif

namespace zorel::test {
namespace {

class SdlMusicTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ArchiveFixture::SetUp();
        ASSERT_TRUE(heap_.InitHeap(heapBlock_.data(), heapBlock_.size(), 4, 4, 16));
    }
    void TearDown() override {
        ShutdownSoundManagers();
        if (device_ != nullptr) (void)device_->Release();
        SetMusicFolder({});
        ArchiveFixture::TearDown();
    }

    // One frame of the game: the sound update, then until the device has mixed two more passes
    // (its driver keeps its own time, as a sound card does).
    void Frame() {
        UpdateSound();
        vhsl::CVhslDeviceCore* core = device_->Core();
        const std::uint32_t start = core->PassCount();
        while (core->PassCount() - start < 2) platform::YieldThread();
    }

    std::vector<std::uint8_t> heapBlock_ = std::vector<std::uint8_t>(16u << 20);
    vhgl::CSafeMemoryAllocator heap_;
    vhgl::CSoundDevice* device_ = nullptr;
};

TEST_F(SdlMusicTest, TheGameStartsPlaysADemoTrackAndShutsDown) {
    databuild::ArchiveWriter writer;
    for (const auto& [entry, kind, args] :
         {std::tuple{32, "bgm_table", std::vector<std::string>{"sounds/tracks.txt"}},
          std::tuple{33, "se_pack", std::vector<std::string>{"sounds/banks.txt"}},
          std::tuple{34, "voice_pack", std::vector<std::string>{"sounds/voices.txt", "0"}},
          std::tuple{36, "voice_fallback", std::vector<std::string>{"sounds/voices.txt"}}}) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoEntry(kind, DemoFolder(), args, &bytes, &error)) << error;
        ASSERT_TRUE(writer.AddStored(entry, bytes));
    }
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    std::string error;
    const std::string music = TestPath("music");
    ASSERT_TRUE(databuild::BuildDemoMusic(DemoFolder(), music, &error)) << error;
    SetMusicFolder(music);

    // No core given: the device makes one over the platform's audio engine.
    vhgl::SSoundDeviceCreateParam param;
    device_ = vhgl::CreateSoundDevice(0, &param, &heap_);
    ASSERT_NE(device_, nullptr) << "the dummy driver opens";
    ASSERT_TRUE(InitSoundManagers());
    ASSERT_TRUE(LoadSoundData());
    ASSERT_TRUE(ApplySoundVolumes());
    ASSERT_NE(GetActiveBgmManager(), nullptr);
    ASSERT_NE(GetActiveSeManager(), nullptr);
    ASSERT_NE(GetActiveVoiceManager(), nullptr);

    PlayBgm(2, 0.5f);
    PlaySystemSe0();
    // However many frames the loader's thread needs on a loaded machine.
    do {
        Frame();
    } while (GetCurrentBgm() != 2 || !IsBgmPlaying());
    // The fade-out runs on the device's passes until the track has stopped.
    StopBgm(200);
    do {
        Frame();
    } while (IsBgmPlaying());
    ShutdownSoundManagers();
    EXPECT_EQ(GetActiveBgmManager(), nullptr);
    EXPECT_EQ(GetActiveVoiceManager(), nullptr);
}

}  // namespace
}  // namespace zorel::test
