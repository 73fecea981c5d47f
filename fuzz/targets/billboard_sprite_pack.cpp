// The far figures' sprite packs as the figure resource set reads them: the pack adopted as it
// lies in memory, each of its items inflated and read as a texture file into the twelve sprite
// slots of a pack (174-185). Beyond the sanitizers: no slot outside those twelve filled, no more
// than the pack's items, and the game heap and the device's memory as they were once the set is
// let go.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/archive_pack.h"
#include "battle/figures/figure_resources.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    (void)zorel::fuzz::CreateFuzzGraphicsDevice();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    {
        std::vector<std::uint8_t> exact(data, data + size);
        CArchivePack pack;
        if (!exact.empty() && pack.Adopt(exact.data(), exact.size(), nullptr, false)) {
            CFigureResourceSet set;
            const int first = kFigureSpriteFirstSlot;
            const int end = first + kFigureSpritesPerPack;
            const int filled = set.ReadVariantPack(pack, first, end);
            if (filled < 0 || filled > kFigureSpritesPerPack || static_cast<std::uint32_t>(filled) > pack.GetCount()) std::abort();
            for (int s = 0; s < kFigureTextureSlotCount; ++s)
                if ((s < first || s >= end) && set.GetTextureSlot(s) != nullptr) std::abort();
            set.ReleaseFigureResources();
        }
    }
    mark.Check();
    if (zorel::fuzz::DeviceMemoryBytes() != deviceBytes) std::abort();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(billboard_sprite_pack, SetUp, Run)
