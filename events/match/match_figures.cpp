// The placing of a match's figures (see match_figures.h).
#include "events/match/match_figures.h"

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "battle/provisional_unit_figures.h"
#include "battle/provisional_unit_models.h"
#include "events/match/match_camera.h"

void PlaceMatchFigure(int slot, const std::array<float, 4>& local, float angle) {
    if (slot < 0) return;
    figures::SetFigurePose(slot, vhgl::S_VECTOR4{kMatchSceneOrigin[0] + local[0], local[1], kMatchSceneOrigin[2] + local[2], 1.0f}, angle);
}

bool GetMatchFigurePlace(int slot, vhgl::S_VECTOR4* position, float* heading) {
    if (slot < 0) return false;
    if (IsUnitModelOneOnOneMode()) {
        const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
        CUnitDataBase* figure = manager != nullptr ? manager->GetFigure(slot) : nullptr;
        if (figure == nullptr) return false;
        *position = figure->GetPositionComponent()->position;
        *heading = figure->GetPositionComponent()->angles.y;
        return true;
    }
    const CMapFigureTable* table = GetMapFigureTable();
    const CMapFigureTable::SMapFigure* f = table != nullptr ? table->FindFigure(slot) : nullptr;
    if (f == nullptr) return false;
    *position = f->position;
    *heading = f->heading;
    return true;
}

void PlayMatchFigureMotion(int slot, int motion) {
    if (slot < 0) return;
    if (IsUnitModelOneOnOneMode())
        figures::PlayFigureAction(slot, motion);
    else
        SetFigureMotion(slot, motion);
}
