/*
 * Finds the slot's figure through the unit model manager and shifts its motion clock, doing
 * nothing without either.
 */
#include "battle/figures/figure_motion_time.h"

#include <algorithm>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"

namespace figures {

void AdvanceFigureMotionTime(int slot, float frames) {
    const CUnitModelManager* manager = GetUnitModelManager();
    CUnitDataBase* figure = manager != nullptr ? manager->GetFigure(slot) : nullptr;
    if (figure == nullptr) return;
    CUnitMdMotionBase* motion = figure->GetMotionComponent();
    // A time of 5 moved by -8 becomes 0, not -3.
    motion->SetTime(std::max(0.0f, motion->GetTime() + frames));
}

}  // namespace figures
