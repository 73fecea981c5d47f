// The stage's effect file read from memory as the strategy frame places it once its set-up job is
// done: the header, a count and that many placements, kinds 0-4 starting the render manager's
// effects 236-240.
//
// Nothing is placed from a refused file or beyond the records the input holds, every effect
// started is of those five kinds, and each input ends with the effects stopped and the slots back.
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/core/stage.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    CStage& stage = GetStage();
    const zorel::fuzz::GameHeapMark mark;
    static const std::uint8_t kEmpty = 0;
    const bool read = stage.ReadStageEffects(size != 0 ? data : &kEmpty, static_cast<std::uint32_t>(size));
    const std::size_t placed = stage.stageEffect.placed.size();
    ZOREL_FUZZ_CHECK(read || placed == 0);
    ZOREL_FUZZ_CHECK(size < 12 || placed <= (size - 12) / 28);
    for (const CEffectSlot* slot : stage.stageEffect.placed) {
        ZOREL_FUZZ_CHECK(slot != nullptr && slot->kind >= 236 && slot->kind <= 240);
    }
    for (CEffectSlot*& slot : stage.stageEffect.placed) StopEffectSlot(slot, false, true);
    stage.stageEffect.placed.clear();
    ResetPlayRender();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_effect, SetUp, Run)
