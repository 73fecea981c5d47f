// The unit figures' motion pack as the figure resource set reads it: the pack adopted as it lies
// in memory, each item inflated and read as a motion into slots 0-154 of the set's motion heap.
// Beyond the sanitizers: no more slots filled than the pack has items, every filled slot a motion
// of a length that is a number, and the game heap as it was once the set is let go.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/archive_pack.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_resources.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    {
        std::vector<std::uint8_t> exact(data, data + size);
        CArchivePack pack;
        if (!exact.empty() && pack.Adopt(exact.data(), exact.size(), nullptr, false)) {
            CFigureResourceSet set;
            if (!set.CreateFigureHeaps()) std::abort();
            const int filled = set.ReadMotionPack(pack);
            if (filled < 0 || static_cast<std::uint32_t>(filled) > pack.GetCount() || filled > kFigureCommonMotions) std::abort();
            int seen = 0;
            for (int n = 0; n < kFigureMotionSlotCount; ++n) {
                const vhgl::CMotionData2* motion = set.GetMotion(n);
                if (motion == nullptr) continue;
                ++seen;
                if (n >= kFigureCommonMotions || !std::isfinite(FigureMotionLength(motion))) std::abort();
            }
            if (seen != filled) std::abort();
            set.ReleaseFigureResources();
            set.DestroyFigureHeaps();
        }
    }
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(figure_motion_pack, SetUp, Run)
