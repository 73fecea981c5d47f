// The unit figures' colour-variant packs as the figure resource set reads them: the pack adopted
// as it lies in memory, each item inflated and read as a texture pack into the horse's variant
// slots 86-93 and, for a second pass, into the officers' and soldiers' 94-173, then the
// composites built over the bases. Beyond the sanitizers: no slot outside the range filled, no
// more than the pack's items, and the game heap and the device's memory as they were once the
// set is let go.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/archive_pack.h"
#include "battle/figures/figure_resources.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"

namespace {

vhgl::CDX9GraphicsDevice* g_figureVariantDevice = nullptr;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_figureVariantDevice = zorel::fuzz::CreateFuzzGraphicsDevice();
}

void CheckRange(const CFigureResourceSet& set, int first, int end, int filled, const CArchivePack& pack) {
    if (filled < 0 || static_cast<std::uint32_t>(filled) > pack.GetCount() || filled > end - first) std::abort();
    for (int s = 0; s < 174; ++s)
        if ((s < first || s >= end) && set.GetTextureSlot(s) != nullptr) std::abort();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    {
        std::vector<std::uint8_t> exact(data, data + size);
        CArchivePack pack;
        if (!exact.empty() && pack.Adopt(exact.data(), exact.size(), nullptr, false)) {
            for (const int range : {0, 1}) {
                const int first = range == 0 ? 86 : 94;
                const int end = range == 0 ? 94 : 174;
                CFigureResourceSet set;
                CheckRange(set, first, end, set.ReadVariantPack(pack, first, end), pack);
                set.BuildCommonComposites(g_figureVariantDevice);
                set.ReleaseFigureResources();
            }
        }
    }
    mark.Check();
    if (zorel::fuzz::DeviceMemoryBytes() != deviceBytes) std::abort();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(figure_variant_pack, SetUp, Run)
