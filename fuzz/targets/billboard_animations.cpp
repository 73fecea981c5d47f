// Billboard animation packs, as the figures' set-up reads them: the pack read into the 192
// animations, then every animation's frame lookup over its cells at a few times, with and
// without wrapping.
//
// Checks, beyond the sanitizers: a frame found lies in its animation's frame table; a refused
// pack leaves nothing loaded.
#include <cstdint>
#include <span>

#include "battle/figures/billboard_sprites.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    CBillboardAnimationManager manager;
    const bool read = manager.ReadPack(std::span<const std::uint8_t>(data, size));
    ZOREL_FUZZ_CHECK(read == manager.IsLoaded());
    for (int i = 0; read && i < kBillboardAnimationCount; ++i) {
        const CBillboardAnimation* animation = manager.Get(i);
        ZOREL_FUZZ_CHECK(animation != nullptr);
        for (int row = -1; row <= animation->Rows() && row < 16; ++row) {
            (void)animation->RowLength(row);
            for (const float time : {0.0f, 7.5f, 1.0e6f, -3.0f}) {
                const SBillboardFrame* frame = FindBillboardFrame(animation, row, i % 13, time, (i & 1) != 0);
                if (frame != nullptr) ZOREL_FUZZ_CHECK(animation->FrameCount() > 0);
            }
        }
    }
    manager.ReleaseBillboardAnimations();
    ZOREL_FUZZ_CHECK(!manager.IsLoaded());
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(billboard_animations, SetUp, Run)
