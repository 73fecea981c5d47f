// A headless sound device (device 0) over its own core, the game heap and a data archive whose
// entry 33 holds wave banks of 128 short cues for the categories a test asks for.
#pragma once

#include <memory>
#include <vector>

#include "engine/system/allocator.h"
#include "sound/engine/sound_device.h"
#include "tests/sound/core_fixture.h"
#include "tests/support/archive_fixture.h"

namespace databuild {
class ArchiveWriter;
}

namespace zorel::test {

// The sound-effect pack with a bank of 128 cues for each category.
[[nodiscard]] std::vector<std::uint8_t> SoundEffectPackOf(const std::vector<std::uint32_t>& categories);

class GameSoundFixture : public ArchiveFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The archive with the pack in entry 33 (none: no entry), opened; then the device unless
    // withDevice is false.
    void Start(const std::vector<std::uint8_t>& pack, bool withDevice = true);
    // The headless core and sound device 0 over it.
    void StartDevice();
    // The archive as the writer holds it, opened; the device; the managers with their data.
    void StartManagers(databuild::ArchiveWriter& writer);
    // A number setting of the settings key.
    static void SetSetting(const char* name, std::uint32_t value);

    std::unique_ptr<soundtest::CoreFixture> core_;
    std::vector<std::uint8_t> heapBlock_ = std::vector<std::uint8_t>(16u << 20);
    vhgl::CSafeMemoryAllocator heap_;
    vhgl::CSoundDevice* device_ = nullptr;
};

}  // namespace zorel::test
